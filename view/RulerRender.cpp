/*
 * Draws the depth and distance rulers into their buffers. ChooseRulerStep finds the metres between
 * labelled ticks: either the hand-set text converted from the ruler's unit, or the automatic step
 * from AutoRulerStepBase, computed in centimetres or nanoseconds. WalkTicks then steps from the
 * start value, maps each value through DztData::WorldToPixel to an image-control pixel, and hands
 * it to the drawing code, which formats the labels with DepthRulerLabel or DistRulerLabel. The
 * distance ruler can paint just one strip by translating the painter to the strip's origin. Each
 * renderer returns the tag the window stores on the ruler.
 */
#include "view/RulerRender.h"

#include "scan/DztData.h"
#include "scan/NumberFormat.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int TruncToInt(double v)
{
    // v == v is false only for NaN, which maps to 0. The clamp to ±1e9 keeps the cast inside int
    // range.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1.0e9, 1.0e9)));
}

// Converts a hand-set step from the ruler's unit into metres; 25 in millimetres gives 0.025.
// Nanoseconds are converted only on the depth ruler, and metres or any other code pass through
// unchanged.
double StepToMetres(const DztData &scan, bool depthRuler, int unit, double step)
{
    if (unit == kUnitMillimetre)
        return step * 0.001;
    if (unit == kUnitCentimetre)
        return step * 0.01;
    if (depthRuler && unit == kUnitNanosecond)
        return scan.NsToDepth(step);
    return step;
}

double AutoStepMetres(const RulerStepInput &input)
{
    const DztData &scan = *input.scan;
    // A depth ruler in nanoseconds gets its step in nanoseconds over timeEnd, which NsToDepth then
    // turns into metres.
    if (input.depthRuler && input.unit == kUnitNanosecond)
        return scan.NsToDepth(AutoRulerStepBase(scan.timeEnd, input.lengthPx));
    const double end = input.depthRuler ? scan.depthEnd : scan.distEnd;
    // Otherwise the end in metres is scaled by 100 into centimetres, and the centimetre step comes
    // back as metres: 2 m over 300 px gives 250 cm, which is 2.5 m.
    return AutoRulerStepBase(end * 100, input.lengthPx) * 0.01;
}

// Visits the tick positions value = first + k * step (accumulated) while the
// pixel position stays within the ruler, at most maxTicks of them.
template <typename PixelOf, typename Visit>
void WalkTicks(double first, double step, int lengthPx, int maxTicks, PixelOf pixelOf, Visit visit)
{
    double value = first;
    for (int k = 0; k < maxTicks; ++k) {
        const double pos = pixelOf(value);
        // The negated comparison also stops on a NaN position. Positions below 0 do not stop the
        // walk, so the walk assumes positions grow with value.
        if (!(pos <= lengthPx))
            return;
        visit(k, value, pos);
        value += step;
    }
}

// A zero, negative or non-finite step would repeat or reverse ticks, so such a step draws none.
bool StepUsable(double stepM) { return std::isfinite(stepM) && stepM > 0; }

// How far a label may reach from its tick, in pixels.
constexpr double kLabelReach = 512;

}  // namespace

double AutoRulerStepBase(double endValue, double lengthPx)
{
    // 0 is returned for a ruler without length or with a non-finite end, and StepUsable rejects 0.
    if (!(lengthPx > 0) || !std::isfinite(endValue))
        return 0;
    // raw is the base-unit length that 150 pixels cover: an end of 200 over 300 px gives 100.
    const double raw = endValue / (lengthPx / 150);
    // Lengths below 1, including NaN, get the step 5.
    if (!(raw >= 1))
        return 5;
    // Keep the leading digit, zero the rest, then round up to 5 or 10.
    const double n = std::trunc(std::min(raw, 1.0e300));
    const int digits = static_cast<int>(std::floor(std::log10(n))) + 1;
    double scale = std::pow(10.0, digits - 1);
    int lead = static_cast<int>(n / scale);
    if (lead >= 10) {  // log10 rounded down a power of ten
        scale *= 10;
        lead = static_cast<int>(n / scale);
    } else if (lead < 1) {
        scale /= 10;
        lead = static_cast<int>(n / scale);
    }
    // 100 gives digits 3, scale 100 and lead 1, so s = 500 > 100 and the result is 250. 700 gives
    // lead 7, so s = 1000 and the result is 500. 500 gives s = 500, which is not above raw, and
    // stays 500.
    const double s = lead >= 1 && lead <= 5 ? 5 * scale : 10 * scale;
    return s > raw ? s / 2 : s;
}

RulerStep ChooseRulerStep(const RulerStepInput &input)
{
    RulerStep result;
    result.tag = input.tag;
    if (!input.scan)
        return result;
    // An empty hand-set text turns the ruler to automatic, and the tag 0 is returned to be stored.
    if (input.tag == 1 && input.hint.isEmpty())
        result.tag = 0;
    if (result.tag == 1) {
        const std::optional<double> typed = NumberFormat::ParseFloat(input.hint);
        if (typed) {
            result.stepM = StepToMetres(*input.scan, input.depthRuler, input.unit, *typed);
            // A hand-set step that is unparsable or gives no usable metres falls through to the
            // automatic step and keeps tag 1.
            if (StepUsable(result.stepM))
                return result;
        }
    }
    result.stepM = AutoStepMetres(input);
    return result;
}

QString DepthRulerLabel(const DztData &scan, int unit, double depthM)
{
    switch (unit) {
    case kUnitCentimetre:
        return NumberFormat::FormatFloat(QStringLiteral("0.0"), depthM * 100);
    case kUnitMillimetre:
        return NumberFormat::FormatFloat(QStringLiteral("0"), depthM * 1000);
    case kUnitNanosecond:
        return NumberFormat::FormatFloat(QStringLiteral("0.0"), scan.DepthToNs(depthM));
    default:
        return NumberFormat::FormatFloat(QStringLiteral("0.000"), depthM);
    }
}

QString DistRulerLabel(int unit, double distanceM)
{
    if (unit == kUnitCentimetre)
        return NumberFormat::FormatFloat(QStringLiteral("0.0"), distanceM * 100);
    if (unit == kUnitMillimetre)
        return NumberFormat::FormatFloat(QStringLiteral("0"), distanceM * 1000);
    return NumberFormat::FormatFloat(QStringLiteral("0.0"), distanceM);
}

int RenderDepthRuler(const RulerInput &input, QImage &buffer)
{
    // The buffer is whitened first. Without a scan the ruler stays blank and the incoming tag is
    // returned unchanged, so an empty hint is not reset then.
    buffer.fill(qRgb(255, 255, 255));
    if (!input.scanLoaded || !input.scan)
        return input.tag;
    const DztData &scan = *input.scan;
    const int w = buffer.width();
    const int h = buffer.height();
    const RulerStep step = ChooseRulerStep({&scan, true, input.unit, double(h), input.tag, input.hint});

    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(input.font);
    const QFontMetrics metrics(input.font, &buffer);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(QLineF(0, 0, w, 0));
    painter.drawLine(QLineF(w - 1, 0, w - 1, h));

    // With no visible samples, a zero depth span or a zero image height, only the frame and the
    // crosshair are drawn.
    const bool extent = scan.VisibleSampleCount() > 0 && scan.depthEnd != scan.depthStart && input.imageHeight > 0;
    if (extent && StepUsable(step.stepM)) {
        auto rowOf = [&](double d) {
            double x = 0, y = 0;
            scan.WorldToPixel(0.01, d, input.imageWidth, input.imageHeight, x, y);
            return y;
        };
        // At most h+1 major ticks, whatever the step. Each label ends 4 px left of the tick's
        // start at 0.7 w.
        WalkTicks(scan.depthStart, step.stepM, h, h + 1, rowOf, [&](int k, double d, double y) {
            painter.drawLine(QLineF(0.7 * w, y, w, y));
            const QString label = DepthRulerLabel(scan, input.unit, d);
            const int tw = metrics.horizontalAdvance(label);
            const int th = metrics.height();
            const int left = TruncToInt(0.7 * w - tw - 4);
            // The first label moves down half a text height so it is not cut off at the top: th 14
            // gives trunc(y-7)+7.
            const int top = TruncToInt(y - th / 2) + (k == 0 ? th / 2 : 0);
            painter.drawText(QPointF(left, top + metrics.ascent()), label);
        });
        // Minor ticks at a fifth of the step. Every fifth index coincides with a major tick and is
        // skipped by index, not by value.
        WalkTicks(scan.depthStart, step.stepM * 0.2, h, 5 * (h + 1), rowOf, [&](int k, double, double y) {
            if (k % 5 != 0)
                painter.drawLine(QLineF(0.85 * w, y, w, y));
        });
    }
    if (input.crosshairVisible) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(QLineF(0, input.lastMouseY, w, input.lastMouseY));
    }
    return step.tag;
}

int RenderDistRuler(const RulerInput &input, QImage &buffer)
{
    buffer.fill(qRgb(255, 255, 255));
    if (!input.scanLoaded || !input.scan)
        return input.tag;
    const DztData &scan = *input.scan;
    const bool part = !input.whole.isEmpty();
    const int w = part ? input.whole.width() : buffer.width();
    const int h = part ? input.whole.height() : buffer.height();
    // Ticks are walked along the whole ruler (the same positions as a whole
    // paint), but drawn only near the buffer's columns.
    const double drawFrom = part ? input.origin.x() - kLabelReach : -kLabelReach;
    const double drawTo = part ? input.origin.x() + buffer.width() + kLabelReach : w + kLabelReach;
    // Ticks within kLabelReach of the strip are drawn so that labels overlapping its edges stay
    // whole: origin 1000 with a 300 px buffer draws x from 488 to 1812.
    auto near = [&](double x) { return x >= drawFrom && x <= drawTo; };
    const RulerStep step = ChooseRulerStep({&scan, false, input.unit, double(w), input.tag, input.hint});

    const bool extent = scan.VisibleTraceCount() > 0 && scan.distEnd != scan.distStart && input.imageWidth > 0;
    // The check comes before the painter is made, so such a ruler stays plain white with no ticks.
    if (!extent || !StepUsable(step.stepM))
        return step.tag;
    QPainter painter(&buffer);
    // Shifting by -origin puts whole-ruler coordinates onto the strip's buffer.
    if (part)
        painter.translate(-input.origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(input.font);
    const QFontMetrics metrics(input.font, &buffer);
    painter.setPen(QColor(0, 0, 0));
    auto columnOf = [&](double d) {
        double x = 0, y = 0;
        scan.WorldToPixel(d, 0.01, input.imageWidth, input.imageHeight, x, y);
        return x;
    };
    // Ticks start at distance 0, not at distStart; columns left of the image are walked but pass
    // near only within kLabelReach.
    WalkTicks(0.0, step.stepM, w, w + 1, columnOf, [&](int, double d, double x) {
        if (!near(x))
            return;
        painter.drawLine(QLineF(x, 0.7 * h, x, h));
        const QString label = DistRulerLabel(input.unit, d);
        const int tw = metrics.horizontalAdvance(label);
        const int th = metrics.height();
        const int top = TruncToInt(h - 4 - th);
        // The label at distance 0 (within 1 mm) starts 4 px right of its tick. Every other label
        // is centred on its tick.
        const int left = std::fabs(d) < 0.001 ? TruncToInt(x + 4) : TruncToInt(x - tw / 2);
        painter.drawText(QPointF(left, top + metrics.ascent()), label);
    });
    WalkTicks(0.0, step.stepM * 0.2, w, 5 * (w + 1), columnOf, [&](int k, double, double x) {
        if (k % 5 != 0 && near(x))
            painter.drawLine(QLineF(x, 0.85 * h, x, h));
    });
    return step.tag;
}

QRect DepthRulerGeometry(const QRect &ruler, const QRect &image)
{
    return QRect(ruler.x(), image.y(), ruler.width(), image.height());
}

QRect DistRulerGeometry(const QRect &ruler, const QRect &image)
{
    return QRect(0, 0, image.width(), ruler.height());
}
