/*
 * Swaps in one shared handler for a fixed list of signals and later swaps the old ones back,
 * passing the signal's number to the polling code through a global, so only one object should live
 * at a time.
 */
#include "StopSignals.h"

#include <csignal>
#include <iterator>

namespace app {
namespace {

constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// A type the handler may write while normal code reads it; SIGINT then SIGTERM leaves only
// SIGTERM.
volatile std::sig_atomic_t g_received = 0;
struct sigaction g_previous[std::size(SIGNALS)];

void OnSignal(int signal) {
    g_received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in: afterwards, it could wipe a signal just caught.
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) sigaction(SIGNALS[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) sigaction(SIGNALS[i], &g_previous[i], nullptr);
}

int StopSignals::Received() {
    return g_received;
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGPIPE:
            return "SIGPIPE";
        default:
            return "signal";
    }
}

}  // namespace app
