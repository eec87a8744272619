// Handlers of the main window that change how the radargram is looked at:
// the horizontal zoom, fitting the image height, the left-right flip, the
// data panel, the original-size view and the diagnostic number on the
// file-name label.
#include "app/Fm1.h"

#include "scan/NumberFormat.h"
#include "view/MarkerOperations.h"
#include "view/RadargramView.h"
#include "view/ZoomFactors.h"

void TF1::ScrollBox1Resize(QObject *)
{
    const int oldHeight = Image321->height();
    if (!N24->Checked())
        Image321->resize(Image321->width(), ScrollBox1->viewport()->height());
    PaintLeftRuler->Refresh();
    PaintScope->Refresh();
    if (Image321->LayerCount() > 0) {
        // The crosshair keeps its place on the picture; an image that had no
        // height gives no scale, so the crosshair then stays.
        if (oldHeight > 0)
            CrosshairY = static_cast<double>(Image321->height()) / oldHeight * CrosshairY;
        UpdateMarkerLayer(*this);
    }
}

void TF1::AdvTrackBar1Change(QObject *)
{
    if (ScanLoaded != 1 || !MainScan)
        return;
    Image321->resize(ZoomedImageWidth(AdvTrackBar1->Position(), MainScan->VisibleTraceCount()), Image321->height());
    Image321->update();
    PaintTopRuler->resize(Image321->width(), PaintTopRuler->height());
    PaintTopRuler->Refresh();
    UpdateMarkerLayer(*this);
}

void TF1::AdvGroupBox1DblClick(QObject *) { AdvTrackBar1->SetPosition(0); }

void TF1::btnLRConvClick(QObject *)
{
    if (ScanLoaded != 1 || !MainScan)
        return;
    // Every marker goes to the end of the flipped axis less its distance
    // from the start of the axis shown, so that it stays on its trace; one
    // that would land past what a marking file holds keeps the flip from
    // being taken, so that the markings stay saveable.
    if (!MarkerDistancesFlippable(*this, MainScan->distStart, MainScan->FlippedDistanceEnd())) {
        Dialogs::Current().ShowMessage(QStringLiteral("좌우 반전하면 마커가 허용 범위를 벗어납니다."));
        return;
    }
    const MarkerAxes before = MarkerAxes::Of(*MainScan);
    MainScan->FlipLeftRight();
    btnLRConv->Tag = btnLRConv->Tag == 0 ? 1 : 0;
    TransformMarkers(*this, kTransformFlip, 0.0, before);
    RebuildMarkerTable(*this);
    DrawDzt(*this, true);
    PaintTopRuler->Refresh();
    PaintLeftRuler->Refresh();
    UpdateMarkerLayer(*this);
}

void TF1::N16Click(QObject *)
{
    const bool visible = Panel3->isHidden();
    Panel3->setVisible(visible);
    N16->setText(visible ? QStringLiteral("데이터창 숨기기") : QStringLiteral("데이터창 보이기"));
}

void TF1::LabelFNDblClick(QObject *)
{
    // Two-way time of 0.421 m at a dielectric constant of 6.0: the same for
    // every scan, so also shown without one.
    const DztData probe;
    const DztData &scan = MainScan ? *MainScan : probe;
    Dialogs::Current().ShowMessage(NumberFormat::FloatToStr(scan.TimeFromDepth(0.421, 6.0)));
}

void TF1::N24Click(QObject *)
{
    N24->SetChecked(!N24->Checked());
    ScrollBox1Resize(N24);
    DrawDzt(*this, true);
    DrawDepthRuler(*this);
    DrawScope(*this);
    PaintLeftRuler->Refresh();
    PaintScope->Refresh();
    if (N24->Checked()) {
        AdvTrackBar1->SetPosition(0);
        AdvTrackBar1->setEnabled(false);
    } else {
        AdvTrackBar1->setEnabled(true);
    }
    CrosshairX = LastMouseX;
    CrosshairY = LastMouseY;
    UpdateMarkerLayer(*this);
    PaintScope->Refresh();
    PaintLeftRuler->Refresh();
}
