#pragma once

#include <QString>

class DztData;

// The scope's amplitude-shift commands. Every shift acts on the processed
// samples of every trace and is accumulated in the scan; a shift of 0 (also
// -0) re-bases every trace on its own last sample instead.

// The step typed for the scope-move buttons: the leading number of the text
// (blanks, a sign, digits and one full stop), without its sign; an empty or
// non-numeric text gives 0, and digits past the range of a double give
// infinity.
double ScopeMoveStep(const QString &text);

// "Scope auto-fit": every trace minus its own last sample.
void ShiftAmplitudeAutoFit(DztData &scan);
// The scope-move arrows: all amplitudes down (left) or up (right) by the step
// of the text; a step of 0 re-bases like ShiftAmplitudeAutoFit, and a step
// that is no finite number changes nothing (not even the shift count).
void ShiftAmplitudeLeft(DztData &scan, const QString &stepText);
void ShiftAmplitudeRight(DztData &scan, const QString &stepText);
// The too-far buttons: all amplitudes minus the gained value of the last
// sample of the trace in the scope (so with gain 1 that sample comes to 0).
void ShiftAmplitudeTooFar(DztData &scan, double scopeTailValue);

// The scope panel's show/hide menu item.
struct ScopePanelState {
    bool visible = true;
    QString caption;  // the menu item's new caption
};
ScopePanelState ToggleScopePanel(bool visibleNow);

// The scope-move mode menu item: on, the step edit and both arrows stand at
// the last mouse row with the step 0.1; off, they are hidden.
struct ScopeMoveMode {
    bool on = false;
    int tag = 0;             // the menu item's tag: 1 while on
    QString caption;         // the menu item's new caption
    int controlsTop = 0;     // top of the edit and arrows while on
    QString stepText;        // new text of the step edit while turning on; empty otherwise
};
ScopeMoveMode ToggleScopeMoveMode(int tagNow, double lastMouseY);
