#pragma once

// Thin stand-ins for the simple controls of the main window and the dialogs:
// each is the matching Qt widget plus the tag and hint that the program keeps
// state in, and the events the window binds under their design names.

#include "platform/ControlState.h"
#include "platform/DockLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include <vector>

// A text label; clicks and double clicks are reported.
class TextLabel : public QLabel, public ControlState {
    Q_OBJECT
public:
    explicit TextLabel(const QString &caption, QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// A push button. With CheckStyle on it stays down when clicked, and Down()
// tells its state.
class GlowButton : public QPushButton, public ControlState {
    Q_OBJECT
public:
    explicit GlowButton(const QString &caption, QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    void SetCheckStyle(bool on) { setCheckable(on); }
    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }
};

// A drop-down list without editing; ItemIndex -1 means no selection.
class DropDownList : public QComboBox, public ControlState {
    Q_OBJECT
public:
    DropDownList(const QStringList &items, int itemIndex, QWidget *parent);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

signals:
    void Select();   // the operator picked an item
    void CloseUp();  // the list closed, picked or not

protected:
    void hidePopup() override;
};

// A horizontal track bar with integer positions.
class TrackBar : public QSlider, public ControlState {
    Q_OBJECT
public:
    TrackBar(int minimum, int maximum, int position, QWidget *parent);
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
};

// A panel: a frame with an optional centred caption whose children may be
// docked through Docks().
class Panel : public QFrame, public ControlState {
    Q_OBJECT
public:
    Panel(QWidget *parent, const QString &caption = QString());
    QString Caption() const;
    void SetCaption(const QString &caption);
    void SetColor(const QColor &color);
    void SetSingleBorder(bool on);
    DockLayout *Docks();
    // Keeps child at its design distance from the right edge, the panel
    // being designWidth wide at design.
    void AnchorRight(QWidget *child, int designWidth);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *caption_ = nullptr;
    DockLayout *docks_ = nullptr;
};

// A group box whose double click is reported.
class GroupPanel : public QGroupBox, public ControlState {
    Q_OBJECT
public:
    explicit GroupPanel(QWidget *parent);
    DockLayout *Docks();

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DockLayout *docks_ = nullptr;
};

// A scroll box. Content() is the scrolled area, kept at the size of the
// visible area unless another widget was set; ScrollBy moves every control
// inside it by dx, dy, as a box without automatic scrolling follows another.
class ScrollBox : public QScrollArea, public ControlState {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget *parent);
    QWidget *Content() const { return widget(); }
    void ScrollBy(int dx, int dy);
    void SetScrollBarsVisible(bool horizontal, bool vertical);

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A one-line edit.
class LineEdit : public QLineEdit, public ControlState {
    Q_OBJECT
public:
    LineEdit(const QString &text, QWidget *parent);
    QString Text() const { return text(); }
    void SetText(const QString &t) { setText(t); }

signals:
    void KeyDown(int &key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A check box reporting clicks by the operator.
class CheckBoxControl : public QCheckBox, public ControlState {
    Q_OBJECT
public:
    CheckBoxControl(const QString &caption, QWidget *parent);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
};

// A menu item with a tag and an optional check mark. A caption "-" makes a
// separator.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString &caption, QObject *parent);
    int Tag = 0;
    QString Caption() const { return text(); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
};

// A pop-up menu shown on the right button of the controls it is attached to.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent);
    MenuItem *AddItem(const QString &caption);
    void AttachTo(QWidget *control);
    const std::vector<MenuItem *> &Items() const { return items_; }

private:
    std::vector<MenuItem *> items_;
};

// The window's status bar: a row of panels of fixed width; a progress panel
// shows an empty bar.
class StatusBarPanels : public QFrame {
    Q_OBJECT
public:
    explicit StatusBarPanels(QWidget *parent);
    void AddTextPanel(int width);
    void AddProgressPanel(int width);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);

private:
    std::vector<QWidget *> panels_;
};
