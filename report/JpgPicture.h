#pragma once

#include "scan/Marker.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

class DztData;
class TF1;

// What the composite picture is made of, gathered from the window.
struct PictureInput {
    QImage image;      // the rendered radargram, one pixel per visible trace and sample
    QSize imageSize;   // IW x IH: the size the radargram has on screen
    QImage depthRuler; // L pixels wide, drawn at (0, T)
    QImage distRuler;  // T pixels high, drawn at (L - 1, 0)

    // Markers (metres) converted through the scan's WorldToPixel on IW x IH;
    // drawn only when withMarkers is set, whether inside the image or not.
    const DztData *scan = nullptr;
    bool withMarkers = false;
    std::vector<Marker> markers;
    QColor markerColour = Qt::cyan;
    QColor numberColour = Qt::green;
    QFont numberFont;
    int sizeIndex = 0;  // index into MarkerSizes

    // The unit captions, written at their positions in the corner panel.
    QString distUnit, depthUnit;
    QPoint distUnitAt, depthUnitAt;
    QFont unitFont;
    QColor unitColour = Qt::black;

    // The file-name stamp; none when empty.
    QString stamp;
    QFont stampFont;
    QColor stampColour = QColor(255, 0, 255);
};

// The largest width and height of a JPEG picture, in pixels: the JPEG
// library refuses larger pictures, so Qt's writer cannot write them.
constexpr int kJpegMaxSide = 65500;

// The size of the composite picture of an image shown at imageSize beside a
// depth ruler depthRulerWidth pixels wide and under a distance ruler
// distRulerHeight pixels high: (IW + L - 1) x (IH + T), at least 1 x 1.
QSize CompositePictureSize(QSize imageSize, int depthRulerWidth, int distRulerHeight);

// Why a picture of that size cannot be written as JPEG, in the operator's
// words with what narrows it; empty when JPEG holds it.
QString JpegSizeRefusal(QSize picture);

// The composite picture: (IW + L - 1) x (IH + T) pixels, white, with the
// depth ruler on the left, the distance ruler on top, the radargram
// stretched to IW x IH so that it covers the depth ruler's last column, the
// markers as crosses with their 1-based numbers, the unit captions and the
// stamp 10 pixels right of the image's left edge and 26 above the bottom.
// Texts stand on an opaque white box.
QImage ComposePicture(const PictureInput &input);

// Writes image as a JPEG file (quality 90, colour, baseline) at path whatever
// its extension, through a temporary file so a failed write leaves an earlier
// file as it was. Throws AppError with the reason when it cannot be written.
void WriteJpeg(const QImage &image, const QString &path);

// The composite picture of the shown scan, written to path. originalSize
// composes it at one pixel per trace and sample (depth ruler 60 pixels wide)
// and then gives the image and rulers back their size and a fresh rendering.
// The crosshair is hidden meanwhile. The view is restored on every way out;
// a failure throws AppError. A picture JPEG cannot hold is refused with
// JpegSizeRefusal's text from the sizes it would have, before the view is
// sized for it or anything is drawn. Returns true once the file is written.
bool SaveImageJpg(TF1 &form, const QString &path, bool withMarkers, bool originalSize);

// A snapshot of Panel1 (rulers, image, colour bar and scope as they stand)
// written to path; a failure throws AppError.
void SaveScreenJpg(TF1 &form, const QString &path);
