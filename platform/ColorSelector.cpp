/*
 * Builds the colour selector's drop-down as a menu holding one widget: an "Automatic" item, an
 * eight-column grid of swatch buttons and a "More Colors..." item. Each pick goes through Pick,
 * which records the colour, reframes the swatches and closes the menu when CloseOnSelect is set.
 * Hiding the menu queues DropDownClose. "More Colors..." instead closes the menu, opens the colour
 * dialog afterwards and raises DropDownClose itself once the dialog answers. The face colour is
 * kept apart from the selection and changes only through SetFaceColor.
 */
#include "platform/ColorSelector.h"

#include "platform/Dialogs.h"
#include "platform/WinColor.h"

#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The sixteen palette colours in eight columns make two rows.
constexpr int kSwatchColumns = 8;

// The drop-down: a press on the selector's own button closes it without the
// press reaching the button again, so that such a click does not reopen it.
class DropDownMenu : public QMenu {
public:
    DropDownMenu(QWidget *owner) : QMenu(owner), owner_(owner) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        // Each opening turns replay back on, so presses outside still reach the widget under them;
        // only a press on the owner is swallowed.
        setAttribute(Qt::WA_NoMouseReplay, false);
        QMenu::showEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The press position is compared in global coordinates, because the owner is a different
        // widget from the menu.
        const QRect ownerArea(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
        if (ownerArea.contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
        QMenu::mousePressEvent(event);
    }

private:
    QWidget *owner_;
};

QString SwatchStyle(uint32_t color, bool selected)
{
    // The selected swatch gets a thick orange frame and the others a thin grey one; the colour
    // goes in by its #RRGGBB name.
    return QStringLiteral("QToolButton{background:%1;border:%2}")
        .arg(WinColor::ToQColor(color).name(),
             selected ? QStringLiteral("2px solid #E07000") : QStringLiteral("1px solid gray"));
}

QPushButton *TextItem(const QString &caption, QWidget *parent)
{
    auto *item = new QPushButton(caption, parent);
    item->setFlat(true);
    // Without focus, a click on an item leaves the keyboard focus where it was.
    item->setFocusPolicy(Qt::NoFocus);
    return item;
}

}  // namespace

ColorSelector::ColorSelector(uint32_t selected, QWidget *parent)
    : QToolButton(parent), ControlState(this), selected_(selected), face_(selected)
{
    setAutoRaise(false);
    SetFaceColor(selected);
    dropDown_ = new DropDownMenu(this);
    auto *body = new QWidget(dropDown_);
    auto *rows = new QVBoxLayout(body);
    rows->setSpacing(4);
    rows->setContentsMargins(4, 4, 4, 4);

    automatic_ = TextItem(QStringLiteral("Automatic"), body);
    QPixmap black(12, 12);
    // The icon shows the Automatic colour as a small filled square.
    black.fill(WinColor::ToQColor(kAutomaticColor));
    automatic_->setIcon(black);
    connect(automatic_, &QAbstractButton::clicked, this, [this] { Pick(kAutomaticColor); });
    rows->addWidget(automatic_);

    auto *cells = new QGridLayout;
    cells->setSpacing(2);
    const auto &palette = Palette();
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        auto *swatch = new QToolButton(body);
        swatch->setFixedSize(18, 18);
        swatch->setFocusPolicy(Qt::NoFocus);
        // The colour is stored on the swatch so that FrameSelectedSwatch can read it back from the
        // menu's children.
        swatch->setProperty("swatchColor", static_cast<uint>(palette[i]));
        const uint32_t color = palette[i];
        connect(swatch, &QToolButton::clicked, this, [this, color] { Pick(color); });
        // Example: palette index 9 lands in row 1, column 1.
        cells->addWidget(swatch, i / kSwatchColumns, i % kSwatchColumns);
    }
    rows->addLayout(cells);

    moreColors_ = TextItem(QStringLiteral("More Colors..."), body);
    connect(moreColors_, &QAbstractButton::clicked, this, [this] {
        // The flag keeps the aboutToHide handler from raising DropDownClose now; ChooseMoreColors
        // raises it after the dialog instead.
        choosingMore_ = true;
        dropDown_->close();
        // The dialog opens once the palette has let go of the mouse.
        QMetaObject::invokeMethod(this, &ColorSelector::ChooseMoreColors, Qt::QueuedConnection);
    });
    rows->addWidget(moreColors_);

    // A QWidgetAction lets the menu host the whole body widget as a single entry.
    auto *action = new QWidgetAction(dropDown_);
    action->setDefaultWidget(body);
    dropDown_->addAction(action);
    connect(dropDown_, &QMenu::aboutToHide, this, [this] {
        if (!choosingMore_)
            QMetaObject::invokeMethod(this, &ColorSelector::DropDownClose, Qt::QueuedConnection);
    });
    connect(this, &QToolButton::clicked, this, &ColorSelector::ShowDropDown);
    FrameSelectedSwatch();
}

void ColorSelector::SetSelectedColor(uint32_t color)
{
    selected_ = color;
    FrameSelectedSwatch();
}

void ColorSelector::SetFaceColor(uint32_t color)
{
    face_ = color;
    setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid gray}"
                                 "QToolButton::menu-indicator{image:none}")
                      .arg(WinColor::ToQColor(color).name()));
}

void ColorSelector::ShowDropDown()
{
    FrameSelectedSwatch();
    // Opens the palette just below the button's lower-left corner.
    dropDown_->popup(mapToGlobal(QPoint(0, height())));
}

void ColorSelector::Pick(uint32_t color)
{
    SetSelectedColor(color);
    // Without CloseOnSelect the menu stays up, and the new frame shows the pick at once.
    if (closeOnSelect_)
        dropDown_->close();
}

void ColorSelector::ChooseMoreColors()
{
    QColor color = WinColor::ToQColor(selected_);
    // A cancelled or invalid answer leaves the selection unchanged, yet DropDownClose is still
    // raised and the flag cleared.
    if (Dialogs::Current().ChooseColor(color) && color.isValid())
        SetSelectedColor(WinColor::FromQColor(color));
    choosingMore_ = false;
    emit DropDownClose();
}

void ColorSelector::FrameSelectedSwatch()
{
    // Swatches are found as the menu's tool-button children, since the text items are push
    // buttons; each one compares its stored colour with the selection.
    for (QToolButton *swatch : dropDown_->findChildren<QToolButton *>()) {
        const uint32_t color = swatch->property("swatchColor").toUInt();
        swatch->setStyleSheet(SwatchStyle(color, color == selected_));
    }
}

// The sixteen standard colours of the Windows colour box, in its order.
const std::vector<uint32_t> &ColorSelector::Palette()
{
    // Static, so the vector is built once and the returned reference stays valid.
    static const std::vector<uint32_t> colors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,  // black .. gray
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,  // silver .. white
    };
    return colors;
}
