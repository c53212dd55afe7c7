// The headless runner: plays the game without a window for a number of game seconds, in frames of exactly
// 1/60 s with a seeded random source, so two runs with the same seed and saved game are the same run.
//
// It starts like the application: at the scene list's start scene, which makes the two singletons and
// routes on. Started at another scene (--scene), it first makes the two singletons itself, with the
// assets the start scene names. SIGINT, SIGTERM, SIGHUP and SIGPIPE (its output's reader went away) stop the
// stepping; the application then ends as it always does (Engine::Quit: the scene is torn down, so the level
// saves, and the store commits). So does a scene the game asks for that does not load.
//
// Output on stdout, one item a line:
//   scenes: Start -> Router -> Level1      every scene that finished loading, in order
//   frames: 600
//   game seconds: 10.000
//   objects: 42                            live objects when the stepping ended
//   digest: 0123456789abcdef               FNV-1a over scenes, object paths and positions (mm)
//   completed: Level1 at 1234.5 game seconds   each level completed during the run
//   stopped: SIGINT after 120 frames       only when a signal ended the run early
//   books: 7000 checks, ...                with --check-books
//   report: FILE and FILE.html              with --report, once both are written
// With --autoplay the autopilot (src/autopilot) plays through the injected stick; the play statistics
// (src/stats) watch every run and, with --report, write the economy report at the end.
// With --check-books the level's books (src/stats/LevelBooks) are checked after every frame; the first
// broken one ends the run.
// Exit status 0; 1 when the run failed: a scene did not load, a book broke, the report or the last save
// could not be written (the error is then the last line, on stderr).
#pragma once

#include "CommandLine.h"

int RunHeadless(const AppOptions& options);
