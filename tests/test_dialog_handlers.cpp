// The main window's commands that open the parameter dialogs and apply what
// the operator confirmed: depth calibration, settings, horizontal and
// vertical range, dielectric and gain input, gain pick list, colour scheme
// and about box. Dialogs are answered from a script.
#include "app/ConfigFile.h"
#include "app/GainPreview.h"
#include "dialogs/Fmabout.h"
#include "dialogs/Fmcolor.h"
#include "dialogs/Fmconfig.h"
#include "dialogs/Fmdepth.h"
#include "dialogs/Fmdepth2.h"
#include "dialogs/Fmdist.h"
#include "dialogs/Fmin.h"
#include "platform/WinColor.h"
#include "platform/core/ProfileFile.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture that shows the main window with its config file inside a scratch directory, loads
// synthetic scans on demand and scripts each modal dialog, so every test drives a command and then
// reads back the window, MainScan and the recorded dialogs.
class DialogHandlers : public testing::Test {
protected:
    DialogHandlers()
    {
        // The config path points into the scratch directory, so a settings test that writes the
        // file never touches a config kept anywhere else, and a cancelled dialog can be checked by
        // the file not existing.
        w().ConfigPath = dir.Path(QStringLiteral("QVX.cfg"));
        // chopped(1) drops the last character of what Path returns for an empty name; the about
        // test then appends a slash and the help file name to this directory.
        w().ProgramDir = dir.Path(QString()).chopped(1);
        f.ShowWindow();
    }
    // Writes a synthetic scan of the given size, loads it and draws it. A failing ASSERT_TRUE here
    // leaves only this helper, not the calling test, so later checks in that test would run
    // against no scan.
    void Open(int traces = 300, int samples = 256)
    {
        DztSynth::Params p;
        p.traces = traces;
        p.samples = samples;
        ASSERT_TRUE(f.LoadScan(dir.WriteScan(QStringLiteral("line.dzt"), p)));
        DrawDzt(w());
    }

    // Puts markers (distance, depth in metres) into the marker table.
    void SetMarkers(const std::vector<Marker> &markers)
    {
        // The table is cleared first, so only the given markers remain and ExpectMarkers compares
        // against exactly this list.
        ClearMarkers(w());
        // Markers go in rows 1 to n, so the table needs at least n + 2 rows: row 0 above them and
        // one more below the last. For two markers that is four rows. A larger table is never
        // shrunk.
        if (w().Grid1->RowCount() < static_cast<int>(markers.size()) + 2)
            w().Grid1->SetRowCount(static_cast<int>(markers.size()) + 2);
        for (size_t i = 0; i < markers.size(); ++i) {
            // Column 4 holds the distance and column 5 the depth, both as text written by
            // FloatToStr, which is what the commands under test read back.
            w().Grid1->SetCell(4, static_cast<int>(i) + 1, NumberFormat::FloatToStr(markers[i].distance));
            w().Grid1->SetCell(5, static_cast<int>(i) + 1, NumberFormat::FloatToStr(markers[i].depth));
        }
    }

    // Compares the markers the window reads back with the expected ones, in order, to within 1e-9
    // on each of distance and depth. A count mismatch stops the check before any element is
    // indexed.
    void ExpectMarkers(const std::vector<Marker> &expected)
    {
        const std::vector<Marker> markers = MarkerList(w());
        ASSERT_EQ(markers.size(), expected.size());
        for (size_t i = 0; i < markers.size(); ++i) {
            EXPECT_NEAR(markers[i].distance, expected[i].distance, 1e-9) << "marker " << i;
            EXPECT_NEAR(markers[i].depth, expected[i].depth, 1e-9) << "marker " << i;
        }
    }

    // Scripts the next modal dialog: fill runs against it, then it returns result.
    template <typename T>
    void Answer(int result, std::function<void(T &)> fill = {})
    {
        // Scripted answers queue in order, so several Answer calls before several commands are
        // consumed one command at a time.
        f.dialogs.modal.push_back([result, fill](QDialog &dialog) {
            T *typed = dynamic_cast<T *>(&dialog);
            // A dialog of the wrong type fails the test but still returns the scripted result, so
            // the command under test finishes instead of blocking.
            EXPECT_NE(typed, nullptr) << "another dialog than expected";
            if (typed && fill)
                fill(*typed);
            return result;
        });
    }

    // Collects, in the order shown, the texts of the recorded dialogs of one kind, for example
    // "message", "yesno" or "colour".
    std::vector<QString> Texts(const QString &kind) const
    {
        std::vector<QString> out;
        for (const auto &s : f.dialogs.shown)
            if (s.kind == kind)
                out.push_back(s.text);
        return out;
    }

    // Every test reaches the window under test through this accessor.
    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

// The palette that a click on a colour selector opened, or null.
QMenu *OpenPalette(QWidget *selector)
{
    // The click opens the selector's palette, and processEvents lets the popup become the active
    // one before it is looked up.
    QTest::mouseClick(selector, Qt::LeftButton);
    QApplication::processEvents();
    // qobject_cast gives null when no popup is open or when the popup is not a QMenu, which the
    // tests then assert against.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QAbstractButton *PaletteItem(QWidget *palette, const QString &caption)
{
    // Finds a non-swatch entry such as "Automatic" or "More Colors..." by its exact caption. Null
    // when no button carries that text.
    for (QAbstractButton *item : palette->findChildren<QAbstractButton *>())
        if (item->text() == caption)
            return item;
    return nullptr;
}

// The swatch showing colour, as painted.
QToolButton *Swatch(QWidget *palette, const QColor &colour)
{
    // Swatches are told apart by what they paint, not by a property: the centre pixel of each
    // grabbed face is compared exactly with the wanted colour, and the first match wins.
    for (QToolButton *swatch : palette->findChildren<QToolButton *>()) {
        const QImage face = swatch->grab().toImage();
        if (face.pixelColor(face.width() / 2, face.height() / 2) == colour)
            return swatch;
    }
    return nullptr;
}

// Expected message texts, compared verbatim with what the commands show; kNotANumber is the one
// every test here expects for text that does not parse.
const QString kNoData = QStringLiteral("자료가 없습니다.");
const QString kNotANumber = QStringLiteral("숫자를 입력하세요.");

// ---- commands that need a scan

TEST_F(DialogHandlers, CommandsNeedingAScanOnlySayThereIsNone)
{
    // Each of these commands, run before any scan is loaded, must show exactly one message and
    // nothing else, so five commands give five recorded dialogs, all of kind "message".
    const std::vector<void (TF1::*)(QObject *)> commands = {&TF1::N12Click, &TF1::N14Click, &TF1::N23Click,
                                                            &TF1::btnURATEClick, &TF1::btnGainClick};
    for (auto command : commands)
        (w().*command)(nullptr);
    ASSERT_EQ(f.dialogs.shown.size(), commands.size());
    for (const auto &s : f.dialogs.shown) {
        EXPECT_EQ(s.kind, QStringLiteral("message"));
        EXPECT_EQ(s.text, kNoData);
    }
}

// ---- depth calibration

TEST_F(DialogHandlers, DepthCalibrationInCentimetresScalesDielectricDepthAndMarkers)
{
    // Depth calibration: the operator picks a point, the dialog shows its depth, and the typed
    // true depth rescales the dielectric, the depth axis and the marker depths.
    Open();
    // Tag 1 selects centimetres, so both dialog labels read "cm" and the shown depth is the picked
    // depth in metres times 100.
    w().lblDepthUnit->Tag = 1;
    LastMouseY = w().Image321->height() / 3.0;
    double d = 0, picked = 0;
    // Works out, the way the window does, the depth under the picked pixel, so the test knows what
    // edtFrom must show.
    MainScan->PixelToWorld(LastMouseX, LastMouseY, w().Image321->width(), w().Image321->height(), d, picked);
    const double dielectric = MainScan->dielectric, depthEnd = MainScan->depthEnd;
    SetMarkers({{1.0, 0.25}, {2.0, 0.5}});
    QString shownFrom;
    Answer<TFDepth>(QDialog::Accepted, [&](TFDepth &dialog) {
        shownFrom = dialog.edtFrom->Text();
        EXPECT_EQ(dialog.LabelFrom->Caption(), QStringLiteral("cm"));
        EXPECT_EQ(dialog.LabelTo->Caption(), QStringLiteral("cm"));
        EXPECT_TRUE(dialog.edtTo->Text().isEmpty());
        EXPECT_EQ(FDepth, &dialog);
        // The true depth is typed as 1.2 times the shown one, so every ratio below comes out near
        // 1.2.
        dialog.edtTo->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), picked * 120));
    });
    w().N12Click(nullptr);
    // The dialog pointer is set only while the dialog runs and is null again once the command
    // returns.
    EXPECT_EQ(FDepth, nullptr);
    EXPECT_EQ(shownFrom, NumberFormat::FormatFloat(QStringLiteral("0.0"), picked * 100));

    // a and b are recomputed from the rounded texts, not from picked, because the command only
    // sees the one-decimal strings.
    const double a = NumberFormat::ParseFloat(shownFrom).value() / 100;
    const double b = NumberFormat::ParseFloat(NumberFormat::FormatFloat(QStringLiteral("0.0"), picked * 120)).value() / 100;
    // Depth scales with 1/sqrt(dielectric), so keeping the time fixed gives new = old * (a/b)^2.
    // For a = 0.5 m and b = 0.6 m, 9 becomes 9 * 0.694, about 6.25, and depthEnd and each marker
    // depth grow by b/a = 1.2, so 0.25 becomes 0.3.
    const double e = dielectric * (a / b) * (a / b);
    EXPECT_NEAR(MainScan->dielectric, e, 1e-9);
    EXPECT_NEAR(MainScan->depthEnd / depthEnd, b / a, 1e-9);
    // The button caption holds the rounded constant and the hint the full-precision one, and later
    // commands read the hint.
    EXPECT_EQ(w().btnURATE->Caption(), NumberFormat::FormatFloat(QStringLiteral("0.0"), MainScan->dielectric));
    EXPECT_EQ(w().btnURATE->Hint(), NumberFormat::FloatToStr(MainScan->dielectric));
    ExpectMarkers({{1.0, 0.25 * b / a}, {2.0, 0.5 * b / a}});
}

TEST_F(DialogHandlers, DepthCalibrationRefusesWhatItCannotCalibrateFrom)
{
    Open();
    // Tag 0 means metres here, so the typed strings below are depths in metres.
    w().lblDepthUnit->Tag = 0;
    struct Case {
        double pickedY;  // LastMouseY
        const char *to;
        QString message;
    } const cases[] = {
        {100, "", kNotANumber},  // edtTo left empty
        {100, "1,2", kNotANumber},
        {100, "-0.5", QStringLiteral("심도는 0보다 커야 합니다.")},
        {0, "0.5", QStringLiteral("심도는 0보다 커야 합니다.")},  // picked at the surface: no time to calibrate from
    };
    // After the refused cases and the cancel, all of these must be unchanged.
    const double dielectric = MainScan->dielectric, depthEnd = MainScan->depthEnd;
    const QString hint = w().btnURATE->Hint();
    SetMarkers({{1.0, 0.25}});
    // Each refused case must show exactly one message; shown is cleared per case so the messages
    // are compared one at a time.
    for (const Case &c : cases) {
        f.dialogs.shown.clear();
        LastMouseY = c.pickedY;
        const QString to = QString::fromLatin1(c.to);
        Answer<TFDepth>(QDialog::Accepted, [to](TFDepth &dialog) { dialog.edtTo->setText(to); });
        w().N12Click(nullptr);
        EXPECT_EQ(Texts(QStringLiteral("message")), std::vector<QString>{c.message}) << c.to;
    }
    // Cancel changes nothing either.
    Answer<TFDepth>(QDialog::Rejected, [](TFDepth &dialog) { dialog.edtTo->setText(QStringLiteral("2")); });
    w().N12Click(nullptr);
    EXPECT_EQ(MainScan->dielectric, dielectric);
    EXPECT_EQ(MainScan->depthEnd, depthEnd);
    EXPECT_EQ(w().btnURATE->Hint(), hint);
    ExpectMarkers({{1.0, 0.25}});
}

TEST_F(DialogHandlers, DepthCalibrationInNanosecondsConvertsBothWays)
{
    Open();
    // Tag 3 is nanoseconds: the dialog shows the picked depth converted to time, and the command
    // converts the typed time back.
    w().lblDepthUnit->Tag = 3;
    LastMouseY = w().Image321->height() / 2.0;
    double d = 0, picked = 0;
    MainScan->PixelToWorld(LastMouseX, LastMouseY, w().Image321->width(), w().Image321->height(), d, picked);
    const double dielectric = MainScan->dielectric;
    QString shown;
    Answer<TFDepth>(QDialog::Accepted, [&](TFDepth &dialog) {
        shown = dialog.edtFrom->Text();
        EXPECT_EQ(dialog.LabelTo->Caption(), QStringLiteral("ns"));
        // Typing back the shown text means the same time on both sides, so a/b = 1 and the
        // dielectric must come out unchanged to within 1e-9.
        dialog.edtTo->setText(shown);  // the same depth: no change
    });
    w().N12Click(nullptr);
    EXPECT_EQ(shown, NumberFormat::FormatFloat(QStringLiteral("0.0"), MainScan->DepthToNs(picked)));
    EXPECT_NEAR(MainScan->dielectric, dielectric, 1e-9);
}

// ---- settings

TEST_F(DialogHandlers, SettingsOpenWithTheWindowsValues)
{
    // The dialog's settings are read from the window: ruler Tags give the automatic flag (1
    // manual, 0 automatic), ruler hints give the step texts, and the other Tags give list indexes.
    w().PaintTopRuler->Tag = 1;
    w().PaintTopRuler->SetHint(QStringLiteral("25"));
    w().PaintLeftRuler->Tag = 0;
    w().PaintLeftRuler->SetHint(QStringLiteral("7"));
    w().lblDistUnit->Tag = 2;
    // An out-of-range Tag shows as no selection (-1) in the dialog, and a cancel must leave it at
    // 9.
    w().lblDepthUnit->Tag = 9;  // no item matches
    w().PaintScope->Tag = 1;
    w().LabelMakerSize->Tag = 4;
    w().lblJpgName->Tag = 0;
    Answer<TFConfig>(QDialog::Rejected, [](TFConfig &d) {
        EXPECT_EQ(d.cbHUnit->ItemIndex(), 2);
        EXPECT_FALSE(d.cbAutoH->Checked());
        EXPECT_TRUE(d.EditHGap->isEnabled());
        // The manual step edit is enabled and framed; the automatic one is disabled and frameless
        // but still shows its text.
        EXPECT_TRUE(d.EditHGap->hasFrame());
        EXPECT_EQ(d.EditHGap->Text(), QStringLiteral("25"));
        EXPECT_EQ(d.cbVUnit->ItemIndex(), -1);
        EXPECT_TRUE(d.cbAutoV->Checked());
        EXPECT_FALSE(d.EditVGap->isEnabled());
        EXPECT_FALSE(d.EditVGap->hasFrame());
        EXPECT_EQ(d.EditVGap->Text(), QStringLiteral("7"));
        EXPECT_EQ(d.cbScopePos->ItemIndex(), 1);
        EXPECT_EQ(d.cbMarkSize->ItemIndex(), 4);
        EXPECT_FALSE(d.chkJpgOn->Checked());
        EXPECT_EQ(d.csMarkCol->FaceColor(), d.csMarkCol->SelectedColor());
    });
    // Rejected must leave the config file unwritten and the window's Tags untouched.
    w().AdvGlowButton1Click(nullptr);
    EXPECT_EQ(FConfig, nullptr);
    EXPECT_FALSE(QFile::exists(w().ConfigPath));  // cancel writes nothing
    EXPECT_EQ(w().lblDepthUnit->Tag, 9);
}

TEST_F(DialogHandlers, SettingsAppliedGoToTheWindowAndTheFile)
{
    // The font dialog is scripted too: the one click on btnFont takes this font from the queue.
    QFont chosen(QStringLiteral("DejaVu Sans"), 14);
    chosen.setItalic(true);
    f.dialogs.fonts.push_back(chosen);
    Answer<TFConfig>(QDialog::Accepted, [](TFConfig &d) {
        d.cbHUnit->SetItemIndex(1);
        // click() toggles automatic off so that the typed step of 50 is kept with Tag 1.
        d.cbAutoH->click();  // step by hand
        d.EditHGap->setText(QStringLiteral("50"));
        d.cbVUnit->SetItemIndex(3);
        d.cbScopePos->SetItemIndex(1);
        d.cbMarkSize->SetItemIndex(5);
        d.csMarkCol->SetSelectedColor(WinColor::kLime);
        // Colours are stored with red in the low byte, so 0x0000FF is pure red.
        d.csNumCol->SetSelectedColor(0x0000FF);
        d.btnFont->click();
        d.chkJpgOn->SetChecked(false);
    });
    w().AdvGlowButton1Click(nullptr);
    // Index 1 of the horizontal unit list is centimetres: it sets Tag 1 and the "cm" caption.
    EXPECT_EQ(w().lblDistUnit->Tag, 1);
    EXPECT_EQ(w().lblDistUnit->Caption(), QStringLiteral("cm"));
    EXPECT_EQ(w().PaintTopRuler->Tag, 1);
    EXPECT_EQ(w().PaintTopRuler->Hint(), QStringLiteral("50"));
    EXPECT_EQ(w().lblDepthUnit->Tag, 3);
    EXPECT_EQ(w().PaintLeftRuler->Tag, 0);
    EXPECT_EQ(w().PaintScope->Tag, 1);
    // Scope position index 1 both stores Tag 1 and docks the scope panel on the right.
    EXPECT_EQ(w().PanelData->Docks()->DockOf(w().PanelScope), DockLayout::Dock::Right);
    EXPECT_EQ(w().LabelMakerSize->Tag, 5);
    EXPECT_EQ(w().csMarkCol->SelectedColor(), WinColor::kLime);
    EXPECT_EQ(w().csMarkCol->FaceColor(), WinColor::kLime);
    EXPECT_EQ(w().csNumCol->FaceColor(), 0x0000FFu);
    EXPECT_EQ(w().LabelMarkNum->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(w().LabelMarkNum->font().italic());
    EXPECT_EQ(w().lblJpgName->Tag, 0);

    // The file holds what the window holds: a fresh start reads it back.
    ASSERT_TRUE(QFile::exists(w().ConfigPath));
    // The window is disturbed on purpose, so only reading the file back with GetConfig can restore
    // these values.
    w().PaintScope->Tag = 0;
    w().PaintTopRuler->SetHint(QString());
    w().lblJpgName->Tag = 1;
    GetConfig(w());
    EXPECT_EQ(w().PaintScope->Tag, 1);
    EXPECT_EQ(w().PaintTopRuler->Hint(), QStringLiteral("50"));
    EXPECT_EQ(w().lblJpgName->Tag, 0);
    EXPECT_EQ(w().LabelMakerSize->Tag, 5);
}

TEST_F(DialogHandlers, SettingsColourPalettesOfferTheStandardColoursAndStayOpenAfterAPick)
{
    // Queued for the single colour dialog, opened below from the numbers selector's "More
    // Colors..." entry.
    f.dialogs.colors.push_back(QColor(0x12, 0x34, 0x56));  // "More Colors..." for the numbers
    Answer<TFConfig>(QDialog::Accepted, [](TFConfig &d) {
        QMenu *palette = OpenPalette(d.csMarkCol);
        ASSERT_NE(palette, nullptr);
        // Sixteen swatches, one per standard colour listed below; "Automatic" and "More Colors..."
        // are buttons without the swatch type.
        EXPECT_EQ(palette->findChildren<QToolButton *>().size(), 16);
        // The sixteen standard colours, each on a swatch.
        const char *standard[] = {"#000000", "#800000", "#008000", "#808000", "#000080", "#800080",
                                  "#008080", "#808080", "#c0c0c0", "#ff0000", "#00ff00", "#ffff00",
                                  "#0000ff", "#ff00ff", "#00ffff", "#ffffff"};
        for (const char *name : standard)
            EXPECT_NE(Swatch(palette, QColor(QString::fromLatin1(name))), nullptr) << name;
        ASSERT_NE(PaletteItem(palette, QStringLiteral("Automatic")), nullptr);
        ASSERT_NE(PaletteItem(palette, QStringLiteral("More Colors...")), nullptr);

        struct Pick {
            QAbstractButton *item;
            uint32_t selected;
        };
        // Qt colours are RGB and stored values have red in the low byte, so the blue swatch gives
        // 0xFF0000 and red gives WinColor::kRed. "Automatic" gives 0.
        const Pick picks[] = {{Swatch(palette, Qt::red), WinColor::kRed},
                              {Swatch(palette, Qt::blue), 0xFF0000},
                              {PaletteItem(palette, QStringLiteral("Automatic")), 0x000000}};
        for (const Pick &p : picks) {
            ASSERT_NE(p.item, nullptr);
            QTest::mouseClick(p.item, Qt::LeftButton);
            QApplication::processEvents();
            // Inside the settings dialog a pick updates SelectedColor at once while the palette
            // stays open for further picks.
            EXPECT_TRUE(palette->isVisible()) << "the palette stays open after a pick";
            EXPECT_EQ(d.csMarkCol->SelectedColor(), p.selected);
        }
        // While the palette is open the face still shows kAqua, not any of the three picks.
        EXPECT_EQ(d.csMarkCol->FaceColor(), WinColor::kAqua) << "the face follows when the palette closes";
        QTest::keyClick(palette, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(palette->isVisible());
        // Escape closes the palette and the face takes the last pick, here "Automatic" = 0.
        EXPECT_EQ(d.csMarkCol->FaceColor(), 0x000000u);

        QMenu *numbers = OpenPalette(d.csNumCol);
        ASSERT_NE(numbers, nullptr);
        QTest::mouseClick(PaletteItem(numbers, QStringLiteral("More Colors...")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(numbers->isVisible()) << "the colour dialog takes over";
        // QColor(0x12, 0x34, 0x56) is stored with the bytes reversed, as 0x563412, in both the
        // selected colour and the face.
        EXPECT_EQ(d.csNumCol->SelectedColor(), 0x563412u);
        EXPECT_EQ(d.csNumCol->FaceColor(), 0x563412u);
    });
    // Clicking the button, not calling the handler, checks that the button is wired to the
    // settings command.
    w().AdvGlowButton1->click();
    // Exactly one colour dialog was shown across the whole settings session.
    EXPECT_EQ(Texts(QStringLiteral("colour")).size(), 1u);
    EXPECT_EQ(w().csMarkCol->SelectedColor(), 0x000000u);
    EXPECT_EQ(w().csNumCol->SelectedColor(), 0x563412u);
    EXPECT_EQ(w().csNumCol->FaceColor(), 0x563412u);

    // The window's own selectors offer the same palette and close on a pick.
    QMenu *palette = OpenPalette(w().csMarkCol);
    ASSERT_NE(palette, nullptr);
    EXPECT_NE(PaletteItem(palette, QStringLiteral("More Colors...")), nullptr);
    // The window's own selector closes on the pick and updates both values at once: yellow is
    // stored as 0x00FFFF.
    QTest::mouseClick(Swatch(palette, Qt::yellow), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(w().csMarkCol->SelectedColor(), 0x00FFFFu);
    EXPECT_EQ(w().csMarkCol->FaceColor(), 0x00FFFFu);
}

TEST_F(DialogHandlers, SettingsStoreAScopeSideWithoutSelectionAsLeft)
{
    // Tag 4 matches no scope position, so the dialog opens with no selection and the scope is
    // docked right beforehand.
    w().PaintScope->Tag = 4;
    w().PanelData->Docks()->SetDock(w().PanelScope, DockLayout::Dock::Right);
    Answer<TFConfig>(QDialog::Accepted, [](TFConfig &d) { EXPECT_EQ(d.cbScopePos->ItemIndex(), -1); });
    w().AdvGlowButton1Click(nullptr);
    // Accepting with no selection stores 0 and docks the scope on the left, overriding the earlier
    // right dock.
    EXPECT_EQ(w().PaintScope->Tag, 0);
    EXPECT_EQ(w().PanelData->Docks()->DockOf(w().PanelScope), DockLayout::Dock::Left);
}

// The ruler step of the settings takes any text without a message: a text
// that is no number above zero paints the automatic step, an empty one
// switches the ruler back to automatic, a number is the step.
TEST_F(DialogHandlers, RulerStepTakesAnyTextAndFallsBackToTheAutomaticStep)
{
    Open();
    // Applies one ruler setting through the settings dialog and returns the top ruler as painted
    // afterwards. click() is used only when the checkbox differs from the wanted state.
    auto rulerAfterSettings = [this](bool automatic, const QString &step) {
        Answer<TFConfig>(QDialog::Accepted, [automatic, step](TFConfig &d) {
            if (d.cbAutoH->Checked() != automatic)
                d.cbAutoH->click();
            d.EditHGap->setText(step);
        });
        w().AdvGlowButton1Click(nullptr);
        return w().PaintTopRuler->grab().toImage();
    };
    // The first pass is thrown away so that the reference image is taken once the ruler has the
    // image's width.
    rulerAfterSettings(true, QStringLiteral("10"));  // the ruler takes the image's width
    const QImage automatic = rulerAfterSettings(true, QStringLiteral("10"));
    ASSERT_EQ(w().PaintTopRuler->Tag, 0);
    for (const QString &step : {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral("0"), QStringLiteral("-3")}) {
        const QImage ruler = rulerAfterSettings(false, step);
        // The hint keeps the typed text verbatim, even when it is not a number.
        EXPECT_EQ(w().PaintTopRuler->Hint(), step);
        EXPECT_EQ(w().PaintTopRuler->Tag, 1) << step.toStdString();
        // Text that is not a number above zero, including "1,5" with a comma, paints the same
        // ruler as the automatic step.
        EXPECT_TRUE(ruler == automatic) << step.toStdString() << " paints the automatic step";
    }
    EXPECT_TRUE(Texts(QStringLiteral("message")).empty()) << "no text is refused";

    // With 0.3 m as the step, the ticks differ from the automatic ruler.
    EXPECT_FALSE(rulerAfterSettings(false, QStringLiteral("0.3")) == automatic) << "a number is the step";
    EXPECT_EQ(w().PaintTopRuler->Tag, 1);

    rulerAfterSettings(false, QString());
    EXPECT_EQ(w().PaintTopRuler->Tag, 0) << "an empty step is automatic again";
    EXPECT_TRUE(Texts(QStringLiteral("message")).empty());
}

// ---- horizontal range

TEST_F(DialogHandlers, HorizontalRangeShowsTheWholeScanAndClampsTheTypedRange)
{
    // s is traces per metre, so trace n sits at n / s metres and the whole scan ends at 300 / s.
    Open(300);
    const double s = MainScan->EffectiveScansPerMetre();
    const int width = w().Image321->width();
    SetMarkers({{0.0, 0.1}, {300 / s, 0.2}});
    Answer<TFDist>(QDialog::Accepted, [&](TFDist &d) {
        EXPECT_EQ(d.LabelZD->Caption(), QStringLiteral("0"));
        // The dialog shows the scan's extent with three decimals and proposes it as the range.
        EXPECT_EQ(d.LabelTD->Caption(), NumberFormat::FormatFloat(QStringLiteral("0.000"), 300 / s));
        EXPECT_EQ(d.edtTo->Text(), d.LabelTD->Caption());
        EXPECT_EQ(d.edtFrom->Text(), QStringLiteral("0.000"));
        // Both ends lie outside the scan: -1 clamps to 0 and 1000 clamps to the scan's end.
        d.edtFrom->setText(QStringLiteral("-1"));
        d.edtTo->setText(QStringLiteral("1000"));
    });
    w().N14Click(nullptr);
    EXPECT_EQ(FDist, nullptr);
    // Clamped to the whole scan, the window already shown: nothing changes.
    EXPECT_EQ(MainScan->traceWindowStart, 0);
    EXPECT_EQ(MainScan->VisibleTraceCount(), 300);
    ExpectMarkers({{0.0, 0.1}, {300 / s, 0.2}});
    EXPECT_EQ(w().Image321->width(), width);
}

TEST_F(DialogHandlers, HorizontalRangeInCentimetresSetsTheTraceWindowAndShiftsMarkers)
{
    Open(300);
    // Centimetres: the typed values are metres times 100, so 100 / s metres is typed as 10000 / s.
    w().lblDistUnit->Tag = 1;
    const double s = MainScan->EffectiveScansPerMetre();
    const double from = 100 / s, to = 250 / s;  // metres
    const int width = w().Image321->width();
    // With a window from trace 100 to 250: the marker at 50 lies before it and is dropped, 120
    // becomes 20, 200 becomes 100, and 260 lies past the end and is dropped.
    SetMarkers({{50 / s, 0.1}, {120 / s, 0.2}, {200 / s, 0.3}, {260 / s, 0.4}});
    Answer<TFDist>(QDialog::Accepted, [&](TFDist &d) {
        EXPECT_EQ(d.lblDistUnit->Caption(), QStringLiteral("cm"));
        d.edtFrom->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), from * 100));
        d.edtTo->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), to * 100));
    });
    w().N14Click(nullptr);
    EXPECT_EQ(MainScan->traceWindowStart, 100);
    EXPECT_EQ(MainScan->traceWindowEnd, 250);
    EXPECT_NEAR(MainScan->distEnd, 150 / s, 1e-9);
    // Counted from the new start; those before it or beyond its end are gone.
    ExpectMarkers({{20 / s, 0.2}, {100 / s, 0.3}});
    // The image width is scaled by the visible share of traces, 150 of 300, so it halves, give or
    // take one pixel for truncation.
    EXPECT_NEAR(w().Image321->width(), std::trunc(width * 150.0 / 300.0), 1);

    // From a window already in force, the markers shift by the distance the
    // start moved.
    Answer<TFDist>(QDialog::Accepted, [&](TFDist &d) {
        // The dialog reopens showing the window in force, not the whole scan.
        EXPECT_EQ(d.edtFrom->Text(), NumberFormat::FormatFloat(QStringLiteral("0.0"), from * 100));
        // Moving the start from 100 to 150 shifts the stored markers by 50: 20 drops below zero
        // and is gone, 100 becomes 50.
        d.edtFrom->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), 150 / s * 100));
    });
    w().N14Click(nullptr);
    EXPECT_EQ(MainScan->traceWindowStart, 150);
    EXPECT_EQ(MainScan->traceWindowEnd, 250);
    ExpectMarkers({{50 / s, 0.3}});
}

TEST_F(DialogHandlers, HorizontalRangeRefusesNonNumbersAndEmptyWindows)
{
    Open(300);
    const double s = MainScan->EffectiveScansPerMetre();
    SetMarkers({{1.0, 0.25}});
    // Each refused case must leave the trace window at 0 and 0 and the marker where it was.
    struct Case {
        QString from, to, message;
    } const cases[] = {
        {QStringLiteral("abc"), QStringLiteral("2"), kNotANumber},
        {QStringLiteral("1"), QString(), kNotANumber},
        {NumberFormat::FormatFloat(QStringLiteral("0.000"), 200 / s),
         NumberFormat::FormatFloat(QStringLiteral("0.000"), 100 / s), QStringLiteral("시작위치가 종료위치보다 작아야 합니다.")},
        {NumberFormat::FormatFloat(QStringLiteral("0.000"), 100 / s),
         NumberFormat::FormatFloat(QStringLiteral("0.000"), 101 / s), QStringLiteral("시작위치가 종료위치보다 작아야 합니다.")},
        // Starts past the scan, at trace numbers beyond the range of an int.
        {QStringLiteral("1000000000.0000001"), QStringLiteral("1000000001"),
         QStringLiteral("시작위치가 종료위치보다 작아야 합니다.")},
        {QStringLiteral("1e300"), QStringLiteral("1e301"), QStringLiteral("시작위치가 종료위치보다 작아야 합니다.")},
    };
    // Shown dialogs are cleared per case, so each case must produce exactly its one message.
    for (const Case &c : cases) {
        f.dialogs.shown.clear();
        Answer<TFDist>(QDialog::Accepted, [c](TFDist &d) {
            d.edtFrom->setText(c.from);
            d.edtTo->setText(c.to);
        });
        w().N14Click(nullptr);
        EXPECT_EQ(Texts(QStringLiteral("message")), std::vector<QString>{c.message}) << c.from.toStdString();
    }
    EXPECT_EQ(MainScan->traceWindowStart, 0);
    EXPECT_EQ(MainScan->traceWindowEnd, 0);
    ExpectMarkers({{1.0, 0.25}});
}

// ---- vertical range

TEST_F(DialogHandlers, VerticalRangeInNanosecondsRoundTripsAndApplies)
{
    Open();
    w().lblDepthUnit->Tag = 3;
    const double depthStart = MainScan->depthStart, depthEnd = MainScan->depthEnd;
    // k converts metres to nanoseconds over the full depth span.
    const double k = (MainScan->timeEnd - MainScan->timeStart) / (MainScan->fullDepthEnd - MainScan->fullDepthStart);
    SetMarkers({{1.0, 0.25}});
    Answer<TFDepth2>(QDialog::Accepted, [](TFDepth2 &d) { EXPECT_EQ(d.lblDepthUnit->Caption(), QStringLiteral("ns")); });
    w().N23Click(nullptr);
    EXPECT_EQ(FDepth2, nullptr);
    // Reopening and accepting the proposed range round-trips through one-decimal nanosecond text,
    // which is off by up to 0.05 ns, or 0.05 / k metres.
    EXPECT_NEAR(MainScan->depthStart, depthStart, 0.05 / k + 1e-12);
    EXPECT_NEAR(MainScan->depthEnd, depthEnd, 0.05 / k + 1e-12);

    const double half = (depthEnd - depthStart) / 2;
    Answer<TFDepth2>(QDialog::Accepted, [&](TFDepth2 &d) {
        // A start at half the depth span moves the first shown sample below the time-zero sample.
        d.edtFrom->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), half * k));
    });
    w().N23Click(nullptr);
    EXPECT_NEAR(MainScan->depthStart, half, 0.05 / k + 1e-12);
    EXPECT_GT(MainScan->sampleWindowStart, MainScan->timeZeroSample);
    // Depths are absolute, so a marker keeps its depth when the vertical window changes.
    ExpectMarkers({{1.0, 0.25}});  // depths are absolute: markers stay
}

TEST_F(DialogHandlers, VerticalRangeRefusesNonNumbersAndReversedWindows)
{
    Open();
    const double depthStart = MainScan->depthStart, depthEnd = MainScan->depthEnd;
    // Three answers are queued before three commands and consumed in order: a non-number, a
    // reversed range, then a cancel that shows nothing. That gives exactly two messages.
    Answer<TFDepth2>(QDialog::Accepted, [](TFDepth2 &d) { d.edtTo->setText(QStringLiteral("-")); });
    Answer<TFDepth2>(QDialog::Accepted, [](TFDepth2 &d) {
        d.edtFrom->setText(QStringLiteral("1.000"));
        d.edtTo->setText(QStringLiteral("0.500"));
    });
    Answer<TFDepth2>(QDialog::Rejected, [](TFDepth2 &d) { d.edtTo->setText(QStringLiteral("0.500")); });
    w().N23Click(nullptr);
    w().N23Click(nullptr);
    w().N23Click(nullptr);
    EXPECT_EQ(Texts(QStringLiteral("message")),
              (std::vector<QString>{kNotANumber, QStringLiteral("시작위치가 종료위치보다 작아야 합니다.")}));
    EXPECT_EQ(MainScan->depthStart, depthStart);
    EXPECT_EQ(MainScan->depthEnd, depthEnd);
}

TEST_F(DialogHandlers, VerticalRangeRefusesWindowsOfFewerThanThreeSamples)
{
    Open();
    w().lblDepthUnit->Tag = 0;  // metres
    const double depthStart = MainScan->depthStart, depthEnd = MainScan->depthEnd;
    const int first = MainScan->sampleWindowStart, end = MainScan->sampleWindowEnd;
    // Twice the full depth lies beyond the scan, so both typed ends fall on its last sample.
    const double beyond = MainScan->fullDepthEnd * 2;
    // Both ends beyond the scan fall on its last sample; two ends a hair
    // apart fall on one sample.
    Answer<TFDepth2>(QDialog::Accepted, [&](TFDepth2 &d) {
        d.edtFrom->setText(NumberFormat::FloatToStr(beyond));
        d.edtTo->setText(NumberFormat::FloatToStr(beyond * 10));
    });
    Answer<TFDepth2>(QDialog::Accepted, [](TFDepth2 &d) {
        // 0.5 m and 0.501 m fall on the same sample, so the window would have fewer than three
        // samples and is refused with the reversed-range message.
        d.edtFrom->setText(QStringLiteral("0.5"));
        d.edtTo->setText(QStringLiteral("0.501"));
    });
    w().N23Click(nullptr);
    w().N23Click(nullptr);
    EXPECT_EQ(Texts(QStringLiteral("message")),
              (std::vector<QString>(2, QStringLiteral("시작위치가 종료위치보다 작아야 합니다."))));
    EXPECT_EQ(MainScan->depthStart, depthStart);
    EXPECT_EQ(MainScan->depthEnd, depthEnd);
    EXPECT_EQ(MainScan->sampleWindowStart, first);
    EXPECT_EQ(MainScan->sampleWindowEnd, end);
}

// ---- dielectric and gain input

TEST_F(DialogHandlers, DielectricInputRescalesTheDepthAxis)
{
    Open();
    // The dielectric dialog starts from the button's hint, so the hint is set to 6 and depthEnd to
    // the matching depth.
    w().btnURATE->SetHint(QStringLiteral("6"));
    const double depthEnd = MainScan->DepthFromTime(6, 0);
    MainScan->depthEnd = depthEnd;
    SetMarkers({{1.0, 0.3}});
    Answer<TFIn>(QDialog::Accepted, [](TFIn &d) {
        // The same input dialog serves dielectric and gain: for the dielectric only pnlU is
        // visible.
        EXPECT_TRUE(d.pnlU->isVisibleTo(&d));
        EXPECT_FALSE(d.pnlG->isVisibleTo(&d));
        EXPECT_EQ(d.Edit1->Text(), QStringLiteral("6"));
        d.Edit1->setText(QStringLiteral("9"));
    });
    w().btnURATEClick(nullptr);
    EXPECT_EQ(w().btnURATE->Hint(), QStringLiteral("9"));
    EXPECT_EQ(w().btnURATE->Caption(), QStringLiteral("9.0"));
    // Depth scales with 1/sqrt(dielectric): going from 6 to 9 multiplies depthEnd and each marker
    // depth by sqrt(2/3), about 0.8165, so 0.3 becomes about 0.245.
    EXPECT_NEAR(MainScan->depthEnd / depthEnd, std::sqrt(6.0 / 9.0), 1e-12);
    EXPECT_EQ(MainScan->dielectric, 9.0);
    ExpectMarkers({{1.0, 0.3 * std::sqrt(6.0 / 9.0)}});

    // A calibration that follows works from the typed constant: keeping the
    // picked depth gives the typed constant back.
    w().lblDepthUnit->Tag = 0;
    LastMouseY = w().Image321->height() / 2.0;
    // Typing back the shown depth must keep the dielectric at the typed 9, so calibration reads
    // the new hint and not an older value.
    Answer<TFDepth>(QDialog::Accepted, [](TFDepth &d) { d.edtTo->setText(d.edtFrom->Text()); });
    w().N12Click(nullptr);
    EXPECT_NEAR(MainScan->dielectric, 9.0, 1e-9);
}

TEST_F(DialogHandlers, DielectricInputRefusesNonNumbersAndNonPositiveValues)
{
    Open();
    w().btnURATE->SetHint(QStringLiteral("6"));
    const double depthEnd = MainScan->depthEnd;
    SetMarkers({{1.0, 0.3}});
    // Each value is tried with its own click: empty text counts as not a number, and zero or
    // negative values get the positive-dielectric message.
    for (const char *typed : {"abc", "", "0", "-4"}) {
        Answer<TFIn>(QDialog::Accepted, [typed](TFIn &d) { d.Edit1->setText(QString::fromLatin1(typed)); });
        w().btnURATEClick(nullptr);
    }
    EXPECT_EQ(Texts(QStringLiteral("message")),
              (std::vector<QString>{kNotANumber, kNotANumber, QStringLiteral("유전율은 0보다 커야 합니다."),
                                    QStringLiteral("유전율은 0보다 커야 합니다.")}));
    EXPECT_EQ(w().btnURATE->Hint(), QStringLiteral("6"));
    EXPECT_EQ(MainScan->depthEnd, depthEnd);
    ExpectMarkers({{1.0, 0.3}});
}

TEST_F(DialogHandlers, GainInputWarnsAboutZoneGainsAndDropsThem)
{
    Open();
    // Zone gains are set up and the zone button is shown pressed, so dropping them has something
    // to clear on both.
    MainZoneGain->InitZones(3, 1.0, MainScan->depthEnd);
    ASSERT_GT(MainZoneGain->count, 0);
    w().btnGugan->SetCheckStyle(true);
    w().btnGugan->SetDown(true);

    // Answering No to the warning stops the command before the input dialog opens, so no TFIn
    // answer is queued and both gain and caption stay.
    f.dialogs.yesNo.push_back(false);  // No keeps everything
    w().btnGainClick(nullptr);
    EXPECT_GT(MainZoneGain->count, 0);
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("1.0"));

    f.dialogs.yesNo.push_back(true);
    Answer<TFIn>(QDialog::Accepted, [](TFIn &d) {
        EXPECT_TRUE(d.pnlG->isVisibleTo(&d));
        // The input dialog starts from the gain button's caption.
        EXPECT_EQ(d.Edit2->Text(), QStringLiteral("1.0"));
        d.Edit2->setText(QStringLiteral("2"));
    });
    w().btnGainClick(nullptr);
    // The caption takes the typed text as it stands, "2" rather than "2.0".
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("2"));
    EXPECT_EQ(MainScan->gain, 2.0);
    EXPECT_EQ(MainZoneGain->count, 0);
    EXPECT_FALSE(w().btnGugan->Down());
    const auto questions = Texts(QStringLiteral("yesno"));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], QStringLiteral("구간별 게인이 있습니다! 적용시 구간별게인은 초기화 됩니다.\n\n계속 하시겠습니까?"));
    // The first recorded dialog is the warning, and its title is checked as well as its text.
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("WARNING"));
}

TEST_F(DialogHandlers, GainInputRefusesANonNumberWithoutTouchingTheCaption)
{
    Open();
    // Text that is not a number shows the message and leaves both the caption and the scan's gain
    // at 1.0.
    Answer<TFIn>(QDialog::Accepted, [](TFIn &d) { d.Edit2->setText(QStringLiteral("zwei")); });
    w().btnGainClick(nullptr);
    EXPECT_EQ(Texts(QStringLiteral("message")), std::vector<QString>{kNotANumber});
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("1.0"));
    EXPECT_EQ(MainScan->gain, 1.0);
}

TEST_F(DialogHandlers, GainPickListPreviewsAndAChoiceSetsBoth)
{
    Open();
    struct Case {
        const char *text;
        bool isGain;
        double gain;
    } const items[] = {{"x1.3", true, 1.3}, {"x", true, 0}, {"xab", true, 0}, {"1.3", false, 0}};
    for (const Case &c : items) {
        double gain = -1;
        EXPECT_EQ(GainOfPickItem(QString::fromLatin1(c.text), gain), c.isGain) << c.text;
        if (c.isGain) {
            EXPECT_EQ(gain, c.gain) << c.text;
        }
    }

    const int x04 = w().ComboBox1->findText(QStringLiteral("x0.4"));
    ASSERT_GE(x04, 0);
    // A preview sets the scan's gain only; the caption keeps the gain in force.
    PreviewGainItem(w(), x04);
    EXPECT_EQ(MainScan->gain, 0.4);
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("1.0"));
    // Closing without a choice puts the caption's gain back.
    w().ComboBox1CloseUp(w().ComboBox1);
    EXPECT_EQ(MainScan->gain, 1.0);
    EXPECT_TRUE(w().ComboBox1->isHidden());
    EXPECT_FALSE(w().AdvGlowButton2->isHidden());

    w().ComboBox1->SetItemIndex(w().ComboBox1->findText(QStringLiteral("x1.3")));
    // A choice sets both the caption and the scan's gain.
    w().ComboBox1Select(w().ComboBox1);
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("1.3"));
    EXPECT_EQ(MainScan->gain, 1.3);
}

TEST_F(DialogHandlers, PickingTheSameGainAfterDroppingZoneGainsRendersWithoutThem)
{
    Open();
    MainZoneGain->InitZones(3, 1.0, MainScan->depthEnd);
    // Every zone gets gain 4.0, so the zoned picture is sure to differ from one drawn at gain 1.0.
    for (int i = 0; i < MainZoneGain->count; ++i)
        MainZoneGain->gain[static_cast<size_t>(i)] = 4.0;
    DrawDzt(w());
    const QImage zoned = w().Image321->Bitmap.Image().copy();

    f.dialogs.yesNo.push_back(true);
    w().AdvGlowButton2Click(nullptr);
    ASSERT_EQ(MainZoneGain->count, 0);
    // The gain in force, picked again (the list closes, then the choice
    // arrives): the zone gains are gone from the picture all the same.
    static_cast<QComboBox *>(w().ComboBox1)->hidePopup();
    // The picked gain equals the one in force. The picture must still be redrawn, matching a fresh
    // DrawDzt without zone gains.
    w().ComboBox1->SetItemIndex(w().ComboBox1->findText(QStringLiteral("x1.0")));
    w().ComboBox1Select(w().ComboBox1);
    const QImage picked = w().Image321->Bitmap.Image().copy();
    DrawDzt(w());
    EXPECT_TRUE(picked == w().Image321->Bitmap.Image());
    EXPECT_FALSE(picked == zoned);
}

TEST_F(DialogHandlers, OpeningThePickListWarnsAboutZoneGainsAndTakesTheButtonsPlace)
{
    Open();
    MainZoneGain->InitZones(3, 1.0, MainScan->depthEnd);
    // Answering No keeps the zone gains and does not show the list.
    f.dialogs.yesNo.push_back(false);
    w().AdvGlowButton2Click(nullptr);
    EXPECT_GT(MainZoneGain->count, 0);
    EXPECT_TRUE(w().ComboBox1->isHidden());

    f.dialogs.yesNo.push_back(true);
    w().AdvGlowButton2Click(nullptr);
    EXPECT_EQ(MainZoneGain->count, 0);
    // With Yes the list takes the place of the button and of Edit1.
    EXPECT_TRUE(w().Edit1->isHidden());
    EXPECT_FALSE(w().ComboBox1->isHidden());
    EXPECT_TRUE(w().AdvGlowButton2->isHidden());
    static_cast<QComboBox *>(w().ComboBox1)->hidePopup();  // closing the list gives the place back
    EXPECT_TRUE(w().ComboBox1->isHidden());
    EXPECT_FALSE(w().AdvGlowButton2->isHidden());
}

// The list previews a gain while the scope gets painted (an expose, say),
// then closes with Escape: the scope on the screen (the picture it last
// painted) comes back to the caption's gain together with the radargram.
TEST_F(DialogHandlers, ClosingThePickListWithoutAChoiceRepaintsTheScopeAtTheCaptionsGain)
{
    Open();
    // The scope shows the trace under LastMouseX, so a known trace is set and painted once before
    // anything else.
    LastMouseX = 100;  // the scope shows trace 100
    w().PaintScope->Refresh();
    QApplication::processEvents();
    // What the scope last painted (and so shows on the screen).
    const auto shown = [this] { return w().PaintScope->Buffer.Image().convertToFormat(QImage::Format_RGB32); };
    const QImage atCaption = w().PaintScope->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(shown() == atCaption);
    const QImage radargram = w().Image321->Bitmap.Image().copy();

    QTest::mouseClick(w().AdvGlowButton2, Qt::LeftButton);
    QAbstractItemView *list = w().ComboBox1->view();
    // The list must really be open so that Escape later goes to it and not to the window.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    PreviewGainItem(w(), w().ComboBox1->findText(QStringLiteral("x0.4")));
    // repaint() paints now, standing in for an expose while the preview is in force.
    w().PaintScope->repaint();
    ASSERT_FALSE(shown() == atCaption) << "the scope shows the previewed gain";

    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(MainScan->gain, 1.0);
    // The radargram is back to the caption's gain, pixel for pixel.
    EXPECT_TRUE(w().Image321->Bitmap.Image() == radargram);
    EXPECT_TRUE(shown() == atCaption) << "the scope still shows the previewed gain";
}

TEST_F(DialogHandlers, GainPickListWithoutScanChangesOnlyTheCaption)
{
    // Without a scan a choice still sets the caption; here item 0 gives "2" while the scan's gain
    // stays 1.0.
    w().ComboBox1->SetItemIndex(0);
    w().ComboBox1Select(w().ComboBox1);
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("2"));
    EXPECT_EQ(MainScan->gain, 1.0);
    // Nor does a preview without a scan change the gain.
    PreviewGainItem(w(), 6);
    EXPECT_EQ(MainScan->gain, 1.0);
}

// ---- colour scheme and about box

TEST_F(DialogHandlers, ColourSchemeChoiceRefillsTheMapAndCancelKeepsIt)
{
    Open();
    // Label1's Tag starts at 1 after loading a scan and is the row the dialog opens on.
    EXPECT_EQ(w().Label1->Tag, 1);
    const int scheme = w().PaintScopeTop->Tag;
    Answer<TFSelCol>(QDialog::Rejected, [](TFSelCol &d) {
        EXPECT_EQ(d.AdvSmoothImageListBox1->currentRow(), 1);  // the last choice, scheme 17
        // A click inside a dialog that is then cancelled must not reach Label1 or the scheme Tag.
        d.AdvSmoothImageListBox1ItemClick(d.AdvSmoothImageListBox1, 3);
    });
    w().Label1Click(nullptr);
    EXPECT_EQ(w().Label1->Tag, 1);
    EXPECT_EQ(w().PaintScopeTop->Tag, scheme);

    Answer<TFSelCol>(QDialog::Accepted, [](TFSelCol &d) {
        d.AdvSmoothImageListBox1ItemClick(d.AdvSmoothImageListBox1, 0);
        // A click then a double click on row 0; after acceptance Label1's Tag holds the row and
        // PaintScopeTop's Tag holds scheme 1.
        d.AdvSmoothImageListBox1ItemDblClick(d.AdvSmoothImageListBox1, 0);
    });
    w().Label1Click(nullptr);
    EXPECT_EQ(FSelCol, nullptr);
    EXPECT_EQ(w().Label1->Tag, 0);
    EXPECT_EQ(w().PaintScopeTop->Tag, 1);
    // The colour map is compared with a freshly built scheme 1: same number of stops and the same
    // red value in each.
    ColorMap expected;
    expected.SetScheme(1);
    ASSERT_EQ(MainColorMap->stops.size(), expected.stops.size());
    for (size_t i = 0; i < expected.stops.size(); ++i)
        EXPECT_EQ(MainColorMap->stops[i].red, expected.stops[i].red);
}

TEST_F(DialogHandlers, AboutBoxOpensTheHelpDocumentBesideTheProgram)
{
    // The help button in the about box opens the PDF named here in the program directory, with the
    // platform's separators, even though the box is then rejected.
    Answer<TFAbout>(QDialog::Rejected, [](TFAbout &d) { d.AdvGlowButton26->click(); });
    w().AdvGlowButton14Click(nullptr);
    EXPECT_EQ(FAbout, nullptr);
    EXPECT_EQ(f.dialogs.openedDocuments,
              std::vector<QString>{QDir::toNativeSeparators(w().ProgramDir + QStringLiteral("/Quarvex.pdf"))});
}

}  // namespace
