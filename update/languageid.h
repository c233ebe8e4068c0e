// The Windows language identifier the update server expects, derived from a locale.
#pragma once

#include <QLocale>

namespace updatecheck {

// The full identifier for the program's four languages in their main countries (1031 German
// (Germany), 1033 English (United States), 1036 French (France), 1032 Greek ...), the primary
// identifier of the language for any other locale whose language has one, and 1033 otherwise.
quint16 windowsLanguageId(QLocale::Language language, QLocale::Territory territory);
quint16 windowsLanguageId(const QLocale& locale);

} // namespace updatecheck
