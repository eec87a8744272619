// Handlers of the main window that open the parameter dialogs: depth
// calibration, settings, horizontal and vertical range, colour scheme and
// about box.
#include "app/Fm1.h"

#include "app/ConfigFile.h"
#include "app/ScopedDialog.h"
#include "dialogs/DialogControls.h"
#include "dialogs/Fmabout.h"
#include "dialogs/Fmcolor.h"
#include "dialogs/Fmconfig.h"
#include "dialogs/Fmdepth.h"
#include "dialogs/Fmdepth2.h"
#include "dialogs/Fmdist.h"
#include "dialogs/RangeUnit.h"
#include "scan/NumberFormat.h"
#include "view/MarkerOperations.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"
#include "view/ZoomFactors.h"

#include <cmath>
#include <optional>

namespace {

QString DepthNotPositiveMessage() { return QStringLiteral("심도는 0보다 커야 합니다."); }

// The zoom position whose width the image has for `traces` shown traces:
// the track bar's, or the one an open gives (a pixel a trace). Nullopt for
// any other width.
std::optional<int> ShownZoom(const TF1 &form, int traces)
{
    for (const int position : {form.AdvTrackBar1->Position(), 0})
        if (ZoomedImageWidth(position, traces) == form.Image321->width())
            return position;
    return std::nullopt;
}

}  // namespace

// ---- depth calibration

void TF1::N12Click(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    ScopedDialog<TFDepth> dialog(FDepth, this);
    double distance = 0, picked = 0;
    MainScan->PixelToWorld(LastMouseX, LastMouseY, Image321->width(), Image321->height(), distance, picked);
    // The caption and factor of the shown depth unit; nanoseconds (factor 0
    // here) convert on the scan.
    const RangeUnit unit = DepthRangeUnit(lblDepthUnit->Tag, 0);
    if (unit.perMetre == 0)
        dialog->edtFrom->SetText(NumberFormat::FormatFloat(NumberMask1, MainScan->DepthToNs(picked)));
    else
        dialog->edtFrom->SetText(NumberFormat::FormatFloat(unit.perMetre == 1 ? NumberMask3 : NumberMask1,
                                                           picked * unit.perMetre));
    dialog->LabelFrom->SetCaption(unit.caption);
    dialog->LabelTo->SetCaption(unit.caption);
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;

    std::optional<double> a = NumberFormat::ParseFloat(dialog->edtFrom->Text());
    std::optional<double> b = NumberFormat::ParseFloat(dialog->edtTo->Text());
    if (!a || !b) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    const auto toMetres = [&](double shown) {
        return unit.perMetre == 0 ? MainScan->NsToDepth(shown) : shown / unit.perMetre;
    };
    const double from = toMetres(*a), to = toMetres(*b);
    // A depth of 0 has no travel time to calibrate from (time 0 would stand
    // for the whole window), and a negative one has no meaning.
    if (!(from > 0) || !(to > 0)) {
        Dialogs::Current().ShowMessage(DepthNotPositiveMessage());
        return;
    }
    const double t = MainScan->TimeFromDepth(from, 0);
    // A new depth so far from the picked one that the constant leaves the
    // range of numbers reads 0 here, and is refused with the rest.
    const double e = MainScan->DielectricFromDepthTime(to, t);
    ChangeDielectricOrSay(e, NumberFormat::FloatToStr(e));
}

// ---- settings

namespace {

void SelectAxis(DropDownList *unit, LineEdit *step, CheckBoxControl *automatic, int unitTag,
                const PaintBox32 &ruler)
{
    unit->SetItemIndex(unitTag);
    step->SetText(ruler.Hint());
    automatic->SetChecked(ruler.Tag == 0);
    TFConfig::SetStepEditEnabled(step, ruler.Tag != 0);
}

void FillConfig(TF1 &form, TFConfig &dialog)
{
    dialog.cbScopePos->SetItemIndex(form.PaintScope->Tag);
    dialog.csMarkCol->SetSelectedColor(form.csMarkCol->SelectedColor());
    dialog.cbMarkSize->SetItemIndex(form.LabelMakerSize->Tag);
    dialog.csNumCol->SetSelectedColor(form.csNumCol->SelectedColor());
    dialog.Label1->setFont(form.LabelMarkNum->font());
    SelectAxis(dialog.cbHUnit, dialog.EditHGap, dialog.cbAutoH, form.lblDistUnit->Tag, *form.PaintTopRuler);
    SelectAxis(dialog.cbVUnit, dialog.EditVGap, dialog.cbAutoV, form.lblDepthUnit->Tag, *form.PaintLeftRuler);
    dialog.chkJpgOn->SetChecked(form.lblJpgName->Tag != 0);
}

void ApplyConfig(TF1 &form, const TFConfig &dialog)
{
    form.PaintScope->Tag = std::max(dialog.cbScopePos->ItemIndex(), 0);
    form.PanelData->Docks()->SetDock(form.PanelScope,
                                     form.PaintScope->Tag != 0 ? DockLayout::Dock::Right : DockLayout::Dock::Left);
    form.csMarkCol->SetSelectedColor(dialog.csMarkCol->SelectedColor());
    form.LabelMakerSize->Tag = dialog.cbMarkSize->ItemIndex();
    form.csMarkCol->SetFaceColor(form.csMarkCol->SelectedColor());
    form.csNumCol->SetSelectedColor(dialog.csNumCol->SelectedColor());
    form.LabelMarkNum->setFont(dialog.Label1->font());
    form.csNumCol->SetFaceColor(form.csNumCol->SelectedColor());

    form.lblDistUnit->Tag = dialog.cbHUnit->ItemIndex();
    form.PaintTopRuler->SetHint(dialog.EditHGap->Text());
    form.PaintTopRuler->Tag = dialog.cbAutoH->Checked() ? 0 : 1;
    form.lblDepthUnit->Tag = dialog.cbVUnit->ItemIndex();
    form.PaintLeftRuler->SetHint(dialog.EditVGap->Text());
    form.PaintLeftRuler->Tag = dialog.cbAutoV->Checked() ? 0 : 1;

    UpdateUnitCaptions(form);
    RebuildMarkerTable(form);
    for (PaintBox32 *box : {form.PaintTopRuler, form.PaintLeftRuler, form.PaintScopeTop, form.PaintScope})
        box->Refresh();
    UpdateMarkerLayer(form);
    form.lblJpgName->Tag = dialog.chkJpgOn->Checked() ? 1 : 0;
    SetConfig(form);
}

}  // namespace

void TF1::AdvGlowButton1Click(QObject *)
{
    if (Gone())
        return;
    ScopedDialog<TFConfig> dialog(FConfig, this);
    FillConfig(*this, *dialog);
    if (Dialogs::Current().RunModal(*dialog) == QDialog::Accepted)
        ApplyConfig(*this, *dialog);
}

// ---- horizontal and vertical range

void TF1::N14Click(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    // Traces per metre of the axis drawn (a carried scan keeps its own).
    const double s = MainScan->DistanceScale();
    const int traces = MainScan->traceCount;
    const int a = MainScan->traceWindowStart;
    const int e = MainScan->traceWindowEnd == 0 ? traces : MainScan->traceWindowEnd;
    const double whole = traces / s;
    ScopedDialog<TFDist> dialog(FDist, this);
    dialog->lblDistUnit->Tag = lblDistUnit->Tag;
    dialog->DistFrom = a / s;
    dialog->DistTo = e / s;
    dialog->FullLength = whole;
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;

    const auto typed = dialog->TypedRange();
    if (!typed) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    const double from = std::max(typed->first, 0.0);
    const double to = std::min(typed->second, whole);
    // A start at or past the end (past the scan, or no number at all) shows
    // nothing. Checked in metres: such a start may lie beyond any trace
    // number an int holds.
    if (!(from < to)) {
        Dialogs::Current().ShowMessage(StartNotBelowEndMessage());
        return;
    }
    // The trace boundary a typed value names. The dialog shows boundaries to
    // the last digit of its unit, so a value that reads as the dialog shows
    // a boundary names that boundary: first the window's own start or end as
    // offered (as typed, before it is kept within the line), then the scan's
    // end as "LabelTD" shows it, then the boundary nearest the value. Any
    // other value counts the whole traces up to it.
    const RangeUnit unit = dialog->Unit();
    const bool fromAsOffered = unit.ReadsAs(typed->first, dialog->DistFrom);
    const bool toAsOffered = unit.ReadsAs(typed->second, dialog->DistTo);
    const auto boundary = [&](bool asOffered, double keptM, int offeredTrace) {
        if (asOffered)
            return double(offeredTrace);
        if (unit.ReadsAs(keptM, whole))
            return double(traces);
        const double at = std::min(keptM * s, double(traces));
        const double nearest = std::nearbyint(at);
        return unit.ReadsAs(keptM, nearest / s) ? nearest : std::trunc(at);
    };
    const int first = static_cast<int>(boundary(fromAsOffered, from, a));
    const int end = static_cast<int>(boundary(toAsOffered, to, e));
    // A window needs three traces at least; a shorter one would show the
    // scan from its start to the last trace instead.
    if (end - first <= 2) {
        Dialogs::Current().ShowMessage(StartNotBelowEndMessage());
        return;
    }
    // The window already shown: nothing changes, its axis and every marker
    // stay as they are.
    if (first == a && end == e)
        return;
    // The zoom the image shows the traces at, taken before the image is
    // drawn anew.
    const std::optional<int> zoom = ShownZoom(*this, e - a);
    const int width = Image321->width();
    const MarkerAxes before = MarkerAxes::Of(*MainScan);
    MainScan->SetTraceWindow(first, end);
    // Markers move by the whole traces the start moved, counted from the
    // start of the axis shown, so that they stay on their objects; those
    // outside the new window go, but for those the table shows at or
    // between the values typed: a range typed at a marker keeps it. A value
    // left as offered counts as the value offered; one past an end of the
    // line, as that end. A marker reads as the dialog would show its place
    // on the line.
    const double keepFrom = fromAsOffered ? dialog->DistFrom : from;
    const double keepTo = toAsOffered ? dialog->DistTo : to;
    const double lineOrigin = a / s - before.distWindow.lo;
    const auto shownWithinTyped = [&](double distance) {
        const std::optional<double> reads = unit.ToMetres(unit.Format(distance + lineOrigin));
        return reads && *reads >= keepFrom && *reads <= keepTo;
    };
    TransformMarkers(*this, kTransformShiftCrop, before.distWindow.lo + (first - a) / s, before, shownWithinTyped);
    RebuildMarkerTable(*this);
    DrawDzt(*this, true);
    // The image keeps its scale on the screen: the zoom's width for the
    // traces now shown (the original-size view draws them one pixel each).
    if (!N24->Checked()) {
        const double shown = zoom     ? ZoomedImageWidth(*zoom, end - first)
                             : e > a ? std::trunc(width * double(end - first) / double(e - a))
                                     : width;
        if (shown >= 1 && shown <= QWIDGETSIZE_MAX)
            Image321->resize(static_cast<int>(shown), Image321->height());
    }
    PaintTopRuler->Refresh();
    PaintLeftRuler->Refresh();
}

void TF1::N23Click(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    ScopedDialog<TFDepth2> dialog(FDepth2, this);
    dialog->lblDepthUnit->Tag = lblDepthUnit->Tag;
    dialog->TimeEnd = MainScan->timeEnd;
    dialog->TimeStart = MainScan->timeStart;
    dialog->FullDepthEnd = MainScan->fullDepthEnd;
    dialog->FullDepthStart = MainScan->fullDepthStart;
    dialog->DepthFrom = MainScan->depthStart;
    dialog->DepthTo = MainScan->depthEnd;
    dialog->NsPerMetre = MainScan->DepthToNs(1.0);
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;
    if (!dialog->AdvGlowButton2Click(dialog->AdvGlowButton2)) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    // An end that reads as the dialog offered it keeps the window's own end
    // (the shown values are rounded to the unit's last digit, and would move
    // the axis's ends off the markers on them); confirmed as offered,
    // nothing changes.
    const RangeUnit unit = dialog->Unit();
    const bool startAsOffered = unit.ReadsAs(dialog->DepthFrom, MainScan->depthStart);
    const bool endAsOffered = unit.ReadsAs(dialog->DepthTo, MainScan->depthEnd);
    if (startAsOffered && endAsOffered)
        return;
    const double from = startAsOffered ? MainScan->depthStart : dialog->DepthFrom;
    const double to = endAsOffered ? MainScan->depthEnd : dialog->DepthTo;
    // A window needs three samples at least, as the horizontal one needs
    // three traces.
    if (!(from < to) || !MainScan->SetDepthWindow(from, to)) {
        Dialogs::Current().ShowMessage(StartNotBelowEndMessage());
        return;
    }
    RebuildMarkerTable(*this);
    DrawDzt(*this, true);
    PaintLeftRuler->Refresh();
    PaintScope->Refresh();
}

// ---- colour scheme and about box

void TF1::Label1Click(QObject *)
{
    ScopedDialog<TFSelCol> dialog(FSelCol, this);
    dialog->AdvSmoothImageListBox1->Tag = Label1->Tag;
    dialog->move(x() + 328, y() + 96);
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;
    const int position = dialog->AdvSmoothImageListBox1->Tag;
    if (position < 0 || position >= dialog->AdvSmoothImageListBox1->count())
        return;
    Label1->Tag = position;
    PaintScopeTop->Tag = dialog->AdvSmoothImageListBox1->ItemTag(position);
    MainColorMap->SetScheme(PaintScopeTop->Tag);
    PaintScopeTop->Refresh();
    DrawDzt(*this, true);
}

void TF1::AdvGlowButton14Click(QObject *)
{
    ScopedDialog<TFAbout> dialog(FAbout, this, ProgramDir);
    Dialogs::Current().RunModal(*dialog);
}
