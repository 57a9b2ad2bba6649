#pragma once
// A side's base statue: a unit of kind STATUE built by its side. It earns the side's
// passive gold, can be shielded for a few seconds, caps how many attackers hurt it at
// once, and grows with the side's upgrades. Its death is the side's defeat. In a match it
// steps the logic-frame listeners its template carries under it (a defence) in its own
// logic step, so they act on every device alike, windowed or not.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "battle/core/units/unit.h"
#include "engine/core/ref.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class LogicFrameListener;

class Statue : public Unit {
public:
    struct RecentAttack {
        Unit* unit = nullptr;
        float Time = 0.0f;  // match time of its last counted hit
    };

    struct SashSkin {
        std::string name;
        engine::Object* sprite = nullptr;
    };

    // Growth per "statue_health" level; the rules use it as 409/4096.
    static constexpr float ScaleIncreasePerLevel = 0.1f;
    // Hits above this are never dropped by the attacker cap.
    static constexpr float kCappedHitLimit = 20.0f;
    // More attackers than this within the window drop small hits.
    static constexpr std::size_t kMaxRecentAttackers = 7;
    static constexpr std::int64_t kRecentAttackWindow = 16384;  // 4 s in 1/4096 s

    Statue();
    // A copy of a template takes its values as they stand.
    Statue(const Statue& other) = default;

    engine::Renderer* renderer = nullptr;
    float passiveIncomePerSecond = 1.0f;
    float passiveIncomeUpgradePerLevel = 1.0f;
    std::int32_t passiveIncomeAwardPeriod = 5;
    float lastPassiveIncomeTime = 0.0f;
    float statueHealthUpgradePercentagePerLevel = 1.0f;
    bool isPassiveIncomeEnabled = true;
    engine::Object* towerPowerAnimator = nullptr;
    float statueShieldTimeActivated = 0.0f;
    float SHIELD_TIME = 8.0f;
    std::list<RecentAttack> recentAttacks;
    // The body rectangle in online matches, relative to the statue's position.
    Rect _rectTransform;
    STATUE_TYPE statueType{};

    // --- unit slots ---
    bool CanUseFrameMove() const override { return false; }
    void awake() override;
    void Init(Team* team) override;
    void CreateHealthBar() override;
    void SetHealthBarPosition(bool) override {}
    void FixedUpdateLogic() override;
    void PushOffStatues() override {}
    void Poison(std::int32_t) override {}
    void UpdateLogic() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToBack) override;
    void Freeze() override {}
    void Slow(bool, float) override {}
    void Burn(float) override {}
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;

    // Maximum health from the level's base value and the upgrades, then full health.
    void SetHealth(float newHealth);
    void ActivateShield();
    bool IsShieldActivated() const;

    bool ShouldReduceDamageBecauseTooManyAttacksHappening(Unit* inflictor, float amount);
    void PruneRecentAttacksList(Unit* inflictor);
    void AddAttack(Unit* inflictor);

    // Crowns for the income level and size for the health level (also the armory's view).
    void SetUpgrades(bool canHaveUpgrades);
    void SetScaleForUpgradeMenu();
    // Places a freshly made health bar above the statue.
    void UpdateHealthBarPosition(engine::Object* bar);

    // Where effects and the bar centre on: the body rectangle in a match, the collider
    // bounds offline. halfHeight is half that shape's height.
    engine::Vec3 BodyCentre(float* halfHeight) const;

    static void registerComponents();

private:
    // The listeners under this statue; each copy finds its own.
    struct LogicListeners {
        std::vector<engine::Ref<LogicFrameListener>> found;
        LogicListeners() = default;
        LogicListeners(const LogicListeners&) {}
        LogicListeners& operator=(const LogicListeners&) {
            found.clear();
            return *this;
        }
    };

    // The larger level of the side's two team players (side 1, player 1 in a deadless match).
    std::int32_t SideUpgradeLevel(const std::string& key) const;
    engine::Object* healthBarObject() const;
    void StepLogicListeners();

    LogicListeners logicListeners_;
};

// The statue of the main levels; it adds nothing of its own.
class MainStatue : public Statue {};

// The crowns over a statue: crown i stands for "statue_income" level i + 1.
class CrownView : public engine::Component {
public:
    std::vector<engine::Object*> crowns;
    void awake() override;
    void HideCrowns();
};

}  // namespace ardenfall
