// Progress bars from cached frames: the look of the application style at a blit's cost.
#include "ui/barstyle.h"

#include <QPainter>
#include <QStyleOptionProgressBar>

namespace {

// Two frames for each size and look of each bar (enabled, disabled, another palette); a window
// resized again and again only refills the cache.
constexpr qsizetype cacheLimit = 32;
// Pixels of the right end of the full bar that close a filled share: outline and corner.
constexpr int endWidth = 3;

} // namespace

const QPixmap& BarStyle::frame(ControlElement element, const QStyleOption& option,
    QPainter* painter, const QWidget* widget) const
{
    const auto& bar = static_cast<const QStyleOptionProgressBar&>(option);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("%1:%2x%3@%4/%5/%6")
                            .arg(int(element))
                            .arg(bar.rect.width())
                            .arg(bar.rect.height())
                            .arg(ratio)
                            .arg(bar.palette.cacheKey())
                            .arg(int(bar.state));
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= cacheLimit)
        cache.clear();

    QStyleOptionProgressBar whole = bar;
    whole.rect = QRect(QPoint(0, 0), bar.rect.size());
    // The groove empty, the contents full.
    whole.progress = element == CE_ProgressBarGroove ? bar.minimum : bar.maximum;
    QPixmap pixmap(bar.rect.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    baseStyle()->drawControl(element, &whole, &p, widget);
    p.end();
    return *cache.insert(key, pixmap);
}

void BarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    // Busy bars move, vertical and right-to-left ones are not in this window: the style draws
    // those itself.
    const bool cached = bar
        && (element == CE_ProgressBarGroove || element == CE_ProgressBarContents)
        && bar->maximum > bar->minimum && (bar->state & State_Horizontal)
        && !bar->invertedAppearance && bar->direction == Qt::LeftToRight && !bar->rect.isEmpty();
    if (!cached) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QPixmap& pixmap = frame(element, *bar, painter, widget);
    if (element == CE_ProgressBarGroove) {
        painter->drawPixmap(bar->rect.topLeft(), pixmap);
        return;
    }
    // The share the style fills, in the style's own arithmetic.
    const qint64 span = qint64(bar->maximum) - bar->minimum;
    const qint64 done = qBound<qint64>(0, qint64(bar->progress) - bar->minimum, span);
    const int width = int(bar->rect.width() * done / span);
    if (width <= 0)
        return;
    // The full bar up to the filled width, closed by the full bar's own right end (its outline
    // and rounded corners).
    const qreal ratio = pixmap.devicePixelRatio();
    const int height = bar->rect.height();
    const int end = qMin(endWidth, width / 2);
    const int body = width - end;
    const QPointF at = bar->rect.topLeft();
    painter->drawPixmap(
        QRectF(at, QSizeF(body, height)), pixmap, QRectF(0, 0, body * ratio, height * ratio));
    painter->drawPixmap(QRectF(at + QPointF(body, 0), QSizeF(end, height)), pixmap,
        QRectF((bar->rect.width() - end) * ratio, 0, end * ratio, height * ratio));
}
