// Rendering entry of the main window. The radargram's pixels and the overlay
// painter come with the renderer; this part sizes the image as a render
// does, so that pixel and world coordinates already agree.
#include "app/Fm1.h"

void TF1::DrawDzt(bool setFocus)
{
    if (!MainColorMap)
        return;
    if (setFocus)
        Image321->setFocus();
    const int w = MainScan->VisibleTraceCount();
    const int h = MainScan->VisibleSampleCount();
    if (w < 2 || h < 2)
        return;
    const QSize previous = Image321->size();
    Image321->Bitmap.SetSize(w, h);
    Image321->Bitmap.Clear(0xFFFFFFFF);
    Image321->ClearLayers();
    Image321->Scale = LayeredImage::ScaleMode::Normal;
    ScrollBox1->setWidgetResizable(false);
    Image321->resize(w, h);
    Image321->AddLayer();
    if (N24->Checked()) {
        ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return;
    }
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image321->Scale = LayeredImage::ScaleMode::Stretch;
    if (Image321->Hint().isEmpty()) {
        Image321->resize(previous);
        return;
    }
    Image321->SetHint(QString());
    Image321->resize(w, ScrollBox1->viewport()->height());
}

void TF1::RepaintOverlay()
{
    if (Image321->LayerCount() > 0)
        Image321->Layer(0)->Update();
}
