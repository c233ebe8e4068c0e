// The XDG autostart entry that starts the program with the user's desktop session.
#pragma once

#include <QString>

namespace platform::linuxbackend {

// `folder`/APP_ID.desktop, which the desktop runs at login: the program with "-auto --hidden",
// so that the stored run starts in the tray with nobody pressing Start.
class AutostartEntry {
public:
    explicit AutostartEntry(const QString& folder);

    // True when the entry is there and the desktop would run it (not marked Hidden, nor turned
    // off in GNOME's way).
    bool isOn() const;
    // Writes the entry for `program` (its absolute path), or removes it; false when the folder
    // or the file could not be written.
    bool set(bool on, const QString& program);

    QString path() const { return file; }

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    static QString defaultFolder();

private:
    QString file;
};

} // namespace platform::linuxbackend
