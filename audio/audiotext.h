// How the alarm file's button shows a path.
#pragma once

#include <QString>

namespace audio {

// The text of a button `buttonWidth` pixels wide in a font of `pointSize` points: the path
// whole when it fits, otherwise ".." and as much of its end as fits. A font without a point size
// (-1) fits nothing.
QString audioButtonText(const QString& path, int buttonWidth, int pointSize);

} // namespace audio
