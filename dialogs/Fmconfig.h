#pragma once

#include "dialogs/BorderlessDialog.h"
#include "platform/ColorSelector.h"
#include "platform/Controls.h"

// "설정": units and ruler steps of both axes, marker size and colour, colour
// and font of the marker numbers, the scope side and the file-name stamp of
// pictures. The dialog only holds the values; its opener fills it from the
// main window and applies it.
class TFConfig : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFConfig(QWidget *owner);

    GroupPanel *GroupH, *GroupV, *GroupMark;
    DropDownList *cbHUnit;
    TextLabel *Label5;
    LineEdit *EditHGap;
    CheckBoxControl *cbAutoH;
    DropDownList *cbVUnit;
    TextLabel *Label9;
    LineEdit *EditVGap;
    CheckBoxControl *cbAutoV;
    TextLabel *Label3;
    DropDownList *cbMarkSize;
    ColorSelector *csMarkCol;
    TextLabel *Label7;
    GlowButton *btnFont;
    // Carries the marker-number font while the dialog is open; never shown.
    TextLabel *Label1;
    ColorSelector *csNumCol;
    TextLabel *Label4;
    DropDownList *cbScopePos;
    CheckBoxControl *chkJpgOn;
    GlowButton *AdvGlowButton2, *AdvGlowButton1;

    void FormShow(QObject *Sender);
    void btnFontClick(QObject *Sender);
    void cbAutoHClick(QObject *Sender);
    void cbAutoVClick(QObject *Sender);
    void csMarkColDropDownClose(QObject *Sender);
    void csNumColDropDownClose(QObject *Sender);

    // A step edit enabled with a single-line border, or disabled without one.
    static void SetStepEditEnabled(LineEdit *edit, bool enabled);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateAxisGroups();
    void CreateMarkingGroup();
};

// The settings dialog while it is open; null otherwise.
extern TFConfig *FConfig;
