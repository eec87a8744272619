// The real question boxes and the keyboard: a key that was already down when
// a question came up (Return held on the main window while it closes) must
// not answer it, neither by its auto-repeats nor by its release; a key
// pressed while the question is up answers as it always did.
// Keys go the window system's way (QWindowSystemInterface), so that focus,
// shortcuts and mnemonics are Qt's own.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"
#include "view/MarkerTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const QString kSavePrompt = QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?");

QString TextOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier)
        return {};
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Y: return QStringLiteral("y");
    case Qt::Key_N: return QStringLiteral("n");
    default: return {};
    }
}

// One key event through the window system, delivered at once.
void Key(QWindow *window, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false)
{
    QTest::simulateEvent(window, press, key, modifiers, TextOf(key, modifiers), repeat);
}

// One key event queued to a native window with its own time stamp, as a
// platform plug-in hands it over, and delivered.
void Post(QWindow *window, bool press, Qt::Key key, quint64 timestamp)
{
    auto *event = new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                                TextOf(key, Qt::NoModifier), false);
    event->setTimestamp(timestamp);
    QCoreApplication::postEvent(window, event);
    QCoreApplication::processEvents();
}

// How a key held down from before the box reaches it.
enum class Held {
    Repeats,           // auto-repeated presses, flagged so, then the release
    UnflaggedPairs,    // release and press with one time stamp, not flagged
    UnflaggedPresses,  // presses not flagged as repeats, then the release
};

// A key, with modifiers, that is held down on another window while the
// question comes up; then let go, and pressed once more in the box.
struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Held held;
    const char *yesNo;      // the fresh press's answer to AskYesNo
    const char *orDismiss;  // and to AskYesNoOrDismiss
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

const KeyCase kHeldKeys[] = {
    {"Return", Qt::Key_Return, {}, Held::Repeats, "Yes", "Yes"},
    {"Space", Qt::Key_Space, {}, Held::Repeats, "Yes", "Yes"},
    {"Y", Qt::Key_Y, {}, Held::Repeats, "Yes", "Yes"},
    {"AltY", Qt::Key_Y, Qt::AltModifier, Held::Repeats, "Yes", "Yes"},
    {"N", Qt::Key_N, {}, Held::Repeats, "No", "No"},
    {"Escape", Qt::Key_Escape, {}, Held::Repeats, "No", "Dismissed"},
    {"ReturnUnflagged", Qt::Key_Return, {}, Held::UnflaggedPairs, "Yes", "Yes"},
    {"SpaceUnflagged", Qt::Key_Space, {}, Held::UnflaggedPairs, "Yes", "Yes"},
    {"ReturnUnflaggedPresses", Qt::Key_Return, {}, Held::UnflaggedPresses, "Yes", "Yes"},
    {"SpaceUnflaggedPresses", Qt::Key_Space, {}, Held::UnflaggedPresses, "Yes", "Yes"},
};

// The two questions of the dialogs seam, through the real boxes; every
// question of the program is one of them.
struct Question {
    const char *name;
    std::function<QString()> ask;
};

const Question kQuestions[] = {
    {"AskYesNo",
     [] { return QString::fromLatin1(Dialogs::Current().AskYesNo(kSavePrompt, QStringLiteral("WARNING")) ? "Yes" : "No"); }},
    {"AskYesNoOrDismiss",
     [] {
         switch (Dialogs::Current().AskYesNoOrDismiss(kSavePrompt, QStringLiteral("WARNING"))) {
         case Dialogs::Answer::Yes: return QStringLiteral("Yes");
         case Dialogs::Answer::No: return QStringLiteral("No");
         case Dialogs::Answer::Dismissed: return QStringLiteral("Dismissed");
         }
         return QString();
     }},
};

// The answer a case expects from the question: AskYesNo has no dismissal.
QString Expected(const Question &question, const char *yesNo, const char *orDismiss)
{
    return QString::fromLatin1(question.name == std::string("AskYesNo") ? yesNo : orDismiss);
}

// Presses the case's key (after its modifier) on a window.
void PressDown(QWindow *window, const KeyCase &c, quint64 clock)
{
    if (c.held != Held::Repeats) {
        Post(window, true, c.key, clock);
        return;
    }
    if (c.modifiers & Qt::AltModifier)
        Key(window, true, Qt::Key_Alt);
    Key(window, true, c.key, c.modifiers);
}

void LetGo(QWindow *window, const KeyCase &c)
{
    Key(window, false, c.key, c.modifiers);
    if (c.modifiers & Qt::AltModifier)
        Key(window, false, Qt::Key_Alt, Qt::AltModifier);
}

// What a key held for a while sends to the box that came up meanwhile, up to
// and with its release.
void HoldOn(QWindow *box, const KeyCase &c, quint64 &clock)
{
    constexpr int kRepeats = 6;
    constexpr quint64 kRepeatMs = 33;
    if (c.held == Held::Repeats) {
        for (int i = 0; i < kRepeats; ++i)
            Key(box, true, c.key, c.modifiers, true);
        LetGo(box, c);
        return;
    }
    for (int i = 0; i < kRepeats; ++i) {
        clock += kRepeatMs;
        if (c.held == Held::UnflaggedPairs)
            Post(box, false, c.key, clock);
        Post(box, true, c.key, clock);
    }
    clock += kRepeatMs;
    Post(box, false, c.key, clock);
}

// A new press and release of the key in the box, well after the last one.
void PressAgain(QWindow *box, const KeyCase &c, quint64 &clock)
{
    if (c.held == Held::Repeats) {
        PressDown(box, c, clock);
        LetGo(box, c);
        return;
    }
    clock += 500;
    Post(box, true, c.key, clock);
    clock += 80;
    Post(box, false, c.key, clock);
}

// A shown window that the held keys go to before the question comes.
class QuestionKeys : public testing::TestWithParam<KeyCase> {
protected:
    QuestionKeys()
    {
        main.resize(300, 200);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    QWindow *Main() { return main.windowHandle(); }

    // Asks, runs steps against the box from its own event loop and returns
    // the answer; a box still up 3 s after the steps is closed without an
    // answer, and timedOut tells so.
    QString AskAndRun(const Question &question, std::function<void(QWidget &)> steps)
    {
        const RealDialogs real;
        timedOut = false;
        RealDialogDriver driver({[&](QWidget &box) {
            QPointer<QWidget> up(&box);
            // Mnemonics fire only in the active window; on an X server the
            // box becomes active a little after it is shown.
            if (!box.isActiveWindow()) {
                box.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            }
            steps(box);
            if (up && up->isVisible())
                QTimer::singleShot(3000, up, [this, up] {
                    timedOut = true;
                    if (auto *dialog = qobject_cast<QDialog *>(up.data()))
                        dialog->done(-1);
                });
        }});
        const QString answer = question.ask();
        EXPECT_EQ(driver.StepsTaken(), 1u) << "one box";
        return answer;
    }

    QWidget main;
    bool timedOut = false;
};

// The key is pressed on the main window and held while the question comes
// up: its auto-repeats and its release answer nothing and the box stays;
// pressed again, the key answers as it always did.
TEST_P(QuestionKeys, AKeyHeldFromBeforeAnswersOnlyWhenPressedAgain)
{
    const KeyCase &c = GetParam();
    for (const Question &question : kQuestions) {
        SCOPED_TRACE(question.name);
        quint64 clock = 100000;
        bool upAfterHeld = false;
        PressDown(Main(), c, clock);
        const QString answer = AskAndRun(question, [&](QWidget &box) {
            QPointer<QWidget> up(&box);
            HoldOn(box.windowHandle(), c, clock);
            QTest::qWait(250);  // a click by a mnemonic comes 100 ms later
            upAfterHeld = up && up->isVisible();
            if (upAfterHeld)
                PressAgain(box.windowHandle(), c, clock);
        });
        EXPECT_TRUE(upAfterHeld) << "the held key answered";
        EXPECT_FALSE(timedOut) << "the new press did not answer";
        EXPECT_EQ(answer, Expected(question, c.yesNo, c.orDismiss));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, QuestionKeys, testing::ValuesIn(kHeldKeys),
                         [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// Keys that go down while the box is up answer at once, also when they are
// held there and repeat, and also after the same key went down and up on the
// main window before the question.
TEST_F(QuestionKeys, KeysPressedWhileTheBoxIsUpAnswer)
{
    const struct {
        const char *name;
        std::function<void(QWindow *main)> before;
        std::function<void(QWindow *box)> keys;
        const char *yesNo;
        const char *orDismiss;
    } cases[] = {
        {"Return", nullptr, [](QWindow *b) { Key(b, true, Qt::Key_Return); }, "Yes", "Yes"},
        {"Space held in the box",
         nullptr,
         [](QWindow *b) {
             Key(b, true, Qt::Key_Space);
             for (int i = 0; i < 4; ++i)
                 Key(b, true, Qt::Key_Space, {}, true);
             Key(b, false, Qt::Key_Space);
         },
         "Yes", "Yes"},
        {"N", nullptr, [](QWindow *b) { Key(b, true, Qt::Key_N); }, "No", "No"},
        {"Alt+Y",
         nullptr,
         [](QWindow *b) {
             Key(b, true, Qt::Key_Alt);
             Key(b, true, Qt::Key_Y, Qt::AltModifier);
         },
         "Yes", "Yes"},
        {"Escape", nullptr, [](QWindow *b) { Key(b, true, Qt::Key_Escape); }, "No", "Dismissed"},
        {"Return pressed and let go on the main window first",
         [](QWindow *m) {
             Key(m, true, Qt::Key_Return);
             Key(m, false, Qt::Key_Return);
         },
         [](QWindow *b) { Key(b, true, Qt::Key_Return); }, "Yes", "Yes"},
        {"Return down on the main window long before, its release gone elsewhere",
         [](QWindow *m) { Post(m, true, Qt::Key_Return, 50000); },
         [](QWindow *b) { Post(b, true, Qt::Key_Return, 52000); }, "Yes", "Yes"},
        {"Return held in the box after Space was held from before",
         [](QWindow *m) { Key(m, true, Qt::Key_Space); },
         [](QWindow *b) {
             Key(b, true, Qt::Key_Return);
             Key(b, true, Qt::Key_Return, {}, true);
         },
         "Yes", "Yes"},
    };
    for (const auto &c : cases) {
        for (const Question &question : kQuestions) {
            SCOPED_TRACE(std::string(c.name) + " / " + question.name);
            if (c.before)
                c.before(Main());
            const QString answer = AskAndRun(question, [&](QWidget &box) { c.keys(box.windowHandle()); });
            EXPECT_FALSE(timedOut);
            EXPECT_EQ(answer, Expected(question, c.yesNo, c.orDismiss));
            // Every key up again before the next case.
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Y, Qt::Key_N, Qt::Key_Escape, Qt::Key_Alt})
                Key(Main(), false, k);
        }
    }
}

// m.DZT shown with one new marker, marking mode on, the pointer on the image.
class HeldKeyAtClose : public ReportFixture, public testing::WithParamInterface<Qt::Key> {
protected:
    HeldKeyAtClose()
    {
        m = ScanFiles::WriteScan(dir, QStringLiteral("m.DZT"));
        EXPECT_GE(OpenDztDzm(w(), m), kOpened);
        ApplyLoadedFile(w());
        AddMarker(1, 1.0, 0.3);
        MarkingModified = true;
        w().cbMarking->click();
        QTest::mouseMove(w().Image321, w().Image321->rect().center());
        QApplication::processEvents();
    }
    QString m;
};

// The key goes down on the main window and, in the same flush, the window
// is closed. While the key is held the question stays: no save dialog comes
// and nothing is written. N pressed afterwards answers: the window closes
// without saving.
TEST_P(HeldKeyAtClose, TheQuestionWaitsForAKeyPressedInIt)
{
    const Qt::Key key = GetParam();
    const RealDialogs real;
    QStringList asked;
    QStringList further;  // dialogs that came after the question
    bool upAfterHeld = false;
    const auto reject = NoteAndReject(further);
    RealDialogDriver driver({[&](QWidget &box) {
                                 if (auto *question = qobject_cast<QMessageBox *>(&box))
                                     asked << question->text();
                                 QPointer<QWidget> up(&box);
                                 QWindow *window = box.windowHandle();
                                 for (int i = 0; i < 8; ++i) {
                                     Key(window, true, key, {}, true);
                                     QTest::qWait(10);
                                 }
                                 Key(window, false, key);
                                 QTest::qWait(250);
                                 upAfterHeld = up && up->isVisible();
                                 if (upAfterHeld) {
                                     Key(window, true, Qt::Key_N);
                                     Key(window, false, Qt::Key_N);
                                 }
                             },
                             reject, reject, reject});

    Key(w().windowHandle(), true, key);
    PostClose(w());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }, 5000));
    EXPECT_EQ(asked, QStringList{kSavePrompt});
    EXPECT_TRUE(upAfterHeld) << "the held key answered";
    EXPECT_EQ(further, QStringList());
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("m.DZM"))));
    EXPECT_EQ(MainScan, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyAtClose, testing::Values(Qt::Key_Return, Qt::Key_Space),
                         [](const testing::TestParamInfo<Qt::Key> &info) {
                             return std::string(info.param == Qt::Key_Return ? "Return" : "Space");
                         });

}  // namespace
