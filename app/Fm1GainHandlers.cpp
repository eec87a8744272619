// Handlers of the main window for the dielectric constant and the global
// gain: the input dialog, the gain pick list and its preview.
#include "app/Fm1.h"

#include "app/GainPreview.h"
#include "app/ScopedDialog.h"
#include "dialogs/DialogControls.h"
#include "dialogs/Fmin.h"
#include "scan/NumberFormat.h"
#include "view/MarkerOperations.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QAbstractItemView>
#include <QCursor>

namespace {

QString DielectricNotPositiveMessage() { return QStringLiteral("유전율은 0보다 커야 합니다."); }

// Zone gains are dropped by a global gain; true when there are none or the
// operator agrees.
bool ZoneGainsMayGo()
{
    if (MainZoneGain->count <= 0)
        return true;
    return Dialogs::Current().AskYesNo(
        QStringLiteral("구간별 게인이 있습니다! 적용시 구간별게인은 초기화 됩니다.\n\n계속 하시겠습니까?"),
        QStringLiteral("WARNING"));
}

void ClearZoneGains(TF1 &form)
{
    MainZoneGain->Clear();
    form.btnGugan->SetDown(false);
    form.PaintScope->Refresh();
    form.Edit1->hide();
}

// The input dialog below the tool-bar panel, offset by left pixels.
void PlaceInput(TF1 &form, TFIn &dialog, int left)
{
    const QPoint panel = form.PanelT->mapTo(&form, QPoint(0, 0));
    dialog.move(form.x() + panel.x() + left, form.y() + panel.y() + 30);
}

}  // namespace

void TF1::btnURATEClick(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    ScopedDialog<TFIn> dialog(FIn, this);
    dialog->pnlU->show();
    dialog->pnlG->hide();
    PlaceInput(*this, *dialog, 100);
    dialog->Edit1->SetText(btnURATE->Hint());
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;
    const QString text = dialog->Edit1->Text().trimmed();
    const std::optional<double> v = NumberFormat::ParseFloat(text);
    if (!v) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    if (!(*v > 0)) {
        Dialogs::Current().ShowMessage(DielectricNotPositiveMessage());
        return;
    }
    btnURATE->SetHint(text);
    btnURATE->SetCaption(NumberFormat::FormatFloat(NumberMask1, *v));
    // The scan converts at the constant its depth axis now shows (a depth
    // calibration that follows starts from it); its depths and the markers'
    // follow by one factor.
    TransformMarkers(*this, kTransformDepthScale, MainScan->ChangeDielectric(*v));
    RebuildMarkerTable(*this);
    PaintLeftRuler->Refresh();
}

void TF1::btnGainClick(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    if (!ZoneGainsMayGo())
        return;
    ScopedDialog<TFIn> dialog(FIn, this);
    dialog->pnlU->hide();
    dialog->pnlG->show();
    PlaceInput(*this, *dialog, 150);
    dialog->Edit2->SetText(btnGain->Caption());
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return;
    const QString text = dialog->Edit2->Text().trimmed();
    const std::optional<double> v = NumberFormat::ParseFloat(text);
    if (!v) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    btnGain->SetCaption(text);
    MainScan->gain = *v;
    ClearZoneGains(*this);
    DrawDzt(*this, true);
}

void TF1::AdvGlowButton2Click(QObject *)
{
    if (!ZoneGainsMayGo())
        return;
    ClearZoneGains(*this);
    AdvGlowButton2->lower();
    AdvGlowButton2->hide();
    ComboBox1->raise();
    ComboBox1->show();
    ComboBox1->showPopup();
}

void TF1::ComboBox1Select(QObject *)
{
    const int i = ComboBox1->ItemIndex();
    double v = 0;
    if (i < 0 || !GainOfPickItem(ComboBox1->itemText(i), v))
        return;
    btnGain->SetCaption(NumberFormat::FloatToStr(v));
    // Rendered even when the gain stays: opening the list dropped any zone
    // gains, which the picture still shows until the next render.
    if (ScanLoaded == 1) {
        MainScan->gain = v;
        DrawDzt(*this, false);
    }
}

void TF1::ComboBox1CloseUp(QObject *)
{
    ComboBox1->lower();
    ComboBox1->hide();
    AdvGlowButton2->raise();
    AdvGlowButton2->show();
    // A preview without a choice does not stay: the scan shows the gain
    // that btnGain shows (and that a marking file stores). A choice that
    // follows sets its own gain.
    RestoreCaptionGain(*this);
}

void TF1::ApplicationEvents1Idle(QObject *, bool &)
{
    QAbstractItemView *list = ComboBox1->view();
    if (!list || !list->isVisible())
        return;
    QWidget *viewport = list->viewport();
    const QPoint pos = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(pos))
        return;
    const QModelIndex index = list->indexAt(pos);
    if (index.isValid())
        PreviewGainItem(*this, index.row());
}

bool GainOfPickItem(const QString &text, double &gain)
{
    if (!text.startsWith(QLatin1Char('x')))
        return false;
    gain = NumberFormat::ParseFloat(text.mid(1)).value_or(0.0);
    return true;
}

void PreviewGainItem(TF1 &form, int row)
{
    double v = 0;
    if (row < 0 || row >= form.ComboBox1->count() || !GainOfPickItem(form.ComboBox1->itemText(row), v))
        return;
    if (form.ScanLoaded == 1 && MainScan->gain != v) {
        MainScan->gain = v;
        DrawDzt(form, false);
    }
}

void RestoreCaptionGain(TF1 &form)
{
    const std::optional<double> v = NumberFormat::ParseFloat(form.btnGain->Caption());
    if (!v || form.ScanLoaded != 1 || MainScan->gain == *v)
        return;
    MainScan->gain = *v;
    DrawDzt(form, false);
}
