// The program headers of an ELF file, read without mapping it.
#include "platform/linux/elffile.h"

#include <QFile>

namespace platform::linuxbackend {

namespace {

quint64 elfField(const uchar* p, int size, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint64(p[bigEndian ? size - 1 - i : i]) << (8 * i);
    return value;
}

} // namespace

bool segmentsInsideFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(64);
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    if (header.size() < 52
        || !header.startsWith("\x7f"
                              "ELF"))
        return false;
    const bool wide = h[4] == 2, bigEndian = h[5] == 2;
    if ((h[4] != 1 && !wide) || (wide && header.size() < 64))
        return false;
    const quint64 tableAt = wide ? elfField(h + 32, 8, bigEndian) : elfField(h + 28, 4, bigEndian);
    const quint64 entrySize
        = wide ? elfField(h + 54, 2, bigEndian) : elfField(h + 42, 2, bigEndian);
    const quint64 entries = wide ? elfField(h + 56, 2, bigEndian) : elfField(h + 44, 2, bigEndian);
    if (entrySize < (wide ? 56u : 32u) || tableAt > quint64(size)
        || entries * entrySize > quint64(size) - tableAt || !file.seek(qint64(tableAt)))
        return false;
    const QByteArray table = file.read(qint64(entries * entrySize));
    if (quint64(table.size()) != entries * entrySize)
        return false;
    for (quint64 i = 0; i < entries; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(table.constData()) + i * entrySize;
        constexpr quint64 loadable = 1;
        if (elfField(e, 4, bigEndian) != loadable)
            continue;
        const quint64 offset = wide ? elfField(e + 8, 8, bigEndian) : elfField(e + 4, 4, bigEndian);
        const quint64 length
            = wide ? elfField(e + 32, 8, bigEndian) : elfField(e + 16, 4, bigEndian);
        if (offset > quint64(size) || length > quint64(size) - offset)
            return false;
    }
    return true;
}

} // namespace platform::linuxbackend
