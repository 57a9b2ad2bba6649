// Ardenfall: opens the game window and runs the engine loop.
#include <CLI/CLI.hpp>

#include "app/window_loop.h"

// Sanitizer builds: the system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    CLI::App cli{"Ardenfall - stick-figure armies battling for their statues"};
    ardenfall::LoopOptions options;
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_flag("--fullscreen", options.fullScreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("--software", options.software, "Use the software renderer");
    cli.add_option("--fps", options.fps, "Target frame rate (0 = unpaced)")->check(CLI::Range(0, 1000));
    cli.add_option("--frames", options.frames, "Quit after this many frames (0 = run until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshotPath, "Write the last frame to this PNG file");
    cli.add_flag("--showcase", options.showcase, "Show the stick figures running, attacking and dying instead of the start-up");
    CLI11_PARSE(cli, argc, argv);
    return ardenfall::runWindowLoop(options);
}
