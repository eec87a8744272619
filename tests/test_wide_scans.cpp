// Long survey lines in the main window: in the fitted view the image is as
// wide as the scan has traces, so every column must still show its own trace,
// and a repaint must handle only the part of the image that is exposed.
#include "app/FileCommands.h"
#include "report/JpgPicture.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PictureLimits.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsTestSupport.h"
#include "view/RadargramView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kRed = 0xFFFF0000;

class WideScan : public testing::Test {
protected:
    WideScan() { f.ShowWindow(); }

    // Opens a generated scan through the open command (fitted view); few
    // samples per trace keep the file small.
    void Open(int traces, int samples = 32, int bits = 16)
    {
        DztSynth::Params p;
        p.traces = traces;
        p.samples = samples;
        p.bits = bits;
        const QString path = dir.WriteScan(QStringLiteral("line.dzt"), p);
        OpenFiles(w(), {path});
        QApplication::processEvents();
        ASSERT_EQ(w().ScanLoaded, 1);
        ASSERT_EQ(w().Image321->LayerCount(), 1);
    }

    void AddMarkerRow(int row, double distance, double depth)
    {
        if (w().Grid1->RowCount() <= row + 1)
            w().Grid1->SetRowCount(row + 2);
        w().Grid1->SetCell(4, row, NumberFormat::FloatToStr(distance));
        w().Grid1->SetCell(5, row, NumberFormat::FloatToStr(depth));
    }

    // The image control's pixel (x, y) where the bitmap is stretched to it
    // with nearest-neighbour sampling.
    QRgb BitmapPixelShownAt(int x, int y)
    {
        const LayeredImage &image = *w().Image321;
        const QImage &bitmap = image.Bitmap.Image();
        const int64_t sx = int64_t{x} * bitmap.width() / image.width();
        const int64_t sy = int64_t{y} * bitmap.height() / image.height();
        return bitmap.pixel(static_cast<int>(sx), static_cast<int>(sy)) | 0xFF000000u;
    }

    // What the real paint path puts on screen for a part of the image.
    QImage Grabbed(const QRect &area)
    {
        return w().Image321->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

}  // namespace

TEST_F(WideScan, EveryColumnOfALongLineShowsItsOwnTrace)
{
    constexpr int kTraces = 60000;
    Open(kTraces);
    LayeredImage &image = *w().Image321;
    ASSERT_EQ(image.width(), kTraces);
    ASSERT_EQ(image.Bitmap.Width(), kTraces);
    ASSERT_EQ(image.Scale, LayeredImage::ScaleMode::Stretch);
    // The crosshair's vertical line in the compared block, its horizontal
    // line above the image.
    CrosshairVisible = true;
    CrosshairX = kTraces - 500;
    CrosshairY = -10;

    // Blocks before and well past the column where a 32-bit product of two
    // widths no longer fits, up to the last column.
    const int h = image.height();
    for (const int left : {1000, 40000, 47000, kTraces - 1200}) {
        const QRect area(left, 0, 1200, h);
        const QImage shown = Grabbed(area);
        ASSERT_EQ(shown.size(), area.size());
        int wrong = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = 0; y < h; y += 3) {
                const QRgb expected = x == CrosshairX ? kRed : BitmapPixelShownAt(x, y);
                wrong += shown.pixel(x - left, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "columns from " << left;
    }
}

TEST_F(WideScan, RepaintHandsTheOverlayOnlyTheExposedPart)
{
    Open(20000);
    LayeredImage &image = *w().Image321;
    // Scroll into the middle of the line.
    QScrollBar *bar = w().ScrollBox1->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const QRect visible = image.visibleRegion().boundingRect();
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_LT(visible.width(), 4000);

    std::vector<QSize> buffers;
    QObject::connect(image.Layer(0), &PositionedLayer::Paint,
                     [&buffers](Bitmap32 &buffer) { buffers.push_back(QSize(buffer.Width(), buffer.Height())); });
    // A mark put into the bitmap by hand survives only while the radargram
    // is not rendered again.
    constexpr QRgb kMark = 0xFF123456;
    const int markX = visible.left() + 300;
    image.Bitmap.SetPixel(markX, 2, kMark);
    // A control row in the middle of those that show bitmap row 2.
    const QPoint mark(markX, 5 * image.height() / (2 * image.Bitmap.Height()));
    CrosshairX = visible.left() + 50;
    CrosshairY = 20;
    UpdateMarkerLayer(w());
    image.repaint();
    ASSERT_FALSE(buffers.empty());
    for (const QSize &size : buffers) {
        EXPECT_LE(size.width(), visible.width());
        EXPECT_LE(size.height(), visible.height());
    }
    // What the screen got: the crosshair where it belongs, the bitmap as it was.
    const QImage shown = image.grab(visible).toImage();
    EXPECT_EQ(shown.pixel(50, 5) | 0xFF000000u, kRed);
    EXPECT_EQ(shown.pixel(200, 20) | 0xFF000000u, kRed);
    EXPECT_EQ(shown.pixel(mark - visible.topLeft()) | 0xFF000000u, kMark);
}

namespace {

// A part of the image repainted alone must look exactly like that part of a
// full repaint, whatever the overlay draws across its edges.
struct PartCase {
    const char *name;
    bool deleteMode;
    bool originalSize;
    QRect part;
};

class PartialRepaint : public WideScan, public testing::WithParamInterface<PartCase> {};

}  // namespace

TEST_P(PartialRepaint, MatchesTheSamePartOfAFullRepaint)
{
    const PartCase &c = GetParam();
    Open(400, 256);
    w().N24->SetChecked(c.originalSize);
    DrawDzt(w());
    LayeredImage &image = *w().Image321;
    CrosshairVisible = true;
    CrosshairX = 117.4;
    CrosshairY = 61.6;
    w().pmDelMarkMode->SetChecked(c.deleteMode);
    PressX = 30;
    PressY = 25;
    LastMouseX = 150;
    LastMouseY = 90;
    w().LabelMakerSize->Tag = 4;
    // Markers in the middle, at the right edge (number to the left) and at
    // the bottom edge (number above).
    const double dEnd = MainScan->distEnd, zEnd = MainScan->depthEnd;
    AddMarkerRow(1, dEnd * 0.3, zEnd * 0.2);
    AddMarkerRow(2, dEnd, zEnd * 0.5);
    AddMarkerRow(3, dEnd * 0.6, zEnd);
    AddMarkerRow(4, dEnd * 0.27, zEnd * 0.23);

    const QImage full = Grabbed(image.rect());
    const QRect area = c.part.intersected(image.rect());
    ASSERT_FALSE(area.isEmpty());
    const QImage part = Grabbed(area);
    EXPECT_EQ(part, full.copy(area)) << c.name;
    // The full picture does carry overlay pixels.
    int red = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            red += full.pixel(x, y) == kRed;
    EXPECT_GT(red, 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    WideScan, PartialRepaint,
    testing::Values(PartCase{"CrosshairCrossingThePart", false, false, QRect(100, 40, 60, 50)},
                    PartCase{"MarkerAndNumberCutByTheEdge", false, false, QRect(125, 10, 17, 300)},
                    PartCase{"RightEdgeNumber", false, false, QRect(370, 0, 30, 400)},
                    PartCase{"DeleteRectangleCorner", true, false, QRect(140, 80, 40, 40)},
                    PartCase{"DeleteRectanglePressCorner", true, false, QRect(20, 15, 30, 30)},
                    PartCase{"DeleteRectangleSideOnly", true, false, QRect(60, 88, 20, 5)},
                    PartCase{"OriginalSizeBottomEdge", false, true, QRect(200, 150, 120, 200)},
                    PartCase{"OnePixel", false, true, QRect(117, 61, 1, 1)}),
    [](const testing::TestParamInfo<PartCase> &info) { return std::string(info.param.name); });

TEST_F(WideScan, DistanceRulerPaintsOnlyItsExposedPart)
{
    Open(20000);
    PaintBox32 &ruler = *w().PaintTopRuler;
    ASSERT_EQ(ruler.width(), w().Image321->width());
    QScrollBar *bar = w().ScrollBox1->horizontalScrollBar();
    bar->setValue(bar->maximum() / 3);
    QApplication::processEvents();
    const QRect visible = ruler.visibleRegion().boundingRect();
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_LT(visible.width(), 4000);
    ruler.repaint();
    EXPECT_LE(ruler.Buffer.Width(), visible.width());
}

namespace {

// Parts of the distance ruler: through labels, at its start (the first
// label sits right of its tick) and at its end.
class RulerPart : public WideScan, public testing::WithParamInterface<QRect> {};

}  // namespace

TEST_P(RulerPart, MatchesTheSamePartOfAFullRepaint)
{
    Open(3000, 64);
    for (const int unit : {0, 1, 2}) {
        SCOPED_TRACE(unit);
        w().lblDistUnit->Tag = unit;
        PaintBox32 &ruler = *w().PaintTopRuler;
        // The whole ruler as the picture export draws it.
        ruler.RenderBuffer();
        const QImage full = ruler.Buffer.Image().convertToFormat(QImage::Format_RGB32);
        const QRect area = GetParam().intersected(ruler.rect());
        ASSERT_FALSE(area.isEmpty());
        EXPECT_EQ(ruler.grab(area).toImage().convertToFormat(QImage::Format_RGB32), full.copy(area));
        // The full ruler has ticks and labels.
        int dark = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                dark += qGray(full.pixel(x, y)) < 128;
        EXPECT_GT(dark, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(WideScan, RulerPart,
                         testing::Values(QRect(0, 0, 37, 60), QRect(143, 0, 71, 60), QRect(1201, 5, 333, 20),
                                         QRect(2950, 0, 50, 60)));

namespace {

struct PictureCase {
    int traces;     // radargram columns
    int shownWidth; // its width on screen: the fitted width, or a zoomed one
};

class WidePicture : public testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(WidePicture, EveryPictureColumnShowsItsNearestTrace)
{
    // Each radargram column carries its own number in its colour; the picture
    // samples columns as the image control does.
    const PictureCase &c = GetParam();
    QImage radargram(c.traces, 4, QImage::Format_RGB32);
    for (int x = 0; x < c.traces; ++x) {
        const QRgb colour = qRgb(x & 0xFF, (x >> 8) & 0xFF, (x >> 16) & 0xFF);
        for (int y = 0; y < 4; ++y)
            radargram.setPixel(x, y, colour);
    }
    PictureInput in;
    in.image = radargram;
    in.imageSize = QSize(c.shownWidth, 12);
    in.depthRuler = QImage(30, 12, QImage::Format_RGB32);
    in.depthRuler.fill(Qt::white);
    in.distRuler = QImage(c.shownWidth, 15, QImage::Format_RGB32);
    in.distRuler.fill(Qt::white);
    const QImage picture = ComposePicture(in);
    ASSERT_EQ(picture.size(), QSize(c.shownWidth + 29, 12 + 15));
    int wrong = 0;
    for (int y = 0; y < 12; y += 5)
        for (int x = 0; x < c.shownWidth; ++x) {
            const QRgb p = picture.pixel(29 + x, 15 + y);
            const int64_t column = qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16);
            const int64_t nearest = int64_t{x} * c.traces / c.shownWidth;
            wrong += column != nearest;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(WideScan, WidePicture,
                         testing::Values(PictureCase{60000, 60000}, PictureCase{262144, 30000},
                                         PictureCase{50000, 30000}, PictureCase{20000, 30000}));

namespace {

// Counts the resizes of the widgets it watches.
class ResizeCount : public QObject {
public:
    explicit ResizeCount(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Resize;
        return false;
    }
};

// The composite picture's exports of a long line: the picture without and
// with markers and the Excel report, in the fitted view and at original size.
struct LimitCase {
    const char *name;
    int traces;
    bool originalSize;
    void (TF1::*command)(QObject *);
    bool written;  // whether JPEG holds the picture
};

class JpegLimit : public WideScan, public testing::WithParamInterface<LimitCase> {
protected:
    JpegLimit()
    {
        QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
        w().ProgramDir = dir.Path(QStringLiteral("prog"));
        QFile::copy(xlstest::TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll")));
    }

    // The picture the export composes from the view as it stands.
    QSize PictureSize(bool originalSize)
    {
        const int top = w().PaintTopRuler->height();
        if (originalSize)
            return {MainScan->VisibleTraceCount() + 60 - 1, MainScan->VisibleSampleCount() + top};
        return {w().Image321->width() + w().PaintLeftRuler->width() - 1, w().Image321->height() + top};
    }
    bool Excel() const { return GetParam().command == &TF1::XLS1Click; }
};

}  // namespace

TEST_P(JpegLimit, PictureJpegCannotHoldIsRefusedBeforeAnythingIsComposed)
{
    const LimitCase &c = GetParam();
    Open(c.traces, 4, 8);
    w().N12OriSize->SetChecked(c.originalSize);
    const QSize picture = PictureSize(c.originalSize);
    const QSize image = w().Image321->size();
    const QSize topRuler = w().PaintTopRuler->size();
    const QRect leftRuler = w().PaintLeftRuler->geometry();
    const QString target = dir.Path(Excel() ? QStringLiteral("report.xls") : QStringLiteral("picture.jpg"));
    f.dialogs.saveFiles.push_back(target);
    f.dialogs.shown.clear();
    const ResizeCount resizes{w().Image321, w().PaintTopRuler, w().PaintLeftRuler};

    (w().*c.command)(nullptr);

    ASSERT_FALSE(f.dialogs.shown.empty());
    const auto &last = f.dialogs.shown.back();
    if (c.written) {
        if (Excel()) {
            EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{target});
            const auto book = xlstest::ReadWithXlrd(target);
            ASSERT_TRUE(book);
            EXPECT_EQ(book->Cell(0, 1, 1)->value, QStringLiteral("line.dzt"));
        } else {
            EXPECT_EQ(last.text, QStringLiteral("JPG 저장 완료!"));
            EXPECT_EQ(QImageReader(target).size(), picture);
        }
        return;
    }
    EXPECT_EQ(last.kind, QStringLiteral("exception"));
    EXPECT_EQ(last.text, PictureLimits::TooWide(picture.width()));
    EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("line.dzt")})
        << "no picture, no workbook, no temporary file";
    EXPECT_TRUE(f.dialogs.openedDocuments.empty());
    EXPECT_EQ(resizes.count, 0) << "the view is not sized for the picture";
    EXPECT_EQ(w().Image321->size(), image);
    EXPECT_EQ(w().PaintTopRuler->size(), topRuler);
    EXPECT_EQ(w().PaintLeftRuler->geometry(), leftRuler);
    EXPECT_TRUE(CrosshairVisible);
    EXPECT_FALSE(w().PnlMsg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    WideScan, JpegLimit,
    testing::Values(
        // 65,441 traces make an original-size picture exactly 65,500 pixels wide.
        LimitCase{"OriginalSizeAtTheLimit", 65441, true, &TF1::JPG1Click, true},
        LimitCase{"OriginalSizeOnePixelOver", 65442, true, &TF1::JPG1Click, false},
        LimitCase{"Fitted60000", 60000, false, &TF1::JPG1Click, true},
        LimitCase{"Fitted300000", 300000, false, &TF1::JPG1Click, false},
        LimitCase{"Fitted300000WithMarkers", 300000, false, &TF1::JPG2Click, false},
        LimitCase{"Fitted1000000WithMarkers", 1000000, false, &TF1::JPG2Click, false},
        LimitCase{"OriginalSize300000", 300000, true, &TF1::JPG1Click, false},
        LimitCase{"OriginalSize1000000", 1000000, true, &TF1::JPG2Click, false},
        LimitCase{"ExcelReport60000", 60000, false, &TF1::XLS1Click, true},
        LimitCase{"ExcelReport300000", 300000, false, &TF1::XLS1Click, false},
        LimitCase{"ExcelReport1000000OriginalSize", 1000000, true, &TF1::XLS1Click, false}),
    [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });
