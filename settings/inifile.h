// The settings file's text: one group of plain key=value lines, read and written by the program
// itself so that nothing in the file can make the reader build objects, recurse or split texts.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace ini {

// The values of `group`, as the texts they stand for. A key whose value is in one of the
// settings facility's object forms ("@Variant(…)", "@ByteArray(…)", …) is left out: the
// program never writes such a value, so it is a bad one and the key keeps its default.
// Commas are part of a text, never a list separator. Of a key given twice the last counts.
QMap<QString, QString> readGroup(const QByteArray& data, const QString& group);

// One value in the file's form: the escapes and quotes that the settings facility reads back
// as exactly `text` (a text with a comma, a semicolon or an equals sign goes in quotes; one
// that starts with "@" gets a second "@").
QByteArray escapedValue(const QString& text);

// The whole file: the group header, then one line per key in ascending key order.
QByteArray writeGroup(const QString& group, const QMap<QString, QString>& values);

} // namespace ini
