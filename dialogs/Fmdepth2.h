#pragma once

#include "dialogs/RangeDialog.h"

// "수직축 조정": start and end of the shown depth, in the depth unit whose code
// is the tag of lblDepthUnit.
class TFDepth2 : public RangeDialog {
    Q_OBJECT
public:
    explicit TFDepth2(QWidget *owner);

    // Metres; filled by the opener, and holding the confirmed values after OK.
    double DepthFrom = 0;
    double DepthTo = 0;
    // Nanoseconds: the two-way times of the shown window.
    double TimeEnd = 0;
    double TimeStart = 0;
    // Metres: the whole depth range of the scan.
    double FullDepthEnd = 0;
    double FullDepthStart = 0;
    // Two-way nanoseconds per metre of depth, the scan's own conversion
    // (DztData::DepthToNs of one metre; NsToDepth is its inverse). Shown and
    // typed nanoseconds convert with it both ways. 0: not given, the time
    // span over the whole depth range is taken instead.
    double NsPerMetre = 0;

    TextLabel *Label2, *lblDepthUnit;
    TextLabel *Label6, *Label1, *Label7;
    TextLabel *LabelZD, *LabelDepth, *LabelTD;
    GlowButton *AdvGlowButton1, *AdvGlowButton2;

    RangeUnit Unit() const override;
    void FormShow(QObject *Sender) override;
    // Takes the typed values into DepthFrom and DepthTo; false (and nothing
    // taken) when either is not a number.
    bool AdvGlowButton2Click(QObject *Sender);

protected:
    void TakeRange(double from, double to) override;
};

// The vertical range dialog while it is open; null otherwise.
extern TFDepth2 *FDepth2;
