// Handing the drag of a window to the window system.
#include "ui/systemmove.h"

#include <QWindow>

namespace {

SystemMoveRequest current = platformSystemMove;

} // namespace

bool platformSystemMove(QWindow* window)
{
    return window && window->startSystemMove();
}

bool startSystemMove(QWindow* window)
{
    return current(window);
}

SystemMoveRequest setSystemMoveRequest(SystemMoveRequest request)
{
    const SystemMoveRequest previous = current;
    current = request ? request : platformSystemMove;
    return previous;
}
