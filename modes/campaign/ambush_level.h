#pragma once
// A scripted campaign battle in two halves. First a lesson: the player is given one free miner
// gold rush, opens the spell bar and casts it; then the enemy ambushes, the player garrisons and
// the castle archers shoot the attackers down. After that the enemy attacks without pause while
// the sun sets: the statue must stand until sunset, 145 s into the ambush proper. A player
// who has reached the ambush once may skip the lesson.
//
// The level template needs the HUD's spell bar, garrison and defend toggles and a skip button,
// an enemy side with spawn groups (they are held back until the ambush), and the sun template.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/control/level.h"
#include "modes/campaign/sunset_sky.h"

namespace engine::ui {
class Widget;
}

namespace ardenfall {

class Spell;

class AmbushLevel : public Level {
public:
    using State = void (AmbushLevel::*)();

    // Set to 1 once the ambush proper has begun (absent = 0).
    static constexpr const char* kSeenKey = "hasSeenTheAmbushTutorial";
    // The stockpile tip waits for more gold than this.
    static constexpr std::int32_t kStockpileGold = 650;
    static constexpr std::int32_t kSkipGold = 400;

    AmbushLevel() = default;
    AmbushLevel(const AmbushLevel& other);

    static void registerComponents();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void FrameStep() override;
    void UpdateWinCondition() override;
    void LoadBackground() override;
    void DestroyBackground() override;

    void SkipTutorial();
    // One run of the current step, then its clock goes on by `seconds` (scaled).
    void Tick(float seconds);
    std::string StepName() const;

    SunsetSky sky;
    float timeForSunToSet = 145.0f;
    float timeElapsed = 0.0f;
    State state = nullptr;
    float timeInState = 0.0f;
    // 1 while the free gold rush this level gave has not been used up by a cast of this level.
    std::int32_t hustlesToSubtract = 0;
    // Gold rushes the player cast in this level, lesson or not.
    std::int32_t goldRushesCast = 0;
    std::string beginingAudioLoop;
    bool hasShownBuildSomeUnitsTip = false;

private:
    void Begin();
    void LetsGatherSomeResources();
    void WhatIsTheInventory();
    void CastMinerHustleToGiveYourWorkersATemproraryBoost();
    void OhNoTheAmbushIsStarting();
    void GarrisonYourTroops();
    void WaitForArchersToKillTheOpponents();
    void EnterAmbush();
    void Ambush();

    void Enter(State next, bool resetClock = true);
    void Show(const std::string& term);
    void HideMessage();
    void ShowSkip(bool shown);
    void SlowDown();
    void FixCamera(bool left);
    void ArrowAt(const engine::ui::Widget* widget);
    void DisableAllInteractions();
    void EnableAllInteractions();
    void HideOtherItemButtons();
    void SetShopButtonEnabled(bool on);
    engine::ui::Widget* InventoryToggle() const;
    // Counts the player's gold-rush casts as they come; a cast uses up the free one.
    void WatchGoldRushCasts();
    static void PlayMusic(const std::string& clip, bool once);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const Spell* lastGoldRush_ = nullptr;
    bool skipBound_ = false;
};

}  // namespace ardenfall
