#pragma once

#include <QFrame>

#include <vector>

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
