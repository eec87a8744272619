/*
 * Mirrors the distance column of every marker row in Grid1 about the scan's end distance.
 */
#include "app/MarkerFlipHook.h"

#include "app/Fm1.h"
#include "scan/NumberFormat.h"
#include "view/RadargramView.h"

void FlipMarkersWithScan(TF1 &form)
{
    // A tag of 1 on Grid1 skips the mirroring.
    if (form.Grid1->Tag == 1 || !MainScan)
        return;
    const double length = MainScan->distEnd;
    const std::vector<Marker> markers = MarkerList(form);
    // Row i+1, column 4: with distEnd 50 and a distance of 12, the cell gets 38.
    for (size_t i = 0; i < markers.size(); ++i)
        form.Grid1->SetCell(4, static_cast<int>(i) + 1, NumberFormat::FloatToStr(length - markers[i].distance));
}
