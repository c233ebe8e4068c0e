// A one-pixel line around a window that has no frame of its own.
#pragma once

#include <QWidget>

class WindowOutline : public QWidget {
    Q_OBJECT

public:
    // Lies over the whole of `window`, above its children, and follows its size; the mouse
    // passes through it.
    explicit WindowOutline(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
