#pragma once
// A driver's hands in the menus: taps, typing and pictures at fixed frames of named scenes,
// so a multi-process test plays online through the lobby as a player would.
//
// Lines, run one after the other: "<scene> <frames> <action> [argument]". An action runs
// once `scene` has been on screen for `frames` engine frames (counted from its load) and the
// line before it has run. Actions:
//   tap PATH           the button at PATH of the scene's canvases is pressed;
//   type PATH TEXT     TEXT is typed into the input field at PATH ("@FILE": the first line
//                      of FILE, waited for until it is there);
//   shot FILE          a PNG of the frame (windows only; a headless run notes it skipped);
//   surrender          the local player gives the running match up;
//   wait FILE          nothing until FILE exists (a driver's word that the other side is ready);
//   sleep MS           nothing until MS milliseconds have passed;
//   quit               the run ends.
// Blank lines and lines starting with '#' are skipped.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {
class World;
}

namespace ardenfall {

struct LobbyStep {
    std::string scene;
    int frames = 0;
    std::string action;
    std::string argument;
    std::string path;  // type: the field
};

engine::Result<std::vector<LobbyStep>> ReadLobbyScript(const std::string& text);
// The steady clock in milliseconds, as the taps and the first logic frame are stamped (one
// clock for every process of the machine, so drivers can subtract them).
long long SteadyMs();

class LobbyScript {
public:
    // Writes a picture of the frame just drawn; unset where nothing is drawn.
    using Shooter = std::function<engine::Status(const std::string& file)>;

    engine::Status Open(const std::string& path);
    // After each engine frame. Returns false once a "quit" ran.
    bool AfterFrame(engine::World& world, const Shooter& shoot);
    bool active() const { return !steps_.empty(); }

private:
    bool Run(engine::World& world, const LobbyStep& step, const Shooter& shoot);

    std::vector<LobbyStep> steps_;
    std::size_t next_ = 0;
    std::string scene_;
    int framesInScene_ = 0;
    std::optional<std::chrono::steady_clock::time_point> sleepUntil_;
};

}  // namespace ardenfall
