// Handing the drag of a window without a system title bar to the window system.
#pragma once

class QWindow;

// Asks the window system to move `window` with the pointer, as a drag of a title bar would.
// Called from a left-button press. False where it offers no such move; the caller then moves
// the window itself.
bool startSystemMove(QWindow* window);

// Replaces the request, so that tests see it being made; returns the previous one.
using SystemMoveRequest = bool (*)(QWindow* window);
SystemMoveRequest setSystemMoveRequest(SystemMoveRequest request);

// The request as the platform plugin makes it.
bool platformSystemMove(QWindow* window);
