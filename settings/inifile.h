// The settings file's text: one group of plain key=value lines, read and written by the program
// itself so that nothing in the file can make the reader build objects, recurse or split texts.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ini {

// The values of `group`, as the texts they stand for. A key whose value is in one of the
// settings facility's object forms ("@Variant(…)", "@ByteArray(…)", "@Rect(…)", "@Invalid()", …)
// is left out: the program never writes such a value, so it is a bad one and the key keeps its
// default. Any other value that starts with a single "@" is the text as typed. Commas are part of
// a text, never a list separator. Of a key given twice the last counts. A byte-order mark before
// the first line is not part of the file's text.
//
// A backslash that starts no escape the facility knows stands for itself. The values of
// `pathKeys` are file names, which people type by hand as Windows writes them ("C:\temp\run.bat"):
// in such a value only the escapes a writer makes of a file name count ("\\", "\"" and "\x" with
// four digits for a control character); a value with any other backslash in it is read with
// every backslash as typed.
QMap<QString, QString> readGroup(
    const QByteArray& data, const QString& group, const QStringList& pathKeys = {});

// One value in the file's form: the escapes and quotes that the settings facility, and this
// reader for any key, read back as exactly `text` (a text with a comma, a semicolon or an equals
// sign goes in quotes; one that starts with "@" gets a second "@"; a control character is "\x"
// with four digits).
QByteArray escapedValue(const QString& text);

// The whole file: the group header, then one line per key in ascending key order.
QByteArray writeGroup(const QString& group, const QMap<QString, QString>& values);

} // namespace ini
