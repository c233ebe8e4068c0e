// Whether a D-Bus bus answers at all, asked with a deadline before Qt's bus layer is given it.
#pragma once

#include <QByteArray>

namespace platform::linuxbackend {

// The bus addresses libdbus itself would use: the environment's, or the system bus's usual
// socket.
QByteArray systemBusAddress();
QByteArray sessionBusAddress();

// True when the bus at `address` answers the first step of the D-Bus handshake within
// `timeoutMs`, or when its kind of address cannot be checked here (only local sockets can).
// False when nothing listens there or it accepts the connection but stays silent.
//
// Qt connects its buses on one shared thread with no time limit on the handshake; a bus that
// never answers would keep that thread, and with it every bus, the tray and the program's exit,
// waiting for ever. Asking first keeps such a bus away from it.
bool busAnswers(const QByteArray& address, int timeoutMs);

// The address of the user's own session bus socket, `runtimeRoot`/UID/bus, when it is a socket
// that belongs to the user; empty otherwise.
QByteArray userBusAddress(const QByteArray& runtimeRoot);
// A process started by cron has neither DBUS_SESSION_BUS_ADDRESS nor XDG_RUNTIME_DIR, and so no
// session bus, though the user's bus may be up. With neither set, points the former at
// userBusAddress(); true when it did.
bool useUserBusWhenUnset(const QByteArray& runtimeRoot = QByteArrayLiteral("/run/user"));

} // namespace platform::linuxbackend
