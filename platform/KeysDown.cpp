#include "platform/KeysDown.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// One filter on the application object sees every key event first: it keeps
// the keys down and lets the boxes under way drop what is not theirs to take.
// Both in one filter, so that a release a box drops still lifts its key.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(QObject *app) : QObject(app) { app->installEventFilter(this); }

    QHash<int, quint64> down;
    std::vector<FreshKeysOnly *> boxes;  // the newest last

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != 0 && key->key() != Qt::Key_unknown) {
                if (type == QEvent::KeyPress)
                    down.insert(key->key(), key->timestamp());
                else if (!key->isAutoRepeat())
                    down.remove(key->key());
            }
        }
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
            type == QEvent::Shortcut) {
            for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
                if ((*it)->Drops(watched, event)) {
                    // Accepted: a shortcut override taken here keeps the
                    // shortcut map from firing, and a key press goes no
                    // further up the parents.
                    event->accept();
                    return true;
                }
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<KeyWatch> watch;

void StartWatching()
{
    if (!watch && QCoreApplication::instance())
        watch = new KeyWatch(QCoreApplication::instance());
}

}  // namespace

// From the start of every application object on, so that a key pressed
// before the first box is known to be down.
Q_COREAPP_STARTUP_FUNCTION(StartWatching)

QHash<int, quint64> KeysDown::Now()
{
    StartWatching();
    return watch ? watch->down : QHash<int, quint64>();
}

FreshKeysOnly::FreshKeysOnly(QWidget *box) : box_(box), held_(KeysDown::Now())
{
    if (watch)
        watch->boxes.push_back(this);
}

FreshKeysOnly::~FreshKeysOnly()
{
    if (watch)
        watch->boxes.erase(std::remove(watch->boxes.begin(), watch->boxes.end(), this), watch->boxes.end());
}

bool FreshKeysOnly::InBox(QObject *receiver) const
{
    if (!box_ || !receiver)
        return false;
    if (receiver->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(receiver);
        return widget == box_ || box_->isAncestorOf(widget);
    }
    return receiver == box_->windowHandle();
}

bool FreshKeysOnly::Drops(QObject *receiver, QEvent *event)
{
    if (!InBox(receiver))
        return false;
    // One key event reaches the box's window, then its focused control and
    // that control's parents: each decision below gives the same answer
    // every time the same event comes by.
    if (event->type() == QEvent::Shortcut) {
        const QKeySequence &sequence = static_cast<QShortcutEvent *>(event)->key();
        if (sequence.isEmpty())
            return false;
        const int key = sequence[0].key();
        return held_.contains(key) && !fresh_.contains(key);
    }
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (key == 0 || key == Qt::Key_unknown)
        return false;
    const bool repeat = keyEvent->isAutoRepeat();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        if (fresh_.contains(key))
            return false;
        // The shortcut override comes first and decides for the press
        // that follows it (or for the shortcut it would fire).
        const quint64 at = keyEvent->timestamp();
        const auto Within = [at](quint64 before, quint64 limit) { return at >= before && at - before <= limit; };
        const auto down = held_.find(key);
        if (down != held_.end()) {
            if (repeat || Within(*down, kRepeatQuietMs)) {
                *down = at;
                return true;
            }
            held_.erase(down);  // its release went elsewhere
        } else if (repeat) {
            return true;  // the repeat of a key that went down elsewhere
        } else {
            const auto release = released_.constFind(key);
            if (release != released_.constEnd() && Within(*release, kRepeatPairMs)) {
                held_.insert(key, at);  // the release was half of an auto-repeat
                return true;
            }
        }
        fresh_.insert(key);
        return false;
    }
    case QEvent::KeyRelease:
        if (fresh_.contains(key))
            return false;
        if (!repeat && held_.remove(key))
            released_.insert(key, keyEvent->timestamp());
        return true;
    default:
        return false;
    }
}
