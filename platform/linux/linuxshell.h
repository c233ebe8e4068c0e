// Starting programs and opening documents and addresses on a Linux desktop.
#pragma once

#include "platform/platform.h"

#include <QStringList>

namespace platform::linuxbackend {

// Splits a parameter text into arguments as a Linux shell does, with nothing expanded: white
// space separates; '…' keeps everything inside as it stands; "…" groups too, a backslash in it
// keeping a following " or \ literal; outside quotes a backslash keeps the next character
// literal. Quoted parts and plain text next to each other make one argument ('' is an empty
// argument). An unclosed quote runs to the end of the text.
QStringList splitArguments(const QString& text);
// The parameter text that splitArguments() takes apart into `arguments` again: each argument
// that holds anything but letters, digits and a few harmless marks is put in '…', an ' in it
// written as '\''; an empty one is ''.
QString joinArguments(const QStringList& arguments);

class LinuxShell : public Shell {
public:
    // An address with a scheme, or an existing file or folder that is not a program, goes to the
    // desktop's default handler; a program is started on its own with `parameters` split into
    // arguments as a command line would be, but without any command interpreter. A program
    // file the system cannot start that holds text (a script without "#!") is run by /bin/sh,
    // as a shell runs it.
    bool open(const QString& file, const QString& parameters) override;
    bool openWithArguments(const QString& file, const QStringList& arguments) override;
    QString parameterText(const QStringList& arguments) const override;
    bool openAddress(const QUrl& address) override;
    Failure lastFailure() const override { return failure; }

private:
    Failure failure;
};

} // namespace platform::linuxbackend
