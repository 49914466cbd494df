#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), while a
// batch command writes a register: the first one is noted and the command
// ends after its next whole step, with a word of what it did and the status a
// shell expects of a program ended by that signal (128 + its number). A
// second one ends the program at once, as the first would have without.
#include <csignal>
#include <string>

namespace orbi {

class StopSignals {
public:
    // Catches the three until destroyed (a signal the program was started
    // ignoring stays ignored).
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the end, 0 while none has.
    int caught() const;
    // 128 + that signal's number.
    int exit_status() const { return 128 + caught(); }
};

// Holds the three signals back for a step that must not be cut (a batch of
// records being written): one that arrives meanwhile comes after it.
class HeldStopSignals {
public:
    HeldStopSignals();
    ~HeldStopSignals();
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t old_;
};

// "SIGTERM", "SIGINT", "SIGHUP" (or "signal N").
std::string stop_signal_name(int signal);

}  // namespace orbi
