// The parameter dialogs on their own: caption-bar dragging, unit conversion
// of the range dialogs, their span labels, refusal of values that are not
// numbers, the colour-scheme list and the settings dialog's own controls.
#include "dialogs/Fmabout.h"
#include "dialogs/Fmcolor.h"
#include "dialogs/Fmconfig.h"
#include "dialogs/Fmdepth2.h"
#include "dialogs/Fmdist.h"
#include "dialogs/Fmin.h"
#include "dialogs/RangeUnit.h"
#include "platform/ScriptedDialogs.h"
#include "view/ColorMap.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The cases probe both edges of the drag area for a dialog 300 wide. Rows 0 and 30 are outside and
// rows 1 and 29 are inside. Columns 0, 300 and -5 are outside and columns 1 and 299 are inside. So
// the caption bar is rows 1 to 29, strictly between the left and right edges.
TEST(BorderlessDialog, OnlyTheCaptionBarDrags)
{
    struct Case {
        int x, y;
        bool drags;
    } const cases[] = {
        {10, 0, false}, {10, 1, true}, {10, 29, true}, {10, 30, false},
        {0, 10, false}, {1, 10, true}, {299, 10, true}, {300, 10, false}, {-5, 10, false},
    };
    // Each failure streams its coordinates, so a failing point can be found in the table.
    for (const Case &c : cases)
        EXPECT_EQ(BorderlessDialog::InCaptionBar(c.x, c.y, 300), c.drags) << c.x << "," << c.y;
}

// Each case checks the caption, formats a metre value in the unit and reads the shown text back.
// The read-back may differ from the input only by the rounding of the last shown digit, and
// halfDigitM gives that amount in metres. For example, centimetres show 1.23456 m as 123.5, so
// half a digit is 0.05 cm, which is 0.0005 m.
TEST(RangeUnit, ShowsAndReadsBackEachUnit)
{
    // In the nanosecond case, DepthRangeUnit(3, 20.0) shows 1.5123 m as 30.2 because 1.5123 × 20 =
    // 30.246. Half of the 0.1 ns digit is 0.05 ns, and 0.05 / 20 = 0.0025 m.
    struct Case {
        RangeUnit unit;
        double metres;
        const char *shown;
        const char *caption;
        double halfDigitM;  // half of the last shown digit, in metres
    } const cases[] = {
        {DistRangeUnit(0), 1.23456, "1.235", "M", 0.0005},
        {DistRangeUnit(1), 1.23456, "123.5", "cm", 0.0005},
        {DistRangeUnit(2), 1.23456, "1235", "mm", 0.0005},
        {DistRangeUnit(7), 1.5, "1.500", "M", 0.0005},  // unknown distance codes read as metres
        {DepthRangeUnit(3, 20.0), 1.5123, "30.2", "ns", 0.0025},
        {DepthRangeUnit(-1, 20.0), 0.25, "0.250", "M", 0.0005},  // so do unknown depth codes
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.unit.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(c.unit.Format(c.metres), QString::fromLatin1(c.shown));
        const auto back = c.unit.ToMetres(c.unit.Format(c.metres));
        ASSERT_TRUE(back.has_value()) << c.shown;
        // The extra 1e-12 lets a read-back that is exactly half a digit away pass despite binary
        // rounding.
        EXPECT_NEAR(*back, c.metres, c.halfDigitM + 1e-12) << c.shown;
    }
}

// None of these texts gives a value: an empty text, a lone minus, letters, a decimal comma, or a
// number that overflows a double.
TEST(RangeUnit, RefusesTextsThatAreNotNumbers)
{
    const RangeUnit cm = DistRangeUnit(1);
    for (const char *text : {"", "-", "abc", "1,5", "1e400"})
        EXPECT_FALSE(cm.ToMetres(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_FALSE(DepthRangeUnit(3, 0).ToMetres(QStringLiteral("10")).has_value());  // no time span to convert by
    // Span gives a null string when either end does not read as a number. A caller can test for
    // this and keep its old label.
    EXPECT_TRUE(cm.Span(QStringLiteral("-"), QStringLiteral("5")).isNull());
    EXPECT_TRUE(cm.Span(QString(), QStringLiteral("5")).isNull());
    // Span is the end minus the start, 40 − 12.5, shown with the unit's one decimal.
    EXPECT_EQ(cm.Span(QStringLiteral("12.5"), QStringLiteral("40")), QStringLiteral("27.5"));
}

// Tag 1 on the unit label selects centimetres. With an 8 m full length, the end labels show 0 and
// 800.0, and the edits show 0.0 and 800.0.
TEST(RangeDialogs, ShowFillsInTheUnitAndASpanSurvivesHalfTypedText)
{
    TFDist dist(nullptr);
    dist.lblDistUnit->Tag = 1;
    dist.DistFrom = 0;
    dist.DistTo = 8.0;
    dist.FullLength = 8.0;
    dist.show();
    EXPECT_EQ(dist.lblDistUnit->Caption(), QStringLiteral("cm"));
    EXPECT_EQ(dist.LabelZD->Caption(), QStringLiteral("0"));
    EXPECT_EQ(dist.LabelTD->Caption(), QStringLiteral("800.0"));
    EXPECT_EQ(dist.edtFrom->Text(), QStringLiteral("0.0"));
    EXPECT_EQ(dist.edtTo->Text(), QStringLiteral("800.0"));
    EXPECT_EQ(dist.LabelDist->Caption(), QStringLiteral("800.0"));
    dist.edtFrom->setText(QStringLiteral("-"));  // typing a minus sign first
    // A lone minus sign does not read as a number, so the span label keeps its previous 800.0.
    EXPECT_EQ(dist.LabelDist->Caption(), QStringLiteral("800.0"));
    dist.edtFrom->setText(QStringLiteral("-20"));
    // A start of -20 cm and an end of 800 cm give a span of 820.0.
    EXPECT_EQ(dist.LabelDist->Caption(), QStringLiteral("820.0"));

    TFDepth2 depth(nullptr);
    // Tag 3 selects nanoseconds. The results match 50 ns over a 2.5 m full depth, which is 20 ns
    // per metre: 0.5 m shows as 10.0, 2.0 m as 40.0, and the span as 30.0.
    depth.lblDepthUnit->Tag = 3;
    depth.TimeStart = 0;
    depth.TimeEnd = 50;
    depth.FullDepthStart = 0;
    depth.FullDepthEnd = 2.5;
    depth.DepthFrom = 0.5;
    depth.DepthTo = 2.0;
    depth.show();
    EXPECT_EQ(depth.lblDepthUnit->Caption(), QStringLiteral("ns"));
    EXPECT_EQ(depth.LabelTD->Caption(), QStringLiteral("50.0"));
    EXPECT_EQ(depth.edtFrom->Text(), QStringLiteral("10.0"));
    EXPECT_EQ(depth.edtTo->Text(), QStringLiteral("40.0"));
    EXPECT_EQ(depth.LabelDepth->Caption(), QStringLiteral("30.0"));
}

// Pressing OK with a text that is not a number leaves the dialog open with result 0. DepthTo stays
// at 2.0 and exactly one message is raised. A valid text then accepts and stores 1.75.
TEST(RangeDialogs, OkRefusesATextThatIsNotANumber)
{
    // ScriptedDialogs records each message in shown, so the test can count and read the messages
    // the dialog raises.
    ScriptedDialogs dialogs;
    TFDepth2 depth(nullptr);
    depth.DepthFrom = 0.5;
    depth.DepthTo = 2.0;
    depth.show();
    depth.edtTo->setText(QStringLiteral("abc"));
    depth.AdvGlowButton2->click();
    EXPECT_TRUE(depth.isVisible());  // stays open
    EXPECT_EQ(depth.result(), 0);
    EXPECT_DOUBLE_EQ(depth.DepthTo, 2.0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("숫자를 입력하세요."));

    depth.edtTo->setText(QStringLiteral("1.75"));
    depth.AdvGlowButton2->click();
    EXPECT_EQ(depth.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(depth.DepthTo, 1.75);
}

// Showing pnlG makes Edit2 the shown edit. Enter on "x2" raises the refusal message and leaves the
// result at 0. Enter on "2" accepts.
TEST(InputDialog, EnterConfirmsANumberAndRefusesAnythingElse)
{
    ScriptedDialogs dialogs;
    TFIn input(nullptr);
    input.pnlG->show();
    input.show();
    EXPECT_EQ(input.ShownEdit(), input.Edit2);
    input.Edit2->setText(QStringLiteral("x2"));
    emit input.Edit2->returnPressed();
    EXPECT_EQ(input.result(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("숫자를 입력하세요."));
    input.Edit2->setText(QStringLiteral("2"));
    emit input.Edit2->returnPressed();
    EXPECT_EQ(input.result(), QDialog::Accepted);
}

// The list holds one item per entry of kSchemes, tagged in that order. The list's Tag holds the
// chosen position, and show selects that row.
TEST(ColourSchemeDialog, ListKeepsTheChosenPosition)
{
    TFSelCol picker(nullptr);
    ImageListBox &list = *picker.AdvSmoothImageListBox1;
    ASSERT_EQ(list.count(), 4);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(list.ItemTag(p), TFSelCol::kSchemes[p]);
    list.Tag = 1;
    picker.show();
    EXPECT_EQ(list.currentRow(), 1);

    picker.AdvSmoothImageListBox1ItemClick(&list, 3);
    EXPECT_EQ(list.Tag, 3);
    EXPECT_EQ(list.currentRow(), 3);
    picker.AdvSmoothImageListBox1ItemClick(&list, -1);  // the empty part of the list
    EXPECT_EQ(list.Tag, 3);
    EXPECT_EQ(list.currentRow(), 3);

    // A double click on the first item: its click stored position 0 already.
    picker.AdvSmoothImageListBox1ItemClick(&list, 0);
    // The double click accepts the dialog, and Tag keeps the 0 set by the click before it.
    picker.AdvSmoothImageListBox1ItemDblClick(&list, 0);
    EXPECT_EQ(list.Tag, 0);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// Each scheme strip is 200 by 10 pixels. On the middle row, column 0 shows the first colour stop
// and column 199 shows the last.
TEST(ColourSchemeDialog, StripRunsFromTheFirstColourToTheLast)
{
    for (int scheme : TFSelCol::kSchemes) {
        ColorMap map;
        map.SetScheme(scheme);
        // The map needs more than one stop, so the first and last stops are different entries.
        ASSERT_GT(map.stops.size(), 1u);
        const QImage strip = TFSelCol::SchemeStrip(scheme);
        ASSERT_EQ(strip.size(), QSize(200, 10));
        const ColorStop &first = map.stops[0];
        const ColorStop &last = map.stops[map.stops.size() - 1];
        EXPECT_EQ(strip.pixel(0, 5), qRgb(int(first.red), int(first.green), int(first.blue))) << scheme;
        EXPECT_EQ(strip.pixel(199, 5), qRgb(int(last.red), int(last.green), int(last.blue))) << scheme;
    }
}

// cbAutoH starts checked, so the horizontal step edit starts disabled and without a frame. Each
// click on an automatic box flips its edit's enabled state, and for the horizontal edit the frame
// follows.
TEST(SettingsDialog, AutomaticStepDisablesTheStepEdit)
{
    TFConfig config(nullptr);
    EXPECT_TRUE(config.cbAutoH->Checked());
    EXPECT_FALSE(config.EditHGap->isEnabled());
    EXPECT_FALSE(config.EditHGap->hasFrame());
    config.cbAutoH->click();
    EXPECT_TRUE(config.EditHGap->isEnabled());
    EXPECT_TRUE(config.EditHGap->hasFrame());
    config.cbAutoV->click();
    EXPECT_TRUE(config.EditVGap->isEnabled());
    config.cbAutoV->click();
    EXPECT_FALSE(config.EditVGap->isEnabled());
}

TEST(SettingsDialog, FontDialogChangesTheNumberFontOnlyWhenConfirmed)
{
    ScriptedDialogs dialogs;
    TFConfig config(nullptr);
    // The label gets a marked family first, so a cancelled dialog can be seen to leave the font
    // alone.
    QFont start = config.Label1->font();
    start.setFamily(QStringLiteral("Start"));
    config.Label1->setFont(start);
    // Each click on btnFont takes the answer pushed before it. An empty answer cancels.
    dialogs.fonts.push_back(std::nullopt);  // cancelled
    config.btnFont->click();
    EXPECT_EQ(config.Label1->font().family(), QStringLiteral("Start"));
    QFont chosen(QStringLiteral("Chosen"), 14);
    chosen.setBold(true);
    dialogs.fonts.push_back(chosen);
    config.btnFont->click();
    EXPECT_EQ(config.Label1->font().family(), QStringLiteral("Chosen"));
    EXPECT_TRUE(config.Label1->font().bold());
}

// The colours are set before show, and show copies each selected colour into the selector's face
// colour.
TEST(SettingsDialog, ShowPaintsEachSelectorWithItsColour)
{
    TFConfig config(nullptr);
    config.csMarkCol->SetSelectedColor(0x0000FF);
    config.csNumCol->SetSelectedColor(0x123456);
    config.show();
    EXPECT_EQ(config.csMarkCol->FaceColor(), 0x0000FFu);
    EXPECT_EQ(config.csNumCol->FaceColor(), 0x123456u);
}

TEST(AboutBox, ShowsTheVersionAndOpensTheHelpDocument)
{
    ScriptedDialogs dialogs;
    // The folder given to the constructor is where the help button looks for its document.
    TFAbout about(nullptr, QStringLiteral("/opt/quarvex"));
    EXPECT_EQ(about.lblBuild->Caption(), QStringLiteral("1.6.0.4"));
    about.AdvGlowButton26->click();
    // The help document opens under that folder with native separators, and no message is raised.
    EXPECT_EQ(dialogs.openedDocuments,
              std::vector<QString>{QDir::toNativeSeparators(QStringLiteral("/opt/quarvex/Quarvex.pdf"))});
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
