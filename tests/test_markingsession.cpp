// The operator's main road, driven through the window's controls offscreen:
// open a scan, mark objects with the mouse and the keys, delete some inside
// a rectangle, save the marking file and open it again.
#include "app/ScanOpening.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "view/MarkerTable.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The event carries both the local position and the matching global one. sendEvent delivers it
// synchronously, so the handler has run before this returns.
void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget *target, QPoint at)
{
    Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Drag(QWidget *target, QPoint from, QPoint to)
{
    Mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move event reports no changed button; only the held mask says the left button is down, as
    // during a real drag.
    Mouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A key stroke: pressed and released again.
void Key(QWidget *target, int key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// A marker in metres, as its hidden cells read.
using Marker = std::pair<double, double>;

// An unreadable cell becomes -1e9, so a comparison fails visibly instead of throwing inside the
// test.
double Metres(const QString &cell) { return NumberFormat::ParseFloat(cell).value_or(-1e9); }

// Uses the table's own end-of-list rule: stop at the row count or at the first empty hidden
// distance.
std::vector<Marker> Markers(const TF1 &w)
{
    std::vector<Marker> markers;
    for (int r = 1; r < w.Grid1->RowCount() && !w.Grid1->Cell(4, r).isEmpty(); ++r)
        markers.emplace_back(Metres(w.Grid1->Cell(4, r)), Metres(w.Grid1->Cell(5, r)));
    return markers;
}

// The marker a click at pixel (x, y) of the image adds (stored to the millimetre).
Marker MarkerAtPixel(const TF1 &w, int x, int y)
{
    // The pixel is mapped through the scan, then formatted to "0.000" and parsed back. This gives
    // the millimetre-rounded value the table stores; for example, 1.23456 goes to "1.235" and then
    // to 1.235.
    double d = 0, z = 0;
    MainScan->PixelToWorld(x, y, w.Image321->width(), w.Image321->height(), d, z);
    return {Metres(NumberFormat::FormatFloat(QStringLiteral("0.000"), d)),
            Metres(NumberFormat::FormatFloat(QStringLiteral("0.000"), z))};
}

std::vector<QString> DisplayedRows(const TF1 &w)
{
    std::vector<QString> rows;
    for (int r = 1; r < w.Grid1->RowCount() && !w.Grid1->Cell(4, r).isEmpty(); ++r)
        rows.push_back(w.Grid1->Cell(0, r) + '|' + w.Grid1->Cell(1, r) + '|' + w.Grid1->Cell(2, r) + '|' +
                       w.Grid1->Cell(3, r));
    return rows;
}

// A shown window (offscreen) with the file "line 7.dzt" opened through the
// open button.
struct Session : MainWindowFixture {
    TestDir dir;
    QString scan;
    TF1 &w;
    // The window is shown and events are processed before opening, so the image has its final
    // size. The scan path is queued so the open dialog returns it when the button is clicked.
    Session() : w(*form)
    {
        scan = ScanFiles::WriteScan(dir, QStringLiteral("line 7.dzt"));
        w.show();
        QApplication::processEvents();
        dialogs.openFiles.push_back({scan});
        w.AdvGlowButton20->click();
    }
    ~Session() { w.hide(); }
    QWidget *Image() const { return w.Image321; }
    // Texts of the dialogs shown since the last call.
    QStringList Shown()
    {
        QStringList texts;
        for (size_t i = seen_; i < dialogs.shown.size(); ++i)
            texts << dialogs.shown[i].caption + QStringLiteral(": ") + dialogs.shown[i].text;
        seen_ = dialogs.shown.size();
        return texts;
    }

private:
    size_t seen_ = 0;
};

TEST(MarkingSession, MarkSaveAndOpenAgain)
{
    Session s;
    TF1 &w = s.w;
    ASSERT_EQ(w.ScanLoaded, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quarvex line 7.dzt"));
    // One image pixel column per trace.
    EXPECT_EQ(w.Image321->width(), ScanFiles::SmallScan().traces);
    EXPECT_EQ(w.Image321->LayerCount(), 1);
    EXPECT_EQ(s.Shown(), QStringList{QStringLiteral(": 계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM")});

    w.N8->trigger();  // marking mode from the image menu
    EXPECT_TRUE(w.N8->Checked());
    EXPECT_TRUE(w.cbMarking->Checked());

    Click(s.Image(), {30, 40});
    Click(s.Image(), {80, 100});
    const Marker second = MarkerAtPixel(w, 80, 100);
    EXPECT_EQ(Markers(w), (std::vector<Marker>{MarkerAtPixel(w, 30, 40), second}));
    EXPECT_TRUE(MarkingModified);
    EXPECT_EQ(w.Grid1->Cell(0, 2), QStringLiteral("2"));

    // The click also moves the crosshair to it.
    Click(s.Image(), {32, 42});  // within five pixels: removes the first
    EXPECT_EQ(Markers(w), std::vector<Marker>{second});
    EXPECT_EQ(CrosshairX, 32);

    // Each arrow moves the crosshair by one pixel: x goes 32 to 35 and y goes 42 to 43.
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        Key(s.Image(), key);
    EXPECT_EQ(CrosshairX, 35);
    EXPECT_EQ(CrosshairY, 43);
    EXPECT_TRUE(w.StatusBar1->PanelText(1).startsWith(QStringLiteral("RL: ")));
    Key(s.Image(), Qt::Key_Space);  // a click at the crosshair
    const Marker atCrosshair = MarkerAtPixel(w, 35, 43);
    EXPECT_EQ(Markers(w), (std::vector<Marker>{second, atCrosshair}));

    w.pmDelMarkMode->trigger();
    EXPECT_FALSE(w.cbMarking->Checked());
    EXPECT_FALSE(w.N8->Checked());
    // The answer is queued before the drag because the confirmation is asked inside the release
    // handler.
    s.dialogs.yesNo.push_back(true);
    // Only the marker at (35, 43) lies in the rectangle; the one at (80, 100) stays.
    Drag(s.Image(), {0, 0}, {60, 60});
    EXPECT_EQ(s.Shown(), QStringList{QStringLiteral("확인: 1 개의 마커를 삭제할까요?")});
    EXPECT_EQ(Markers(w), std::vector<Marker>{second});

    w.cbMarking->click();  // marking again, delete mode goes off
    EXPECT_FALSE(w.pmDelMarkMode->Checked());
    Click(s.Image(), {100, 20});
    const std::vector<Marker> marked = Markers(w);
    ASSERT_EQ(marked.size(), 2u);

    // Settings that travel in the marking file.
    w.lblDistUnit->Tag = 1;
    w.lblDepthUnit->Tag = 3;
    w.btnGain->SetCaption(QStringLiteral("1.6"));
    w.btnURATE->SetHint(QStringLiteral("7.25"));
    w.PaintScopeTop->Tag = 4;
    // Zones are set and one gain changed, then copied, so the reopened file can be compared field
    // by field.
    MainZoneGain->InitZones(3, 2.0, MainScan->depthEnd);
    MainZoneGain->gain[1] = 3.5;
    const ZoneGainTable zones = *MainZoneGain;
    // Captions and table are refreshed first, so `shown` holds the rows as displayed in cm and ns.
    UpdateUnitCaptions(w);
    UpdateMarkerTable(w);
    const std::vector<QString> shown = DisplayedRows(w);

    const QString dzm = s.dir.Path(QStringLiteral("line 7.DZM"));
    s.dialogs.saveFiles.push_back(dzm);
    w.AdvGlowButton5->click();
    EXPECT_EQ(s.Shown(), (QStringList{QStringLiteral(": 계측 DZM 파일|*.DZM"), QStringLiteral("Quarvex 1.6: 자료 저장 완료!")}));
    EXPECT_FALSE(MarkingModified);
    ASSERT_TRUE(QFile::exists(dzm));

    // The window moves on: everything that was saved changes.
    w.N9Click(w.N9);
    // Units and zones are reset so that every check after reopening shows the values came from the
    // file.
    w.lblDistUnit->Tag = 0;
    w.lblDepthUnit->Tag = 0;
    MainZoneGain->Clear();
    // Answers are taken in order: first the save question, then the new-window choice.
    s.dialogs.yesNo = {false, false};  // do not save now; open here, not in a new window
    s.dialogs.openFiles.push_back({dzm});
    w.AdvGlowButton20->click();
    EXPECT_EQ(s.Shown(), (QStringList{QStringLiteral("WARNING: 마킹이 수정되었습니다.\n\n저장하시겠습니까?"),
                                      QStringLiteral(": 계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM"),
                                      QStringLiteral("CHOICE: 새창에서 열까요?")}));

    // Opening the marking file brings back its scan, as the file-name hint shows.
    EXPECT_EQ(w.LabelFN->Hint(), s.scan);
    EXPECT_EQ(Markers(w), marked);
    EXPECT_EQ(DisplayedRows(w), shown);
    EXPECT_EQ(w.lblDistUnit->Caption(), QStringLiteral("cm"));
    EXPECT_EQ(w.lblDepthUnit->Caption(), QStringLiteral("ns"));
    EXPECT_EQ(w.btnGain->Caption(), QStringLiteral("1.6"));
    EXPECT_EQ(w.btnURATE->Hint(), QStringLiteral("7.25"));
    // The caption shows the stored 7.25 with one decimal.
    EXPECT_EQ(w.btnURATE->Caption(), QStringLiteral("7.3"));
    EXPECT_EQ(w.PaintScopeTop->Tag, 4);
    ASSERT_EQ(MainZoneGain->count, 3);
    EXPECT_EQ(MainZoneGain->gain, zones.gain);
    EXPECT_EQ(MainZoneGain->boundary, zones.boundary);
    EXPECT_EQ(w.ComboBox2->ItemIndex(), 1);
    EXPECT_TRUE(w.ComboBox2->isEnabled());
    EXPECT_TRUE(w.btnGugan->Down());
    EXPECT_FALSE(MarkingModified);
    EXPECT_EQ(w.Grid1->Tag, 0);

    bool canClose = false;
    // Markings were just loaded unmodified, so the close query agrees without showing any dialog.
    w.FormCloseQuery(&w, canClose);  // nothing modified: no question
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(s.Shown().isEmpty());
}

struct FailedSave {
    const char *label;
    const char *dielectric;
    const char *target;  // relative to the test folder
};

class SaveFailure : public testing::TestWithParam<FailedSave> {};

// Whether the dielectric text cannot be read or the folder is missing, the save reports failure,
// keeps the markings modified and leaves the earlier file's bytes unchanged.
TEST_P(SaveFailure, ReportsAndKeepsTheOldFile)
{
    const FailedSave &c = GetParam();
    Session s;
    const QString old = s.dir.Path(QStringLiteral("line 7.DZM"));
    s.dir.Write(QStringLiteral("line 7.DZM"), {'o', 'l', 'd'});
    s.w.btnURATE->SetHint(QString::fromUtf8(c.dielectric));
    MarkingModified = true;
    s.dialogs.saveFiles.push_back(s.dir.Path(QString::fromUtf8(c.target)));
    // Discards the dialogs from opening, so only the save's dialogs are compared.
    s.Shown();
    s.w.AdvGlowButton5->click();
    EXPECT_EQ(s.Shown(), (QStringList{QStringLiteral(": 계측 DZM 파일|*.DZM"), QStringLiteral("Quarvex 1.6: 마킹 자료 저장 실패!")}));
    EXPECT_TRUE(MarkingModified);
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

// The label becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(MarkingSession, SaveFailure,
                         testing::Values(FailedSave{"DielectricNotANumber", "6,5x", "line 7.DZM"},
                                         FailedSave{"FolderMissing", "6.25", "no/such/folder/line 7.DZM"}),
                         [](const auto &info) { return std::string(info.param.label); });

// Answering yes saves through the save dialog first. The open dialog's text never appears among
// the shown dialogs.
TEST(MarkingSession, OpenWithModifiedMarkingsSavesFirstAndOpensNothing)
{
    Session s;
    MarkingModified = true;
    s.Shown();
    s.dialogs.yesNo.push_back(true);
    const QString dzm = s.dir.Path(QStringLiteral("line 7.DZM"));
    s.dialogs.saveFiles.push_back(dzm);
    s.w.AdvGlowButton20->click();
    EXPECT_EQ(s.Shown(), (QStringList{QStringLiteral("WARNING: 마킹이 수정되었습니다.\n\n저장하시겠습니까?"),
                                      QStringLiteral(": 계측 DZM 파일|*.DZM"),
                                      QStringLiteral("Quarvex 1.6: 자료 저장 완료!")}));
    EXPECT_TRUE(QFile::exists(dzm));
    EXPECT_TRUE(s.dialogs.openFiles.empty());
}

// A hidden cell that cannot be read must not let a conversion error leave any mouse or menu
// handler, and no dialog may report an exception.
TEST(MarkingSession, UnreadableHiddenCellNeverEscapesAHandler)
{
    Session s;
    TF1 &w = s.w;
    w.Grid1->SetCell(4, 1, QStringLiteral("abc"));
    w.Grid1->SetCell(5, 1, QStringLiteral("0.5"));
    w.N8->trigger();
    EXPECT_NO_THROW(Click(s.Image(), {30, 40}));
    // The new marker goes after the unreadable row, at row 2.
    EXPECT_EQ(Metres(w.Grid1->Cell(4, 2)), MarkerAtPixel(w, 30, 40).first);  // added after the odd row
    EXPECT_NO_THROW(Click(s.Image(), {30, 40}));  // found and removed; the odd row is passed over
    EXPECT_EQ(w.Grid1->Cell(4, 2), QString());
    w.pmDelMarkMode->trigger();
    EXPECT_NO_THROW(Drag(s.Image(), {0, 0}, {119, 300}));
    EXPECT_NO_THROW(w.N1Click(w.N1));
    // The unreadable row survives both the delete drag over the whole image and the menu command.
    EXPECT_EQ(w.Grid1->Cell(4, 1), QStringLiteral("abc"));
    for (const auto &shown : s.dialogs.shown)
        EXPECT_NE(shown.kind, QStringLiteral("exception"));
}

}  // namespace
