#pragma once
// The windowed frame loop: events in, one engine frame, the scene drawn, paced to the
// target frame rate. Runs the demo scene until the start-up flow takes the window over.
#include <string>

#include "startup/fwd.h"

namespace ardenfall {

struct LoopOptions {
    // 0: the size the player last left the window at, else the display's.
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool software = false;
    int fps = 60;
    int frames = 0;              // stop after this many frames (0 = until closed)
    std::string screenshotPath;  // written after the last frame when set
    bool showcase = false;       // the figure showcase scene instead of the game's start-up
    std::string level;           // a battle on this level straight after the start-up ("" = the main menu)
    std::string scene;           // this scene straight after the start-up ("" = the main menu)
    bool watch = false;          // the computer plays both sides of that battle (OpenField without --level)
    bool roster = false;         // with watch: both sides build every fighting kind in turn (RosterLevel without --level)
    bool match = false;          // a loop-back match against the computer side, kept as a replay
    std::string replay;          // a stored replay to play: its id or "latest" ("" = none)
    bool headless = false;       // no window: the headless devices, frames as fast as they go
    std::string script;          // frame commands to send at fixed logic frames ("" = none)
    std::string hashLog;         // a line per logic frame of a match: its number and state hash
    bool online = false;         // random matchmaking through the relay, then the matched battle
    int onlinePlayers = 2;       // online: 2 (one a side) or 4 (two a side)
    int logicFrames = 0;         // headless: stop once a match has run this many logic frames (0 = no bound)
    std::string lobbyScript;     // taps, typing and pictures in the menus at fixed frames ("" = none)
    // online: the co-operative night in a friends' room: "new" makes the room, a code joins it
    std::string coopRoom;
};

// Runs the game's start-up with the stores and folders the settings gave. Returns the
// process exit code.
int runWindowLoop(const LoopOptions& options, GameSettings& game);

}  // namespace ardenfall
