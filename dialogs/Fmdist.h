#pragma once

#include "dialogs/BorderlessDialog.h"
#include "dialogs/RangeUnit.h"
#include "platform/Controls.h"

#include <optional>
#include <utility>

// "수평축 조정": start and end of the shown length, in the distance unit whose
// code is the tag of lblDistUnit.
class TFDist : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFDist(QWidget *owner);

    // Metres, filled by the opener before the dialog is shown.
    double DistFrom = 0;
    double DistTo = 0;
    double FullLength = 0;

    TextLabel *Label2, *lblDistUnit;
    TextLabel *Label6, *Label1, *Label7;
    LineEdit *edtFrom, *edtTo;
    TextLabel *LabelZD, *LabelDist, *LabelTD;
    GlowButton *AdvGlowButton1, *AdvGlowButton2;

    RangeUnit Unit() const { return DistRangeUnit(lblDistUnit->Tag); }
    // The typed start and end in metres; nullopt when either is not a number.
    std::optional<std::pair<double, double>> TypedRange() const;

    void FormShow(QObject *Sender);
    void edtFromChange(QObject *Sender);
    void UpdateSpan();

    // Confirms only a start and end that are numbers.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// The horizontal range dialog while it is open; null otherwise.
extern TFDist *FDist;
