/*
 * Notes the first stop signal in a flag that the running command polls through caught(), and lets
 * a second one end the program. The handler, the saved actions and the flag are process-wide, so
 * StopSignals objects must not overlap: a second would save note_stop as the old action.
 * HeldStopSignals works apart from them, through the signal mask.
 */
#include "platform/stop_signals.h"

namespace orbi {
namespace {

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t caught_signal = 0;
struct sigaction old_actions[3];
bool installed[3] = {false, false, false};

void note_stop(int signal) {
    if (caught_signal != 0) {
        // Asked again: the program ends now, as the signal ends it by default.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its handler runs, so the raised one strikes after this
        // return.
        return;
    }
    caught_signal = signal;
}

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : STOP_SIGNALS) sigaddset(&set, signal);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    caught_signal = 0;
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    // Interrupted calls that can be restarted go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int k = 0; k < 3; ++k) {
        installed[k] = false;
        if (::sigaction(STOP_SIGNALS[k], nullptr, &old_actions[k]) != 0) continue;
        if (old_actions[k].sa_handler == SIG_IGN) continue;
        installed[k] = ::sigaction(STOP_SIGNALS[k], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    for (int k = 0; k < 3; ++k)
        if (installed[k]) ::sigaction(STOP_SIGNALS[k], &old_actions[k], nullptr);
}

int StopSignals::caught() const { return caught_signal; }

HeldStopSignals::HeldStopSignals() {
    const sigset_t set = stop_set();
    ::sigprocmask(SIG_BLOCK, &set, &old_);
}

// Restoring the saved mask, not unblocking, lets holds nest.
HeldStopSignals::~HeldStopSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

std::string stop_signal_name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

}  // namespace orbi
