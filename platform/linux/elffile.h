// The program headers of an ELF file, read without mapping it.
#pragma once

#include <QString>

namespace platform::linuxbackend {

// Whether every segment the dynamic loader maps lies inside the file. The loader maps segments
// without comparing them with the file's size, and touching a page past the end of a cut file
// kills the program with SIGBUS, before any window could say what is wrong.
bool segmentsInsideFile(const QString& path);

} // namespace platform::linuxbackend
