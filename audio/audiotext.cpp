// How the alarm file's button shows a path.
#include "audio/audiotext.h"

#include <algorithm>

namespace audio {

QString audioButtonText(const QString& path, int buttonWidth, int pointSize)
{
    const int fits = pointSize != 0 ? buttonWidth / pointSize : 0;
    if (path.size() <= fits)
        return path;
    // QString::right() gives the whole string for a negative count; nothing fits then.
    return QStringLiteral("..") + path.right(std::max(fits - 2, 0));
}

} // namespace audio
