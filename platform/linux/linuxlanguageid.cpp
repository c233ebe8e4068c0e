// Linux names locales and keeps no language number.
#include "platform/languageid.h"

namespace platform {

std::optional<quint16> systemLanguageId()
{
    return std::nullopt;
}

} // namespace platform
