// The composite and screen JPG pictures: composition pixel by pixel, the
// files the commands write, the view given back afterwards, and failures.
#include "platform/AppErrors.h"
#include "platform/WinColor.h"
#include "report/JpgPicture.h"
#include "tests/support/PictureLimits.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/ScanFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRadargram = 0xFF808080;
constexpr QRgb kDepthRuler = 0xFF0000FF;
constexpr QRgb kDistRuler = 0xFF00FF00;
const QColor kMarker(255, 0, 0);
const QColor kNumber(255, 255, 0);

QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Clips the area to the image first, so a rectangle reaching past an edge counts only the pixels
// inside; QRect(68, 0, 2, 35) on a 69-wide picture counts column 68 alone. Alpha is forced to 0xFF
// on both sides, so an RGB32 pixel and a QColor::rgb() value compare on colour only.
int CountColour(const QImage &image, QRect area, QRgb colour)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000);
    return n;
}

// Pixels of a JPEG picture that are clearly red (lossy, so by margin).
int CountReddish(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // JPEG shifts colours, so exact red is not expected: red must beat both green and blue
            // by more than 80. (200, 90, 90) counts and (150, 100, 100) does not.
            n += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    return n;
}

// Builds a PictureInput whose layers are solid, distinct colours, so each picture pixel tells
// which layer won; tests change single fields of it before composing.
class Composition : public testing::Test {
protected:
    // The scan's values are all zero; only its extent in metres matters here, for placing markers.
    Composition() : scan(MakeScan(100, 50, [](int, int) { return 0.0; }))
    {
        // Image 10 x 8 shown at 40 x 20, depth ruler 30 wide, distance ruler 15 high.
        in.image = Solid(10, 8, kRadargram);
        in.imageSize = QSize(40, 20);
        in.depthRuler = Solid(30, 20, kDepthRuler);
        in.distRuler = Solid(40, 15, kDistRuler);
        in.scan = scan.get();
        in.markerColour = kMarker;
        in.numberColour = kNumber;
        in.sizeIndex = 1;  // half size 6
    }
    // Declared before in, so it is built before in and destroyed after it, which keeps the raw
    // pointer stored in in.scan valid for the whole test.
    std::unique_ptr<DztData> scan;  // 2 m wide, 2.5 m deep
    PictureInput in;
};

TEST_F(Composition, RulersAndStretchedImageMeetOnTheRulersLastColumn)
{
    const QImage p = ComposePicture(in);
    // Width 40 + 30 - 1 = 69, because the image overlaps the depth ruler's last column by one
    // pixel; height 20 + 15 = 35, the rulers' heights simply stacked.
    ASSERT_EQ(p.size(), QSize(40 + 30 - 1, 20 + 15));
    EXPECT_EQ(p.pixel(0, 0), kWhite);           // the empty corner
    EXPECT_EQ(p.pixel(28, 0), kWhite);
    // With the ruler width L = 30, column L - 1 = 29 is where the distance ruler and the image
    // both start.
    EXPECT_EQ(p.pixel(29, 0), kDistRuler);      // the distance ruler starts at L - 1
    EXPECT_EQ(p.pixel(0, 15), kDepthRuler);
    EXPECT_EQ(p.pixel(28, 34), kDepthRuler);
    EXPECT_EQ(p.pixel(29, 15), kRadargram);     // the image covers the ruler's last column
    // 40 * 20 = 800 pixels: the stretched 10 x 8 image fills its whole 40 x 20 place, with nothing
    // drawn over it.
    EXPECT_EQ(CountColour(p, QRect(29, 15, 40, 20), kRadargram), 40 * 20);
    EXPECT_EQ(CountColour(p, p.rect(), kMarker.rgb()), 0) << "no markers asked for";
}

TEST_F(Composition, MarkersAreCrossesWithNumbersOnEitherSide)
{
    in.withMarkers = true;
    // Placement in metres: 1.0 of 2 m gives x 20 of 40 and 1.25 of 2.5 m gives y 10 of 20, so the
    // cross lands at (29 + 20, 15 + 10). The second gives (29 + 38, 15 + 19) = (67, 34).
    in.markers = {{1.0, 1.25}, {1.9, 2.4}};  // middle, and near the bottom-right corner
    const QImage p = ComposePicture(in);
    // Middle marker: image pixel (20, 10) -> picture (49, 25); arms of 6, end
    // points left out.
    EXPECT_EQ(CountColour(p, QRect(49, 19, 1, 12), kMarker.rgb()), 12);
    EXPECT_NE(p.pixel(49, 31), kMarker.rgb());
    // Likewise the horizontal arm covers columns 43 to 54, and column 55 is left out.
    EXPECT_EQ(CountColour(p, QRect(43, 25, 12, 1), kMarker.rgb()), 12);
    EXPECT_NE(p.pixel(55, 25), kMarker.rgb());
    EXPECT_GT(CountColour(p, QRect(56, 25, 12, 12), kNumber.rgb()), 0) << "number 1 right of its cross";
    // Second marker at picture (67, 34): its number goes left of the cross and
    // above its centre line.
    EXPECT_GT(CountColour(p, QRect(50, 15, 16, 19), kNumber.rgb()), 0);
    EXPECT_EQ(CountColour(p, QRect(68, 0, 2, 35), kNumber.rgb()), 0);
}

TEST_F(Composition, MarkersOutsideTheImageLandOnTheRulersAndFarOnesAreLeftOut)
{
    in.withMarkers = true;
    // A depth of -0.5 m puts the first cross above the image, in the distance ruler's rows 0 to
    // 14. The second marker's position cannot fit in a pixel coordinate; only the first marker is
    // checked, and composing must still complete.
    in.markers = {{1.0, -0.5}, {1e300, 1e300}};  // above the depth window; absurdly far
    const QImage p = ComposePicture(in);
    EXPECT_GT(CountColour(p, QRect(29, 0, 40, 15), kMarker.rgb()), 0) << "drawn over the distance ruler";
}

TEST_F(Composition, UnitCaptionsAndStampStandOnWhite)
{
    in.distUnit = QStringLiteral("M");
    in.distUnitAt = QPoint(2, 1);
    in.stamp = QStringLiteral("A01.JPG");
    // The image is widened to 200 x 60 so the stamp box fits inside it.
    in.imageSize = QSize(200, 60);
    in.image = Solid(200, 60, 0xFF000000);
    in.distRuler = Solid(200, 15, kDistRuler);
    in.depthRuler = Solid(30, 60, kDepthRuler);
    const QImage p = ComposePicture(in);
    // The stamp's box: from (L - 1 + 10, T + IH - 26), fuchsia text on white.
    const QRect stamp(39, 15 + 60 - 26, 60, 20);
    EXPECT_GT(CountColour(p, stamp, 0xFFFF00FF), 10);
    EXPECT_GT(CountColour(p, stamp, kWhite), 10);
    // The ten columns between the image's left edge and the stamp hold no stamp colour, so the
    // text starts no earlier than the 10-pixel offset.
    EXPECT_EQ(CountColour(p, QRect(29, 15, 10, 60), 0xFFFF00FF), 0);
    // The caption is drawn at distUnitAt inside the white corner, so black text pixels show up
    // there.
    EXPECT_GT(CountColour(p, QRect(2, 1, 12, 12), 0xFF000000), 0) << "the unit caption";
}

// JPEG holds 65,500 pixels a side; the message names the side that is over
// and the range that narrows it.
TEST(JpegSize, PicturesPastTheLimitAreRefusedWithTheSideThatIsOver)
{
    struct Case {
        QSize picture;
        QString refusal;
    };
    // An empty refusal means the picture is accepted. Exactly 65,500 on both sides passes; 65,501
    // on one side gives that side's message. When both sides are over, a single combined message
    // quotes both sizes with thousands separators.
    const Case cases[] = {
        {QSize(65500, 65500), QString()},
        {QSize(1, 1), QString()},
        {QSize(65501, 812), PictureLimits::TooWide(65501)},
        {QSize(1000059, 70), PictureLimits::TooWide(1000059)},
        {QSize(812, 65501), PictureLimits::TooTall(65501)},
        {QSize(300069, 70000),
         QStringLiteral("그림의 폭과 높이가 JPEG가 허용하는 65,500 픽셀을 넘습니다 (300,069 x 70,000 픽셀). "
                        "수평 및 수직 시종점 변경으로 보기를 좁혀 주세요.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JpegSizeRefusal(c.picture), c.refusal) << c.picture.width() << " x " << c.picture.height();
}

class JpgCommands : public ReportFixture {
protected:
    // The format comes from the reader, which looks at the file's content, so a picture written as
    // JPEG under a .png name still reports "jpeg".
    static QImage Read(const QString &path, QByteArray *format = nullptr)
    {
        QImageReader reader(path);
        if (format)
            *format = reader.format();
        return reader.read();
    }
};

TEST_F(JpgCommands, OriginalSizePictureUsesOnePixelPerTraceThenGivesTheViewBack)
{
    Open(1000, 512);
    const QSize before = w().Image321->size();
    const int rulerHeight = w().PaintTopRuler->height();
    // The name is deliberately .png; the format check below proves the command writes JPEG
    // regardless of the extension.
    const QString path = dir.Path(QStringLiteral("pic.png"));  // written as JPEG whatever the name
    w().N12OriSizeClick(w().N12OriSize);
    ASSERT_TRUE(w().N12OriSize->Checked());
    // The scripted save dialog answers with this path when the command asks for a file name.
    f.dialogs.saveFiles.push_back(path);
    w().JPG1Click(w().JPG1);
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("JPG 저장 완료!"));
    QByteArray format;
    const QImage picture = Read(path, &format);
    EXPECT_EQ(format, "jpeg");
    // In original-size mode there is one pixel per visible trace and per visible sample; the depth
    // ruler is taken as 60 wide, minus the one shared column.
    EXPECT_EQ(picture.size(),
              QSize(MainScan->VisibleTraceCount() + 60 - 1, MainScan->VisibleSampleCount() + rulerHeight));
    EXPECT_EQ(MainScan->VisibleTraceCount(), 1000);
    // Afterwards the image and both rulers must be back at their on-screen sizes, and the
    // crosshair hidden for the picture must be shown again.
    EXPECT_EQ(w().Image321->size(), before);
    EXPECT_EQ(w().PaintTopRuler->width(), before.width());
    EXPECT_EQ(w().PaintLeftRuler->height(), before.height());
    EXPECT_TRUE(CrosshairVisible);
}

TEST_F(JpgCommands, DepthRulerGetsItsPlaceBackAfterAnOriginalSizePicture)
{
    Open(1000, 512);
    const QRect ruler = w().PaintLeftRuler->geometry();
    const QSize image = w().Image321->size();
    ASSERT_EQ(ruler.width(), w().PanelDepthRuler->width()) << "the ruler fills its panel";
    struct Case {
        bool originalSize;
        QSize picture;
    };
    const int top = w().PaintTopRuler->height();
    const QSize original(MainScan->VisibleTraceCount() + 60 - 1, MainScan->VisibleSampleCount() + top);
    const QSize fitted(image.width() + ruler.width() - 1, image.height() + top);
    // Alternating the modes twice checks that each restore leaves nothing behind for the next
    // picture to inherit.
    const Case cases[] = {{true, original}, {false, fitted}, {true, original}, {false, fitted}};
    int n = 0;
    for (const Case &c : cases) {
        // trigger() toggles the option, so it is called only when the current state differs from
        // the one wanted.
        if (w().N12OriSize->Checked() != c.originalSize)
            w().N12OriSize->trigger();
        const QString path = dir.Path(QStringLiteral("pic%1.jpg").arg(++n));
        f.dialogs.saveFiles.push_back(path);
        w().JPG1->trigger();
        // Lets queued layout and paint events run before the geometry is compared.
        QApplication::processEvents();
        EXPECT_EQ(Read(path).size(), c.picture) << n;
        EXPECT_EQ(w().PaintLeftRuler->geometry(), ruler) << n << ": no blank strip beside the ruler";
        EXPECT_EQ(w().Image321->size(), image) << n;
    }
    // The ruler as drawn on screen fills its panel to the right edge.
    w().PaintLeftRuler->Refresh();
    QApplication::processEvents();
    // The ruler's drawing buffer must be as wide as the ruler, so no blank strip is left at its
    // right edge.
    EXPECT_EQ(w().PaintLeftRuler->Buffer.Width(), ruler.width());
}

TEST_F(JpgCommands, FittedPictureHasTheScreenSizeAndMarkersOnlyWhenAsked)
{
    Open();
    AddMarker(1, 2.0, 0.3);
    AddMarker(2, 4.0, 0.6);
    w().csMarkCol->SetSelectedColor(WinColor::kRed);
    // Marker size tag 5, applied to both markers.
    w().LabelMakerSize->Tag = 5;
    CrosshairX = CrosshairY = 50;  // a crosshair on screen is not in the picture
    const QSize image = w().Image321->size();
    struct Case {
        void (TF1::*command)(QObject *);
        bool markers;
    };
    // JPG1 leaves markers out and JPG2 draws them; both are fitted pictures of the screen size.
    for (const Case c : {Case{&TF1::JPG1Click, false}, Case{&TF1::JPG2Click, true}}) {
        const QString path = dir.Path(c.markers ? QStringLiteral("with.jpg") : QStringLiteral("without.jpg"));
        f.dialogs.saveFiles.push_back(path);
        (w().*c.command)(nullptr);
        const QImage picture = Read(path);
        EXPECT_EQ(picture.size(), QSize(image.width() + w().PaintLeftRuler->width() - 1,
                                        image.height() + w().PaintTopRuler->height()));
        if (c.markers)
            EXPECT_GT(CountReddish(picture), 2 * 36);
        else
            EXPECT_LT(CountReddish(picture), 5);
    }
}

TEST_F(JpgCommands, StampCarriesThePicturesOwnNameOrTheScanNameOnScreen)
{
    Open();
    QDir(dir.Path(QString())).mkdir(QStringLiteral("sub"));
    const QString composite = dir.Path(QStringLiteral("sub/A01.JPG"));
    // Writes the composite directly; the label takes only the file's name, without the "sub"
    // directory.
    ASSERT_TRUE(SaveImageJpg(w(), composite, false, false));
    EXPECT_EQ(w().lblJpgName->Caption(), QStringLiteral("A01.JPG"));

    // The screen picture shows the scan's name with ".JPG", whatever was chosen.
    w().lblJpgName->Tag = 2;
    ASSERT_TRUE(SaveImageJpg(w(), dir.Path(QStringLiteral("B02.JPG")), false, false));
    EXPECT_EQ(w().lblJpgName->Caption(), QStringLiteral("A01.JPG")) << "tag 2 stamps only the screen picture";
    const QString screen = dir.Path(QStringLiteral("other.jpg"));
    f.dialogs.saveFiles.push_back(screen);
    w().JPG3Click(w().JPG3);
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("JPG 저장 완료!"));
    // The screen picture stamps the scan's own name with ".JPG", not the name chosen in the
    // dialog, and hides the label again after saving.
    EXPECT_EQ(w().lblJpgName->Caption(), QStringLiteral("line.JPG"));
    EXPECT_FALSE(w().lblJpgName->isVisible());
    // The screen picture is a grab of the whole panel, so its size is the panel's.
    EXPECT_EQ(Read(screen).size(), w().Panel1->size());
}

TEST_F(JpgCommands, ScreenStampStandsWhereTheCompositeWritesIt)
{
    Open();
    // Both pictures put the name's top-left corner 10 pixels right of the
    // image's left edge and 26 pixels above its bottom.
    f.dialogs.saveFiles.push_back(dir.Path(QStringLiteral("screen.jpg")));
    w().JPG3Click(w().JPG3);
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("JPG 저장 완료!"));
    EXPECT_EQ(w().lblJpgName->pos(), QPoint(10, w().Image321->height() - 26));
    // Growing the image by 40 rows must move the label by the same amount, keeping it 26 rows
    // above the bottom.
    w().Image321->resize(w().Image321->width(), w().Image321->height() + 40);
    EXPECT_EQ(w().lblJpgName->pos(), QPoint(10, w().Image321->height() - 26)) << "it keeps to the bottom edge";
}

TEST_F(JpgCommands, UnwritableTargetShowsTheErrorAndRestoresTheView)
{
    Open();
    w().N12OriSize->SetChecked(true);
    const QSize before = w().Image321->size();
    // A plain file used as a directory, so writing blocker/x.jpg fails whatever the platform.
    const QString blocker = dir.Write(QStringLiteral("file"), {1});
    for (auto command : {&TF1::JPG1Click, &TF1::JPG3Click}) {
        f.dialogs.saveFiles.push_back(blocker + QStringLiteral("/x.jpg"));
        (w().*command)(nullptr);
        // Each command catches the failure and shows it as an exception dialog naming the file,
        // after restoring the size, the crosshair and the hidden label.
        EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("exception"));
        EXPECT_TRUE(f.dialogs.shown.back().text.contains(QStringLiteral("x.jpg")));
        EXPECT_EQ(w().Image321->size(), before);
        EXPECT_TRUE(CrosshairVisible);
        EXPECT_FALSE(w().lblJpgName->isVisible());
    }
    // Called directly, the save function lets the AppError through, and it still restores the
    // image size before doing so.
    EXPECT_THROW(SaveImageJpg(w(), blocker + QStringLiteral("/y.jpg"), true, true), AppError);
    EXPECT_EQ(w().Image321->size(), before);
}

// Clicked as the menu does (the action triggered), the option toggles once.
TEST_F(JpgCommands, OriginalSizeOptionTogglesOnEachClick)
{
    EXPECT_FALSE(w().N12OriSize->Checked());
    for (const bool expected : {true, false, true}) {
        // trigger() goes through the action as the menu does; each call must flip the check state
        // exactly once.
        w().N12OriSize->trigger();
        EXPECT_EQ(w().N12OriSize->Checked(), expected);
    }
}

TEST_F(JpgCommands, WithoutAScanNothingIsAsked)
{
    for (auto command : {&TF1::JPG1Click, &TF1::JPG2Click, &TF1::JPG3Click}) {
        // Clearing the list first shows that each command shows exactly one message and never asks
        // for a file.
        f.dialogs.shown.clear();
        (w().*command)(nullptr);
        ASSERT_EQ(f.dialogs.shown.size(), 1u);
        EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("자료가 없습니다."));
    }
}

}  // namespace
