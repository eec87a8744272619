// Handlers of the main window that edit the zone gains: the zone-gain mode
// button, the number of points, picking and dragging points in the scope and
// the typed gain of a point.
#include "app/Fm1.h"

#include "scan/NumberFormat.h"
#include "view/RadargramView.h"
#include "view/ZoneGainEdit.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

const QString kResetQuestion = QStringLiteral("기존 구간게인값은 초기화됩니다.\n\n계속 하시겠습니까?");
const QString kResetCaption = QStringLiteral("CAUTION");

// Points of a drag that the pointer must travel before the radargram is
// rendered again (the scope follows every move).
constexpr int kRenderTravelPx = 5;

// The global gain on btnGain, the base gain of new points. A caption that is
// no number falls back to the scan's gain.
double GlobalGain(const TF1 &form)
{
    if (const auto v = NumberFormat::ParseFloat(form.btnGain->Caption()))
        return *v;
    return MainScan ? MainScan->gain : 1.0;
}

int PointCountChosen(const TF1 &form) { return form.ComboBox2->ItemIndex() + 2; }

// New equal zones; the value field leaves the point it showed, which the new
// table no longer holds.
void ResetZones(TF1 &form, int n)
{
    MainZoneGain->InitZones(n, GlobalGain(form), MainScan->depthEnd);
    form.Edit1->hide();
    form.Edit1->Tag = -1;
}

// The point the value field edits, or -1 when it shows none of the table's.
int EditedPoint(const TF1 &form)
{
    const int j = form.Edit1->Tag;
    return j >= 0 && j < MainZoneGain->count && j < ZoneGainTable::kMaxZones ? j : -1;
}

double ScopeScale(const TF1 &form) { return ZoneScale(form.PaintScope->height(), MainScan->depthEnd); }

bool ZoneEditing(const TF1 &form)
{
    return form.ScanLoaded == 1 && MainScan && MainZoneGain && form.btnGugan->Down();
}

}  // namespace

void TF1::btnGuganClick(QObject *)
{
    if (ScanLoaded != 1 || !MainScan || !MainZoneGain) {
        btnGugan->SetDown(false);
        ComboBox2->setEnabled(false);
        return;
    }
    ComboBox2->setEnabled(btnGugan->Down());
    Edit1->hide();
    if (btnGugan->Down()) {
        const int n = PointCountChosen(*this);
        if (MainZoneGain->count == 0) {
            ResetZones(*this, n);
        } else if (MainZoneGain->count != n) {
            if (!Dialogs::Current().AskYesNo(kResetQuestion, kResetCaption))
                return;
            ResetZones(*this, n);
        }
    }
    StatusBar1->SetPanelText(0, QString());
    PaintScope->Refresh();
    DrawDzt(*this, true);
}

void TF1::ComboBox2Select(QObject *)
{
    if (!MainScan || !MainZoneGain)
        return;
    if (MainZoneGain->count > 0 && !Dialogs::Current().AskYesNo(kResetQuestion, kResetCaption)) {
        ComboBox2->SetItemIndex(MainZoneGain->count - 2);
        return;
    }
    ResetZones(*this, PointCountChosen(*this));
    PaintScope->Refresh();
    DrawDzt(*this, true);
}

void TF1::PaintScopeMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    ScopeLeftHeld = true;
    if (!ZoneEditing(*this))
        return;
    Edit1->hide();
    Edit1->Tag = -1;
    const double k = ScopeScale(*this);
    SelectedZonePoint = -1;
    if (k <= 0)
        return;
    const double position = Y / k;
    SelectedZonePoint = MainZoneGain->HitTest(X - PaintScope->width() / 2, position, HitTolerancePx / k);
    Image321->Tag = 0;
    ZoneDragPos = ZoneDragRenderPos = QPoint(X, Y);

    double gain = MainZoneGain->GainAt(position);
    if (SelectedZonePoint >= 0) {
        const int j = SelectedZonePoint;
        gain = MainZoneGain->gain[j];
        Edit1->Tag = j;
        // Just above the pointer, in the coordinates the scope shares with it.
        Edit1->move(Edit1->x(), PaintScope->y() + Y - Edit1->height() - 5);
        {
            // Showing the value is no typing: the typed gain keeps its full
            // precision rather than the one decimal shown.
            const QSignalBlocker quiet(Edit1);
            Edit1->SetText(NumberFormat::FormatFloat(NumberMask1, MainZoneGain->rawGain[j]));
        }
        Edit1->show();
        Edit1->raise();
    }
    StatusBar1->SetPanelText(0, ZoneHoverText(position, gain));
}

void TF1::PaintScopeMouseMove(QObject *, Qt::KeyboardModifiers, int X, int Y)
{
    if (!ZoneEditing(*this))
        return;
    const double k = ScopeScale(*this);
    if (k <= 0)
        return;
    const int j = SelectedZonePoint;
    if (!ScopeLeftHeld || j < 0 || j >= MainZoneGain->count) {
        const double position = Y / k;
        StatusBar1->SetPanelText(0, ZoneHoverText(position, MainZoneGain->GainAt(position)));
        return;
    }
    ZoneDragPos = DragZonePoint(*MainZoneGain, j, QPoint(X, Y), PaintScope->size(), MainScan->depthEnd);
    StatusBar1->SetPanelText(0, ZoneDragText(MainZoneGain->boundary[j], MainZoneGain->gain[j], j));
    PaintScope->Refresh();
    const QPoint travel = ZoneDragPos - ZoneDragRenderPos;
    if (Image321->Tag == 0 || std::abs(travel.x()) > kRenderTravelPx || std::abs(travel.y()) > kRenderTravelPx) {
        DrawDzt(*this, false);
        ++Image321->Tag;
        ZoneDragRenderPos = ZoneDragPos;
    }
}

void TF1::PaintScopeMouseUp(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button == Qt::LeftButton)
        ScopeLeftHeld = false;
    if (SelectedZonePoint >= 0 && ScanLoaded == 1) {
        PaintScope->Refresh();
        DrawDzt(*this, true);
    }
    SelectedZonePoint = -1;
}

void TF1::PaintScopeMouseEnter(QObject *) {}
void TF1::PaintScopeMouseLeave(QObject *) {}

// Edit1 and Edit2 (the scope-move step) share these handlers; both always
// read Edit1, the typed gain of the point Edit1 shows.
void TF1::Edit1Change(QObject *)
{
    if (!MainZoneGain)
        return;
    const int j = EditedPoint(*this);
    if (j >= 0)
        MainZoneGain->rawGain[j] = LeadingNumber(Edit1->Text());
}

void TF1::Edit1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != 13)
        return;
    if (!MainZoneGain)
        return;
    const int j = EditedPoint(*this);
    if (j < 0)
        return;
    ApplyTypedGain(*MainZoneGain, j, LeadingNumber(Edit1->Text()));
    PaintScope->Refresh();
    DrawDzt(*this, false);
}
