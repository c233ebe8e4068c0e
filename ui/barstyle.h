// Progress bars drawn from two cached frames, the empty groove and the full bar.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

// The raster engine splits fills with many spans (antialiased rounded corners, gradients) over
// Qt's thread pool, so every percent of a bar drawn by the style itself woke several threads.
// Here the style draws each frame once per size and look; a repaint copies the groove and the
// filled share of the full bar, a plain blit on the GUI thread. The filled end is cut straight
// where the style would round it; the text is drawn by the style as before.
class BarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;

private:
    const QPixmap& frame(ControlElement element, const QStyleOption& option, QPainter* painter,
        const QWidget* widget) const;

    mutable QHash<QString, QPixmap> cache;
};
