#pragma once
// Two campaign battles under a sun that sinks over a fixed day:
//  - LastAmbushLevel: the enemy attacks from the first frame; the player wins by holding out
//    until sunset with no enemy soldier left standing.
//  - ZazevovaroCounterLevel: the enemy holds its ground until sunset or until it is hit, then
//    attacks for good; the player wins by wiping out its army once every enemy group of the
//    level has come.
// Both lose when the player's statue falls. The day runs from the first frame of the battle.
#include <memory>

#include "battle/control/level.h"
#include "modes/campaign/sunset_sky.h"

namespace ardenfall {

class SunsetLevel : public Level {
public:
    SunsetLevel() = default;
    SunsetLevel(const SunsetLevel& other);

    void awake() override;
    void onDestroy() override;
    void FrameStep() override;
    void LoadBackground() override;
    void DestroyBackground() override;

    bool AfterSunset() const { return timeElapsed > timeForSunToSet; }
    // The player's statue stands no more.
    static bool FriendlyStatueFell();

    SunsetSky sky;
    float timeForSunToSet = 145.0f;
    float timeElapsed = 0.0f;

protected:
    // What the enemy side is told in this frame.
    virtual void OrderEnemy() = 0;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LastAmbushLevel : public SunsetLevel {
public:
    LastAmbushLevel() = default;
    LastAmbushLevel(const LastAmbushLevel& other) : SunsetLevel(other) {}
    static void registerComponents();

    void UpdateWinCondition() override;

protected:
    void OrderEnemy() override;
};

class ZazevovaroCounterLevel : public SunsetLevel {
public:
    ZazevovaroCounterLevel() = default;
    ZazevovaroCounterLevel(const ZazevovaroCounterLevel& other) : SunsetLevel(other) {}
    static void registerComponents();

    void start() override;
    void UpdateWinCondition() override;
    // Some enemy group of the level has not come yet.
    bool EnemyGroupDue() const;

    bool hasBeenAgroed = false;

protected:
    void OrderEnemy() override;
};

}  // namespace ardenfall
