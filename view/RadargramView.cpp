/*
 * Connects the main window to the drawing code of the view. DrawDzt renders MainScan into
 * Image321, builds a single overlay layer whose Paint signal calls back into the form, and sizes
 * the image for the chosen view. The scope and the two rulers read Image321's geometry to place
 * their boxes by hand, resize their buffers to match, and feed their renderers from the shared
 * crosshair and mouse globals. They should therefore be painted after DrawDzt has resized the
 * image. The tags that the rulers return are stored back on the rulers, and MarkerList rebuilds
 * the marker list from Grid1 on every overlay paint.
 */
#include "view/RadargramView.h"

#include "app/Fm1.h"
#include "scan/DztData.h"
#include "view/ColorMap.h"
#include "view/MarkerOperations.h"
#include "view/MarkerOverlay.h"
#include "view/MarkerTable.h"
#include "view/RadargramRender.h"
#include "view/RulerRender.h"
#include "view/ScopeRender.h"

#include <QLayout>
#include <QScrollBar>

namespace {

// The rulers and the scope follow the image's rows (and, for the distance
// ruler, its columns), so their boxes are placed by hand rather than by the
// docking layout of their scroll box.
void PlaceBox(QWidget *box, const QRect &geometry)
{
    // Taking the box out of its parent's layout keeps the layout from moving it away from the
    // geometry set below.
    if (QWidget *parent = box->parentWidget())
        if (QLayout *layout = parent->layout())
            layout->removeWidget(box);
    // Only a changed geometry is applied, so a paint that finds the box already in place does not
    // move or resize it again.
    if (box->geometry() != geometry)
        box->setGeometry(geometry);
}

// Keeps a paint box's buffer at the box's size after the box was moved.
void FitBuffer(PaintBox32 *box)
{
    // A box squeezed to zero width or height still gets a 1x1 buffer.
    if (box->Buffer.Width() != box->width() || box->Buffer.Height() != box->height())
        box->Buffer.SetSize(std::max(1, box->width()), std::max(1, box->height()));
}

}  // namespace

std::vector<Marker> MarkerList(const TF1 &form)
{
    std::vector<Marker> markers;
    const StringGrid *grid = form.Grid1;
    // MarkerListEnd stops at an empty cell, and this loop also stops at the first cell MarkerValue
    // yields nothing for, so a row that holds no number ends the list and is not skipped.
    const int end = MarkerListEnd(*grid);
    for (int row = 1; row < end; ++row) {
        const auto distance = MarkerValue(grid->Cell(4, row));
        const auto depth = MarkerValue(grid->Cell(5, row));
        if (!distance || !depth)
            break;
        markers.push_back({*distance, *depth});
    }
    return markers;
}

void DrawDzt(TF1 &form, bool setFocus)
{
    if (!MainColorMap || !MainScan)
        return;
    LayeredImage *image = form.Image321;
    // Focus moves even when the checks below end the call without a render.
    if (setFocus)
        image->setFocus();
    const int w = MainScan->VisibleTraceCount();
    const int h = MainScan->VisibleSampleCount();
    if (w < 2 || h < 2)
        return;
    // The size is taken before the render because every fitted render after the first one keeps
    // it.
    const QSize previous = image->size();

    // maxThreads is left at 0, so the render may use every core, up to 16.
    if (!RenderRadargram(RenderInput{MainScan, MainZoneGain, MainColorMap}, image->Bitmap.Image()))
        return;  // no bitmap of that size: the image is left as it was
    // The old layers are dropped only after a successful render, so a failed render keeps both the
    // old bitmap and its overlay.
    image->ClearLayers();

    PositionedLayer *layer = image->AddLayer();
    // The layer is a 2x2 unscaled spot at the centre (w 100, h 50 gives 49,24), and it ignores the
    // mouse. Its Paint signal draws the whole overlay through the form.
    layer->Location = QRectF(w / 2 - 1, h / 2 - 1, 2, 2);
    layer->Scaled = false;
    layer->MouseEvents = false;
    // The form is the connection's context, so the lambda is disconnected when the form or the
    // layer is destroyed.
    QObject::connect(layer, &PositionedLayer::Paint, &form,
                     [&form, layer](Bitmap32 &buffer) { form.PaintMarkerLayer(layer, buffer); });

    ScrollBox *box = form.ScrollBox1;
    box->setWidgetResizable(false);  // the image takes the size given here
    // N24 selects the original-size view, and the viewport height is used only by the first fitted
    // render after an open.
    const ImageSizing sizing = ComputeImageSizing(
        {QSize(w, h), previous, form.N24->Checked(), box->viewport()->height(), image->Hint()});
    box->setVerticalScrollBarPolicy(sizing.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    image->Scale = sizing.stretch ? LayeredImage::ScaleMode::Stretch : LayeredImage::ScaleMode::Normal;
    image->resize(sizing.control);
    if (sizing.clearHint)
        image->SetHint(QString());
    image->update();
}

void UpdateMarkerLayer(TF1 &form)
{
    // Layer 0 is the overlay layer that DrawDzt creates; before the first render there is none,
    // and nothing happens.
    if (form.Image321->LayerCount() > 0)
        form.Image321->Layer(0)->Update();
}

void PaintMarkerOverlay(TF1 &form, Bitmap32 &buffer)
{
    OverlayInput in;
    in.scan = MainScan;
    // Only the value 1 counts as loaded.
    in.scanLoaded = form.ScanLoaded == 1;
    in.control = form.Image321->size();
    in.crosshairVisible = CrosshairVisible;
    in.deleteMode = form.pmDelMarkMode->Checked();
    in.crosshair = QPointF(CrosshairX, CrosshairY);
    in.press = QPointF(PressX, PressY);
    in.lastMouse = QPointF(LastMouseX, LastMouseY);
    in.markers = MarkerList(form);
    in.markerColour = ColorFromTColor(form.csMarkCol->SelectedColor());
    in.numberColour = ColorFromTColor(form.csNumCol->SelectedColor());
    in.numberFont = form.LabelMarkNum->font();
    in.sizeIndex = form.LabelMakerSize->Tag;
    PaintOverlay(in, buffer.Image(), buffer.Origin);
}

void DrawScope(TF1 &form)
{
    PaintBox32 *scope = form.PaintScope;
    if (!scope->isVisible())
        return;
    const QRect image = form.Image321->geometry();
    // The scope keeps its own x and width but takes the image's top and height, so its rows line
    // up with the image's rows.
    PlaceBox(scope, QRect(scope->x(), image.y(), scope->width(), image.height()));
    FitBuffer(scope);

    ScopeInput in;
    in.scan = MainScan;
    in.zoneGain = MainZoneGain;
    in.scanLoaded = form.ScanLoaded == 1;
    in.crosshairVisible = CrosshairVisible;
    in.zoneGainMode = form.btnGugan->Down();
    in.lastMouseX = LastMouseX;
    in.lastMouseY = LastMouseY;
    in.imageWidth = image.width();
    in.imageHeight = image.height();
    const ScopeResult result = RenderScope(in, scope->Buffer.Image());
    // Without a loaded scan the scope is left white. The too-far buttons and ScopeTailValue are
    // then not touched and keep their earlier state.
    if (!in.scanLoaded)
        return;
    // tailSet is true only when a curve was drawn, and then it holds the gained value of the last
    // sample.
    if (result.tailSet)
        ScopeTailValue = result.tailValue;
    form.btnTooLeft->setVisible(result.buttons.showTooLeft);
    form.btnTooRight->setVisible(result.buttons.showTooRight);
    // Shown buttons move to the mouse row (result.buttonTop) and keep their own x.
    if (result.buttons.showTooLeft)
        form.btnTooLeft->move(form.btnTooLeft->x(), result.buttonTop);
    if (result.buttons.showTooRight)
        form.btnTooRight->move(form.btnTooRight->x(), result.buttonTop);
}

void DrawColorBar(TF1 &form)
{
    // Without a colour map the bar's buffer keeps whatever it held before.
    if (MainColorMap)
        RenderColorBar(*MainColorMap, form.PaintScopeTop->Buffer.Image());
}

namespace {

// What both rulers read from the window; unit and font differ per ruler.
RulerInput RulerInputFor(const TF1 &form, const PaintBox32 &ruler, int unit, const QFont &font)
{
    RulerInput in;
    in.scan = MainScan;
    in.scanLoaded = form.ScanLoaded == 1;
    in.imageWidth = form.Image321->width();
    in.imageHeight = form.Image321->height();
    in.unit = unit;
    in.tag = ruler.Tag;
    in.hint = ruler.Hint();
    in.font = font;
    in.crosshairVisible = CrosshairVisible;
    in.lastMouseY = LastMouseY;
    return in;
}

}  // namespace

void DrawDepthRuler(TF1 &form)
{
    PaintBox32 *ruler = form.PaintLeftRuler;
    PlaceBox(ruler, DepthRulerGeometry(ruler->geometry(), form.Image321->geometry()));
    FitBuffer(ruler);
    const RulerInput in = RulerInputFor(form, *ruler, form.lblDepthUnit->Tag, form.lblDepthUnit->font());
    // The returned tag is stored back, so a hand-set step whose text was emptied leaves the ruler
    // on automatic (tag 0).
    ruler->Tag = RenderDepthRuler(in, ruler->Buffer.Image());
}

void DrawDistRuler(TF1 &form)
{
    PaintBox32 *ruler = form.PaintTopRuler;
    // Left 0 of the scrolled area: the image's own left edge, which moves with
    // the horizontal scrolling as the ruler does.
    const QRect image = form.Image321->geometry();
    PlaceBox(ruler, QRect(image.x(), 0, image.width(), ruler->height()));
    RulerInput in = RulerInputFor(form, *ruler, form.lblDistUnit->Tag, ruler->Buffer.Font);
    // In a partial paint the buffer covers only the exposed strip. The buffer is therefore not
    // resized, and the whole size and origin keep the ticks where a whole paint would put them.
    if (ruler->PaintingPart()) {
        // The ruler is as wide as the image: only the exposed part is drawn.
        in.whole = ruler->size();
        in.origin = ruler->Buffer.Origin;
    } else {
        FitBuffer(ruler);
    }
    ruler->Tag = RenderDistRuler(in, ruler->Buffer.Image());
}
