// Handlers of the main window for the radargram's overlay, the scope, the
// colour bar and the rulers.
#include "app/Fm1.h"

#include "view/RadargramView.h"
#include "view/ScopeShift.h"

void TF1::PaintMarkerLayer(QObject *Sender, Bitmap32 &Buffer)
{
    // The overlay is painted only for a loaded scan and only when the sender is a PositionedLayer.
    if (ScanLoaded != 1 || !qobject_cast<PositionedLayer *>(Sender))
        return;
    PaintMarkerOverlay(*this, Buffer);
}

// Each paint-buffer event redraws its panel from the form's current state.
void TF1::PaintLeftRulerPaintBuffer(QObject *) { DrawDepthRuler(*this); }
void TF1::PaintTopRulerPaintBuffer(QObject *) { DrawDistRuler(*this); }
void TF1::PaintScopeTopPaintBuffer(QObject *) { DrawColorBar(*this); }
void TF1::PaintScopePaintBuffer(QObject *) { DrawScope(*this); }

void TF1::PaintTopRulerDblClick(QObject *)
{
    // Double-clicking matches the top ruler to the image's width, as a zoom change does.
    PaintTopRuler->resize(Image321->width(), PaintTopRuler->height());
    PaintTopRuler->Refresh();
}

namespace {

// After an amplitude shift: render again and repaint the scope.
void AfterShift(TF1 &form)
{
    DrawDzt(form, true);
    form.PaintScope->Refresh();
}

}  // namespace

void TF1::N17Click(QObject *)
{
    // The next visibility and caption come from whether the scope panel is shown now.
    const ScopePanelState state = ToggleScopePanel(PanelScope->isVisible());
    PanelScope->setVisible(state.visible);
    N17->setText(state.caption);
    // Lay the scope's scroll box out anew.
    ScrollBox3->updateGeometry();
    // The parent layout is invalidated so that the panel's new visibility takes effect.
    if (QWidget *parent = PanelScope->parentWidget())
        if (parent->layout())
            parent->layout()->invalidate();
}

void TF1::N19Click(QObject *)
{
    ShiftAmplitudeAutoFit(*MainScan);
    AfterShift(*this);
}

void TF1::N20Click(QObject *)
{
    // The mode is toggled from N20's tag; the controls are placed at controlsTop, which comes from
    // the last mouse Y.
    const ScopeMoveMode mode = ToggleScopeMoveMode(N20->Tag, LastMouseY);
    for (QWidget *w : {static_cast<QWidget *>(btnToLeft), static_cast<QWidget *>(btnToRight),
                       static_cast<QWidget *>(Edit2)}) {
        // The controls are moved only when they are about to be shown.
        if (mode.on)
            w->move(w->x(), mode.controlsTop);
        w->setVisible(mode.on);
    }
    if (mode.on)
        Edit2->setText(mode.stepText);
    N20->setText(mode.caption);
    // The returned tag is stored so that the next click toggles back.
    N20->Tag = mode.tag;
}

void TF1::btnToLeftClick(QObject *)
{
    ShiftAmplitudeLeft(*MainScan, Edit2->text());
    AfterShift(*this);
}

void TF1::btnToRightClick(QObject *)
{
    ShiftAmplitudeRight(*MainScan, Edit2->text());
    AfterShift(*this);
}

void TF1::btnTooLeftClick(QObject *)
{
    // Shifts using ScopeTailValue rather than a typed step.
    ShiftAmplitudeTooFar(*MainScan, ScopeTailValue);
    AfterShift(*this);
}

// Both too-far buttons run the same shift.
void TF1::btnTooRightClick(QObject *) { btnTooLeftClick(btnTooRight); }
