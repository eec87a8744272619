#include "view/ScopeShift.h"

#include "scan/DztData.h"

#include <algorithm>
#include <cmath>
#include <limits>

double ScopeMoveStep(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    const qsizetype digitsFrom = i;
    bool point = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == u'.' && !point))) {
        point = point || t[i] == u'.';
        ++i;
    }
    if (i == digitsFrom)
        return 0;
    bool ok = false;
    const double value = t.left(i).toDouble(&ok);
    // Digits past the range of a double read as infinity (the conversion
    // says it failed): a step that DztData::ShiftAmplitude does not take, as
    // it would carry every sample past that range. A step of 0 in its place
    // would re-base every trace.
    if (std::isinf(value))
        return std::numeric_limits<double>::infinity();
    return ok ? std::fabs(value) : 0;
}

void ShiftAmplitudeAutoFit(DztData &scan) { scan.ShiftAmplitude(0); }

void ShiftAmplitudeLeft(DztData &scan, const QString &stepText) { scan.ShiftAmplitude(-ScopeMoveStep(stepText)); }

void ShiftAmplitudeRight(DztData &scan, const QString &stepText) { scan.ShiftAmplitude(ScopeMoveStep(stepText)); }

void ShiftAmplitudeTooFar(DztData &scan, double scopeTailValue) { scan.ShiftAmplitude(-scopeTailValue); }

ScopePanelState ToggleScopePanel(bool visibleNow)
{
    ScopePanelState state;
    state.visible = !visibleNow;
    state.caption = state.visible ? QStringLiteral("스코프창 숨기기") : QStringLiteral("스코프창 보이기");
    return state;
}

ScopeMoveMode ToggleScopeMoveMode(int tagNow, double lastMouseY)
{
    ScopeMoveMode mode;
    if (tagNow == 1) {
        mode.caption = QStringLiteral("스코프 이동 켜기");
        return mode;
    }
    mode.on = true;
    mode.tag = 1;
    mode.caption = QStringLiteral("스코프 이동 끄기");
    mode.controlsTop = std::isfinite(lastMouseY) ? static_cast<int>(std::trunc(std::clamp(lastMouseY, -1.0e9, 1.0e9))) : 0;
    mode.stepText = QStringLiteral("0.1");
    return mode;
}
