/*
 * Turns the argument words into an AppOptions, or into one error message. ParseCommandLine walks
 * the words once from left to right, each flag filling its own field, and the first bad word ends
 * the walk. The two number readers accept a text only when all of it is a plain decimal number, so
 * the range checks beside each flag work on fully read values. Rules between flags wait until the
 * walk is over, and no file is opened here.
 */
#include "CommandLine.h"

#include <charconv>

#include "engine/FloatChars.h"

namespace {

// Longest run a flag may ask for, in seconds (a week): beyond it the frame count stops being a plain
// number and nobody waits for it anyway.
constexpr double MAX_SECONDS = 7 * 24 * 3600.0;

// Plain decimal only ("12", "0.5", "3."): no sign, exponent, hex, "inf" or "nan", so a typo never turns
// into a huge or empty run.
bool ParseDouble(const std::string& s, double& out) {
    size_t digits = 0, points = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // At least one digit refuses "" and ".", and the point count refuses "1.2.3". Up to 15 decimal
    // digits fit a double without loss; leading zeros count towards them too.
    if (digits == 0 || points > 1 || digits > 15) return false;
    auto [p, ec] = engine::FloatFromChars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    // Success also requires that the reader stopped at the end of the text, so a partly read
    // number is refused.
    return ec == std::errc() && p == s.data() + s.size();
}

// Decimal digits only, within T.
template <class T>
bool ParseInteger(const std::string& s, T& out) {
    // The empty text needs its own test, because find_first_not_of finds nothing wrong in it. The
    // digit test also refuses "-1", which from_chars would accept for a signed T such as the
    // window's width.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A number too large for T comes back as an error code, not wrapped: 18446744073709551616 is
    // refused for a 64-bit seed.
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The defaults and limits in this text are written by hand. A change to an initialiser in
// AppOptions or to a range in ParseCommandLine has to be repeated here.
std::string Usage() {
    return "usage: kindergarten [--headless] [options]\n"
           "  --headless          run without a window (simulation, tests, benchmarks)\n"
           "  --scene NAME        start at this scene instead of the scene list's start scene\n"
           "  --seconds N         headless: game seconds to run (default 60)\n"
           "  --seed N            random seed (default 1); the same seed gives the same run\n"
           "  --data DIR          folder of the saved game (default: the user's data folder)\n"
           "  --assets DIR        folder of the game's assets (default: the source tree's assets/)\n"
           "  --quiet             headless: print the summary and warnings only\n"
           "  --report FILE       headless: write the economy report (JSON) to FILE and its charts beside\n"
           "                      it (.html)\n"
           "  --audio-out FILE    headless: write what the mixer plays, frame by frame of game time, to\n"
           "                      FILE (WAV, 48 kHz 16-bit stereo); the same seed gives the same bytes\n"
           "  --autoplay          the autopilot plays, through the stick and the screens' buttons (window:\n"
           "                      key P hands the stick to it and back)\n"
           "  --check-books       headless: check the running level's books every frame (every child in\n"
           "                      exactly one place, coins conserved, pools and task counts bounded); a\n"
           "                      broken one stops the run with its frame, object and book, exit status 1\n"
           "  --size WxH          window size (default 540x960, portrait; any size works)\n"
           "  --screenshot FILE   window: save a PNG after the first second (with --quit-after N: after N\n"
           "                      seconds), then quit\n"
           "  --quit-after N      window: close after N seconds\n"
           "  --fps               window: print the frame rate once a second\n"
           "  --stations          window: start with the stations overlay shown (key B)\n"
           "  --set A#PTR=VALUE   change one value of an asset document for this run, by JSON pointer\n"
           "                      (for example "
           "config/GameProcessConfig.json#/MovingSettings/PlayerMoving/_speed=4.5);\n"
           "                      may repeat\n"
           "  --help              this text\n"
           "keys in the window:\n"
           "  arrows, WASD        steer (or drag with the mouse, or a controller's left stick)\n"
           "  Escape              the settings panel (pauses the level)\n"
           "  P                   hands the stick to the autopilot and back\n"
           "  B                   the stations overlay: each room's queue, slot busy share and throughput\n";
}

// Expects the arguments without the program's name, since the first word is already read as a
// flag. When a flag is repeated the last value wins, except for --set, which collects them all.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    AppOptions o;
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the flag's value and moves i past it, so that the loop does not
        // read it as a flag. The word is taken as it stands, even if it starts with dashes; false
        // means that the arguments ended.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each flag, so when the value is missing the messages below quote an empty text
        // and not the value of an earlier flag.
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad flag later in the line still gives an error.
            o.help = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check-books") {
            o.checkBooks = true;
        } else if (a == "--fps") {
            o.printFps = true;
        } else if (a == "--stations") {
            o.stations = true;
        } else if (a == "--scene") {
            // An empty name is refused because an empty scene field already means the start scene.
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--seconds") {
            // Zero is allowed here, unlike for --quit-after. The upper limit of 604800 in the
            // message is MAX_SECONDS, 7 * 24 * 3600.
            if (!value(v) || !ParseDouble(v, o.seconds) || !(o.seconds >= 0.0 && o.seconds <= MAX_SECONDS))
                return fail("--seconds needs a decimal number of seconds from 0 to 604800, got '" + v + "'");
        } else if (a == "--seed") {
            if (!value(v) || !ParseInteger(v, o.seed))
                return fail("--seed needs a decimal whole number from 0 to 18446744073709551615, got '" + v +
                            "'");
        } else if (a == "--report") {
            if (!value(v) || v.empty()) return fail("--report needs a file name");
            o.report = v;
        } else if (a == "--audio-out") {
            if (!value(v) || v.empty()) return fail("--audio-out needs a file name");
            o.audioOut = v;
        } else if (a == "--data") {
            // An empty folder would read as "not given" in MakeEngineOptions and silently select
            // the default one.
            if (!value(v) || v.empty()) return fail("--data needs a folder");
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            o.assetDir = v;
        } else if (a == "--size") {
            // For "540x960" x is 3, which leaves "540" and "960". A missing value gives npos, the
            // same as a text with no 'x', and "540x960x2" fails because "960x2" is not all digits.
            const auto x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInteger(v.substr(0, x), o.width) ||
                !ParseInteger(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384)
                return fail("--size needs WIDTHxHEIGHT (64x64 to 16384x16384), got '" + v + "'");
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--quit-after") {
            // Zero is refused because windowSeconds uses it for "run until closed".
            if (!value(v) || !ParseDouble(v, o.windowSeconds) ||
                !(o.windowSeconds > 0.0 && o.windowSeconds <= MAX_SECONDS))
                return fail("--quit-after needs a decimal number of seconds above 0, at most 604800, got '" +
                            v + "'");
        } else if (a == "--set") {
            if (!value(v)) return fail("--set needs ASSET#POINTER=VALUE");
            AssetOverride change;
            // This checks the form alone; whether the document and the pointer exist comes out
            // later, in OverriddenAssets::Apply.
            if (std::string error = ParseAssetOverride(v, change); !error.empty()) return fail(error);
            o.overrides.push_back(std::move(change));
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    // Tested after the loop because --headless may come after --audio-out on the line.
    if (!o.audioOut.empty() && !o.headless) return fail("--audio-out works with --headless only");
    return {o, {}};
}
