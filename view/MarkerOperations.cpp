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

// A marker counts as lying on an axis up to the table's last digit, half a
// millimetre: a click at an axis's end was stored rounded to the millimetre
// by earlier builds, and a 15-digit text of an end may read back a hair past
// it.
constexpr double kOnAxisM = 0.0005 + 1e-9;

// The text a marker coordinate is stored as, with `decimals` (the general
// form of FloatToStr below 0). A coordinate on the axis from..to, or within
// kOnAxisM of it, is stored as a text that reads back on the axis, ends
// included, so that the range and the delete rectangle find it where the
// image shows it; any other is written as it is.
QString CoordinateText(int decimals, double value, double from, double to)
{
    const double lo = std::min(from, to), hi = std::max(from, to);
    if (std::isfinite(lo) && std::isfinite(hi) && value >= lo - kOnAxisM && value <= hi + kOnAxisM)
        return NumberFormat::TextWithin(decimals, value, lo, hi);
    return decimals >= 0 ? NumberFormat::FormatFloat(NumberMask3, value) : NumberFormat::FloatToStr(value);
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
        // image's own right edge: the markers shown there are inside.
        const bool withinRight = px < xmax || (px == w && xmax >= w);
        if (xmin <= px && withinRight && ymin <= py && py <= ymax) {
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
    // long, the millimetre on the axis.
    const DztData &scan = *MainScan;
    grid.SetCell(kDistanceCol, row, CoordinateText(3, distanceM, scan.distStart, scan.distEnd));
    grid.SetCell(kDepthCol, row, CoordinateText(3, depthM, scan.depthStart, scan.depthEnd));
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

bool MarkerDistancesFlippable(const TF1 &form, double distEndAfter)
{
    return MarkersStayStorable(*form.Grid1,
                               [distEndAfter](const std::pair<double, double> &m) { return distEndAfter - m.first; });
}

void TransformMarkers(TF1 &form, int mode, double value)
{
    StringGrid &grid = *form.Grid1;
    if (grid.Tag == 1)
        return;
    const int end = MarkerListEnd(grid);
    const DztData &scan = *MainScan;
    const double distEnd = scan.distEnd;
    // A marker on the axis stays on it, whatever the rounding of its text
    // (the axes are those of the scan after its flip or new scale).
    if (mode == kTransformFlip || mode == kTransformDepthScale) {
        for (int r = 1; r < end; ++r) {
            const auto marker = MarkerAt(grid, r);
            if (!marker)
                continue;  // a cell that is no number stays as it is
            if (mode == kTransformFlip)
                grid.SetCell(kDistanceCol, r,
                             CoordinateText(-1, distEnd - marker->first, scan.distStart, scan.distEnd));
            else
                grid.SetCell(kDepthCol, r,
                             CoordinateText(-1, value * marker->second, scan.depthStart, scan.depthEnd));
        }
        return;
    }
    if (mode != kTransformShiftCrop)
        return;
    std::vector<std::pair<double, double>> kept;
    for (int r = 1; r < end; ++r) {
        const auto marker = MarkerAt(grid, r);
        if (!marker)
            continue;  // no number: dropped with the cropped ones
        const double s = marker->first - value;
        if (s >= -kOnAxisM && s <= distEnd + kOnAxisM)
            kept.emplace_back(s, marker->second);
    }
    ClearMarkers(form);
    for (size_t i = 0; i < kept.size() && static_cast<int>(i) + 1 < grid.RowCount(); ++i) {
        grid.SetCell(kDistanceCol, static_cast<int>(i) + 1, CoordinateText(-1, kept[i].first, 0, distEnd));
        grid.SetCell(kDepthCol, static_cast<int>(i) + 1,
                     CoordinateText(-1, kept[i].second, scan.depthStart, scan.depthEnd));
    }
}
