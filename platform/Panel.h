#pragma once

#include "platform/ControlState.h"
#include "platform/DockLayout.h"

#include <QFrame>

class QLabel;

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
