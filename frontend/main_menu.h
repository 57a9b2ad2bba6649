#pragma once
// The main menu's controller: what the start-up needs of it. When created it awaits the
// start-up data step; over its first frames it creates the sound manager and loads the
// menu sound batches, moves the mixer to the player's sound snapshot, reports the game's
// open to the analytics facade once per process, and pre-downloads the intro for new
// players.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/ui/widget_bindings.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace ardenfall {

class MainMenu : public engine::Component {
public:
    static inline MainMenu* instance = nullptr;
    // Frames counted once per process across every main-menu visit.
    static inline std::int32_t frameCount = 0;
    static inline bool startInitDone = false;
    static inline bool preDownloadedIntro = false;
    static inline bool processSetupDone = false;
    std::int32_t ownFrames = 0;
    // A battle asked for at launch: once the start-up data is in, the menu plays this level
    // as if the player had picked it ("" = stay in the menu).
    static inline std::string levelOnStart;
    // The level the menu's battle button plays.
    static constexpr const char* kBattleLevel = "Level1";

    // Battles the player has finished (from the publisher user record).
    static std::int32_t FinishedBattles();
    static void Reset();
    static void registerComponent();
    // The buttons of the menu's canvas.
    static const engine::ui::WidgetBindings<MainMenu>& Widgets();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::ui::Button* battleButton_ = nullptr;
    engine::ui::Button* achievementsButton_ = nullptr;
    engine::Task<> awaitStartInit();
    static void SetupAtGameOpen();
    void PlayLevelOnStart();
};

}  // namespace ardenfall
