// The outline of a frameless window.
#include "ui/windowoutline.h"

#include <QEvent>
#include <QPainter>

WindowOutline::WindowOutline(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("windowOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
}

bool WindowOutline::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A child shown or added later must not lie above the line.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void WindowOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Dark enough to part the window from a white desktop, and from a black one the window's
    // own light edge does.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
