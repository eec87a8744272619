// Handlers of the main window for the dielectric constant and the global
// gain: the input dialog, the gain pick list and its preview.
#include "app/Fm1.h"

#include "app/GainPreview.h"
#include "app/ScopedDialog.h"
#include "dialogs/DialogControls.h"
#include "dialogs/Fmin.h"
#include "scan/DzmRules.h"
#include "scan/NumberFormat.h"
#include "view/MarkerOperations.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QAbstractItemView>
#include <QCursor>

namespace {

QString DielectricNotPositiveMessage() { return QStringLiteral("유전율은 0보다 커야 합니다."); }
QString DielectricOutOfRangeMessage() { return QStringLiteral("유전율이 허용 범위를 벗어났습니다."); }
QString GainOutOfRangeMessage() { return QStringLiteral("게인이 허용 범위를 벗어났습니다."); }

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

// A number confirmed in the input dialog, as typed (trimmed) and as read.
struct TypedNumber {
    QString text;
    double value;
};

enum class Input { Dielectric, Gain };

// Shows the input dialog with the panel of what is asked, below the tool-bar
// panel offset by left pixels, its edit holding shown. Nullopt when
// cancelled, or (after saying so) when the text is not a number.
std::optional<TypedNumber> AskNumber(TF1 &form, Input asked, int left, const QString &shown)
{
    const bool gain = asked == Input::Gain;
    ScopedDialog<TFIn> dialog(FIn, &form);
    dialog->pnlU->setVisible(!gain);
    dialog->pnlG->setVisible(gain);
    const QPoint panel = form.PanelT->mapTo(&form, QPoint(0, 0));
    dialog->move(form.x() + panel.x() + left, form.y() + panel.y() + 30);
    LineEdit *edit = gain ? dialog->Edit2 : dialog->Edit1;
    edit->SetText(shown);
    if (Dialogs::Current().RunModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    const QString text = edit->Text().trimmed();
    const std::optional<double> v = NumberFormat::ParseFloat(text);
    if (!v) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return std::nullopt;
    }
    return TypedNumber{text, *v};
}

}  // namespace

void TF1::btnURATEClick(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    const std::optional<TypedNumber> typed = AskNumber(*this, Input::Dielectric, 100, btnURATE->Hint());
    if (!typed)
        return;
    if (!(typed->value > 0)) {
        Dialogs::Current().ShowMessage(DielectricNotPositiveMessage());
        return;
    }
    ChangeDielectricOrSay(typed->value, typed->text);
}

bool TF1::ChangeDielectricOrSay(double dielectric, const QString &hint)
{
    // Checked whole before anything changes: the scan's depths, then the
    // markers' by the same factor.
    const std::optional<double> factor = MainScan->DielectricFactor(dielectric);
    if (!factor || !MarkerDepthsScalable(*this, *factor)) {
        Dialogs::Current().ShowMessage(DielectricOutOfRangeMessage());
        return false;
    }
    btnURATE->SetHint(hint);
    btnURATE->SetCaption(NumberFormat::FormatFloat(NumberMask1, dielectric));
    // The scan converts at the constant its depth axis now shows (a depth
    // calibration that follows starts from it); its depths and the markers'
    // follow by one factor.
    const MarkerAxes before = MarkerAxes::Of(*MainScan);
    MainScan->ChangeDielectric(dielectric);
    TransformMarkers(*this, kTransformDepthScale, *factor, before);
    RebuildMarkerTable(*this);
    PaintLeftRuler->Refresh();
    return true;
}

void TF1::btnGainClick(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    if (!ZoneGainsMayGo())
        return;
    const std::optional<TypedNumber> typed = AskNumber(*this, Input::Gain, 150, btnGain->Caption());
    if (!typed)
        return;
    // The next open shows the saved gain as its FloatToStr text, and the
    // save after it reads that text back: a gain whose text would not read
    // back could not be kept, so it is not taken.
    if (!DzmGainSound(typed->value)) {
        Dialogs::Current().ShowMessage(GainOutOfRangeMessage());
        return;
    }
    btnGain->SetCaption(typed->text);
    MainScan->gain = typed->value;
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
    // The scope may have been painted at the previewed gain meanwhile.
    form.PaintScope->Refresh();
}
