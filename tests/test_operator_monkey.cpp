// A restless operator: a shown window with a scan is driven by a fixed
// pseudo-random sequence of mouse, key, button, menu and dialog actions, and
// after every action the window must still be whole: no exception escaped, the
// marker table's hidden cells are numbers, the scan's windows lie inside the
// scan and the image has a size. Every dialog is answered at random from
// inside the test folder; nothing blocks and no process is started.
#include "app/ScanOpening.h"
#include "scan/DzmPath.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

// Texts typed into dialog fields: numbers, extremes and things that are not
// numbers at all.
const char *const kTypedTexts[] = {"",     "abc",   "0",      "-1",    "1",      "2.5",   "12",
                                   "1e308", "-1e308", "nan",  "inf",   "-inf",   "1,5",   " 3 ",
                                   "-0",   "1e-320", "99999999999", "0.001", "-12.75", "500", "x1.3"};

class Monkey {
public:
    // Builds everything in the test folder before showing the window. It points the config path
    // and program folder there, copies f000.dll from the QUARVEX_BIN_DIR directory, and writes two
    // synthetic scans and a 700-byte file of one repeated value. It scripts the dialog answers,
    // shows the window, queues the first scan as the answer to the open dialog and clicks the open
    // button.
    explicit Monkey(unsigned seed) : w(*f.form), rng_(seed)
    {
        // ProgramDir is the folder of this path, which is the test folder itself; Check prints it
        // beside the test folder when an exception box appears.
        w.ConfigPath = dir.Path(QStringLiteral("QVX.cfg"));
        w.ProgramDir = QFileInfo(dir.Path(QStringLiteral("QVX.cfg"))).absolutePath();
        const QString tmpl = qEnvironmentVariable("QUARVEX_BIN_DIR") + QStringLiteral("/f000.dll");
        QFile::copy(tmpl, dir.Path(QStringLiteral("f000.dll")));
        // A program file to hand files to new instances: the seam records
        // the starts and starts nothing.
        QFile program(dir.Path(ProgramFileName()));
        // Opening for writing creates the file empty, so the program path that starts are compared
        // against exists in the test folder.
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));

        // The first scan has 160 traces of 128 samples each; the second reuses p, so only traces,
        // samples and bits differ from the first.
        DztSynth::Params p;
        p.traces = 160;
        p.samples = 128;
        scan_ = dir.WriteScan(QStringLiteral("line 1.dzt"), p);
        p.traces = 90;
        p.samples = 64;
        p.bits = 8;
        other_ = dir.WriteScan(QStringLiteral("other.DZT"), p);
        damaged_ = dir.Write(QStringLiteral("damaged.dzt"), std::vector<uint8_t>(700, 0x5a));
        // Answers must be in place before the window is shown, since showing and opening may
        // already raise dialogs.
        ScriptAnswers();

        f.ShowWindow();
        // The queued answer is for the open dialog raised by the click below; the test body then
        // requires ScanLoaded to be 1.
        f.dialogs.openFiles.push_back({scan_});
        w.AdvGlowButton20->click();
    }
    ~Monkey() { w.hide(); }

    // One random action, then the checks; false once something broke.
    bool Step(int n)
    {
        // Remembering the count of shown dialogs lets RecentDialogs list only those raised by this
        // step's action.
        const size_t shownBefore = f.dialogs.shown.size();
        QString what;
        // Any exception leaving an action fails the run at this step; Check is skipped because the
        // window's state is then unknown.
        try {
            what = Act();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "step " << n << ": exception escaped: " << e.what();
            return false;
        } catch (...) {
            ADD_FAILURE() << "step " << n << ": exception escaped";
            return false;
        }
        // Pop-ups are closed before checking, so the next action meets no menu or list left open
        // by this one.
        CloseLooseLists();
        // Only the last eight actions and their dialogs are kept; SCOPED_TRACE attaches them to
        // every failure Check reports at this step.
        history_.push_back(what + QStringLiteral(" [") + RecentDialogs(shownBefore) + QLatin1Char(']'));
        if (history_.size() > 8)
            history_.pop_front();
        const QString trace = QStringLiteral("step %1, last actions: %2").arg(n).arg(history_.join(QStringLiteral(" | ")));
        SCOPED_TRACE(trace.toStdString());
        return Check();
    }

    TestDir dir;
    MainWindowFixture f;
    TF1 &w;

private:
    // Returns a value from 0 to n-1 inclusive, drawn from the seeded generator, so a seed fixes
    // the sequence of draws; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Coin() { return Pick(2) == 0; }

    // Fallback answers for every kind of dialog the queues do not answer, each drawn at random.
    void ScriptAnswers()
    {
        ScriptedDialogs &d = f.dialogs;
        // yes_ is flipped before it is returned, so yes/no questions are answered yes, no, yes,
        // and so on, starting with yes.
        d.anyYesNo = [this](const QString &) { return (yes_ = !yes_); };
        d.anyOpenFiles = [this](const Dialogs::FileRequest &) -> QStringList {
            const QString dzm = DzmPath::MarkingPathFor(scan_);
            // Seven choices: the scan, its marking file, the other scan, the 700-byte file, a file
            // that does not exist, two scans at once, and an empty list as a cancel.
            const QStringList choices[] = {{scan_}, {dzm}, {other_}, {damaged_},
                                           {dir.Path(QStringLiteral("missing.dzt"))}, {scan_, other_}, {}};
            return choices[Pick(std::size(choices))];
        };
        d.anySaveFile = [this](const Dialogs::FileRequest &request) -> QString {
            // One save dialog in five is cancelled; otherwise one of three names is reused. For
            // example, a draw of 1 with default extension ext gives saved1 followed by ext, and
            // ".out" is used when the request gives none.
            if (Pick(5) == 0)
                return QString();
            const QString ext = request.defaultExt.isEmpty() ? QStringLiteral(".out") : request.defaultExt;
            return dir.Path(QStringLiteral("saved%1%2").arg(Pick(3)).arg(ext));
        };
        d.anyFolder = [this](const QString &) {
            // The out folder is created before every answer, so the folder handed back always
            // exists; half the time the answer is an empty string instead.
            QDir(dir.Path(QString())).mkpath(QStringLiteral("out"));
            return Coin() ? dir.Path(QStringLiteral("out")) : QString();
        };
        d.anyModal = [this](QDialog &dialog) { return FillDialog(dialog); };
    }

    // Changes each field of a modal dialog with probability one half, then answers Accepted two
    // times in three and Rejected one time in three.
    int FillDialog(QDialog &dialog)
    {
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
            if (Coin())
                edit->setText(QString::fromLatin1(kTypedTexts[Pick(std::size(kTypedTexts))]));
        for (QComboBox *box : dialog.findChildren<QComboBox *>())
            if (box->count() > 0 && Coin())
                box->setCurrentIndex(Pick(box->count() + 1) - 1);
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (Coin())
                box->setChecked(!box->isChecked());
        return Pick(3) == 0 ? QDialog::Rejected : QDialog::Accepted;
    }

    // The point lies from 10 pixels before to 9 pixels past each edge. For example, a width of 100
    // gives x from -10 to 109; the width of at least 1 keeps the range non-empty.
    QPoint PointIn(const QWidget *target)
    {
        // Mostly inside, sometimes just outside the widget.
        const int wd = std::max(target->width(), 1), ht = std::max(target->height(), 1);
        return {Pick(wd + 20) - 10, Pick(ht + 20) - 10};
    }

    void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The global position is mapped from the widget position; sendEvent delivers the event at
        // once, so its effects are in place when Act returns.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // A key stroke: pressed and released again.
    void Key(QWidget *target, int key)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    }

    // A press, a few moves and (mostly) a release on target.
    QString Gesture(QWidget *target, const char *name)
    {
        // One gesture in four uses the right button; the press, the moves and the release all
        // report the same button as held.
        const Qt::MouseButton button = Pick(4) == 0 ? Qt::RightButton : Qt::LeftButton;
        QPoint at = PointIn(target);
        Mouse(target, QEvent::MouseButtonPress, at, button, button);
        // From zero to three moves follow the press, each to a new random point.
        for (int i = Pick(4); i > 0; --i) {
            at = PointIn(target);
            Mouse(target, QEvent::MouseMove, at, Qt::NoButton, button);
        }
        // One gesture in six ends with no release, so a later gesture may begin while the window
        // still counts a button as pressed.
        if (Pick(6) != 0)
            Mouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        return QStringLiteral("%1 gesture to %2,%3").arg(QLatin1String(name)).arg(at.x()).arg(at.y());
    }

    void Trigger(MenuItem *item) { item->trigger(); }

    // Draws one of 24 cases; cases that share a label weight an action. For example, image
    // gestures cover 3 of 24 draws and scope gestures 2, while the default handles only a draw of
    // 23.
    QString Act()
    {
        switch (Pick(24)) {
        case 0:
        case 1:
        case 2:
            return Gesture(w.Image321, "image");
        case 3:
            Mouse(w.Image321, QEvent::MouseMove, PointIn(w.Image321), Qt::NoButton, Qt::NoButton);
            return QStringLiteral("image hover");
        case 4:
        case 5:
            return Gesture(w.PaintScope, "scope");
        case 6: {
            const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_Delete};
            const int key = keys[Pick(std::size(keys))];
            Key(Coin() ? static_cast<QWidget *>(w.Image321) : static_cast<QWidget *>(w.Grid1), key);
            return QStringLiteral("key %1").arg(key);
        }
        case 7: {
            GlowButton *buttons[] = {w.btnGugan, w.btnLRConv, w.btnToLeft, w.btnToRight, w.btnTooLeft,
                                     w.btnTooRight, w.AdvGlowButton3, w.AdvGlowButton14};
            GlowButton *b = buttons[Pick(std::size(buttons))];
            b->click();
            return QStringLiteral("button ") + b->text();
        }
        case 8:
            w.cbMarking->click();
            return QStringLiteral("marking box");
        case 9: {
            MenuItem *items[] = {w.N8, w.pmDelMarkMode, w.N24, w.N16, w.N17, w.N19, w.N20, w.N12OriSize,
                                 w.N1, w.N2, w.N3, w.N4, w.N7, w.N9};
            MenuItem *item = items[Pick(std::size(items))];
            Trigger(item);
            return QStringLiteral("menu ") + item->text();
        }
        case 10:
            // Any value from minimum to maximum inclusive. For example, a range of 1 to 10 gives
            // Pick(10), which adds 0 to 9 to 1.
            w.AdvTrackBar1->setValue(w.AdvTrackBar1->minimum() +
                                     Pick(w.AdvTrackBar1->maximum() - w.AdvTrackBar1->minimum() + 1));
            return QStringLiteral("zoom %1").arg(w.AdvTrackBar1->value());
        case 11:
            // Calls the double-click handlers directly with their senders, as the double-click
            // events would.
            if (Coin())
                w.AdvGroupBox1DblClick(w.AdvGroupBox1);
            else
                w.PaintTopRulerDblClick(w.PaintTopRuler);
            return QStringLiteral("zoom reset");
        case 12:
            w.ComboBox2->SetItemIndex(Pick(w.ComboBox2->count()));
            // Setting the index does not by itself run the handler, so Select is emitted as a
            // choice in the list would.
            emit w.ComboBox2->Select();
            return QStringLiteral("zone points %1").arg(w.ComboBox2->currentText());
        case 13: {
            LineEdit *edit = Coin() ? w.Edit1 : w.Edit2;
            // Fills the zone field with one of the typed texts, valid or not; half the time Return
            // is also pressed to commit it.
            edit->setText(QString::fromLatin1(kTypedTexts[Pick(std::size(kTypedTexts))]));
            if (Coin())
                Key(edit, Qt::Key_Return);
            return QStringLiteral("zone field ") + edit->text();
        }
        case 14: {
            TextLabel *labels[] = {w.lblDistUnit, w.lblDepthUnit, w.lblJpgName, w.Label1, w.Label2};
            TextLabel *l = labels[Pick(std::size(labels))];
            emit l->Click();
            return QStringLiteral("label ") + l->text();
        }
        case 15:
            w.AdvGlowButton2->click();
            // The list is only chosen from when it has entries; the popup is sometimes hidden
            // before the select handler runs, so both orders are tried.
            if (w.ComboBox1->count() > 0 && Coin()) {
                w.ComboBox1->SetItemIndex(Pick(w.ComboBox1->count()));
                if (Coin())
                    static_cast<QComboBox *>(w.ComboBox1)->hidePopup();
                w.ComboBox1Select(w.ComboBox1);
            }
            return QStringLiteral("gain list %1").arg(w.ComboBox1->currentText());
        case 16: {
            GlowButton *b = Coin() ? w.btnURATE : w.btnGain;
            b->click();
            return QStringLiteral("input ") + b->text();
        }
        case 17: {
            MenuItem *items[] = {w.N12, w.N14, w.N23};
            MenuItem *item = items[Pick(std::size(items))];
            Trigger(item);
            return QStringLiteral("dialog ") + item->text();
        }
        case 18:
            w.AdvGlowButton1->click();
            return QStringLiteral("settings");
        case 19:
            w.AdvGlowButton5->click();
            return QStringLiteral("save");
        case 20:
            w.AdvGlowButton20->click();
            return QStringLiteral("open");
        case 21: {
            MenuItem *items[] = {w.CSV2, w.JPG1, w.JPG2, w.JPG3, w.XLS1};
            MenuItem *item = items[Pick(std::size(items))];
            Trigger(item);
            return QStringLiteral("export ") + item->text();
        }
        case 22:
            if (Coin()) {
                w.AdvGlowButton4->click();
            } else {
                // The row is drawn from at least one value, so an empty file list still gives row
                // 0; the column is 0 to 2.
                const int row = Pick(std::max(w.GridFiles->RowCount(), 1));
                w.GridFilesDblClickCell(w.GridFiles, Pick(3), row);
            }
            return QStringLiteral("file list");
        default: {
            MenuItem *items[] = {w.MenuItem4, w.MenuItem5, w.MenuItem6, w.MenuItem10};
            MenuItem *item = items[Pick(std::size(items))];
            Trigger(item);
            return QStringLiteral("batch ") + item->text();
        }
        }
    }

    // Pop-up lists the operator would close by clicking elsewhere.
    void CloseLooseLists()
    {
        // Hides the three popup menus and the gain list's popup; hiding one that is not shown does
        // nothing.
        for (QMenu *menu : {static_cast<QMenu *>(w.PopupMenu1), static_cast<QMenu *>(w.PopupMenu2),
                            static_cast<QMenu *>(w.PopupMenu3)})
            menu->hide();
        static_cast<QComboBox *>(w.ComboBox1)->hidePopup();
    }

    QString RecentDialogs(size_t from) const
    {
        QStringList texts;
        // Each dialog is listed as kind, caption and text, separated by colons.
        for (size_t i = from; i < f.dialogs.shown.size(); ++i)
            texts << f.dialogs.shown[i].kind + ':' + f.dialogs.shown[i].caption + ':' + f.dialogs.shown[i].text;
        return texts.join(QStringLiteral(" / "));
    }

    bool Check()
    {
        bool ok = true;
        // Exception boxes shown by the window are failures; they are then erased so each is
        // reported once, while other shown entries remain.
        for (const ScriptedDialogs::Shown &s : f.dialogs.shown)
            if (s.kind == QLatin1String("exception")) {
                ADD_FAILURE() << "exception box: " << s.text.toStdString() << " program dir " << w.ProgramDir.toStdString() << " test dir " << dir.Path(QString()).toStdString();
                ok = false;
            }
        f.dialogs.shown.erase(std::remove_if(f.dialogs.shown.begin(), f.dialogs.shown.end(),
                                             [](const auto &s) { return s.kind == QLatin1String("exception"); }),
                              f.dialogs.shown.end());
        // The unanswered count is never reset here, so a dialog that no answer served fails this
        // step and stops the run.
        EXPECT_EQ(f.dialogs.unanswered, 0);
        ok = ok && f.dialogs.unanswered == 0;

        // Walks the marker table from row 1 until the first row whose column 4 is empty; columns 4
        // and 5 of every such row must parse as finite numbers.
        for (int r = 1; r < w.Grid1->RowCount() && !w.Grid1->Cell(4, r).isEmpty(); ++r)
            for (int c : {4, 5}) {
                const std::optional<double> v = NumberFormat::ParseFloat(w.Grid1->Cell(c, r));
                if (!v || !std::isfinite(*v)) {
                    ADD_FAILURE() << "marker row " << r << " column " << c << ": "
                                  << w.Grid1->Cell(c, r).toStdString();
                    ok = false;
                }
            }

        // Every document handed to the system must lie in the test folder; the list is cleared so
        // each document is checked once.
        for (const QString &doc : f.dialogs.openedDocuments)
            if (!doc.startsWith(dir.Path(QString()))) {
                ADD_FAILURE() << "document outside the test folder: " << doc.toStdString();
                ok = false;
            }
        f.dialogs.openedDocuments.clear();

        // The scan checks apply only while a scan is loaded; MainScan is read through the window's
        // global.
        if (w.ScanLoaded == 1) {
            const DztData &s = *MainScan;
            // A window must lie inside the scan. Start is at least 0 and end is at most the count,
            // start is below end while the window is in force, and at least one trace and one
            // sample stay visible.
            const bool windows = s.traceCount > 0 && s.samplesPerTrace > 0 && s.traceWindowStart >= 0 &&
                                 s.traceWindowEnd <= s.traceCount && s.sampleWindowStart >= 0 &&
                                 s.sampleWindowEnd <= s.samplesPerTrace &&
                                 (!s.TraceWindowInForce() || s.traceWindowStart < s.traceWindowEnd) &&
                                 (!s.SampleWindowInForce() || s.sampleWindowStart < s.sampleWindowEnd) &&
                                 s.VisibleTraceCount() > 0 && s.VisibleSampleCount() > 0;
            if (!windows) {
                ADD_FAILURE() << "scan windows: traces " << s.traceWindowStart << ".." << s.traceWindowEnd << " of "
                              << s.traceCount << ", samples " << s.sampleWindowStart << ".." << s.sampleWindowEnd
                              << " of " << s.samplesPerTrace;
                ok = false;
            }
            for (double v : {s.distStart, s.distEnd, s.depthStart, s.depthEnd, s.dielectric, s.gain})
                if (!std::isfinite(v)) {
                    ADD_FAILURE() << "scan value not finite";
                    ok = false;
                }
            if (w.Image321->width() <= 0 || w.Image321->height() <= 0) {
                ADD_FAILURE() << "image size " << w.Image321->width() << "x" << w.Image321->height();
                ok = false;
            }
        }
        return ok;
    }

    std::mt19937 rng_;
    QStringList history_;
    bool yes_ = false;
    QString scan_, other_, damaged_;
};

// Each seed value becomes its own test, driving its own window.
class OperatorMonkey : public testing::TestWithParam<unsigned> {};

TEST_P(OperatorMonkey, WindowStaysWhole)
{
    Monkey m(GetParam());
    // The constructor's open must have loaded the scan, or the steps would exercise an empty
    // window.
    ASSERT_EQ(m.w.ScanLoaded, 1);
    // At most 300 steps; the run stops at the first step whose action or checks fail.
    for (int n = 0; n < 300; ++n)
        if (!m.Step(n))
            break;
    // Files handed to new instances are the test folder's, started as the
    // program beside them.
    for (const ScriptedDialogs::Started &s : m.f.dialogs.started) {
        // Every recorded start must use the program file created in the constructor, with four
        // arguments: "A" first and a path in the test folder second.
        EXPECT_EQ(s.program, m.dir.Path(ProgramFileName()));
        ASSERT_EQ(s.arguments.size(), 4);
        EXPECT_EQ(s.arguments[0], QStringLiteral("A"));
        EXPECT_TRUE(s.arguments[1].startsWith(m.dir.Path(QString()))) << s.arguments[1].toStdString();
    }
    // The seam must record starts only, so no real process is launched during the run.
    EXPECT_FALSE(m.f.dialogs.realStarts);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OperatorMonkey, testing::Values(1u, 7u, 2026u, 110u, 132u, 129u, 103u));

}  // namespace
