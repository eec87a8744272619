#pragma once

#include <QGuiApplication>
#include <QMenu>
#include <QObject>

// Watches a pop-up menu while it exists: how often it opened, and whether it
// is still open. On an X server the application can lose the focus at any
// moment (the focus changes of an earlier popup reach a loaded server's
// clients late), and Qt then closes every popup. A menu that opened and was
// closed that way still counts as open: the program did not close it.
class MenuWatch {
public:
    explicit MenuWatch(QMenu *menu) : menu_(menu)
    {
        shown_ = QObject::connect(menu, &QMenu::aboutToShow, [this] { ++opened; });
        state_ = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState s) {
            if (s != Qt::ApplicationActive)
                deactivated = true;
        });
    }
    ~MenuWatch()
    {
        QObject::disconnect(shown_);
        QObject::disconnect(state_);
    }
    MenuWatch(const MenuWatch &) = delete;
    MenuWatch &operator=(const MenuWatch &) = delete;

    bool Open() const { return menu_->isVisible() || (opened > 0 && deactivated); }

    int opened = 0;
    bool deactivated = false;

private:
    QMenu *menu_;
    QMetaObject::Connection shown_, state_;
};
