#pragma once

#include "platform/Bitmap32.h"
#include "platform/ColorSelector.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/InputHold.h"
#include "platform/LayeredImage.h"
#include "platform/PaintBox32.h"
#include "platform/SplashScreen.h"
#include "platform/StringGrid.h"
#include "scan/DzmState.h"
#include "scan/DztData.h"
#include "scan/ZoneGainTable.h"
#include "view/ColorMap.h"

#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QKeyEvent;

// The main window. Every control is a public member under its design name;
// much of the program's state lives in their tags, hints, captions and check
// marks, and the handlers of every part of the program read and write them
// directly. Event handlers are named control plus event.
class TF1 : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program path.
    explicit TF1(const QStringList &arguments, QWidget *owner = nullptr);
    ~TF1() override;

    // ---- top bar
    Panel *aPager1;
    GlowButton *AdvGlowButton20, *AdvGlowButton5, *AdvGlowButton1, *AdvGlowButton3;
    TextLabel *LabelFN;
    GlowButton *btnGugan;
    DropDownList *ComboBox2;
    Panel *PanelT;
    GlowButton *btnLRConv;
    TextLabel *Label5;
    GlowButton *btnURATE;
    TextLabel *Label7;
    GlowButton *btnGain, *AdvGlowButton2;
    DropDownList *ComboBox1;
    GlowButton *AdvGlowButton14;

    // ---- status bar and busy panel
    StatusBarPanels *StatusBar1;
    Panel *PnlMsg;

    // ---- client area
    Panel *PanelBG;
    Panel *Panel7, *Panel8;
    StringGrid *GridFiles;
    GlowButton *AdvGlowButton4, *AdvGlowButton6;

    Panel *Panel3;
    StringGrid *GridH, *Grid1;
    Panel *Panel6, *Panel4, *Panel5;
    TextLabel *LabelAvg, *LabelMax, *LabelMin;
    TextLabel *LabelAvgDist, *LabelAvgGap, *LabelAvgDepth;
    TextLabel *LabelMaxDist, *LabelMaxGap, *LabelMaxDepth;
    TextLabel *LabelMinDist, *LabelMinGap, *LabelMinDepth;
    Panel *PanelLB;
    CheckBoxControl *cbMarking;
    TextLabel *LabelMakerSize;
    ColorSelector *csMarkCol;
    TextLabel *Label3;
    ColorSelector *csNumCol;
    TextLabel *LabelMarkNum;
    GroupPanel *AdvGroupBox1;
    TextLabel *Label2;
    TrackBar *AdvTrackBar1;

    Panel *Panel1, *PnlImg;
    Panel *PanelDepthRuler, *Panel14, *Panel15, *Panel2;
    TextLabel *Label1, *lblDepthUnit, *lblDistUnit;
    ScrollBox *ScrollBox4;
    PaintBox32 *PaintLeftRuler;
    Panel *PanelScopeLeft;
    Panel *PanelData;
    Panel *PanelScope, *PnlScopeTop;
    PaintBox32 *PaintScopeTop;
    Panel *Panel9, *Panel10, *Panel11;
    ScrollBox *ScrollBox3;
    PaintBox32 *PaintScope;
    LineEdit *Edit1, *Edit2;
    GlowButton *btnToLeft, *btnToRight, *btnTooLeft, *btnTooRight;
    Panel *PanelDataImg;
    ScrollBox *ScrollBox2;
    PaintBox32 *PaintTopRuler;
    ScrollBox *ScrollBox1;
    LayeredImage *Image321;
    TextLabel *lblJpgName;
    // Pixels from the image's bottom edge up to the file-name stamp's top,
    // on screen as in the composite picture.
    static constexpr int kJpgNameAboveBottom = 26;

    // ---- pop-up menus
    PopupMenu *PopupMenu1;
    MenuItem *N7, *N9, *N6, *N1, *N2, *N5, *N3, *N4, *N10, *CSV2;
    PopupMenu *PopupMenu2;
    MenuItem *N8, *pmDelMarkMode, *N11, *JPG1, *JPG2, *JPG3, *N21, *XLS1, *N22, *N24, *N12OriSize, *N13, *N12,
        *N14, *N23, *N15, *N16, *N17, *N18, *N19, *N20;
    PopupMenu *PopupMenu3;
    MenuItem *MenuItem4, *MenuItem5, *MenuItem6, *MenuItem7, *MenuItem10;

    // ---- non-visual members
    Dialogs::FileRequest OpenDialog1;
    Dialogs::FileRequest SaveDialog1;
    SplashScreen *AdvSmoothSplashScreen1;

    // ---- private members of the window (public for the functions that
    // take the window first)
    QString ProgramDir;  // folder of the program file, no trailing separator
    QString ConfigPath;  // ProgramDir + "/QVX.cfg"
    int StartTop = -1;
    int StartLeft = -1;
    int ScanLoaded = 0;
    // True when a scan is loaded; otherwise tells the operator "자료가 없습니다."
    // and gives false.
    bool ScanLoadedOrSay() const;
    // The window's close was decided: its scan is torn down and it is going.
    // Its input stays held from then on (closeInputHold_); a handler called
    // anyway returns at once, without a message, a dialog or a file.
    bool Gone() const { return closeDecided_; }
    // Takes a new dielectric constant for the shown scan (typed or from a
    // depth calibration): the button shows it (hint as given, caption with
    // "0.0"), and every depth of the scan and of the markers scales by one
    // factor. A constant that DztData::DielectricFactor refuses (no finite
    // number above zero, a stored text that would not read back, or a depth
    // of the scan past what a marking file holds) or that would carry a
    // marker's depth past that limit is refused with a message, and nothing
    // changes. True when taken.
    bool ChangeDielectricOrSay(double dielectric, const QString &hint);
    // True when an "A" command line named a missing file: the program ends
    // without showing the window.
    bool TerminateRequested = false;

    // ---- zone-gain drag in the scope (scope pixels); the number of renders
    // during a drag is kept in the tag of Image321
    bool ScopeLeftHeld = false;  // left button pressed in the scope, not yet released
    QPoint ZoneDragPos;          // where the dragged point is
    QPoint ZoneDragRenderPos;    // drag position at the last render during the drag

    // ---- window life cycle
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void FormActivate(QObject *Sender);
    void FormCloseQuery(QObject *Sender, bool &CanClose);
    void FormClose(QObject *Sender);
    // Keeps the rulers and the scope in step with the image's scroll bars.
    void ScrollSyncWndProc(Qt::Orientation orientation, int newPosition);
    // The image's key handling; returns true when the key was consumed.
    bool ImageKeyWndProc(QKeyEvent *event);
    void HandleDroppedFiles(const QStringList &files);
    // With modified markings, asks "마킹이 수정되었습니다. 저장하시겠습니까?"; Yes
    // saves them and gives true: the command that asked then stops there.
    // A question dismissed without an answer also gives true (nothing
    // saved, nothing discarded); only No lets the command go on.
    bool SaveMarkingsOnRequest();
    void ApplicationEvents1Idle(QObject *Sender, bool &Done);

    // ---- event handlers
    void AdvGlowButton20Click(QObject *Sender);
    void AdvGlowButton5Click(QObject *Sender);
    void AdvGlowButton1Click(QObject *Sender);
    void AdvGlowButton3Click(QObject *Sender);
    void LabelFNDblClick(QObject *Sender);
    void btnGuganClick(QObject *Sender);
    void ComboBox2Select(QObject *Sender);
    void btnLRConvClick(QObject *Sender);
    void btnURATEClick(QObject *Sender);
    void btnGainClick(QObject *Sender);
    void AdvGlowButton2Click(QObject *Sender);
    void ComboBox1Select(QObject *Sender);
    void ComboBox1CloseUp(QObject *Sender);
    void AdvGlowButton14Click(QObject *Sender);
    void AdvGlowButton4Click(QObject *Sender);
    void AdvGlowButton6Click(QObject *Sender);
    void GridFilesDblClickCell(QObject *Sender, int ACol, int ARow);
    void GridHExpandNode(QObject *Sender, int ARow);
    void GridHContractNode(QObject *Sender, int ARow);
    void Grid1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void cbMarkingClick(QObject *Sender);
    void csMarkColDropDownClose(QObject *Sender);
    void csNumColDropDownClose(QObject *Sender);
    void AdvGroupBox1DblClick(QObject *Sender);
    void AdvTrackBar1Change(QObject *Sender);
    void Label1Click(QObject *Sender);
    void PaintLeftRulerPaintBuffer(QObject *Sender);
    void PaintTopRulerPaintBuffer(QObject *Sender);
    void PaintTopRulerDblClick(QObject *Sender);
    void PaintScopeTopPaintBuffer(QObject *Sender);
    void PaintScopePaintBuffer(QObject *Sender);
    void PaintScopeMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintScopeMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintScopeMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintScopeMouseEnter(QObject *Sender);
    void PaintScopeMouseLeave(QObject *Sender);
    void ScrollBox1Resize(QObject *Sender);
    void Edit1Change(QObject *Sender);
    void Edit1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void btnToLeftClick(QObject *Sender);
    void btnToRightClick(QObject *Sender);
    void btnTooLeftClick(QObject *Sender);
    void btnTooRightClick(QObject *Sender);
    void Image321MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Buttons: the mouse buttons held during the move (a left drag moves the
    // crosshair).
    void Image321MouseMove(QObject *Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image321MouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image321MouseEnter(QObject *Sender);
    void Image321MouseLeave(QObject *Sender);
    void N7Click(QObject *Sender);
    void N9Click(QObject *Sender);
    void N1Click(QObject *Sender);
    void N2Click(QObject *Sender);
    void N3Click(QObject *Sender);
    void N4Click(QObject *Sender);
    void CSV2Click(QObject *Sender);
    void N8Click(QObject *Sender);
    void pmDelMarkModeClick(QObject *Sender);
    void JPG1Click(QObject *Sender);
    void JPG2Click(QObject *Sender);
    void JPG3Click(QObject *Sender);
    void XLS1Click(QObject *Sender);
    void N24Click(QObject *Sender);
    void N12OriSizeClick(QObject *Sender);
    void N12Click(QObject *Sender);
    void N14Click(QObject *Sender);
    void N23Click(QObject *Sender);
    void N16Click(QObject *Sender);
    void N17Click(QObject *Sender);
    void N19Click(QObject *Sender);
    void N20Click(QObject *Sender);
    // Paint event of the image's overlay layer.
    void PaintMarkerLayer(QObject *Sender, Bitmap32 &Buffer);
    void MenuItem4Click(QObject *Sender);
    void MenuItem5Click(QObject *Sender);
    void MenuItem6Click(QObject *Sender);
    void MenuItem10Click(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateTopBar();
    void CreateTopBarRight();
    void CreateStatusBar();
    void CreateFileListPanel();
    void CreateDataPanel();
    void CreateStatisticsRows();
    void CreateMarkerAppearanceRow();
    void CreateZoomGroup();
    void CreateImageArea();
    void CreateDepthRulerPanel();
    void CreateScopePanel();
    void CreateImagePanel();
    void CreateMenus();
    void CreateNonVisual();
    void BindEvents();
    void BindMenus();
    void ReadCommandLine();
    void CloseOpenLists();
    // The close under way, from the event loop once no command waits:
    // decides it and closes the window, or keeps it.
    void RunClose();
    // Asks about modified markings; true when the window goes (its scan is
    // then torn down), false when it stays with its markings.
    bool DecideClose();

    QStringList arguments_;
    bool commandLineOpened_ = false;  // the command-line files were opened
    // A close is under way: it waits for the end of a command or asks about
    // modified markings; further closes are the same request.
    bool closeUnderWay_ = false;
    bool closeDecided_ = false;  // the window goes: its close is accepted
    // Drops input to the window while a close is under way.
    std::unique_ptr<InputHold> closeInputHold_;
    int scrollPosH_ = 0;
    int scrollPosV_ = 0;
    // Keys held down on the image, from its press and release events.
    QSet<int> heldImageKeys_;
};

// ---- window-wide values
extern TF1 *F1;
extern DztData *MainScan;
extern ZoneGainTable *MainZoneGain;
extern ColorMap *MainColorMap;
extern DzmState LoadedDzm;
extern QString NumberMask0, NumberMask1, NumberMask2, NumberMask3, NumberMask4;
extern bool MarkingModified;
extern double PressX, PressY;
extern double LastMouseX, LastMouseY;
extern double CrosshairX, CrosshairY;
extern bool CrosshairVisible;
extern double ScopeTailValue;
extern int SelectedZonePoint;
extern int HitTolerancePx;
extern bool FirstShowPending;

// Sets the window-wide values to their start values: the number masks, an
// empty LoadedDzm and the initial values above. Run once before the window
// is made (tests run it before each window).
void InitMainGlobals();

