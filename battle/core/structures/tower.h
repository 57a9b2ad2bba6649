#pragma once
// The capturable centre tower of tower levels and of the online tower rule set. A side
// captures it by keeping a unit next to it; its holder gets gold, unit waves and a king.
// It has no health: its bar shows the capture state, 0 held by the friendly side, 600
// neutral, 1200 held by the enemy side.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/match/match_handle.h"
#include "battle/core/units/unit.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class Tower : public Unit {
public:
    static constexpr std::int32_t kFriendlyOwned = 0;
    static constexpr std::int32_t kNeutral = 600;
    static constexpr std::int32_t kEnemyOwned = 1200;
    static constexpr std::int32_t kBarStep = 2;

    Tower();
    // A copy of a template takes its values as they stand.
    Tower(const Tower& other) = default;

    Team* friendlyTeam = nullptr;
    Team* enemyTeam = nullptr;
    std::int32_t bar = kNeutral;
    std::int32_t lastBar = kNeutral;
    std::int32_t range = 3;  // capture radius in world units
    Unit* captrue = nullptr;
    Team* captrueTeam = nullptr;  // the capturer's side; stays set while the tower is owned
    float captureTime = 0.0f;
    float kingDieTime = -524288.0f;
    Team* kingDieTeam = nullptr;
    float lastGetGoldTime = 0.0f;
    engine::Renderer* renderer = nullptr;
    TrackEntry* entry1 = nullptr;
    float getGoldTimeRate = 10.0f;
    engine::Object* crack = nullptr;
    engine::Object* dust = nullptr;
    bool isCreateing = false;
    static const std::array<std::string, 21> level1name;
    bool inited = false;
    bool isInitBone = false;
    std::string downAnimation = "Down";
    std::string upAnimation = "Up";
    std::string riseAnimation = "Rise";
    std::string spawnAnimationActive = "Spawn-Activate-1";
    std::string spawnAnimationUp = "Spawn-1-Up";
    float createUnitTime = 0.0f;
    std::int32_t createUnitCoolDown = 40;
    std::int32_t createUnitNum = 1;
    Type createUnitType = Type::NONE;
    std::int32_t lastAddConditionTime = 0;
    // Percent chance that a unit built by the holder is placed at the tower.
    std::int32_t useCreateUnitByTower = 20;
    // Percent by which a tower-holding king lowers its side's damage taken and raises the other's.
    std::int32_t kingDamageCoefficient = 1;
    std::int32_t timesGold = 0;
    std::vector<Unit*> towerUnits;
    bool start_ = false;
    std::int32_t aniFrame = 0;
    std::int32_t nowFrame = 1;
    engine::Vec3 scaleTo{};
    engine::Vec3 scaleFrom{};
    bool upOrDown = false;

    // --- unit slots ---
    void awake() override;
    void Init(Team* team) override;
    void CreateHealthBar() override;
    void LateUpdateLogic() override;
    void UpdateLogic() override;

    // False while contested; otherwise one draw of 0..99 from the match source at most
    // useCreateUnitByTower.
    bool UseCreateUnitByTower() const {
        if (bar >= 1 && bar <= 1199) return false;
        return MatchHandle::Range(0, 100) <= useCreateUnitByTower;
    }

    void BeforeCretaeUnits();
    void CreateUnits(Type type, std::int32_t nums);
    void HideBuriedParts();
    void UpTower();
    void DownTower();

    // The side that holds the tower, or none while it is contested.
    Team* Owner() const;

    static void registerComponents();

private:
    platform::AnimationState* State() const;
    const std::string CurrentAnimation() const;
    void PlayTrack0(const std::string& name, bool loop, bool backwards);
    void StartCrackInterpolation(engine::Vec3 to, bool raising);
    void OnOwned(float now);
    void UpdateCapturer();
    void UpdateBarDisplay();
    void UpdateRiseAndSink();
    void UpdateSpawnAnimation();
    void PlaceSpiritEffect();
    void PlaySpiritSound();

    float crackProgress_ = 0.0f;  // offline crack move, 0..1 over its four seconds
};

}  // namespace ardenfall
