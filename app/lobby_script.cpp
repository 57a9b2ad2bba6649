/*
 * Plays a menu script against the live UI, one step at a time. Open turns the file into steps_
 * through ReadLobbyScript; from then on AfterFrame expects one call per engine frame, counts the
 * frames spent in the current scene and hands the step at next_ to Run once it is due. Run answers
 * false while a step cannot be carried out yet, which leaves next_ where it is, so the same step
 * comes up again next frame. At most one step completes per call, which gives the UI a frame to
 * react between two taps.
 */
#include "app/lobby_script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/control/game_controller.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/input_field.h"
#include "frontend/loading_screen.h"

namespace ardenfall {

namespace {

// A match that is hidden does not end the search: the next canvas may hold an active widget at the
// same path. Null means that no canvas shows one at the moment.
engine::ui::Widget* FindInCanvases(engine::World& world, const std::string& path) {
    for (engine::ui::CanvasComponent* canvas : world.findObjectsOfType<engine::ui::CanvasComponent>()) {
        if (engine::ui::Widget* w = canvas->canvas().find(path); w && w->activeInHierarchy()) return w;
    }
    return nullptr;
}

// The script is read in binary mode, so lines of a CRLF file still carry their '\r' when they get
// here.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\n')) text.pop_back();
    const auto start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

engine::Result<std::vector<LobbyStep>> ReadLobbyScript(const std::string& text) {
    std::vector<LobbyStep> steps;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++number;
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        LobbyStep step;
        // Scene and action are single words. A frame count of 0 is accepted and acts like 1,
        // because the counter is already 1 at the first check in a scene.
        if (!(fields >> step.scene >> step.frames >> step.action) || step.frames < 0)
            return engine::fail("line " + std::to_string(number) + ": needs a scene, a frame count and an action");
        std::string rest;
        std::getline(fields, rest);
        rest = Trimmed(rest);
        if (step.action == "tap" || step.action == "shot" || step.action == "wait" || step.action == "sleep") {
            if (rest.empty()) return engine::fail("line " + std::to_string(number) + ": " + step.action + " needs an argument");
            step.argument = rest;
        } else if (step.action == "type") {
            // The first space splits the field from the text, so the path cannot hold a space but
            // the text can: "Lobby 30 type Room/Code 12 34" gives the path Room/Code and the
            // argument "12 34".
            const auto space = rest.find(' ');
            if (space == std::string::npos)
                return engine::fail("line " + std::to_string(number) + ": type needs a field and a text");
            step.path = rest.substr(0, space);
            step.argument = Trimmed(rest.substr(space + 1));
        } else if (step.action != "surrender" && step.action != "quit") {
            // Run has no branch for an unknown action and would count it as done, so a new action
            // has to be added both here and there.
            return engine::fail("line " + std::to_string(number) + ": no action " + step.action);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

engine::Status LobbyScript::Open(const std::string& path) {
    // No script is a success that leaves steps_ empty, which is what active() reports.
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::fail("cannot read the lobby script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    auto read = ReadLobbyScript(text.str());
    if (!read) return engine::fail(path + ": " + read.error());
    steps_ = std::move(*read);
    return {};
}

bool LobbyScript::Run(engine::World& world, const LobbyStep& step, const Shooter& shoot) {
    if (step.action == "tap") {
        auto* button = dynamic_cast<engine::ui::Button*>(FindInCanvases(world, step.argument));
        if (!button || !button->interactableInHierarchy()) return false;
        // The handlers run from a copy, since one of them may change the button's list or remove
        // the button itself.
        for (const auto& click : std::vector(button->onClick)) click();
        std::printf("lobby script: tapped %s in %s at %lld ms\n", step.argument.c_str(), scene_.c_str(), SteadyMs());
    } else if (step.action == "type") {
        auto* field = dynamic_cast<engine::ui::InputField*>(FindInCanvases(world, step.path));
        if (!field) return false;
        std::string text = step.argument;
        // A file that is missing, empty or has a blank first line keeps the step waiting, so
        // another process may create it first and fill it later.
        if (text.starts_with("@")) {
            std::ifstream in(text.substr(1));
            std::string first;
            if (!in || !std::getline(in, first) || Trimmed(first).empty()) return false;
            text = Trimmed(first);
        }
        field->setText(text);
        std::printf("lobby script: typed into %s\n", step.path.c_str());
    } else if (step.action == "shot") {
        // A picture that is skipped or fails is reported, yet the step still counts as done and
        // the script moves on.
        if (!shoot) {
            std::printf("lobby script: no picture without a window (%s)\n", step.argument.c_str());
        } else if (auto saved = shoot(step.argument); !saved) {
            std::fprintf(stderr, "ardenfall: %s\n", saved.error().c_str());
        } else {
            std::printf("lobby script: picture %s in %s\n", step.argument.c_str(), scene_.c_str());
        }
    } else if (step.action == "wait") {
        // With the error code a failed lookup does not throw; it reads as "not there" and is tried
        // again.
        std::error_code error;
        if (!std::filesystem::exists(step.argument, error)) return false;
    } else if (step.action == "sleep") {
        const auto now = std::chrono::steady_clock::now();
        // The first try sets the deadline and later tries keep it: "sleep 500" first tried at 1000
        // ms ends at the first try from 1500 ms on. The reset below lets the next sleep set its
        // own.
        if (!sleepUntil_) sleepUntil_ = now + std::chrono::milliseconds(std::atoi(step.argument.c_str()));
        if (now < *sleepUntil_) return false;
        sleepUntil_.reset();
    } else if (step.action == "surrender") {
        GameController* gc = GameController::Instance;
        if (!gc || gc->HasEnded() || !MatchManager::instance().isStart) return false;
        std::printf("lobby script: surrendered at logic frame %d\n", static_cast<int>(MatchManager::instance().FrameId()));
        gc->MatchQuit();
    }
    std::fflush(stdout);
    return true;
}

bool LobbyScript::AfterFrame(engine::World& world, const Shooter& shoot) {
    if (LoadingScreen::currentSceneName != scene_) {
        scene_ = LoadingScreen::currentSceneName;
        framesInScene_ = 0;
    }
    ++framesInScene_;
    // A script that has run out does not end the run; "quit" is what returns false.
    if (next_ >= steps_.size()) return true;
    const LobbyStep& step = steps_[next_];
    // Steps run strictly in order, so one that waits for another scene holds back those behind it.
    if (step.scene != scene_ || framesInScene_ < step.frames) return true;
    if (step.action == "quit") {
        ++next_;
        return false;
    }
    // A step whose widget or match is not there yet is tried again next frame.
    if (Run(world, step, shoot)) ++next_;
    return true;
}

}  // namespace ardenfall
