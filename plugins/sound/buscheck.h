// Whether the D-Bus buses that SDL registers on when its audio starts would answer.
#pragma once

namespace sound {

// SDL connects to the session bus and then the system bus each time a subsystem starts, with no
// time limit on the handshake, and holds libdbus's global bus lock meanwhile: one bus that takes
// connections and never answers would freeze that thread, and with it every other bus user in
// the program, its exit included. True when both answer the opening of the handshake within
// `timeoutMs` (or cannot be checked here), false when one of them stays silent.
bool busesAnswer(int timeoutMs);

} // namespace sound
