// The user's language as a number, where the system keeps one.
#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// The user's default Windows language identifier; nothing where the system names locales
// instead of numbering them, so that the caller derives the number from the locale.
std::optional<quint16> systemLanguageId();

} // namespace platform
