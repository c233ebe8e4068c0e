// A run started from a terminal goes on apart from it: the program in a session of its own,
// the terminal given back with the start's answer.
#pragma once

#include <optional>

namespace platform::linuxbackend {

// Called in the terminal: starts this program again with the same arguments, in a session of
// its own with no terminal, passes on what it writes until it answers, and returns its answer
// (its exit status where it ends before answering). Nothing when this process is to go on
// itself: no terminal on standard output or error, it is the copy already, or it could not be
// started.
std::optional<int> startCopyApartFromTerminal(char** argv);

// In the copy: from here on, answerTerminal(status) tells the terminal's process `status` and lets
// standard output and error go to /dev/null; elsewhere it does nothing. Removes the channel's
// mark from the environment, so that no program started later finds it.
void takeAnswerChannelOfCopy();
void answerTerminal(int status);

} // namespace platform::linuxbackend
