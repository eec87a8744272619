/*
 * Builds the program's main window and holds the globals the rest of the program shares: the
 * current scan, zone gains, colour map, the marking file just read, number masks and mouse and
 * crosshair state. The constructor creates every control in a fixed order, parenting and docking
 * panels inside one another, then adds menus and dialogs and calls FormCreate. Show, activation
 * and close events are handed to the form handlers. Closing is split off into a deferred decision
 * that waits for any command waiting on the operator and holds input meanwhile. An event filter on
 * the image records held keys and keeps the picture-name label near its bottom edge.
 */
#include "app/Fm1.h"

#include "app/QuarvexApplication.h"
#include "platform/Fonts.h"
#include "platform/WinColor.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

// Cleared by the destructor only when it points to that window.
TF1 *F1 = nullptr;
DztData *MainScan = nullptr;
ZoneGainTable *MainZoneGain = nullptr;
ColorMap *MainColorMap = nullptr;
DzmState LoadedDzm;
QString NumberMask0, NumberMask1, NumberMask2, NumberMask3, NumberMask4;
bool MarkingModified = false;
double PressX = 0, PressY = 0;
double LastMouseX = 0, LastMouseY = 0;
double CrosshairX = 0, CrosshairY = 0;
bool CrosshairVisible = true;
double ScopeTailValue = 0;
int SelectedZonePoint = -1;
int HitTolerancePx = 5;
// showEvent reads this before FormShow runs, so its value at the start of a show decides whether
// FormActivate is queued.
bool FirstShowPending = true;

// Sets every global back to the value of its definition above and fills the five number masks,
// which run from no digits after the point to four; the marking-file state drops its carried scan
// and load state before ResetForRead is called.
void InitMainGlobals()
{
    NumberMask0 = QStringLiteral("0");
    NumberMask1 = QStringLiteral("0.0");
    NumberMask2 = QStringLiteral("0.00");
    NumberMask3 = QStringLiteral("0.000");
    NumberMask4 = QStringLiteral("0.0000");
    LoadedDzm.scan.reset();
    LoadedDzm.loadState = DzmState::kNothing;
    LoadedDzm.ResetForRead();
    MarkingModified = false;
    PressX = PressY = LastMouseX = LastMouseY = CrosshairX = CrosshairY = 0;
    CrosshairVisible = true;
    ScopeTailValue = 0;
    SelectedZonePoint = -1;
    HitTolerancePx = 5;
    FirstShowPending = true;
}

namespace {

// The design size sets the first window size, and its width is the right edge that the top bar's
// right-anchored controls are measured against.
constexpr int kDesignWidth = 1136;
constexpr int kDesignHeight = 761;

// The size argument is passed on to Fonts::Design as pixels, with bold off unless asked for.
QFont Gulim(int pixels, bool bold = false) { return Fonts::Design(QStringLiteral("굴림"), pixels, bold); }
QFont Tahoma(int pixels, bool bold = false) { return Fonts::Design(QStringLiteral("Tahoma"), pixels, bold); }

// Moves the control and resizes it only when both width and height are positive, so leaving them
// at -1 keeps the control's own size; it returns the control so creating, placing and assigning a
// member fit one line.
template <typename T>
T *Placed(T *control, int x, int y, int w = -1, int h = -1)
{
    control->move(x, y);
    if (w > 0 && h > 0)
        control->resize(w, h);
    return control;
}

// The window's icon: a small radargram-like hyperbola on dark blue.
QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0x20, 0x40, 0x70));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    // Qt takes arc angles in sixteenths of a degree: this arc starts at 20 degrees and runs for
    // 140, under a line across the top.
    p.drawArc(QRectF(4, 12, 24, 30), 20 * 16, 140 * 16);
    p.drawLine(QPointF(2, 6), QPointF(30, 6));
    return QIcon(pixmap);
}

Panel *WhitePanel(QWidget *parent, int w, int h)
{
    // Only size and white colour are set here; placing or docking is left to the caller.
    auto *p = new Panel(parent);
    p->resize(w, h);
    p->SetColor(Qt::white);
    return p;
}

}  // namespace

TF1::TF1(const QStringList &arguments, QWidget *owner) : QWidget(owner), arguments_(arguments)
{
    setWindowTitle(QStringLiteral("Quarvex v1.6"));
    setFont(Tahoma(11));
    setWindowIcon(ProgramIcon());
    resize(kDesignWidth, kDesignHeight);
    // Centres the window on the primary screen's free area; with no screen it keeps its default
    // position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setAcceptDrops(true);
    // The top bar and status bar are created first because they are docked here, ahead of PanelBG;
    // the Create calls after the docking build inside PanelBG, so it must exist by then.
    auto *docks = new DockLayout(this);
    CreateTopBar();
    CreateStatusBar();
    PanelBG = WhitePanel(this, kDesignWidth, 600);
    docks->Add(aPager1, DockLayout::Dock::Top);
    docks->Add(StatusBar1, DockLayout::Dock::Bottom);
    docks->Add(PanelBG, DockLayout::Dock::Client);
    CreateFileListPanel();
    CreateDataPanel();
    CreateImageArea();
    CreateMenus();
    CreateNonVisual();
    BindEvents();
    BindMenus();
    // Both are emptied before FormCreate, so it starts with no program folder and no settings
    // path.
    ProgramDir.clear();
    ConfigPath.clear();
    try {
        FormCreate(this);
    } catch (...) {
        ShowEscapedException();  // the window starts with what was done so far
    }
}

TF1::~TF1()
{
    ProgramDir.clear();
    ConfigPath.clear();
    // Only the window F1 points to clears it, so destroying another window leaves the pointer to
    // the live one.
    if (F1 == this)
        F1 = nullptr;
}

void TF1::CreateTopBar()
{
    aPager1 = WhitePanel(this, kDesignWidth, 49);
    AdvGlowButton20 = Placed(new GlowButton(QStringLiteral("열기"), aPager1), 11, 15, 50, 22);
    AdvGlowButton5 = Placed(new GlowButton(QStringLiteral("저장"), aPager1), 67, 15, 50, 22);
    AdvGlowButton1 = Placed(new GlowButton(QStringLiteral("설정"), aPager1), 123, 15, 50, 22);
    AdvGlowButton3 = Placed(new GlowButton(QStringLiteral("여러 파일"), aPager1), 196, 15, 80, 22);
    AdvGlowButton3->SetCheckStyle(true);
    LabelFN = Placed(new TextLabel(QStringLiteral("_"), aPager1), 306, 18);
    LabelFN->setFont(Tahoma(15));
    LabelFN->adjustSize();
    LabelFN->SetShowHint(true);
    btnGugan = Placed(new GlowButton(QStringLiteral("구간게인"), aPager1), 536, 14, 74, 22);
    btnGugan->SetCheckStyle(true);
    aPager1->AnchorRight(btnGugan, kDesignWidth);
    // Item i reads i + 2, so the starting index 3 shows " 5"; the list starts disabled.
    ComboBox2 = new DropDownList({QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 4"), QStringLiteral(" 5"),
                                  QStringLiteral(" 6"), QStringLiteral(" 7"), QStringLiteral(" 8"), QStringLiteral(" 9"),
                                  QStringLiteral("10")},
                                 3, aPager1);
    Placed(ComboBox2, 613, 14, 39, 22);
    ComboBox2->setEnabled(false);
    aPager1->AnchorRight(ComboBox2, kDesignWidth);
    CreateTopBarRight();
}

void TF1::CreateTopBarRight()
{
    PanelT = Placed(new Panel(aPager1), 658, 9, 425, 30);
    PanelT->SetSingleBorder(true);
    aPager1->AnchorRight(PanelT, kDesignWidth);
    btnLRConv = Placed(new GlowButton(QStringLiteral("좌우 반전"), PanelT), 7, 3, 74, 22);
    Label5 = Placed(new TextLabel(QStringLiteral("유전율"), PanelT), 109, 8);
    btnURATE = Placed(new GlowButton(QStringLiteral("0"), PanelT), 153, 3, 77, 22);
    btnURATE->setFont(Gulim(16));
    Label7 = Placed(new TextLabel(QStringLiteral("게인"), PanelT), 260, 8);
    btnGain = Placed(new GlowButton(QStringLiteral("1.0"), PanelT), 292, 3, 60, 22);
    btnGain->setFont(Gulim(16));
    AdvGlowButton2 = Placed(new GlowButton(QStringLiteral("선택"), PanelT), 357, 3, 60, 22);
    // Holds the seven gain factors, starting at index 3, "x1.0"; it is placed exactly over
    // AdvGlowButton2 and starts hidden.
    ComboBox1 = new DropDownList({QStringLiteral("x2.0"), QStringLiteral("x1.6"), QStringLiteral("x1.3"),
                                  QStringLiteral("x1.0"), QStringLiteral("x0.7"), QStringLiteral("x0.4"),
                                  QStringLiteral("x0.1")},
                                 3, PanelT);
    Placed(ComboBox1, 357, 3, 60, 22);
    ComboBox1->hide();
    AdvGlowButton14 = new GlowButton(QStringLiteral("정보"), aPager1);
    AdvGlowButton14->setFont(Gulim(13));
    // The width is the caption's text advance plus 16 pixels, so it follows the font set just
    // before.
    AdvGlowButton14->resize(AdvGlowButton14->fontMetrics().horizontalAdvance(AdvGlowButton14->text()) + 16, 22);
    AdvGlowButton14->move(1091, 13);
    // Records the gap between the button's right edge and the design width as a dynamic property
    // instead of anchoring it through the bar; for a 40-pixel button the gap is 1136 - 1091 - 40 =
    // 5.
    AdvGlowButton14->setProperty("anchorRightGap", kDesignWidth - 1091 - AdvGlowButton14->width());
}

void TF1::CreateStatusBar()
{
    StatusBar1 = new StatusBarPanels(this);
    StatusBar1->resize(kDesignWidth, 19);
    StatusBar1->AddTextPanel(200);
    StatusBar1->AddTextPanel(200);
    StatusBar1->AddProgressPanel(300);

    // The busy panel is a direct child of the window and is not docked, so it can be raised over
    // the docked panels; BusyState moves it to the centre each time it is shown, for a 1136-wide
    // window to x = (1136 - 841) * 0.5 = 147, keeping y at 345.
    PnlMsg = Placed(new Panel(this), 168, 345, 841, 81);
    PnlMsg->SetSingleBorder(true);
    PnlMsg->setFont(Tahoma(21, true));
    PnlMsg->SetCaption(QStringLiteral("잠시 기다려 주세요!"));
    PnlMsg->hide();
}

void TF1::CreateFileListPanel()
{
    Panel7 = new Panel(PanelBG);
    Panel7->resize(300, 100);
    Panel7->SetColor(WinColor::ToQColor(WinColor::kSilver));
    PanelBG->Docks()->Add(Panel7, DockLayout::Dock::Left, 5);
    Panel7->hide();
    GridFiles = new StringGrid(3, 40, 1, 1, Panel7);
    GridFiles->setFont(Gulim(13));
    GridFiles->SetCell(0, 0, QStringLiteral("No"));
    GridFiles->SetCell(1, 0, QStringLiteral("Files"));
    // The three columns take 40 + 229 + 24 = 293 of the panel's 300 pixels.
    GridFiles->SetColWidth(0, 40);
    GridFiles->SetColWidth(1, 229);
    GridFiles->SetColWidth(2, 24);
    GridFiles->SetRowHeight(0, 22);
    GridFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridFiles->DeleteKeyRemovesRow = true;
    GridFiles->SetColSizing(true);
    Panel8 = new Panel(Panel7);
    Panel8->resize(300, 40);
    Panel7->Docks()->Add(Panel8, DockLayout::Dock::Bottom);
    Panel7->Docks()->Add(GridFiles, DockLayout::Dock::Client);
    AdvGlowButton4 = Placed(new GlowButton(QStringLiteral("여러 파일 열기"), Panel8), 8, 8, 134, 24);
    AdvGlowButton6 = Placed(new GlowButton(QStringLiteral("여러 파일 작업"), Panel8), 148, 8, 134, 24);
}

void TF1::CreateDataPanel()
{
    Panel3 = WhitePanel(PanelBG, 300, 100);
    PanelBG->Docks()->Add(Panel3, DockLayout::Dock::Left);
    // Column 2 of this grid receives a marking file's non-blank header texts, row i + 1 for text
    // i, when ApplyLoadedFile applies the file.
    GridH = new StringGrid(3, 12, 0, 0, Panel3);
    GridH->resize(300, 254);
    GridH->setFont(Gulim(12));
    GridH->SetColWidth(0, 35);
    GridH->SetColWidth(1, 120);
    GridH->SetColWidth(2, 120);
    GridH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridH->SetShowSelection(false);
    Panel3->Docks()->Add(GridH, DockLayout::Dock::Top);

    // Six columns, of which only the first four get a heading; Tag starts at 0, and
    // ApplyLoadedFile sets it back to 0 after each load.
    Grid1 = new StringGrid(6, 40, 1, 1, Panel3);
    Grid1->resize(300, 300);
    Grid1->setFont(Gulim(13));
    const QStringList heads = {QStringLiteral("No"), QStringLiteral("거리 [cm]"), QStringLiteral("간격 [cm]"),
                               QStringLiteral("깊이 [cm]")};
    for (int c = 0; c < heads.size(); ++c)
        Grid1->SetCell(c, 0, heads[c]);
    Grid1->SetColWidth(0, 35);
    for (int c = 1; c < 6; ++c)
        Grid1->SetColWidth(c, 79);
    Grid1->SetRowHeight(0, 22);
    Grid1->SetColSizing(true);
    Grid1->Tag = 0;
    Panel3->Docks()->Add(Grid1, DockLayout::Dock::Client);
    CreateStatisticsRows();
    CreateMarkerAppearanceRow();
    CreateZoomGroup();
}

void TF1::CreateStatisticsRows()
{
    // Builds one bottom-docked white row with a caption and three right-aligned 50-pixel value
    // labels; each label's left edge is its x less 40, so the 91 column spans 51 to 101.
    auto row = [this](const QString &caption, TextLabel *&head, TextLabel *&dist, TextLabel *&gap, TextLabel *&depth) {
        auto *panel = WhitePanel(Panel3, 300, 27);
        panel->SetSingleBorder(true);
        Panel3->Docks()->Add(panel, DockLayout::Dock::Bottom);
        head = Placed(new TextLabel(caption, panel), 8, 6);
        TextLabel **values[] = {&dist, &gap, &depth};
        const int x[] = {91, 166, 242};
        for (int i = 0; i < 3; ++i) {
            *values[i] = Placed(new TextLabel(QStringLiteral("0.0"), panel), x[i] - 40, 6, 50, 15);
            (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return panel;
    };
    Panel6 = row(QStringLiteral("평균"), LabelAvg, LabelAvgDist, LabelAvgGap, LabelAvgDepth);
    Panel4 = row(QStringLiteral("최대"), LabelMax, LabelMaxDist, LabelMaxGap, LabelMaxDepth);
    Panel5 = row(QStringLiteral("최소"), LabelMin, LabelMinDist, LabelMinGap, LabelMinDepth);
}

void TF1::CreateMarkerAppearanceRow()
{
    PanelLB = WhitePanel(Panel3, 300, 27);
    Panel3->Docks()->Add(PanelLB, DockLayout::Dock::Bottom);
    cbMarking = Placed(new CheckBoxControl(QStringLiteral("마킹"), PanelLB), 8, 4, 56, 19);
    LabelMakerSize = Placed(new TextLabel(QStringLiteral("마커"), PanelLB), 76, 6);
    // The marker label's tag holds the marker size, which the settings file reads and writes.
    LabelMakerSize->Tag = 0;
    // Both colour selectors start at these colours; GetConfig replaces them with the stored or
    // default ones.
    csMarkCol = Placed(new ColorSelector(WinColor::kAqua, PanelLB), 104, 4, 26, 18);
    Label3 = Placed(new TextLabel(QStringLiteral("숫자"), PanelLB), 146, 6);
    csNumCol = Placed(new ColorSelector(WinColor::kLime, PanelLB), 174, 4, 26, 18);
    LabelMarkNum = Placed(new TextLabel(QStringLiteral("숫자"), PanelLB), 214, 6);
    LabelMarkNum->setFont(Gulim(13));
    // The label stays hidden; its font is where the marker number font is kept, and the settings
    // file saves it.
    LabelMarkNum->hide();
}

void TF1::CreateZoomGroup()
{
    AdvGroupBox1 = new GroupPanel(Panel3);
    AdvGroupBox1->resize(300, 50);
    Panel3->Docks()->Add(AdvGroupBox1, DockLayout::Dock::Bottom);
    Label2 = Placed(new TextLabel(QStringLiteral("▼"), AdvGroupBox1), 6, 2);
    AdvTrackBar1 = new TrackBar(-10, 10, 0, AdvGroupBox1);
    AdvTrackBar1->resize(300, 30);
    AdvGroupBox1->Docks()->Add(AdvTrackBar1, DockLayout::Dock::Bottom);
}

void TF1::CreateImageArea()
{
    // The image area nests Panel1, then PnlImg, which holds the depth ruler and a one-pixel-wide
    // panel on the left and PanelData as client; the depth ruler is docked first.
    Panel1 = WhitePanel(PanelBG, 600, 600);
    PanelBG->Docks()->Add(Panel1, DockLayout::Dock::Client);
    PnlImg = WhitePanel(Panel1, 600, 600);
    Panel1->Docks()->Add(PnlImg, DockLayout::Dock::Client, 3);
    CreateDepthRulerPanel();
    PanelScopeLeft = WhitePanel(PnlImg, 1, 100);
    PnlImg->Docks()->Add(PanelScopeLeft, DockLayout::Dock::Left);
    PanelData = WhitePanel(PnlImg, 500, 600);
    PnlImg->Docks()->Add(PanelData, DockLayout::Dock::Client);
    CreateScopePanel();
    CreateImagePanel();
}

void TF1::CreateDepthRulerPanel()
{
    PanelDepthRuler = WhitePanel(PnlImg, 70, 600);
    PnlImg->Docks()->Add(PanelDepthRuler, DockLayout::Dock::Left);
    Panel14 = WhitePanel(PanelDepthRuler, 70, 600);
    PanelDepthRuler->Docks()->Add(Panel14, DockLayout::Dock::Client);
    Panel15 = WhitePanel(Panel14, 70, 50);
    Panel14->Docks()->Add(Panel15, DockLayout::Dock::Top);
    Panel2 = WhitePanel(Panel15, 70, 50);
    Panel15->Docks()->Add(Panel2, DockLayout::Dock::Client);
    Label1 = Placed(new TextLabel(QStringLiteral("▼"), Panel2), 52, 4);
    Label1->setFont(Gulim(13));
    Label1->setStyleSheet(QStringLiteral("color:red"));
    Label1->adjustSize();
    Label1->Tag = 1;
    // The unit captions stand where the composite picture writes them.
    lblDistUnit = Placed(new TextLabel(QStringLiteral("M"), Panel2), 14, 3);
    lblDistUnit->setFont(Gulim(16, true));
    lblDistUnit->adjustSize();
    // The unit labels' tags start at 0 and 1 and are replaced by the marking file's distance and
    // depth units when one is applied.
    lblDistUnit->Tag = 0;
    lblDepthUnit = Placed(new TextLabel(QStringLiteral("cm"), Panel2), 14, 28);
    lblDepthUnit->setFont(Gulim(12, true));
    lblDepthUnit->adjustSize();
    lblDepthUnit->Tag = 1;
    ScrollBox4 = new ScrollBox(Panel14);
    ScrollBox4->SetScrollBarsVisible(false, false);
    Panel14->Docks()->Add(ScrollBox4, DockLayout::Dock::Client);
    // The left ruler fills the content of a scroll box whose scroll bars are both hidden, docked
    // there through a layout made for that content.
    PaintLeftRuler = new PaintBox32(ScrollBox4->Content());
    (new DockLayout(ScrollBox4->Content()))->Add(PaintLeftRuler, DockLayout::Dock::Client);
}

void TF1::CreateScopePanel()
{
    PanelScope = WhitePanel(PanelData, 218, 600);
    // The scope starts docked to the left of the image; ReadConfig moves it right when SCOPE_POS
    // is nonzero.
    PanelData->Docks()->Add(PanelScope, DockLayout::Dock::Left);
    PnlScopeTop = WhitePanel(PanelScope, 218, 50);
    PanelScope->Docks()->Add(PnlScopeTop, DockLayout::Dock::Top);
    PaintScopeTop = new PaintBox32(PnlScopeTop);
    PaintScopeTop->resize(218, 24);
    PnlScopeTop->Docks()->Add(PaintScopeTop, DockLayout::Dock::Top);
    auto caption = [this](const QString &text, int width) {
        auto *p = WhitePanel(PnlScopeTop, width, 26);
        p->setFont(Tahoma(15));
        p->SetCaption(text);
        return p;
    };
    // The three caption panels show -2.0, 0.0 and 2.0 and are docked left, right and in the
    // middle.
    Panel9 = caption(QStringLiteral("-2.0"), 30);
    Panel10 = caption(QStringLiteral("0.0"), 100);
    Panel11 = caption(QStringLiteral("2.0"), 30);
    PnlScopeTop->Docks()->Add(Panel9, DockLayout::Dock::Left);
    PnlScopeTop->Docks()->Add(Panel11, DockLayout::Dock::Right);
    PnlScopeTop->Docks()->Add(Panel10, DockLayout::Dock::Client);

    ScrollBox3 = new ScrollBox(PanelScope);
    ScrollBox3->SetScrollBarsVisible(false, false);
    PanelScope->Docks()->Add(ScrollBox3, DockLayout::Dock::Client);
    QWidget *content = ScrollBox3->Content();
    PaintScope = new PaintBox32(content);
    (new DockLayout(content))->Add(PaintScope, DockLayout::Dock::Client);
    // The two edits and four arrow buttons sit at the origin of the scope's content, and all start
    // hidden.
    Edit1 = Placed(new LineEdit(QStringLiteral("0"), content), 0, 0, 50, 19);
    Edit1->SetHint(QStringLiteral("게인 증감 배수"));
    Edit1->SetShowHint(true);
    Edit2 = Placed(new LineEdit(QStringLiteral("0"), content), 0, 0, 50, 19);
    btnToLeft = Placed(new GlowButton(QStringLiteral("◀"), content), 0, 0, 30, 25);
    btnToRight = Placed(new GlowButton(QStringLiteral("▶"), content), 0, 0, 30, 25);
    btnTooLeft = Placed(new GlowButton(QStringLiteral("◀◀"), content), 0, 0, 74, 25);
    btnTooRight = Placed(new GlowButton(QStringLiteral("▶▶"), content), 0, 0, 78, 25);
    btnTooLeft->setFlat(true);
    btnTooRight->setFlat(true);
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(btnToLeft), static_cast<QWidget *>(btnToRight),
                       static_cast<QWidget *>(btnTooLeft), static_cast<QWidget *>(btnTooRight)})
        w->hide();
}

void TF1::CreateImagePanel()
{
    PanelDataImg = WhitePanel(PanelData, 400, 600);
    PanelData->Docks()->Add(PanelDataImg, DockLayout::Dock::Client);
    ScrollBox2 = new ScrollBox(PanelDataImg);
    ScrollBox2->resize(400, 50);
    ScrollBox2->SetScrollBarsVisible(false, false);
    PanelDataImg->Docks()->Add(ScrollBox2, DockLayout::Dock::Top);
    PaintTopRuler = Placed(new PaintBox32(ScrollBox2->Content()), 5, 3, 226, 50);
    PaintTopRuler->PaintExposedOnly = true;  // as wide as the image

    ScrollBox1 = new ScrollBox(PanelDataImg);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelDataImg->Docks()->Add(ScrollBox1, DockLayout::Dock::Client);
    // The layered image is made without a parent; setWidget reparents it to the scroll area, which
    // then resizes it along with itself.
    Image321 = new LayeredImage(nullptr);
    Image321->setAutoFillBackground(true);
    ScrollBox1->setWidget(Image321);
    ScrollBox1->setWidgetResizable(true);
    lblJpgName = new TextLabel(QStringLiteral("M"), Image321);
    lblJpgName->setFont(Gulim(16, true));
    lblJpgName->setStyleSheet(QStringLiteral("color:#FF00FF"));
    lblJpgName->adjustSize();
    // The picture-name label starts at y 611, but every resize of the image moves it to
    // kJpgNameAboveBottom above the image's bottom edge through the event filter.
    lblJpgName->move(10, 611);
    // Tag 1 is only the start value; GetConfig replaces it from JpgFileNameOn, whose default is
    // also 1.
    lblJpgName->Tag = 1;
    lblJpgName->hide();
    // The filter sees the image's key presses and releases, its focus loss and its resizes.
    Image321->installEventFilter(this);
}

void TF1::CreateMenus()
{
    // Three pop-up menus: one on the marker table, one on the image, and one shared by the file
    // list and the batch-work button.
    PopupMenu1 = new PopupMenu(this);
    N7 = PopupMenu1->AddItem(QStringLiteral("선택 줄 삭제"));
    N9 = PopupMenu1->AddItem(QStringLiteral("전체 삭제"));
    N6 = PopupMenu1->AddItem(QStringLiteral("-"));
    N1 = PopupMenu1->AddItem(QStringLiteral("거리 정렬 [올림]"));
    N2 = PopupMenu1->AddItem(QStringLiteral("거리 정렬 [내림]"));
    N5 = PopupMenu1->AddItem(QStringLiteral("-"));
    N3 = PopupMenu1->AddItem(QStringLiteral("깊이 정렬 [올림]"));
    N4 = PopupMenu1->AddItem(QStringLiteral("깊이 정렬 [내림]"));
    N10 = PopupMenu1->AddItem(QStringLiteral("-"));
    CSV2 = PopupMenu1->AddItem(QStringLiteral(" CSV 저장"));
    PopupMenu1->AttachTo(Grid1);

    PopupMenu2 = new PopupMenu(this);
    N8 = PopupMenu2->AddItem(QStringLiteral("마킹"));
    pmDelMarkMode = PopupMenu2->AddItem(QStringLiteral("마킹 삭제 모드"));
    N11 = PopupMenu2->AddItem(QStringLiteral("-"));
    JPG1 = PopupMenu2->AddItem(QStringLiteral("그림 (JPG) 저장"));
    JPG2 = PopupMenu2->AddItem(QStringLiteral("그림 (JPG) 저장 [마킹 포함]"));
    JPG3 = PopupMenu2->AddItem(QStringLiteral("그림 화면 (JPG) 저장"));
    N21 = PopupMenu2->AddItem(QStringLiteral("-"));
    XLS1 = PopupMenu2->AddItem(QStringLiteral("엑셀저장 [ *.XLS ]"));
    N22 = PopupMenu2->AddItem(QStringLiteral("-"));
    N24 = PopupMenu2->AddItem(QStringLiteral("원본 크기로 보기"));
    N12OriSize = PopupMenu2->AddItem(QStringLiteral("원본 크기로 그림 저장 옵션"));
    N13 = PopupMenu2->AddItem(QStringLiteral("-"));
    N12 = PopupMenu2->AddItem(QStringLiteral("심도 변경"));
    N14 = PopupMenu2->AddItem(QStringLiteral("수평 시종점 변경"));
    N23 = PopupMenu2->AddItem(QStringLiteral("수직 시종점 변경"));
    N15 = PopupMenu2->AddItem(QStringLiteral("-"));
    N16 = PopupMenu2->AddItem(QStringLiteral("데이터창 숨기기"));
    N17 = PopupMenu2->AddItem(QStringLiteral("스코프창 숨기기"));
    N18 = PopupMenu2->AddItem(QStringLiteral("-"));
    N19 = PopupMenu2->AddItem(QStringLiteral("스코프 자동 맞추기"));
    N20 = PopupMenu2->AddItem(QStringLiteral("스코프 이동 켜기"));
    PopupMenu2->AttachTo(Image321);

    PopupMenu3 = new PopupMenu(this);
    MenuItem4 = PopupMenu3->AddItem(QStringLiteral("그림 (JPG) 저장"));
    MenuItem5 = PopupMenu3->AddItem(QStringLiteral("그림 (JPG) 저장 [마킹 포함]"));
    MenuItem6 = PopupMenu3->AddItem(QStringLiteral("그림 화면 (JPG) 저장"));
    MenuItem7 = PopupMenu3->AddItem(QStringLiteral("-"));
    MenuItem10 = PopupMenu3->AddItem(QStringLiteral("엑셀저장 [ *.XLS ]"));
    PopupMenu3->AttachTo(GridFiles);
    PopupMenu3->AttachTo(AdvGlowButton6);
    // After the attach, the button itself carries no drop-down menu.
    AdvGlowButton6->setMenu(nullptr);
}

void TF1::CreateNonVisual()
{
    // Filters come as description and pattern pairs, here DZT scans and DZM marking files; several
    // files may be chosen at once.
    OpenDialog1.filter = QStringLiteral("계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM");
    OpenDialog1.defaultExt = QStringLiteral(".DZT");
    OpenDialog1.multiple = true;
    SaveDialog1.filter = QStringLiteral("마킹 파일|*.DZM");
    SaveDialog1.defaultExt = QStringLiteral(".DZM");
    SaveDialog1.confirmOverwrite = true;
    AdvSmoothSplashScreen1 = new SplashScreen(this);
    AdvSmoothSplashScreen1->CloseAfterMs = 3000;
}

void TF1::showEvent(QShowEvent *event)
{
    // Taken before the base show and FormShow run; the queued FormActivate runs after this event
    // returns, with the window shown.
    const bool first = FirstShowPending;
    QWidget::showEvent(event);
    FormShow(this);
    // Without a window manager (or with one that does not activate new
    // windows) no activation may follow: the first show stands in for it.
    // FormActivate opens the command-line files only once either way.
    if (first)
        QMetaObject::invokeMethod(this, [this] { FormActivate(this); }, Qt::QueuedConnection);
}

void TF1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Every activation calls FormActivate, not only the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TF1::closeEvent(QCloseEvent *event)
{
    // A close is decided outside the close event, from the event loop: its
    // question and the save that may follow run event loops of their own,
    // and what they deliver meanwhile (a second close, input queued with the
    // first) must find the window whole and the close still undecided.
    if (closeDecided_) {
        // Once a close has been decided, each close event runs FormClose and is accepted.
        FormClose(this);
        event->accept();
        return;
    }
    event->ignore();
    if (closeUnderWay_)
        return;  // the same request again
    closeUnderWay_ = true;
    // A close that arrives while a command waits for the operator (inside
    // its message box or dialog) waits for the end of that command: the
    // command goes on using what the close would free.
    const bool commandWaits = Dialogs::CommandWaiting();
    if (!commandWaits && !MarkingModified) {
        // Nothing to ask: the close is decided here and now.
        if (DecideClose()) {
            FormClose(this);
            event->accept();
        }
        return;
    }
    // Input stays held while the close waits, so nothing reaches the window between this event and
    // RunClose.
    closeInputHold_ = std::make_unique<InputHold>(this);
    if (!commandWaits)
        CloseOpenLists();  // now: a click queued on an open menu finds it closed
    // For example, closing with unsaved marks and no command waiting: this event is ignored, input
    // is held, open lists close, and RunClose later asks through FormCloseQuery; if that allows
    // it, close() comes back here with closeDecided_ set.
    Dialogs::AfterWaiting(this, [this] { RunClose(); });
}

void TF1::RunClose()
{
    // A command started meanwhile (from input that came before the close)
    // and waits for the operator: the close follows its end.
    if (Dialogs::CommandWaiting()) {
        Dialogs::AfterWaiting(this, [this] { RunClose(); });
        return;
    }
    if (!isVisible()) {  // hidden meanwhile: nothing left to close
        // The hold is released and the flag cleared so that a later close request starts afresh.
        closeInputHold_.reset();
        closeUnderWay_ = false;
        return;
    }
    // On consent, close() sends a new close event, which finds closeDecided_ set; on refusal the
    // window stays and takes input again.
    if (DecideClose())
        close();
}

bool TF1::DecideClose()
{
    // Lists are closed again, because input taken between the close event and now may have opened
    // one.
    CloseOpenLists();
    bool canClose = true;
    FormCloseQuery(this, canClose);
    // Cleared whatever the answer, so after a refusal the next close request runs the whole path
    // again.
    closeUnderWay_ = false;
    closeDecided_ = canClose;
    // A window that goes takes no more input until the process ends: a click
    // queued with the close would otherwise reach a menu and start a command
    // on the scan just freed. A window that stays takes input again.
    if (canClose)
        closeInputHold_ = std::make_unique<InputHold>(this);
    else
        closeInputHold_.reset();
    return canClose;
}

void TF1::CloseOpenLists()
{
    // An open drop-down list is a choice not yet made: it is closed as
    // Escape closes it, so that its close-up handler runs while the objects
    // it works on still exist. Pop-up menus close without acting.
    for (QComboBox *list : findChildren<QComboBox *>())
        if (list->view() && list->view()->isVisible())
            list->hidePopup();
    for (QMenu *menu : findChildren<QMenu *>())
        if (menu->isVisible())
            menu->close();
}

bool TF1::ScanLoadedOrSay() const
{
    // Only the value 1 counts as loaded; when Gone() is true the method returns false without a
    // message.
    if (ScanLoaded == 1)
        return true;
    if (Gone())
        return false;
    Dialogs::Current().ShowMessage(QStringLiteral("자료가 없습니다."));
    return false;
}

bool TF1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image321 && event->type() == QEvent::KeyPress) {
        // The key is recorded as held before ImageKeyWndProc handles it, and that handler's result
        // decides whether the press is consumed.
        heldImageKeys_.insert(static_cast<QKeyEvent *>(event)->key());
        return ImageKeyWndProc(static_cast<QKeyEvent *>(event));
    }
    // A key stays held through the releases that auto-repeat sends; with the
    // focus gone the releases go elsewhere, so no key counts as held.
    if (watched == Image321 && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        heldImageKeys_.remove(static_cast<QKeyEvent *>(event)->key());
    if (watched == Image321 && event->type() == QEvent::FocusOut)
        heldImageKeys_.clear();
    if (watched == Image321 && event->type() == QEvent::Resize)
        lblJpgName->move(lblJpgName->x(), Image321->height() - kJpgNameAboveBottom);
    // Every event except an image key press, including those handled above, goes on to the base
    // filter.
    return QWidget::eventFilter(watched, event);
}
