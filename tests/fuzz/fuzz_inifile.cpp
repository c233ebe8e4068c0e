// The settings file's reader over any bytes: it ends, and what it read comes back unchanged
// through the writer, since every save writes the whole file from what the last read gave.
#include "settings/inifile.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

// The reader takes a U+FEFF that starts a key or a value for a byte-order mark and drops it, as
// the settings facility does, so a second one, or what the first hid at the start of a key (a
// comment's ";" or "#", a group's "[", blanks), does not survive the way back: the writer has no
// form for them yet. Such reads are left out of the round trip until it has.
bool hasByteOrderMarkFault(const QMap<QString, QString>& values)
{
    const auto hidden = [](const QString& key) {
        return !key.isEmpty() && QStringView(u" \t\v\f;#[").contains(key.front());
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().startsWith(QChar(0xFEFF)) || it.value().startsWith(QChar(0xFEFF))
            || hidden(it.key()))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString group = QStringLiteral("Settings");

    const QMap<QString, QString> values = ini::readGroup(bytes, group);
    if (!hasByteOrderMarkFault(values))
        FUZZ_CHECK(ini::readGroup(ini::writeGroup(group, values), group) == values);
    // The same where the values are file names, whose backslashes a hand may have typed.
    const QStringList pathKeys = values.keys();
    const QMap<QString, QString> paths = ini::readGroup(bytes, group, pathKeys);
    if (!hasByteOrderMarkFault(paths))
        FUZZ_CHECK(ini::readGroup(ini::writeGroup(group, paths), group, pathKeys) == paths);

    // Any text typed into a field, a file name with its quotes and backslashes above all,
    // reads back as typed, whether the key is read as a file name or not.
    const QMap<QString, QString> typed { { QStringLiteral("execute_file_path"),
        QString::fromUtf8(bytes) } };
    if (!hasByteOrderMarkFault(typed)) {
        const QByteArray written = ini::writeGroup(group, typed);
        FUZZ_CHECK(ini::readGroup(written, group) == typed);
        FUZZ_CHECK(ini::readGroup(written, group, typed.keys()) == typed);
    }
    return 0;
}
