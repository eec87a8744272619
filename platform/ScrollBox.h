#pragma once

#include "platform/ControlState.h"

#include <QScrollArea>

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
