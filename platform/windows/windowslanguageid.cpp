// The user's default language identifier as Windows keeps it.
#include "platform/languageid.h"

#include <windows.h>

namespace platform {

std::optional<quint16> systemLanguageId()
{
    return static_cast<quint16>(GetUserDefaultLangID());
}

} // namespace platform
