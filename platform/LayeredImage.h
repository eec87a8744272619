#pragma once

#include "platform/Bitmap32.h"
#include "platform/ControlState.h"

#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

class LayeredImage;

// An overlay over a layered image at a location in control pixels. Its paint
// event hands the painter the buffer that is about to reach the screen, with
// the bitmap already in it. The buffer holds the part of the control being
// repainted (its Origin and size); it is drawn on in control pixels.
class PositionedLayer : public QObject {
    Q_OBJECT
public:
    explicit PositionedLayer(LayeredImage *owner);
    QRectF Location;
    bool Scaled = false;
    bool MouseEvents = false;
    // Asks for the overlay to be painted again (the bitmap is not re-rendered).
    void Update();

signals:
    void Paint(Bitmap32 &buffer);

private:
    LayeredImage *owner_;
};

// A bitmap view with layers: the bitmap shows at the top-left corner either
// at its own size (ScaleMode Normal) or stretched to the control with
// nearest-neighbour sampling, then each layer paints over it in order.
class LayeredImage : public QWidget, public ControlState {
    Q_OBJECT
public:
    enum class ScaleMode { Normal, Stretch };

    explicit LayeredImage(QWidget *parent);
    ~LayeredImage() override;

    Bitmap32 Bitmap;
    ScaleMode Scale = ScaleMode::Normal;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    PositionedLayer *Layer(int index) const { return layers_.at(static_cast<size_t>(index)).get(); }
    PositionedLayer *AddLayer();
    void ClearLayers();

    // Composes what the screen shows (bitmap, then layers) into out, sized to
    // the control.
    void Compose(Bitmap32 &out);
    // The same for a part of the control only: out takes the size of that
    // part (within the control) and its top-left corner as Origin.
    void Compose(Bitmap32 &out, const QRect &area);

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::vector<std::unique_ptr<PositionedLayer>> layers_;
    Bitmap32 back_;
};
