#pragma once

#include "dialogs/BorderlessDialog.h"
#include "platform/Controls.h"

// "지정 위치 심도 변경": the depth at the picked point (edtFrom) and the depth
// that point really has (edtTo), both in the unit of LabelFrom and LabelTo.
class TFDepth : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFDepth(QWidget *owner);

    TextLabel *Label6, *Label7;
    LineEdit *edtTo, *edtFrom;
    GlowButton *AdvGlowButton1, *AdvGlowButton2;
    TextLabel *LabelFrom, *LabelTo;
};

// The dialog of the depth calibration while its command runs; null otherwise.
extern TFDepth *FDepth;
