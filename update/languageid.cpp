// The Windows language identifier the update server expects, derived from a locale.
#include "update/languageid.h"

namespace updatecheck {

namespace {

// Maps a Qt language and territory to a Windows language identifier by searching two tables in
// order. The first holds exact pairs of language and country, the second the language alone, and a
// fixed number answers when neither has a match. The order matters: with the tables swapped, the
// general entry would hide the exact one for German, English, French and Greek.
struct FullId {
    QLocale::Language language;
    QLocale::Territory territory;
    // The low ten bits are the primary language and the bits above them the sub-language: 2055 is
    // 2 * 1024 + 7, so its primary part equals the entry for German in the table below.
    quint16 id;
};

// Sub-language and primary language together, as the system reports them for a user.
const FullId kFullIds[] = {
    { QLocale::German, QLocale::Germany, 1031 },
    { QLocale::German, QLocale::Switzerland, 2055 },
    { QLocale::German, QLocale::Austria, 3079 },
    { QLocale::German, QLocale::Luxembourg, 4103 },
    { QLocale::German, QLocale::Liechtenstein, 5127 },
    { QLocale::English, QLocale::UnitedStates, 1033 },
    { QLocale::English, QLocale::UnitedKingdom, 2057 },
    { QLocale::English, QLocale::Australia, 3081 },
    { QLocale::English, QLocale::Canada, 4105 },
    { QLocale::English, QLocale::NewZealand, 5129 },
    { QLocale::English, QLocale::Ireland, 6153 },
    { QLocale::English, QLocale::SouthAfrica, 7177 },
    { QLocale::English, QLocale::India, 16393 },
    { QLocale::French, QLocale::France, 1036 },
    { QLocale::French, QLocale::Belgium, 2060 },
    { QLocale::French, QLocale::Canada, 3084 },
    { QLocale::French, QLocale::Switzerland, 4108 },
    { QLocale::French, QLocale::Luxembourg, 5132 },
    { QLocale::French, QLocale::Monaco, 6156 },
    { QLocale::Greek, QLocale::Greece, 1032 },
};

// The numbers are not unique: Croatian, Serbian and Bosnian share 0x1a, and both Norwegian
// languages 0x14. The mapping therefore cannot be reversed to a single language.
struct PrimaryId {
    QLocale::Language language;
    quint16 id;
};

// The primary language alone (sub-language neutral), for countries the table above lacks.
const PrimaryId kPrimaryIds[] = {
    { QLocale::Arabic, 0x01 },
    { QLocale::Bulgarian, 0x02 },
    { QLocale::Catalan, 0x03 },
    { QLocale::Chinese, 0x04 },
    { QLocale::Czech, 0x05 },
    { QLocale::Danish, 0x06 },
    { QLocale::German, 0x07 },
    { QLocale::Greek, 0x08 },
    { QLocale::English, 0x09 },
    { QLocale::Spanish, 0x0a },
    { QLocale::Finnish, 0x0b },
    { QLocale::French, 0x0c },
    { QLocale::Hebrew, 0x0d },
    { QLocale::Hungarian, 0x0e },
    { QLocale::Icelandic, 0x0f },
    { QLocale::Italian, 0x10 },
    { QLocale::Japanese, 0x11 },
    { QLocale::Korean, 0x12 },
    { QLocale::Dutch, 0x13 },
    { QLocale::NorwegianBokmal, 0x14 },
    { QLocale::NorwegianNynorsk, 0x14 },
    { QLocale::Polish, 0x15 },
    { QLocale::Portuguese, 0x16 },
    { QLocale::Romansh, 0x17 },
    { QLocale::Romanian, 0x18 },
    { QLocale::Russian, 0x19 },
    { QLocale::Croatian, 0x1a },
    { QLocale::Serbian, 0x1a },
    { QLocale::Bosnian, 0x1a },
    { QLocale::Slovak, 0x1b },
    { QLocale::Albanian, 0x1c },
    { QLocale::Swedish, 0x1d },
    { QLocale::Thai, 0x1e },
    { QLocale::Turkish, 0x1f },
    { QLocale::Urdu, 0x20 },
    { QLocale::Indonesian, 0x21 },
    { QLocale::Ukrainian, 0x22 },
    { QLocale::Belarusian, 0x23 },
    { QLocale::Slovenian, 0x24 },
    { QLocale::Estonian, 0x25 },
    { QLocale::Latvian, 0x26 },
    { QLocale::Lithuanian, 0x27 },
    { QLocale::Persian, 0x29 },
    { QLocale::Vietnamese, 0x2a },
    { QLocale::Armenian, 0x2b },
    { QLocale::Azerbaijani, 0x2c },
    { QLocale::Basque, 0x2d },
    { QLocale::Macedonian, 0x2f },
    { QLocale::Afrikaans, 0x36 },
    { QLocale::Georgian, 0x37 },
    { QLocale::Faroese, 0x38 },
    { QLocale::Hindi, 0x39 },
    { QLocale::Irish, 0x3c },
    { QLocale::Malay, 0x3e },
    { QLocale::Kazakh, 0x3f },
    { QLocale::Swahili, 0x41 },
    { QLocale::Bengali, 0x45 },
    { QLocale::Tamil, 0x49 },
    { QLocale::Welsh, 0x52 },
    { QLocale::Galician, 0x56 },
};

// The same number as the entry for English in the United States.
const quint16 kFallback = 1033;

} // namespace

// Always gives a number, so callers need no error path. The search is linear, and within a table
// the first match wins.
quint16 windowsLanguageId(QLocale::Language language, QLocale::Territory territory)
{
    for (const FullId& entry : kFullIds) {
        // Both must match. German with Switzerland gives 2055, while German with Italy finds
        // nothing here and goes on to the second table.
        if (entry.language == language && entry.territory == territory)
            return entry.id;
    }
    // The territory no longer counts: German with Italy gives 7, and Spanish gives 10 for every
    // country.
    for (const PrimaryId& entry : kPrimaryIds) {
        if (entry.language == language)
            return entry.id;
    }
    // Reached by languages in neither table, such as QLocale::C.
    return kFallback;
}

// Passes on language and territory only. The locale's script is dropped, so Chinese gives 4
// whether simplified or traditional.
quint16 windowsLanguageId(const QLocale& locale)
{
    return windowsLanguageId(locale.language(), locale.territory());
}

} // namespace updatecheck
