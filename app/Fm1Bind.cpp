// Binds the controls' events to the window's handlers under their design
// names; a handler that serves several controls is bound to each of them.
#include "app/Fm1.h"

#include <QAbstractEventDispatcher>

// Each signal goes to its handler through a lambda that passes the control as Sender, so a handler
// shared by several controls can tell them apart. Run it once: Qt connects a signal again on every
// call, and each handler would then run once per connection.
void TF1::BindEvents()
{
    // The pointer to member lets one lambda shape serve every button. The button is captured by
    // value, so the Sender is the button that fired. With the window as context, the connection
    // ends when the window is destroyed.
    auto click = [this](QPushButton *b, void (TF1::*handler)(QObject *)) {
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    // This works like click above, for a label's Click signal.
    auto labelClick = [this](TextLabel *l, void (TF1::*handler)(QObject *)) {
        connect(l, &TextLabel::Click, this, [this, l, handler] { (this->*handler)(l); });
    };
    click(AdvGlowButton20, &TF1::AdvGlowButton20Click);
    click(AdvGlowButton5, &TF1::AdvGlowButton5Click);
    click(AdvGlowButton1, &TF1::AdvGlowButton1Click);
    click(AdvGlowButton3, &TF1::AdvGlowButton3Click);
    click(btnGugan, &TF1::btnGuganClick);
    click(btnLRConv, &TF1::btnLRConvClick);
    click(btnURATE, &TF1::btnURATEClick);
    click(btnGain, &TF1::btnGainClick);
    click(AdvGlowButton2, &TF1::AdvGlowButton2Click);
    click(AdvGlowButton14, &TF1::AdvGlowButton14Click);
    click(AdvGlowButton4, &TF1::AdvGlowButton4Click);
    click(AdvGlowButton6, &TF1::AdvGlowButton6Click);
    click(btnToLeft, &TF1::btnToLeftClick);
    click(btnToRight, &TF1::btnToRightClick);
    click(btnTooLeft, &TF1::btnTooLeftClick);
    click(btnTooRight, &TF1::btnTooRightClick);
    // LabelFN answers only to a double click; a single click on it is not bound.
    connect(LabelFN, &TextLabel::DblClick, this, [this] { LabelFNDblClick(LabelFN); });
    connect(ComboBox2, &DropDownList::Select, this, [this] { ComboBox2Select(ComboBox2); });
    connect(ComboBox1, &DropDownList::Select, this, [this] { ComboBox1Select(ComboBox1); });
    connect(ComboBox1, &DropDownList::CloseUp, this, [this] { ComboBox1CloseUp(ComboBox1); });
    // Both column and row are passed on, and GridFilesDblClickCell uses only the row.
    connect(GridFiles, &StringGrid::DblClickCell, this,
            [this](int col, int row) { GridFilesDblClickCell(GridFiles, col, row); });
    connect(GridH, &StringGrid::ExpandedNode, this, [this](int row) { GridHExpandNode(GridH, row); });
    connect(GridH, &StringGrid::ContractedNode, this, [this](int row) { GridHContractNode(GridH, row); });
    // The key goes through by reference, so a change the handler makes to it reaches the argument
    // that KeyDown was emitted with.
    connect(Grid1, &StringGrid::KeyDown, this,
            [this](int &key, Qt::KeyboardModifiers shift) { Grid1KeyDown(Grid1, key, shift); });
    // QCheckBox::clicked fires on the operator's click but not when code calls setChecked, so
    // setting the box from code does not run cbMarkingClick.
    connect(cbMarking, &QCheckBox::clicked, this, [this] { cbMarkingClick(cbMarking); });
    connect(csMarkCol, &ColorSelector::DropDownClose, this, [this] { csMarkColDropDownClose(csMarkCol); });
    connect(csNumCol, &ColorSelector::DropDownClose, this, [this] { csNumColDropDownClose(csNumCol); });
    connect(AdvGroupBox1, &GroupPanel::DblClick, this, [this] { AdvGroupBox1DblClick(AdvGroupBox1); });
    // A click on Label2 runs the group box's double-click handler, with Label2 as Sender.
    labelClick(Label2, &TF1::AdvGroupBox1DblClick);
    // valueChanged also fires when code sets the track bar's value, so AdvTrackBar1Change runs for
    // those changes too.
    connect(AdvTrackBar1, &QSlider::valueChanged, this, [this] { AdvTrackBar1Change(AdvTrackBar1); });
    labelClick(Label1, &TF1::Label1Click);
    // A click on the scope's top strip runs Label1Click, with PaintScopeTop as Sender.
    connect(PaintScopeTop, &PaintBox32::Click, this, [this] { Label1Click(PaintScopeTop); });
    // The two unit labels and the file-name stamp all run AdvGlowButton1Click, each as its own
    // Sender.
    labelClick(lblDepthUnit, &TF1::AdvGlowButton1Click);
    labelClick(lblDistUnit, &TF1::AdvGlowButton1Click);
    labelClick(lblJpgName, &TF1::AdvGlowButton1Click);

    connect(PaintLeftRuler, &PaintBox32::PaintBuffer, this, [this] { PaintLeftRulerPaintBuffer(PaintLeftRuler); });
    connect(PaintTopRuler, &PaintBox32::PaintBuffer, this, [this] { PaintTopRulerPaintBuffer(PaintTopRuler); });
    connect(PaintTopRuler, &PaintBox32::DblClick, this, [this] { PaintTopRulerDblClick(PaintTopRuler); });
    connect(PaintScopeTop, &PaintBox32::PaintBuffer, this, [this] { PaintScopeTopPaintBuffer(PaintScopeTop); });
    connect(PaintScope, &PaintBox32::PaintBuffer, this, [this] { PaintScopePaintBuffer(PaintScope); });
    connect(PaintScope, &PaintBox32::MouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        PaintScopeMouseDown(PaintScope, b, s, x, y);
    });
    connect(PaintScope, &PaintBox32::MouseMove, this,
            [this](Qt::KeyboardModifiers s, int x, int y) { PaintScopeMouseMove(PaintScope, s, x, y); });
    connect(PaintScope, &PaintBox32::MouseUp, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        PaintScopeMouseUp(PaintScope, b, s, x, y);
    });
    connect(PaintScope, &PaintBox32::MouseEnter, this, [this] { PaintScopeMouseEnter(PaintScope); });
    connect(PaintScope, &PaintBox32::MouseLeave, this, [this] { PaintScopeMouseLeave(PaintScope); });
    connect(ScrollBox1, &ScrollBox::Resized, this, [this] { ScrollBox1Resize(ScrollBox1); });
    // Both scroll boxes share one resize handler; the Sender tells which one resized.
    connect(ScrollBox3, &ScrollBox::Resized, this, [this] { ScrollBox1Resize(ScrollBox3); });
    // Both edits share one change handler and one key handler. Each lambda captures its own edit
    // from the loop. textChanged also fires when code sets the text.
    for (LineEdit *edit : {Edit1, Edit2}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { Edit1Change(edit); });
        connect(edit, &LineEdit::KeyDown, this,
                [this, edit](int &key, Qt::KeyboardModifiers shift) { Edit1KeyDown(edit, key, shift); });
    }
    connect(Image321, &LayeredImage::MouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Image321MouseDown(Image321, b, s, x, y);
    });
    connect(Image321, &LayeredImage::MouseMove, this, [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
        Image321MouseMove(Image321, b, s, x, y);
    });
    connect(Image321, &LayeredImage::MouseUp, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Image321MouseUp(Image321, b, s, x, y);
    });
    connect(Image321, &LayeredImage::MouseEnter, this, [this] { Image321MouseEnter(Image321); });
    connect(Image321, &LayeredImage::MouseLeave, this, [this] { Image321MouseLeave(Image321); });
    // aboutToBlock fires each time the event loop is about to wait, and it takes the place of an
    // idle event here. done starts true, and its value after the call is not read. With no
    // dispatcher when this runs, the idle handler is never bound.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            bool done = true;
            ApplicationEvents1Idle(this, done);
        });
}

// Menu items are bound from one table. Each item's triggered signal runs its handler with the item
// as Sender.
void TF1::BindMenus()
{
    // The array holds 26 pairs, covering every item with a handler. Menu items without one (N6,
    // N5, N10, N11, JPG-free separators and others) get no connection.
    const std::pair<MenuItem *, void (TF1::*)(QObject *)> items[] = {
        {N7, &TF1::N7Click},          {N9, &TF1::N9Click},
        {N1, &TF1::N1Click},          {N2, &TF1::N2Click},
        {N3, &TF1::N3Click},          {N4, &TF1::N4Click},
        {CSV2, &TF1::CSV2Click},      {N8, &TF1::N8Click},
        {pmDelMarkMode, &TF1::pmDelMarkModeClick},
        {JPG1, &TF1::JPG1Click},      {JPG2, &TF1::JPG2Click},
        {JPG3, &TF1::JPG3Click},      {XLS1, &TF1::XLS1Click},
        {N24, &TF1::N24Click},        {N12OriSize, &TF1::N12OriSizeClick},
        {N12, &TF1::N12Click},        {N14, &TF1::N14Click},
        {N23, &TF1::N23Click},        {N16, &TF1::N16Click},
        {N17, &TF1::N17Click},        {N19, &TF1::N19Click},
        {N20, &TF1::N20Click},        {MenuItem4, &TF1::MenuItem4Click},
        {MenuItem5, &TF1::MenuItem5Click}, {MenuItem6, &TF1::MenuItem6Click},
        {MenuItem10, &TF1::MenuItem10Click},
    };
    // Check marks: each handler sets its own (MenuItem undoes the toggle that
    // a checkable action makes on its own when picked).
    for (const auto &[item, handler] : items)
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
}
