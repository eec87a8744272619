#pragma once

#include "dialogs/RangeDialog.h"

// "수평축 조정": start and end of the shown length, in the distance unit whose
// code is the tag of lblDistUnit.
class TFDist : public RangeDialog {
    Q_OBJECT
public:
    explicit TFDist(QWidget *owner);

    // Metres, filled by the opener before the dialog is shown.
    double DistFrom = 0;
    double DistTo = 0;
    double FullLength = 0;

    TextLabel *Label2, *lblDistUnit;
    TextLabel *Label6, *Label1, *Label7;
    TextLabel *LabelZD, *LabelDist, *LabelTD;
    GlowButton *AdvGlowButton1, *AdvGlowButton2;

    RangeUnit Unit() const override { return DistRangeUnit(lblDistUnit->Tag); }
    void FormShow(QObject *Sender) override;
};

// The horizontal range dialog while it is open; null otherwise.
extern TFDist *FDist;
