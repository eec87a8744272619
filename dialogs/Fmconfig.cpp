/*
 * Settings dialog: a horizontal-axis group and a depth-axis group with units, step edits and
 * automatic-step boxes, a marking group with marker size, two colours and a number font, plus
 * scope position and the JPG file-name option. The constructor builds every group before
 * connecting signals, because the handlers reach into cbAutoH, csMarkCol and the other controls.
 * Automatic-step boxes start checked with their edits disabled, and each click switches its edit.
 * Colour selectors show their chosen colour on their face when a palette closes and again each
 * time the dialog opens.
 */
#include "dialogs/Fmconfig.h"

#include "dialogs/DialogControls.h"
#include "platform/Dialogs.h"
#include "platform/WinColor.h"

TFConfig *FConfig = nullptr;

namespace {

// Places a captioned group box on parent at the given position and size.
GroupPanel *Group(const QString &caption, QWidget *parent, int x, int y, int width, int height)
{
    auto *group = PlaceAt(new GroupPanel(parent), x, y, width, height);
    group->setTitle(caption);
    return group;
}

}  // namespace

TFConfig::TFConfig(QWidget *owner) : BorderlessDialog(owner, QStringLiteral("FConfig"), QStringLiteral("설정"), 588, 281)
{
    CreateAxisGroups();
    CreateMarkingGroup();
    QWidget *p = AdvPanel1;
    Label4 = PlaceAt(new TextLabel(QStringLiteral("스코프 창 위치"), p), 400, 145);
    // Left and right, with the first, left, preselected.
    cbScopePos = PlaceAt(new DropDownList({QStringLiteral("좌"), QStringLiteral("우")}, 0, p), 500, 141, 70, 22);
    chkJpgOn = PlaceAt(new CheckBoxControl(QStringLiteral("JPG 파일명 삽입"), p), 400, 178);
    chkJpgOn->SetChecked(true);
    AdvGlowButton1 = PlaceAt(ResultButton(QStringLiteral("취 소"), p, this, QDialog::Rejected), 430, 230, 60, 26);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("적 용"), p, this, QDialog::Accepted), 500, 230, 60, 26);

    // clicked is emitted only for user clicks, not for SetChecked, so the initial checks made
    // while building fire no handler.
    connect(cbAutoH, &QCheckBox::clicked, this, [this] { cbAutoHClick(cbAutoH); });
    connect(cbAutoV, &QCheckBox::clicked, this, [this] { cbAutoVClick(cbAutoV); });
    connect(csMarkCol, &ColorSelector::DropDownClose, this, [this] { csMarkColDropDownClose(csMarkCol); });
    connect(csNumCol, &ColorSelector::DropDownClose, this, [this] { csNumColDropDownClose(csNumCol); });
    connect(btnFont, &QPushButton::clicked, this, [this] { btnFontClick(btnFont); });
}

void TFConfig::CreateAxisGroups()
{
    QWidget *p = AdvPanel1;
    const QStringList units = {QStringLiteral("M"), QStringLiteral("cm"), QStringLiteral("mm")};
    GroupH = Group(QStringLiteral("수평축 설정"), p, 12, 40, 180, 110);
    cbHUnit = PlaceAt(new DropDownList(units, 0, GroupH), 12, 24, 80, 22);
    Label5 = PlaceAt(new TextLabel(QStringLiteral("치수 간격"), GroupH), 12, 58);
    EditHGap = PlaceAt(new LineEdit(QStringLiteral("10"), GroupH), 80, 55, 80, 21);
    cbAutoH = PlaceAt(new CheckBoxControl(QStringLiteral("간격 자동"), GroupH), 12, 84);

    GroupV = Group(QStringLiteral("심도축 설정"), p, 200, 40, 180, 110);
    // The depth axis also offers "ns", giving M, cm, mm, ns with M first.
    cbVUnit = PlaceAt(new DropDownList(units + QStringList{QStringLiteral("ns")}, 0, GroupV), 12, 24, 80, 22);
    Label9 = PlaceAt(new TextLabel(QStringLiteral("치수 간격"), GroupV), 12, 58);
    EditVGap = PlaceAt(new LineEdit(QStringLiteral("10"), GroupV), 80, 55, 80, 21);
    cbAutoV = PlaceAt(new CheckBoxControl(QStringLiteral("간격 자동"), GroupV), 12, 84);
    for (CheckBoxControl *box : {cbAutoH, cbAutoV})
        box->SetChecked(true);
    for (LineEdit *edit : {EditHGap, EditVGap})
        SetStepEditEnabled(edit, false);
}

void TFConfig::CreateMarkingGroup()
{
    GroupMark = Group(QStringLiteral("마킹 설정"), AdvPanel1, 12, 160, 368, 100);
    Label3 = PlaceAt(new TextLabel(QStringLiteral("마커 설정"), GroupMark), 12, 28);
    // Index 1 preselects x1.0.
    cbMarkSize = PlaceAt(new DropDownList({QStringLiteral("x0.5"), QStringLiteral("x1.0"), QStringLiteral("x1.5"),
                                           QStringLiteral("x2.0"), QStringLiteral("x2.5"), QStringLiteral("x3.0")},
                                          1, GroupMark),
                         100, 24, 80, 22);
    csMarkCol = PlaceAt(new ColorSelector(WinColor::kAqua, GroupMark), 190, 24, 40, 22);
    Label7 = PlaceAt(new TextLabel(QStringLiteral("숫자 설정"), GroupMark), 12, 64);
    btnFont = PlaceAt(new GlowButton(QStringLiteral("폰트"), GroupMark), 100, 60, 80, 22);
    btnFont->setAutoDefault(false);
    csNumCol = PlaceAt(new ColorSelector(WinColor::kLime, GroupMark), 190, 60, 40, 22);
    // Both palettes stay open after a pick, so that colours can be tried.
    csMarkCol->SetCloseOnSelect(false);
    csNumCol->SetCloseOnSelect(false);
    // Hidden: it only holds the number font that btnFontClick reads and sets.
    Label1 = new TextLabel(QString(), GroupMark);
    Label1->hide();
}

void TFConfig::SetStepEditEnabled(LineEdit *edit, bool enabled)
{
    edit->setEnabled(enabled);
    // The frame goes with the enabled state, so a disabled step edit reads as plain text.
    edit->setFrame(enabled);
}

void TFConfig::showEvent(QShowEvent *event)
{
    FormShow(this);
    BorderlessDialog::showEvent(event);
}

void TFConfig::FormShow(QObject *)
{
    // Repeats the palette-close refresh on each show, so each face matches its selection even when
    // the colour was set while the palette was shut.
    csMarkColDropDownClose(csMarkCol);
    csNumColDropDownClose(csNumCol);
}

void TFConfig::csMarkColDropDownClose(QObject *) { csMarkCol->SetFaceColor(csMarkCol->SelectedColor()); }
void TFConfig::csNumColDropDownClose(QObject *) { csNumCol->SetFaceColor(csNumCol->SelectedColor()); }

void TFConfig::btnFontClick(QObject *)
{
    // The chooser starts from the last picked font; cancelling leaves it as it was.
    QFont font = Label1->font();
    if (!Dialogs::Current().ChooseFont(font))
        return;
    // A font carries no colour here: the numbers take theirs from csNumCol.
    Label1->setFont(font);
}

// Unchecking automatic step enables the manual step edit, and checking it disables the edit again.
void TFConfig::cbAutoHClick(QObject *) { SetStepEditEnabled(EditHGap, !cbAutoH->Checked()); }
void TFConfig::cbAutoVClick(QObject *) { SetStepEditEnabled(EditVGap, !cbAutoV->Checked()); }
