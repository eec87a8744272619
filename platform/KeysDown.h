#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>

class QEvent;
class QObject;
class QWidget;

// The keys that are down in the application now, as its key events tell:
// a press puts a key down, a release that is not an auto-repeat lifts it.
// Kept from the moment the application object exists, for every window.
// Keys are Qt::Key codes (letters as capitals, whatever the shift), each with
// the time stamp of its last press or auto-repeat.
namespace KeysDown {
QHash<int, quint64> Now();
}

// While it lives, a box answers only keys pressed while it is up. A key that
// was already down when the box appeared (held on the main window when a
// question came up) reaches neither the box nor its buttons: its
// auto-repeated presses, the shortcuts they would fire and its release are
// dropped. Once that key has been released, a new press of it answers as
// usual, and so does every key pressed first while the box is up, with its
// own auto-repeats and its release.
//
// A press that the platform did not flag as auto-repeat counts as one all
// the same when it follows the key's release at once (within kRepeatPairMs):
// some X servers deliver an auto-repeat as a release and a press with one
// time stamp; or when the key has not been seen released and it was last
// pressed or repeated a moment before (within kRepeatQuietMs). A key down
// for longer without a sound lost its release to another program, and a
// press of it is a new one.
class FreshKeysOnly {
public:
    explicit FreshKeysOnly(QWidget *box);
    ~FreshKeysOnly();
    FreshKeysOnly(const FreshKeysOnly &) = delete;
    FreshKeysOnly &operator=(const FreshKeysOnly &) = delete;

    static constexpr quint64 kRepeatPairMs = 5;
    static constexpr quint64 kRepeatQuietMs = 1000;

    // True when the event, sent to receiver, is to be dropped.
    bool Drops(QObject *receiver, QEvent *event);

private:
    bool InBox(QObject *receiver) const;

    QPointer<QWidget> box_;
    QHash<int, quint64> held_;      // down since before the box, not released since: last heard
    QSet<int> fresh_;               // pressed while the box is up
    QHash<int, quint64> released_;  // held keys released in the box: when
};
