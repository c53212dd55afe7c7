// The signals that end a run early and still save: SIGINT, SIGTERM, SIGHUP (the terminal went away) and
// SIGPIPE (its output goes into a pipe whose reader has gone, `| head`): a closed output never costs the
// saved game. Once SIGPIPE is caught, writes to the closed pipe fail quietly instead of killing the run.
// The handler only records the signal; the window loop and the headless runner look at Received() between
// frames and then end the application as they always do (Engine::Quit: the level saves, the store commits).
//
// Made before the engine, so a signal that arrives while the saved game is opened or the first scene
// loads is not lost: the run then steps no frame and ends with the save. SDL leaves handlers that are
// already installed alone, so these also serve the window.
#pragma once

namespace app {

class StopSignals {
  public:
    StopSignals();   // installs the handlers (restarting interrupted system calls)
    ~StopSignals();  // puts the previous handlers back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The last signal received since the handlers were installed, 0 when none.
    static int Received();
    static const char* Name(int signal);  // "SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE"
};

}  // namespace app
