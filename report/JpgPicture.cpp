#include "report/JpgPicture.h"

#include "app/Fm1.h"
#include "platform/AppErrors.h"
#include "platform/NearestStretch.h"
#include "platform/WinColor.h"
#include "view/MarkerOverlay.h"
#include "view/RadargramRender.h"
#include "view/RadargramView.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr int kOriginalDepthRulerWidth = 60;
constexpr int kStampLeft = 10;
constexpr int kStampAboveBottom = 26;
constexpr int kJpegQuality = 90;
// Marker positions beyond this many pixels are far off any picture; they are
// left out rather than turned into integers that cannot hold them.
constexpr double kFarOff = 1e7;

// Text with its top-left corner at origin on an opaque white box.
void TextOnWhite(QPainter &p, QPoint origin, const QString &text, const QFont &font, const QColor &colour)
{
    if (text.isEmpty())
        return;
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    p.fillRect(QRect(origin, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    p.setPen(colour);
    p.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), text);
}

// Crosses from (px, py - s) to (px, py + s) and (px - s, py) to (px + s, py),
// end points left out, coordinates truncated toward zero.
void DrawCross(QPainter &p, double px, double py, int s, const QColor &colour)
{
    const int x = static_cast<int>(std::trunc(px));
    const int y = static_cast<int>(std::trunc(py));
    const int top = static_cast<int>(std::trunc(py - s));
    const int bottom = static_cast<int>(std::trunc(py + s));
    const int left = static_cast<int>(std::trunc(px - s));
    const int right = static_cast<int>(std::trunc(px + s));
    p.fillRect(QRect(x, top, 1, bottom - top), colour);
    p.fillRect(QRect(left, y, right - left, 1), colour);
}

void DrawMarkers(QPainter &p, const PictureInput &in, QPoint imageOrigin, QSize picture)
{
    const int s = MarkerSizes(in.sizeIndex);
    const QFontMetrics metrics(in.numberFont, p.device());
    for (size_t i = 0; i < in.markers.size(); ++i) {
        double x = 0, y = 0;
        in.scan->WorldToPixel(in.markers[i].distance, in.markers[i].depth, in.imageSize.width(),
                              in.imageSize.height(), x, y);
        const double px = imageOrigin.x() + x;
        const double py = imageOrigin.y() + y;
        if (!(std::abs(px) < kFarOff && std::abs(py) < kFarOff))
            continue;
        DrawCross(p, px, py, s, in.markerColour);
        const QString label = QString::number(static_cast<int>(i + 1));
        const QPoint origin =
            MarkerLabelOrigin(px, py, metrics.horizontalAdvance(label), metrics.height(), picture);
        TextOnWhite(p, origin, label, in.numberFont, in.numberColour);
    }
}

// A pixel count with its thousands grouped: 1,000,059.
QString Pixels(int n) { return QLocale(QLocale::English).toString(n); }

}  // namespace

QSize CompositePictureSize(QSize imageSize, int depthRulerWidth, int distRulerHeight)
{
    return {std::max(1, imageSize.width() + depthRulerWidth - 1), std::max(1, imageSize.height() + distRulerHeight)};
}

QString JpegSizeRefusal(QSize picture)
{
    const bool wide = picture.width() > kJpegMaxSide;
    const bool tall = picture.height() > kJpegMaxSide;
    const QString limit = Pixels(kJpegMaxSide);
    if (wide && tall)
        return QStringLiteral("그림의 폭과 높이가 JPEG가 허용하는 %1 픽셀을 넘습니다 (%2 x %3 픽셀). "
                              "수평 및 수직 시종점 변경으로 보기를 좁혀 주세요.")
            .arg(limit, Pixels(picture.width()), Pixels(picture.height()));
    if (wide)
        return QStringLiteral("그림의 폭이 JPEG가 허용하는 %1 픽셀을 넘습니다 (%2 픽셀). "
                              "수평 시종점 변경으로 보기를 좁혀 주세요.")
            .arg(limit, Pixels(picture.width()));
    if (tall)
        return QStringLiteral("그림의 높이가 JPEG가 허용하는 %1 픽셀을 넘습니다 (%2 픽셀). "
                              "수직 시종점 변경으로 보기를 좁혀 주세요.")
            .arg(limit, Pixels(picture.height()));
    return {};
}

QImage ComposePicture(const PictureInput &in)
{
    const int l = in.depthRuler.width();
    const int t = in.distRuler.height();
    const QSize size = CompositePictureSize(in.imageSize, l, t);
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QPoint imageOrigin(l - 1, t);

    {
        QPainter rulers(&out);
        rulers.drawImage(0, t, in.depthRuler);
        rulers.drawImage(l - 1, 0, in.distRuler);
    }
    if (!in.image.isNull() && !in.imageSize.isEmpty())
        StretchNearest(in.image.format() == QImage::Format_RGB32 ? in.image
                                                                 : in.image.convertToFormat(QImage::Format_RGB32),
                       in.imageSize, QRect(QPoint(), in.imageSize), out, imageOrigin);
    QPainter p(&out);
    if (in.withMarkers && in.scan)
        DrawMarkers(p, in, imageOrigin, size);
    TextOnWhite(p, in.distUnitAt, in.distUnit, in.unitFont, in.unitColour);
    TextOnWhite(p, in.depthUnitAt, in.depthUnit, in.unitFont, in.unitColour);
    const QPoint stampAt(imageOrigin.x() + kStampLeft, t + in.imageSize.height() - kStampAboveBottom);
    TextOnWhite(p, stampAt, in.stamp, in.stampFont, in.stampColour);
    return out;
}

void WriteJpeg(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        throw AppError(QStringLiteral("Cannot write JPEG picture \"%1\". %2").arg(path, writer.errorString()));
    if (!file.commit())
        throw AppError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

namespace {

// Puts the view back as it was before a composite picture, on every way out.
class ViewRestore {
public:
    ViewRestore(TF1 &form, bool originalSize)
        : form_(form), originalSize_(originalSize), size_(form.Image321->size()),
          depthRuler_(form.PaintLeftRuler->geometry())
    {
        CrosshairVisible = false;
    }
    ~ViewRestore()
    {
        try {
            if (originalSize_) {
                DrawDzt(form_, true);
                form_.Image321->resize(size_);
                form_.PaintTopRuler->resize(size_.width(), form_.PaintTopRuler->height());
                // The depth ruler goes back to its place and width in its
                // panel too, or a strip of the panel would stay blank and
                // later pictures would carry the narrower ruler.
                form_.PaintLeftRuler->setGeometry(
                    QRect(depthRuler_.topLeft(), QSize(depthRuler_.width(), size_.height())));
            }
        } catch (...) {
            // The view stays as far as it was restored; the picture's own
            // outcome is what the caller hears about.
        }
        CrosshairVisible = true;
        form_.Image321->update();
        form_.PaintLeftRuler->Refresh();
        form_.PaintTopRuler->Refresh();
        UpdateMarkerLayer(form_);
    }
    ViewRestore(const ViewRestore &) = delete;
    ViewRestore &operator=(const ViewRestore &) = delete;

private:
    TF1 &form_;
    bool originalSize_;
    QSize size_;
    QRect depthRuler_;
};

QSize OriginalImageSize() { return {MainScan->VisibleTraceCount(), MainScan->VisibleSampleCount()}; }

// The picture's size from the sizes the view would give the image and the
// rulers, before anything is sized or drawn: the view's own, or at original
// size the scan's traces and samples beside the original depth ruler.
QSize PlannedPictureSize(const TF1 &form, bool originalSize)
{
    const int top = form.PaintTopRuler->height();
    if (originalSize)
        return CompositePictureSize(OriginalImageSize(), kOriginalDepthRulerWidth, top);
    return CompositePictureSize(form.Image321->size(), form.PaintLeftRuler->width(), top);
}

void SizeForOriginal(TF1 &form)
{
    LayeredImage *image = form.Image321;
    form.ScrollBox1->setWidgetResizable(false);
    image->Scale = LayeredImage::ScaleMode::Normal;
    image->resize(OriginalImageSize());
    form.PaintTopRuler->resize(image->width(), form.PaintTopRuler->height());
    form.PaintLeftRuler->setGeometry(0, 0, kOriginalDepthRulerWidth, image->height());
}

PictureInput GatherPicture(TF1 &form, const QString &path, bool withMarkers)
{
    PictureInput in;
    in.image = form.Image321->Bitmap.Image();
    in.imageSize = form.Image321->size();
    in.depthRuler = form.PaintLeftRuler->Buffer.Image();
    in.distRuler = form.PaintTopRuler->Buffer.Image();
    in.scan = MainScan;
    in.withMarkers = withMarkers;
    if (withMarkers)
        in.markers = MarkerList(form);
    in.markerColour = WinColor::ToQColor(form.csMarkCol->SelectedColor());
    in.numberColour = WinColor::ToQColor(form.csNumCol->SelectedColor());
    in.numberFont = form.LabelMarkNum->font();
    in.sizeIndex = form.LabelMakerSize->Tag;
    in.distUnit = form.lblDistUnit->Caption();
    in.depthUnit = form.lblDepthUnit->Caption();
    in.distUnitAt = form.lblDistUnit->pos();
    in.depthUnitAt = form.lblDepthUnit->pos();
    in.unitFont = form.lblDistUnit->font();
    in.unitColour = form.lblDistUnit->palette().color(QPalette::WindowText);
    if (form.lblJpgName->Tag == 1) {
        form.lblJpgName->SetCaption(QFileInfo(path).fileName());
        in.stamp = form.lblJpgName->Caption();
        in.stampFont = form.lblJpgName->font();
        in.stampColour = WinColor::ToQColor(WinColor::kFuchsia);
    }
    return in;
}

}  // namespace

bool SaveImageJpg(TF1 &form, const QString &path, bool withMarkers, bool originalSize)
{
    if (!MainScan)
        throw AppError(QStringLiteral("No scan to draw"));
    // A picture wider than JPEG holds would take gigabytes to compose for a
    // long line (one pixel per trace) and then fail to write.
    if (const QString refusal = JpegSizeRefusal(PlannedPictureSize(form, originalSize)); !refusal.isEmpty())
        throw AppError(refusal);
    ViewRestore restore(form, originalSize);
    if (originalSize)
        SizeForOriginal(form);
    form.Image321->update();
    // The rulers draw at their present size into their buffers.
    form.PaintLeftRuler->RenderBuffer();
    form.PaintTopRuler->RenderBuffer();
    WriteJpeg(ComposePicture(GatherPicture(form, path, withMarkers)), path);
    return true;
}

void SaveScreenJpg(TF1 &form, const QString &path)
{
    WriteJpeg(form.Panel1->grab().toImage(), path);
}
