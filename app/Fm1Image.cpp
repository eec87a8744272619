// The radargram image's mouse and keyboard: pointer position in the status
// bar, the crosshair, marking clicks, the delete rectangle, arrow keys and
// Space at the crosshair.
#include "app/Fm1.h"

#include "scan/NumberFormat.h"
#include "view/MarkerOperations.h"
#include "view/RadargramView.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The pointer position as panel 0 of the status bar shows it.
QString PositionText(const TF1 &form, double distanceM, double depthM)
{
    using NumberFormat::FormatFloat;
    QString text;
    switch (form.lblDistUnit->Tag) {
    case 2: text = FormatFloat(NumberMask0, distanceM * 1000) + QStringLiteral("mm / "); break;
    case 1: text = FormatFloat(NumberMask1, distanceM * 100) + QStringLiteral("cm / "); break;
    default: text = FormatFloat(NumberMask3, distanceM) + QStringLiteral("M / "); break;
    }
    switch (form.lblDepthUnit->Tag) {
    case 3: return text + FormatFloat(NumberMask1, MainScan->DepthToNs(depthM)) + QStringLiteral("ns");
    case 2: return text + FormatFloat(NumberMask1, depthM * 1000) + QStringLiteral("mm");
    case 1: return text + FormatFloat(NumberMask1, depthM * 100) + QStringLiteral("cm");
    default: return text + FormatFloat(NumberMask3, depthM) + QStringLiteral("M");
    }
}

void RefreshCrosshairFollowers(TF1 &form)
{
    UpdateMarkerLayer(form);
    form.PaintScope->Refresh();
    form.PaintLeftRuler->Refresh();
}

// A click in marking mode: removes the marker within HitTolerancePx pixels
// (in both directions) or adds one at the click.
void MarkAt(TF1 &form, int x, int y)
{
    const double w = form.Image321->width(), h = form.Image321->height();
    double d = 0, z = 0, d5 = 0, z5 = 0;
    MainScan->PixelToWorld(x, y, w, h, d, z);
    MainScan->PixelToWorld(x + HitTolerancePx, y + HitTolerancePx, w, h, d5, z5);
    const int row = FindMarker(form, d, z, d5 - d, z5 - z);
    if (row > 0)
        DeleteMarkerRows(form, row, 1);
    else
        AddMarker(form, d, z);
}

}  // namespace

void TF1::Image321MouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    PressX = X;
    PressY = Y;
}

void TF1::Image321MouseMove(QObject *, Qt::MouseButtons Buttons, Qt::KeyboardModifiers, int X, int Y)
{
    if (ScanLoaded != 1)
        return;
    const int x = std::clamp(X, 0, Image321->width());
    const int y = std::clamp(Y, 0, Image321->height());
    double d = 0, z = 0;
    MainScan->PixelToWorld(x, y, Image321->width(), Image321->height(), d, z);
    StatusBar1->SetPanelText(0, PositionText(*this, d, z));
    if ((Buttons & Qt::LeftButton) && Image321->LayerCount() > 0) {
        LastMouseX = CrosshairX = x;
        LastMouseY = CrosshairY = y;
        StatusBar1->SetPanelText(1, QStringLiteral("RL: ") + StatusBar1->PanelText(0));
        RefreshCrosshairFollowers(*this);
    }
    if (N20->Tag == 1) {
        const int top = static_cast<int>(std::trunc(LastMouseY));
        for (QWidget *control : {static_cast<QWidget *>(btnToLeft), static_cast<QWidget *>(btnToRight),
                                 static_cast<QWidget *>(Edit2)})
            control->move(control->x(), top);
    }
}

void TF1::Image321MouseUp(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (ScanLoaded != 1)
        return;
    // A drag may end outside the image: the release counts at the nearest
    // point of the image, as the move does, so a marker, the crosshair and
    // the delete rectangle stay on the shown axes.
    const int x = std::clamp(X, 0, Image321->width());
    const int y = std::clamp(Y, 0, Image321->height());
    LastMouseX = x;
    LastMouseY = y;
    if (Button == Qt::LeftButton) {
        if (Image321->LayerCount() > 0) {
            CrosshairX = LastMouseX;
            CrosshairY = LastMouseY;
            RefreshCrosshairFollowers(*this);
        }
        if (cbMarking->Checked())
            MarkAt(*this, x, y);
    }
    if (pmDelMarkMode->Checked())
        DeleteMarkersInRect(*this, PressX, PressY, LastMouseX, LastMouseY);
}

void TF1::Image321MouseEnter(QObject *)
{
    Image321->setFocus();
    Image321->setCursor(Qt::UpArrowCursor);
}

void TF1::Image321MouseLeave(QObject *) { Image321->unsetCursor(); }

// Arrow keys move the crosshair by one pixel as a left drag would; Space
// clicks at the crosshair. The key that acts is the first one held of Left,
// Right, Up, Down and Space, in that order, whatever key the event is for:
// holding Left and pressing Right moves left. Key events reach the image only
// while it has the focus. Nothing happens before the window was first shown.
bool TF1::ImageKeyWndProc(QKeyEvent *event)
{
    if (FirstShowPending)
        return false;
    static constexpr Qt::Key kKeyOrder[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space};
    const auto held = [this, event](Qt::Key key) { return key == event->key() || heldImageKeys_.contains(key); };
    const auto *acting = std::find_if(std::begin(kKeyOrder), std::end(kKeyOrder), held);
    if (acting == std::end(kKeyOrder))
        return false;
    const int cx = static_cast<int>(std::trunc(CrosshairX));
    const int cy = static_cast<int>(std::trunc(CrosshairY));
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    switch (*acting) {
    case Qt::Key_Left: Image321MouseMove(Image321, Qt::LeftButton, shift, cx - 1, cy); break;
    case Qt::Key_Right: Image321MouseMove(Image321, Qt::LeftButton, shift, cx + 1, cy); break;
    case Qt::Key_Up: Image321MouseMove(Image321, Qt::LeftButton, shift, cx, cy - 1); break;
    case Qt::Key_Down: Image321MouseMove(Image321, Qt::LeftButton, shift, cx, cy + 1); break;
    default: Image321MouseUp(Image321, Qt::LeftButton, Qt::NoModifier, cx, cy); break;
    }
    return true;
}
