// Starting programs and opening documents and addresses on a Linux desktop.
#pragma once

#include "platform/platform.h"

namespace platform::linuxbackend {

class LinuxShell : public Shell {
public:
    // An address with a scheme, or an existing file or folder that is not a program, goes to the
    // desktop's default handler; a program is started on its own with `parameters` split into
    // arguments as a command line would be, but without any command interpreter.
    bool open(const QString& file, const QString& parameters) override;
    bool openAddress(const QUrl& address) override;
};

} // namespace platform::linuxbackend
