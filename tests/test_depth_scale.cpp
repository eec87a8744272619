// One depth scale on a real-size scan: a new dielectric constant (typed,
// calibrated or from a marking file) moves every depth the scan holds, so
// that the vertical-range dialog, the samples shown and the markers agree,
// and the vertical-range dialog in nanoseconds shows the scan's own times.
// Driven through the window's handlers with dialogs answered from a script.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "dialogs/Fmdepth.h"
#include "dialogs/Fmdepth2.h"
#include "dialogs/Fmin.h"
#include "scan/DzmBinaryFile.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/TestFiles.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class DepthScale : public testing::Test {
public:
    DepthScale() { f.ShowWindow(); }

    // A scan of 512 samples per trace, as instruments record them.
    static DztSynth::Params RealSize(float positionNs, float rangeNs)
    {
        DztSynth::Params p;
        p.traces = 300;
        p.samples = 512;
        p.positionNs = positionNs;
        p.rangeNs = rangeNs;
        p.dielectric = 6;
        return p;
    }
    void Open(const DztSynth::Params &p)
    {
        ASSERT_TRUE(f.LoadScan(dir.WriteScan(QStringLiteral("line.dzt"), p)));
        w().btnURATE->SetHint(NumberFormat::FloatToStr(MainScan->dielectric));
        DrawDzt(w());
    }
    void SetMarker(double distance, double depth)
    {
        ClearMarkers(w());
        w().Grid1->SetCell(4, 1, NumberFormat::FloatToStr(distance));
        w().Grid1->SetCell(5, 1, NumberFormat::FloatToStr(depth));
    }
    // The image row of the first marker, as the overlay draws it.
    double MarkerRow()
    {
        const std::vector<Marker> markers = MarkerList(w());
        EXPECT_EQ(markers.size(), 1u);
        double x = 0, y = 0;
        if (!markers.empty())
            MainScan->WorldToPixel(markers[0].distance, markers[0].depth, w().Image321->width(),
                                   w().Image321->height(), x, y);
        return y;
    }
    // Opens the vertical-range dialog; look runs on it as it is shown, then
    // the texts typed (a null text leaves the shown one) are confirmed.
    void VerticalRange(std::function<void(TFDepth2 &)> look, const QString &from = {}, const QString &to = {})
    {
        f.dialogs.modal.push_back([look, from, to](QDialog &dialog) {
            auto *d = dynamic_cast<TFDepth2 *>(&dialog);
            EXPECT_NE(d, nullptr);
            if (!d)
                return int(QDialog::Rejected);
            if (look)
                look(*d);
            if (!from.isNull())
                d->edtFrom->setText(from);
            if (!to.isNull())
                d->edtTo->setText(to);
            return int(QDialog::Accepted);
        });
        w().N23Click(nullptr);
    }
    void TypeDielectric(const QString &value)
    {
        f.dialogs.modal.push_back([value](QDialog &dialog) {
            dynamic_cast<TFIn &>(dialog).Edit1->setText(value);
            return int(QDialog::Accepted);
        });
        w().btnURATEClick(nullptr);
    }
    // Depth calibration at the image's middle row: the picked depth is said
    // to lie factor times deeper (in centimetres).
    void Calibrate(double factor)
    {
        w().lblDepthUnit->Tag = 1;
        LastMouseX = 10;
        LastMouseY = w().Image321->height() / 2.0;
        f.dialogs.modal.push_back([factor](QDialog &dialog) {
            auto &d = dynamic_cast<TFDepth &>(dialog);
            const double from = NumberFormat::ParseFloat(d.edtFrom->Text()).value_or(0);
            d.edtTo->setText(NumberFormat::FormatFloat(QStringLiteral("0.0"), from * factor));
            return int(QDialog::Accepted);
        });
        w().N12Click(nullptr);
    }
    // Depth calibration at the image's middle row with the new depth typed
    // as it stands, in the depth unit shown.
    void CalibrateTo(const QString &to)
    {
        LastMouseX = 10;
        LastMouseY = w().Image321->height() / 2.0;
        f.dialogs.modal.push_back([to](QDialog &dialog) {
            dynamic_cast<TFDepth &>(dialog).edtTo->setText(to);
            return int(QDialog::Accepted);
        });
        w().N12Click(nullptr);
    }
    // Everything a new dielectric constant changes, as one text: the button,
    // the scan's constant, depths, times and windows, and every cell of the
    // marker table.
    std::string Shown() const
    {
        QStringList s{f.form->btnURATE->Caption(), f.form->btnURATE->Hint()};
        const DztData &m = *MainScan;
        for (double v : {m.dielectric, m.depthStart, m.depthEnd, m.fullDepthStart, m.fullDepthEnd, m.timeStart,
                         m.timeEnd, m.distStart, m.distEnd})
            s << QString::number(v, 'g', 17);
        for (int v : {m.sampleWindowStart, m.sampleWindowEnd, m.traceWindowStart, m.traceWindowEnd})
            s << QString::number(v);
        const StringGrid &grid = *f.form->Grid1;
        for (int r = 1; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c)
                s << grid.Cell(c, r);
        return s.join(QLatin1Char('|')).toStdString();
    }
    std::vector<QString> Messages() const
    {
        std::vector<QString> out;
        for (const auto &s : f.dialogs.shown)
            if (s.kind != QStringLiteral("modal"))
                out.push_back(s.text);
        return out;
    }

    std::string MessageText() const
    {
        QStringList texts;
        for (const QString &text : Messages())
            texts << text;
        return texts.join(QLatin1Char('|')).toStdString();
    }

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

TEST_F(DepthScale, NewDielectricKeepsRangeDialogSamplesAndMarkersOnOneScale)
{
    const struct {
        const char *label;
        std::function<void(DepthScale &)> change;
    } sources[] = {
        {"typed 3", [](DepthScale &t) { t.TypeDielectric(QStringLiteral("3")); }},
        {"calibrated deeper", [](DepthScale &t) { t.Calibrate(1.4); }},
        {"calibrated shallower", [](DepthScale &t) { t.Calibrate(0.7); }},
    };
    for (const auto &source : sources) {
        SCOPED_TRACE(source.label);
        Open(RealSize(0, 50));
        const double before = MainScan->depthEnd;
        source.change(*this);
        ASSERT_EQ(Messages(), std::vector<QString>());
        ASSERT_NE(MainScan->depthEnd, before);
        // The button, the scan's constant and its depth end say the same.
        const double e = NumberFormat::ParseFloat(w().btnURATE->Hint()).value();
        EXPECT_NEAR(MainScan->dielectric, e, 1e-12);
        EXPECT_NEAR(MainScan->depthEnd, MainScan->DepthFromTime(e, 0), 1e-12);

        w().lblDepthUnit->Tag = 0;
        const double depthEnd = MainScan->depthEnd;
        const int first = MainScan->sampleWindowStart, end = MainScan->sampleWindowEnd;
        SetMarker(1.0, depthEnd / 2);
        const double row = MarkerRow();
        EXPECT_NEAR(row, w().Image321->height() / 2.0, 1.0);

        // Confirmed without an edit: the whole range is what is shown.
        QString wholeEnd, shownEnd;
        VerticalRange([&](TFDepth2 &d) {
            wholeEnd = d.LabelTD->Caption();
            shownEnd = d.edtTo->Text();
        });
        EXPECT_EQ(Messages(), std::vector<QString>());
        EXPECT_EQ(wholeEnd, shownEnd);
        EXPECT_NEAR(MainScan->depthEnd, depthEnd, 0.0005 + 1e-12);
        EXPECT_NEAR(MainScan->sampleWindowStart, first, 1);
        EXPECT_NEAR(MainScan->sampleWindowEnd, end, 1);
        EXPECT_NEAR(MarkerRow(), row, 1.0);

        // Half the new depth shows half the samples.
        VerticalRange({}, QStringLiteral("0.000"), NumberFormat::FormatFloat(QStringLiteral("0.000"), depthEnd / 2));
        EXPECT_NEAR(MainScan->VisibleSampleCount(), (end - first) / 2.0, 1.5);
        EXPECT_NEAR(MarkerRow(), w().Image321->height(), 1.5);  // the marker now sits at the bottom
    }
}

TEST_F(DepthScale, VerticalRangeInNanosecondsShowsTheScansOwnTimes)
{
    // 48 ns scan: a window of 0..24 ns, then the dialog again.
    Open(RealSize(0, 48));
    w().lblDepthUnit->Tag = 3;
    VerticalRange(
        [](TFDepth2 &d) {
            EXPECT_EQ(d.lblDepthUnit->Caption(), QStringLiteral("ns"));
            EXPECT_EQ(d.LabelZD->Caption(), QStringLiteral("0.0"));
            EXPECT_EQ(d.LabelTD->Caption(), QStringLiteral("48.0"));
            EXPECT_EQ(d.edtTo->Text(), QStringLiteral("48.0"));
        },
        QStringLiteral("0.0"), QStringLiteral("24.0"));
    const double depthEnd = MainScan->depthEnd;
    EXPECT_NEAR(MainScan->VisibleSampleCount(), 256, 1);
    EXPECT_NEAR(MainScan->DepthToNs(depthEnd), 24.0, 1e-9);
    VerticalRange([](TFDepth2 &d) {
        EXPECT_EQ(d.LabelTD->Caption(), QStringLiteral("48.0"));
        EXPECT_EQ(d.edtFrom->Text(), QStringLiteral("0.0"));
        EXPECT_EQ(d.edtTo->Text(), QStringLiteral("24.0"));
        EXPECT_EQ(d.LabelDepth->Caption(), QStringLiteral("24.0"));
    });
    EXPECT_NEAR(MainScan->depthEnd, depthEnd, 1e-9);
    EXPECT_NEAR(MainScan->VisibleSampleCount(), 256, 1);

    // A window that does not start at the surface reads back the same way.
    VerticalRange({}, QStringLiteral("12.0"), QStringLiteral("36.0"));
    VerticalRange([](TFDepth2 &d) {
        EXPECT_EQ(d.edtFrom->Text(), QStringLiteral("12.0"));
        EXPECT_EQ(d.edtTo->Text(), QStringLiteral("36.0"));
        EXPECT_EQ(d.LabelTD->Caption(), QStringLiteral("48.0"));
    });
    EXPECT_NEAR(MainScan->DepthToNs(MainScan->depthStart), 12.0, 1e-9);
    EXPECT_NEAR(MainScan->VisibleSampleCount(), 256, 1);

    // After a depth calibration a 50 ns scan still shows 50 ns.
    Open(RealSize(0, 50));
    Calibrate(1.2);
    w().lblDepthUnit->Tag = 3;
    VerticalRange([](TFDepth2 &d) {
        EXPECT_EQ(d.LabelTD->Caption(), QStringLiteral("50.0"));
        EXPECT_EQ(d.edtTo->Text(), QStringLiteral("50.0"));
    });
    EXPECT_EQ(MainScan->sampleWindowEnd, MainScan->endSample);
    EXPECT_EQ(Messages(), std::vector<QString>());
}

TEST_F(DepthScale, MarkingFileDielectricMovesTheDepthAxisWithTheButton)
{
    const QString scan = dir.WriteScan(QStringLiteral("b.dzt"), RealSize(0, 50));
    DztData own;
    ASSERT_EQ(own.Load(scan), DztData::kLoaded);
    // A text file, and a binary one saved while no scan was shown: neither
    // carries a scan, so the scan read from the DZT takes the file's constant.
    const auto text = [&] {
        ScanFiles::WriteTextMarking(dir, QStringLiteral("b.DZM"), "URATE,9.0\nLUNIT,0\nCNT,1\n1.0,0.5\n");
        return kOpenedWithTextMarking;
    };
    const auto binary = [&] {
        DzmContent content;
        content.dielectricText = QStringLiteral("9.0");
        content.gainText = QStringLiteral("1");
        content.depthUnit = 0;
        content.markerRows = {{QStringLiteral("1.0"), QStringLiteral("0.5")}};
        content.headerTexts = std::vector<QString>(DzmState::kHeaderTexts, QString());
        EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(dir.Path(QStringLiteral("b.DZM")), content), DzmBinaryFile::kWritten);
        return kOpened;
    };
    for (const auto &[form, write] : {std::pair<const char *, std::function<int()>>{"text", text}, {"binary", binary}}) {
        SCOPED_TRACE(form);
        f.dialogs.shown.clear();
        const int expected = write();
        ASSERT_EQ(OpenDztDzm(w(), scan), expected);
        ApplyLoadedFile(w());
        EXPECT_EQ(w().btnURATE->Caption(), QStringLiteral("9.0"));
        EXPECT_EQ(MainScan->dielectric, 9.0);
        const double depthEnd = own.depthEnd * std::sqrt(6.0 / 9.0);
        EXPECT_NEAR(MainScan->depthEnd, depthEnd, 1e-12);
        EXPECT_NEAR(MainScan->fullDepthEnd, depthEnd, 1e-12);
        // The marker sits at its depth on the new axis, and the range dialog
        // shows that axis.
        EXPECT_NEAR(MarkerRow(), std::trunc(0.5 / depthEnd * w().Image321->height() + 0.5), 1.0);
        VerticalRange([&](TFDepth2 &d) {
            EXPECT_EQ(d.LabelTD->Caption(), NumberFormat::FormatFloat(QStringLiteral("0.000"), depthEnd));
            EXPECT_EQ(d.edtTo->Text(), NumberFormat::FormatFloat(QStringLiteral("0.000"), depthEnd));
        });
        EXPECT_EQ(MainScan->sampleWindowEnd, MainScan->endSample);
        EXPECT_EQ(Messages(), std::vector<QString>());
    }
}

TEST_F(DepthScale, ADielectricThatWouldCarryADepthOutOfRangeIsRefusedAndChangesNothing)
{
    const QString refused = QStringLiteral("유전율이 허용 범위를 벗어났습니다.");
    // A scan as opened, with a marker at 1.421 m or with none.
    const auto plain = [](DepthScale &t) {
        t.Open(t.RealSize(0, 50));
        t.SetMarker(1.0, 1.421);
    };
    const auto bare = [](DepthScale &t) {
        t.Open(t.RealSize(0, 50));
        ClearMarkers(t.w());
    };
    const struct {
        const char *label;
        std::function<void(DepthScale &)> open;
        std::function<void(DepthScale &)> change;
    } cases[] = {
        // The calibrated constant would be 0 (too small or too large for a double).
        {"calibrated to 1e-200 cm", plain, [](DepthScale &t) { t.CalibrateTo(QStringLiteral("1e-200")); }},
        {"calibrated to 1e200 cm", plain, [](DepthScale &t) { t.CalibrateTo(QStringLiteral("1e200")); }},
        // The marker would lie beyond the 10^9 m a marking file holds.
        {"typed 1e-300", plain, [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1e-300")); }},
        {"typed 1e-20", plain, [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1e-20")); }},
        // Without markers: the scan's depths would pass 10^9 m, so would any
        // marker placed on them.
        {"no marker, typed 1e-20", bare, [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1e-20")); }},
        {"no marker, typed 1e-100", bare, [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1e-100")); }},
        {"no marker, typed 1e-300", bare, [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1e-300")); }},
        // The marker half way down stays within 10^9 m, the bottom of the
        // scan would not.
        {"calibrated to 1e11 cm", plain, [](DepthScale &t) { t.CalibrateTo(QStringLiteral("1e11")); }},
        // The constant's stored text (15 digits) would read back above the
        // largest double.
        {"typed the largest double", plain,
         [](DepthScale &t) { t.TypeDielectric(QStringLiteral("1.7976931348623157e308")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(c.open(*this));
        w().lblDepthUnit->Tag = 1;
        UpdateMarkerTable(w());
        f.dialogs.shown.clear();
        const std::string before = Shown();
        c.change(*this);
        EXPECT_EQ(MessageText(), refused.toStdString());
        EXPECT_EQ(Shown(), before);
        // The button names the constant the depth axis follows.
        EXPECT_EQ(NumberFormat::ParseFloat(w().btnURATE->Hint()).value_or(-1), MainScan->dielectric);
        EXPECT_NEAR(MainScan->depthEnd, MainScan->DepthFromTime(MainScan->dielectric, 0), 1e-12);
    }

    // After a refused 1e-300, the scan's own 6 again leaves the marker at
    // 1.421 m; and what the window holds saves a file that opens again.
    plain(*this);
    TypeDielectric(QStringLiteral("1e-300"));
    TypeDielectric(QStringLiteral("6"));
    ASSERT_EQ(MarkerList(w()).size(), 1u);
    EXPECT_EQ(MarkerList(w())[0].depth, 1.421);
    const QString saved = dir.Path(QStringLiteral("absurd.DZM"));
    f.dialogs.saveFiles.push_back(saved);
    f.dialogs.shown.clear();
    w().AdvGlowButton5->click();
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), QStringLiteral("자료 저장 완료!"));
    DzmState reread;
    DzmMarkerList list;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(saved, reread, list), DzmBinaryFile::kRead);
    ASSERT_EQ(list.cells.size(), 1u);
    EXPECT_EQ(list.cells[0].depth, QStringLiteral("1.421"));

    // A large constant that is taken names itself on the button in the
    // general form, and the button's text reads back as the constant.
    TypeDielectric(QStringLiteral("1e300"));
    EXPECT_EQ(w().btnURATE->Caption(), QStringLiteral("1E300"));
    EXPECT_EQ(NumberFormat::ParseFloat(w().btnURATE->Hint()).value_or(0), 1e300);
}

}  // namespace
