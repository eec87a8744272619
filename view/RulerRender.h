#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class DztData;

// Display units of the rulers: distance 0 m, 1 cm, 2 mm (others show metres);
// depth 0 m, 1 cm, 2 mm, 3 ns.
enum RulerUnit { kUnitMetre = 0, kUnitCentimetre = 1, kUnitMillimetre = 2, kUnitNanosecond = 3 };

// The automatic step in the ruler's base unit (cm, or ns for a depth ruler in
// ns): the round value nearest below the base-unit length of 150 pixels, for
// a shown window ending at endValue over lengthPx pixels. A raw length from
// 10^k up to 5*10^k gives 2.5*10^k, from 5*10^k up to 10^(k+1) gives 5*10^k,
// below 1 gives 5. Returns 0 for a ruler without length.
double AutoRulerStepBase(double endValue, double lengthPx);

// How a ruler's step comes about: set by hand (tag 1, the step text in the
// ruler's unit) or automatic.
struct RulerStepInput {
    const DztData *scan = nullptr;
    bool depthRuler = true;
    int unit = kUnitCentimetre;
    double lengthPx = 0;  // height of the depth ruler, width of the distance ruler
    int tag = 0;          // 1: step set by hand
    QString hint;         // the hand-set step in the ruler's unit
};

struct RulerStep {
    double stepM = 0;  // metres between labels; 0 or less: no ticks
    int tag = 0;       // the ruler's tag afterwards
};

// A hand-set step with an empty text switches the ruler to automatic (tag 0).
// A hand-set step that is not a number, or not above zero, falls back to the
// automatic step for this paint and keeps the tag.
RulerStep ChooseRulerStep(const RulerStepInput &input);

// Label texts of the rulers for a value in metres.
QString DepthRulerLabel(const DztData &scan, int unit, double depthM);
QString DistRulerLabel(int unit, double distanceM);

// What a ruler paint reads, gathered from the window. The buffer has the
// ruler's size: the depth ruler as high as the image control, the distance
// ruler as wide. Positions are image-control pixels.
struct RulerInput {
    const DztData *scan = nullptr;
    bool scanLoaded = false;
    int imageWidth = 0;
    int imageHeight = 0;
    int unit = 0;
    int tag = 0;        // step set by hand
    QString hint;       // hand-set step text
    QFont font;
    bool crosshairVisible = true;  // depth ruler: red line of the last mouse row
    double lastMouseY = 0;
    // Distance ruler painted in part: the whole ruler's size and where the
    // buffer's top-left pixel lies on it. An empty size: the buffer is the
    // whole ruler.
    QSize whole;
    QPoint origin;
};

// Both return the ruler's tag afterwards (see ChooseRulerStep). Without a
// loaded scan the ruler is white. Major ticks with labels every step from the
// window's first depth (depth ruler) or from distance 0, four minor ticks in
// between; at most as many ticks as the ruler has pixels, and none when the
// shown window has no extent.
int RenderDepthRuler(const RulerInput &input, QImage &buffer);
int RenderDistRuler(const RulerInput &input, QImage &buffer);

// Places of the rulers beside the image: the depth ruler takes the image's top
// and height, the distance ruler sits at 0,0 of its scroll box with the
// image's width (also what a double click on it restores).
QRect DepthRulerGeometry(const QRect &ruler, const QRect &image);
QRect DistRulerGeometry(const QRect &ruler, const QRect &image);
