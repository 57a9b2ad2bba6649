#pragma once
// The two basic elementals with rules of their own:
//   ElementAir   flies over the field and calls chained lightning down on up to one enemy
//                ahead (two with its "ballon" skin, which also flies and strikes faster)
//   ElementFire  throws a homing fireball at its target (twice as fast with its "lava" skin)
// The others (earth, water and the merged kinds) are plain elementals: the template makes
// them fight with the unit base's blow.
#include <cstdint>

#include "battle/kinds/element/element.h"

namespace ardenfall {

class ElementAir : public Element {
public:
    static constexpr const char* kAttackUpgrade = "elementAir_attack";

    ElementAir() {
        type = Type::ELEMENT_AIR;
        prefabType = Type::ELEMENT_AIR;
    }

    static void registerComponents();

    engine::Object* shadow = nullptr;  // drawn under the flying figure
    float originalRunningDrag = 0.0f;

    // The damage of one lightning call, with the side's upgrade.
    virtual std::int32_t GetAttackDamage() const;

    void Init(Team* team) override;
    void UpdateLogic() override;
    std::int32_t AttackStateDuration() const override;
    float DetermineAttackSpeed() const override;
    void Hit() override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;

private:
    bool hasKeptOriginals = false;
};

class ElementFire : public Element {
public:
    static constexpr const char* kAttackUpgrade = "elementFire_attack";
    // The fireball leaves this far above the feet (1/4096 units).
    static constexpr std::int64_t kLaunchHeight = 3276;

    ElementFire() {
        type = Type::ELEMENT_FIRE;
        prefabType = Type::ELEMENT_FIRE;
    }

    static void registerComponents();

    float originalAttackDamage = 0.0f;

    void Init(Team* team) override;
    void Hit() override;

private:
    bool hasKeptOriginals = false;
};

// The elementals' components: the plain one, the air and fire kinds and their skin.
void RegisterElementKinds();

}  // namespace ardenfall
