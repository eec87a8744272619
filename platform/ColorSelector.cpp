#include "platform/ColorSelector.h"

#include "platform/WinColor.h"

#include <QGridLayout>
#include <QMenu>
#include <QWidgetAction>

ColorSelector::ColorSelector(uint32_t selected, QWidget *parent)
    : QToolButton(parent), ControlState(this), selected_(selected), face_(selected)
{
    setAutoRaise(false);
    SetFaceColor(selected);
    auto *menu = new QMenu(this);
    auto *grid = new QWidget(menu);
    auto *cells = new QGridLayout(grid);
    cells->setSpacing(2);
    cells->setContentsMargins(4, 4, 4, 4);
    const auto &palette = Palette();
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet(QStringLiteral("background:%1;border:1px solid gray")
                                  .arg(WinColor::ToQColor(palette[i]).name()));
        const uint32_t color = palette[i];
        connect(swatch, &QToolButton::clicked, this, [this, menu, color] {
            selected_ = color;
            menu->close();
        });
        cells->addWidget(swatch, i / 8, i % 8);
    }
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
    connect(menu, &QMenu::aboutToHide, this, &ColorSelector::DropDownClose, Qt::QueuedConnection);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
}

void ColorSelector::SetFaceColor(uint32_t color)
{
    face_ = color;
    setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid gray}"
                                 "QToolButton::menu-indicator{image:none}")
                      .arg(WinColor::ToQColor(color).name()));
}

const std::vector<uint32_t> &ColorSelector::Palette()
{
    static const std::vector<uint32_t> colors = {
        0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x0000FF, 0x008080, 0x00FFFF,
        0x008000, 0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF,
        0x0080FF, 0x80FFFF, 0x80FF80, 0xFF8080, 0xFF80FF, 0x4080FF, 0x404040, 0xE0E0E0};
    return colors;
}
