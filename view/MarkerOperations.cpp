#include "view/MarkerOperations.h"

#include "app/Fm1.h"
#include "platform/AppErrors.h"
#include "scan/DzmContent.h"
#include "scan/NumberFormat.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kDistanceCol = 4;
constexpr int kDepthCol = 5;
const QString kDeletionMark = QStringLiteral("--");

// A marker within half a millimetre past an end of the scan's whole axis,
// the table's last digit, counts as lying at that end: a click at an axis's
// end was stored rounded to the millimetre by earlier builds.
constexpr double kPastTheEndM = 0.0005 + 1e-9;

// The text a marker coordinate is stored as, with `decimals` (the general
// form of FloatToStr below 0): on the axis, a text that reads back on it,
// ends included.
QString TextOnAxis(int decimals, double value, AxisSpan axis)
{
    if (std::isfinite(axis.lo) && std::isfinite(axis.hi))
        return NumberFormat::TextWithin(decimals, value, axis.lo, axis.hi);
    return decimals >= 0 ? NumberFormat::FormatFloat(NumberMask3, value) : NumberFormat::FloatToStr(value);
}

// The value an end of an axis is stored as: the end itself, or the text
// nearest it on the axis where its own text would read back past it.
double StoredEnd(double end, AxisSpan axis)
{
    return NumberFormat::ParseFloat(TextOnAxis(-1, end, axis)).value_or(end);
}

// An axis before a command, with the values its ends are stored as: a
// marker at either counts as at that end.
struct AxisBefore {
    explicit AxisBefore(AxisSpan s) : span(s), storedLo(StoredEnd(s.lo, s)), storedHi(StoredEnd(s.hi, s)) {}
    // -1 at the low end, 1 at the high end (or past them), 0 between.
    int EndOf(double v) const
    {
        if (v <= span.lo || v == storedLo)
            return -1;
        if (v >= span.hi || v == storedHi)
            return 1;
        return 0;
    }
    AxisSpan span;
    double storedLo, storedHi;
};

// The shown window and the whole axis of one coordinate, before and after.
struct AxesBefore {
    AxesBefore(AxisSpan window, AxisSpan whole) : window(window), whole(whole) {}
    AxisBefore window, whole;
};
struct AxesAfter {
    AxisSpan window, whole;
};

// Where a marker coordinate lies before a command.
struct Placement {
    enum class On { Window, Whole, Nothing } on = On::Nothing;
    int end = 0;  // -1 at the axis's low end, 1 at its high end, 0 between them
};

// `reach` is how far past an end of the whole axis a marker counts as at
// that end (kPastTheEndM, less for a scale that stretches the axis: see
// TransformMarkers).
Placement PlaceOnAxes(double v, const AxesBefore &was, double reach)
{
    if (was.window.span.lo <= v && v <= was.window.span.hi)
        return {Placement::On::Window, was.window.EndOf(v)};
    if (was.whole.span.lo - reach <= v && v <= was.whole.span.hi + reach)
        return {Placement::On::Whole, was.whole.EndOf(v)};
    return {};
}

// A coordinate after a command that maps the axes `was` onto `now`
// (reversed for the flip): `moved` is where the command moves it. A marker
// that lay on an axis stays on the same axis, one at an end on the end it
// goes to; any other is written as moved.
QString TransformedText(double v, double moved, const AxesBefore &was, const AxesAfter &now, bool reverses,
                        double reach = kPastTheEndM)
{
    const Placement p = PlaceOnAxes(v, was, reach);
    if (p.on == Placement::On::Nothing)
        return NumberFormat::FloatToStr(moved);
    const AxisSpan axis = p.on == Placement::On::Window ? now.window : now.whole;
    if (p.end != 0)
        moved = (p.end > 0) != reverses ? axis.hi : axis.lo;
    return TextOnAxis(-1, moved, axis);
}

bool IsEmptyCell(const QString &text) { return text < QStringLiteral(" "); }

bool IsMarkerRow(const StringGrid &grid, int row)
{
    return !IsEmptyCell(grid.Cell(kDistanceCol, row)) && !IsEmptyCell(grid.Cell(kDepthCol, row));
}


std::optional<std::pair<double, double>> MarkerAt(const StringGrid &grid, int row)
{
    const auto d = MarkerValue(grid.Cell(kDistanceCol, row));
    const auto z = MarkerValue(grid.Cell(kDepthCol, row));
    if (!d || !z)
        return std::nullopt;
    return std::make_pair(*d, *z);
}

// Puts "--" into column 0 of every marker whose pixel lies in the rectangle;
// returns how many.
int MarkRowsInRect(TF1 &form, double x1, double y1, double x2, double y2)
{
    StringGrid &grid = *form.Grid1;
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    const double w = form.Image321->width(), h = form.Image321->height();
    int marked = 0;
    const int end = MarkerListEnd(grid);
    for (int r = 1; r < end; ++r) {
        const auto marker = MarkerAt(grid, r);
        if (!marker)
            continue;
        double px = 0, py = 0;
        MainScan->WorldToPixel(marker->first, marker->second, w, h, px, py);
        if (px < 0 || py < 0 || px > w || py > h)
            continue;
        // The right edge is left out, but for a rectangle that reaches the
        // image's last pixel column, the farthest point inside it: that
        // rectangle reaches the image's edge, and the markers drawn on the
        // edge (at x = w) are inside. So for the last row and y = h.
        const bool withinRight = px < xmax || xmax >= w - 1;
        const bool withinBottom = py <= ymax || ymax >= h - 1;
        if (xmin <= px && withinRight && ymin <= py && withinBottom) {
            grid.SetCell(0, r, kDeletionMark);
            ++marked;
        }
    }
    return marked;
}

}  // namespace

std::optional<double> MarkerValue(const QString &cell) { return NumberFormat::ParseFloat(cell); }

void RebuildMarkerTable(TF1 &form)
{
    try {
        UpdateMarkerTable(form);
    } catch (const ConvertError &) {
        // Only a damaged table holds such a cell; the rows up to it are shown.
    }
}

void AddMarker(TF1 &form, double distanceM, double depthM)
{
    StringGrid &grid = *form.Grid1;
    int row = MarkerListEnd(grid);
    if (row - 1 >= kDzmMaxMarkers)
        return;  // a marking file would not take one more
    if (grid.RowCount() < 2 || row >= grid.RowCount()) {
        grid.SetRowCount(grid.RowCount() + 1);
        row = grid.RowCount() - 1;
    }
    // To the millimetre; at an end of an axis that is not whole millimetres
    // long, the millimetre on the axis. A value away from the axes (no click
    // gives one) is stored as it is.
    const MarkerAxes axes = MarkerAxes::Of(*MainScan);
    const auto clicked = [](double metres, AxisSpan axis) {
        if (metres >= axis.lo - kPastTheEndM && metres <= axis.hi + kPastTheEndM)
            return TextOnAxis(3, metres, axis);
        return NumberFormat::FormatFloat(NumberMask3, metres);
    };
    grid.SetCell(kDistanceCol, row, clicked(distanceM, axes.distWindow));
    grid.SetCell(kDepthCol, row, clicked(depthM, axes.depthWindow));
    RebuildMarkerTable(form);
    UpdateMarkerLayer(form);
    MarkingModified = true;
}

void DeleteMarkerRows(TF1 &form, int first, int count)
{
    if (first > 0)
        form.Grid1->RemoveRows(first, count);
    RebuildMarkerTable(form);
    UpdateMarkerLayer(form);
    MarkingModified = true;
}

void DeleteMarkersInRect(TF1 &form, double x1, double y1, double x2, double y2)
{
    StringGrid &grid = *form.Grid1;
    const int marked = grid.RowCount() >= 2 ? MarkRowsInRect(form, x1, y1, x2, y2) : 0;
    if (marked > 0) {
        const QString question = QString::number(marked) + QStringLiteral(" 개의 마커를 삭제할까요?");
        if (Dialogs::Current().AskYesNo(question, QStringLiteral("확인"))) {
            for (int r = 1; r < grid.RowCount() && IsMarkerRow(grid, r);) {
                if (grid.Cell(0, r) == kDeletionMark)
                    grid.RemoveRows(r, 1);
                else
                    ++r;
            }
            RebuildMarkerTable(form);
            UpdateMarkerLayer(form);
        } else {
            const int end = MarkerListEnd(grid);
            for (int r = 1; r < end; ++r)
                if (grid.Cell(0, r) == kDeletionMark)
                    grid.SetCell(0, r, QString::number(r));
        }
    }
    MarkingModified = true;
}

int FindMarker(const TF1 &form, double distanceM, double depthM, double distanceTolM, double depthTolM)
{
    const StringGrid &grid = *form.Grid1;
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (!IsMarkerRow(grid, r))
            continue;
        const auto marker = MarkerAt(grid, r);
        if (marker && std::abs(marker->first - distanceM) <= distanceTolM &&
            std::abs(marker->second - depthM) <= depthTolM)
            return r;
    }
    return -1;
}

namespace {

// True when every marker of the table, moved by `moved`, lies where a
// marking file holds markers (kept as the text the table will show).
template <typename Move>
bool MarkersStayStorable(const StringGrid &grid, Move moved)
{
    if (grid.Tag == 1)
        return true;
    const int end = MarkerListEnd(grid);
    for (int r = 1; r < end; ++r) {
        const auto marker = MarkerAt(grid, r);
        if (marker && !MarkerCoordinateStorable(moved(*marker)))
            return false;
    }
    return true;
}

}  // namespace

bool MarkerDepthsScalable(const TF1 &form, double factor)
{
    return MarkersStayStorable(*form.Grid1, [factor](const std::pair<double, double> &m) { return factor * m.second; });
}

bool MarkerDistancesFlippable(const TF1 &form, double distStartBefore, double distEndAfter)
{
    return MarkersStayStorable(*form.Grid1, [=](const std::pair<double, double> &m) {
        return distEndAfter - (m.first - distStartBefore);
    });
}

MarkerAxes MarkerAxes::Of(const DztData &scan)
{
    // The image draws an axis from its start over its length, whichever way
    // its stored ends run.
    const auto shown = [](double start, double end) {
        return AxisSpan{start, end >= start ? end : start + (start - end)};
    };
    MarkerAxes axes;
    axes.distWindow = shown(scan.distStart, scan.distEnd);
    axes.depthWindow = shown(scan.depthStart, scan.depthEnd);
    // The whole line in the shown axis's coordinates, at its metres per
    // trace; an end the window reaches is the window's own.
    axes.distWhole = axes.distWindow;
    const int visible = scan.VisibleTraceCount();
    if (visible > 0) {
        const double perTrace = (axes.distWindow.hi - axes.distWindow.lo) / visible;
        const int before = scan.traceWindowStart, after = scan.traceCount - scan.traceWindowStart - visible;
        if (before > 0)
            axes.distWhole.lo -= before * perTrace;
        if (after > 0)
            axes.distWhole.hi += after * perTrace;
    }
    // The whole depth range runs from time zero to the last sample.
    axes.depthWhole = shown(scan.fullDepthStart, scan.fullDepthEnd);
    if (scan.sampleWindowStart <= scan.timeZeroSample)
        axes.depthWhole.lo = axes.depthWindow.lo;
    if (scan.sampleWindowEnd >= scan.endSample)
        axes.depthWhole.hi = axes.depthWindow.hi;
    axes.depthWhole = {std::min(axes.depthWhole.lo, axes.depthWindow.lo),
                       std::max(axes.depthWhole.hi, axes.depthWindow.hi)};
    return axes;
}

void TransformMarkers(TF1 &form, int mode, double value, const MarkerAxes &before,
                      const std::function<bool(double)> &keep)
{
    StringGrid &grid = *form.Grid1;
    if (grid.Tag == 1)
        return;
    const int end = MarkerListEnd(grid);
    const DztData &scan = *MainScan;
    const MarkerAxes after = MarkerAxes::Of(scan);
    const AxesBefore distWas(before.distWindow, before.distWhole), depthWas(before.depthWindow, before.depthWhole);
    const AxesAfter distNow{after.distWindow, after.distWhole}, depthNow{after.depthWindow, after.depthWhole};
    if (mode == kTransformFlip || mode == kTransformDepthScale) {
        for (int r = 1; r < end; ++r) {
            const auto marker = MarkerAt(grid, r);
            if (!marker)
                continue;  // a cell that is no number stays as it is
            if (mode == kTransformFlip) {
                // The mirrored axis starts at 0; distances counted from the
                // start of the axis before.
                const double d = marker->first;
                grid.SetCell(kDistanceCol, r,
                             TransformedText(d, scan.distEnd - (d - before.distWindow.lo), distWas, distNow, true));
            } else {
                // A marker counts as at an end of the whole range where it
                // lies within the reach past it before the scale and after
                // it: a marker the scale brings within the reach did not
                // lie there, and the inverse scale must take it back.
                const double z = marker->second;
                const double reach = kPastTheEndM * std::min(1.0, 1 / std::fabs(value));
                grid.SetCell(kDepthCol, r, TransformedText(z, value * z, depthWas, depthNow, false, reach));
            }
        }
        return;
    }
    if (mode != kTransformShiftCrop)
        return;
    // A marker that lay on the line keeps its trace: one at the new
    // window's start or end, up to the rounding of the subtraction, stays
    // on it; one past the line's end by the table's last digit counts as
    // at that end. Any other is moved as it is.
    const AxisSpan window = after.distWindow;
    std::vector<std::pair<QString, double>> kept;  // distance text, depth
    for (int r = 1; r < end; ++r) {
        const auto marker = MarkerAt(grid, r);
        if (!marker)
            continue;  // no number: dropped with the cropped ones
        const double d = marker->first;
        const bool onTheLine = PlaceOnAxes(d, distWas, kPastTheEndM).on != Placement::On::Nothing;
        const double at = onTheLine ? std::clamp(d, before.distWhole.lo, before.distWhole.hi) : d;
        const double s = at - value;
        const double rounding =
            onTheLine ? 1e-13 * std::max({1.0, std::fabs(at), std::fabs(value), std::fabs(window.hi)}) : 0;
        if (s >= window.lo - rounding && s <= window.hi + rounding) {
            kept.emplace_back(onTheLine ? TextOnAxis(-1, s, window) : NumberFormat::FloatToStr(s), marker->second);
            continue;
        }
        // Beside the window: a marker within the table's last digit of its
        // ends (a click is stored to the millimetre, up to half of one
        // beside the trace it was aimed at), or one the caller keeps, goes
        // onto the end it lies past, so that a range never drops the marker
        // it was typed at.
        const bool besideAnEnd = s >= window.lo - kPastTheEndM && s <= window.hi + kPastTheEndM;
        if (besideAnEnd || (keep && keep(d)))
            kept.emplace_back(TextOnAxis(-1, s < window.lo ? window.lo : window.hi, window), marker->second);
    }
    ClearMarkers(form);
    for (size_t i = 0; i < kept.size() && static_cast<int>(i) + 1 < grid.RowCount(); ++i) {
        grid.SetCell(kDistanceCol, static_cast<int>(i) + 1, kept[i].first);
        grid.SetCell(kDepthCol, static_cast<int>(i) + 1,
                     TransformedText(kept[i].second, kept[i].second, depthWas, depthNow, false));
    }
}
