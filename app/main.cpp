// Ardenfall: reads the settings, opens the game window and runs the engine loop.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/root/game_wiring.h"
#include "app/headless_loop.h"
#include "app/window_loop.h"
#include "platform/settings/settings.h"
#include "startup/game_settings.h"

// Sanitizer builds: the system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Each option is bound to a field of options by reference and filled during the parse, so options
// must outlive it. An option that is not given leaves the field's default. The checks, needs and
// excludes turn a bad value or combination into a parse error before any game code runs.
void addWindowOptions(CLI::App& cli, ardenfall::LoopOptions& options) {
    cli.description("Ardenfall - stick-figure armies battling for their statues");
    // The range applies to a value that is given. The headless loop takes 1280 by 720 for a size
    // that is not positive.
    cli.add_option("--width", options.width,
                   "Window width in pixels (without --width/--height: the size the window was last left at, "
                   "else the display's)")
        ->check(CLI::Range(320, 7680));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_flag("--fullscreen", options.fullScreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("--software", options.software, "Use the software renderer");
    cli.add_option("--fps", options.fps, "Target frame rate (0 = unpaced)")->check(CLI::Range(0, 1000));
    // With --headless, 0 still stops after 60 * 60 * 60 = 216000 frames. A positive count there
    // also turns off the stop at a battle's end, because that loop looks for the result only when
    // the count is 0.
    cli.add_option("--frames", options.frames, "Quit after this many frames (0 = run until closed)")
        ->check(CLI::NonNegativeNumber);
    // The headless loop draws nothing until the end and then steps one extra frame for the
    // picture, so a run that stops at --frames 100 shows frame 101.
    cli.add_option("--screenshot", options.screenshotPath, "Write the last frame to this PNG file");
    cli.add_option("--level", options.level,
                   "Open a battle on the named level after the start-up (e.g. OpenField; see assets/templates/levels)");
    cli.add_option("--scene", options.scene,
                   "Open the named scene after the start-up (e.g. GameGuide, Credits, Map; a screen still to come, "
                   "such as Lobby, opens as its stand-in)")
        ->excludes("--level");
    cli.add_flag("--watch", options.watch,
                 "Let the computer play both sides of the battle, no input needed (OpenField unless --level names one)");
    cli.add_flag("--roster", options.roster,
                 "With --watch: both sides build every fighting kind of the game in turn, miners first "
                 "(RosterLevel unless --level names one)")
        ->needs("--watch");
    cli.add_flag("--match", options.match,
                 "Play a match against the computer side on this device; its replay is kept at the end "
                 "(--level match/MatchLevel for the tower rule set)");
    cli.add_option("--replay", options.replay, "Play a replay: a stored one's id, latest, or a record file")
        ->excludes("--match")
        ->excludes("--watch");
    cli.add_flag("--headless", options.headless,
                 "Run without a window, frames as fast as they go, until --frames or a battle's end (for drivers)");
    // A script that cannot be read or parsed ends the headless run with exit code 2 before the
    // game begins.
    cli.add_option("--script", options.script,
                   "With --headless: frame commands to send in a match, lines '<logic frame> <command JSON>'")
        ->needs("--headless");
    // Compared after each engine frame with >=, so a frame that carries the match past the count
    // still ends the run. 0 turns the limit off.
    cli.add_option("--logic-frames", options.logicFrames,
                   "With --headless: stop once a match has run this many logic frames")
        ->check(CLI::NonNegativeNumber)
        ->needs("--headless");
    // The state hash is computed only when this log is open; without it the result line shows a
    // hash of zeros.
    cli.add_option("--hash-log", options.hashLog,
                   "With --headless: write each logic frame's number and state hash of a match to this file")
        ->needs("--headless");
    cli.add_flag("--online", options.online,
                 "After the start-up, find an opponent through the relay of the settings and play the match "
                 "(--level match/MatchLevel for the tower rule set; the room owner's rule set applies)");
    cli.add_option("--online-players", options.onlinePlayers,
                   "With --online: 2 players, one a side (the default), or 4, two a side")
        ->check(CLI::IsMember({2, 4}))
        ->needs("--online");
    // Works with --headless as well, where "shot" steps are noted and skipped. While such a script
    // is loaded, a battle's end does not stop the headless run; "quit" or a frame limit does.
    cli.add_option("--lobby-script", options.lobbyScript,
                   "Taps, typing and pictures in the menus: lines '<scene> <frames> tap|type|shot|surrender|quit ...'");
    cli.add_option("--coop-room", options.coopRoom,
                   "With --online: the co-operative undead nights with a friend instead of matchmaking; "
                   "'new' makes the friends' room and prints its code, a code joins that room")
        ->needs("--online");
    cli.add_flag("--showcase", options.showcase, "Show the stick figures running, attacking and dying instead of the start-up");
    // A screen at launch is the menus' way in; a battle or the showcase takes the window instead.
    cli.get_option("--headless")->excludes("--showcase")->excludes("--fullscreen");
    // get_option and excludes look up names that are already registered and throw on an unknown
    // one, so these lines have to stay below the registrations. An exclusion holds in both
    // directions, whichever option it is written on.
    cli.get_option("--scene")->excludes("--watch")->excludes("--match")->excludes("--replay")->excludes("--showcase");
    // --level stays allowed, since online it picks the rule set.
    cli.get_option("--online")->excludes("--match")->excludes("--watch")->excludes("--replay")->excludes("--scene");
}

}  // namespace

int main(int argc, char** argv) {
    ardenfall::LoopOptions options;
    // The callback adds the game's options to the parser that also reads the settings, so one
    // parse covers both and options is filled once this returns.
    auto startup = platform::parseStartupOptions(argc, argv, [&](CLI::App& cli) { addWindowOptions(cli, options); });
    if (!startup) {
        std::fprintf(stderr, "ardenfall: %s\n", startup.error().c_str());
        return 2;
    }
    // The parse has already decided the outcome: its message goes to stdout and its own exit code
    // is returned, before anything is wired.
    if (startup->exitNow) {
        std::fputs(startup->message.c_str(), stdout);
        if (!startup->message.empty() && startup->message.back() != '\n') std::fputc('\n', stdout);
        return startup->exitCode;
    }
    // The whole game is put together before the settings reach its layers.
    ardenfall::InstallGameWiring();
    // The loops get a reference into this result, so it has to live until they return. Exit code 2
    // marks a start that failed on its options or settings.
    auto game = ardenfall::ApplySettings(startup->settings);
    if (!game) {
        std::fprintf(stderr, "ardenfall: %s\n", game.error().c_str());
        return 2;
    }
    return options.headless ? ardenfall::runHeadlessLoop(options, **game) : ardenfall::runWindowLoop(options, **game);
}
