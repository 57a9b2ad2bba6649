#pragma once
// Base of every spell template: a short-lived object that acts for one side while it lives.
// While it exists it is its side's active spell of its store item; it ends itself when its
// duration (`cooldown`) has run out.
//
// Offline the engine's frame and late callbacks tick it; in a match the match loop does,
// through MatchHandle::spells (render, late and physics passes), and the engine callbacks
// do nothing.
#include <cstdint>

#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace ardenfall {

enum class Item : std::int32_t;
class StatueSkin;

class Spell : public engine::Component {
public:
    // How long the spell stays active (and its card greyed), seconds; set on the template.
    float cooldown = 0.0f;
    // When the spell started, seconds of MatchHandle::time.
    float _castTime = 0.0f;
    Item item{};
    // The casting side; none on a template.
    Team* team = nullptr;
    // The team player who cast it (1 or 2).
    std::int32_t player = 1;
    // Target x of spells aimed at a point.
    float positionx = 0.0f;

    Spell() = default;
    Spell(const Spell& other);
    ~Spell() override;

    // The duration quantised to Q12; kinds with a statue-skin bonus double it.
    virtual float Cooldown() const;

    // Binds a freshly made spell to its side, right after it is made from its template and
    // before the engine starts it: registers it in its side's spells under its store item
    // (over an earlier entry of the item) and, in a match, in the match's spell list.
    virtual void Init(Team* team, std::int32_t player, float positionx);

    // 1 just cast, 0 run out; computed in integers so that every device agrees.
    float GetCooldownRatioRemaining() const;
    virtual bool IsFinishedCasting() const;
    // Asked of the template by a computer opponent: read the side from the argument.
    virtual bool AiShouldCast(Team* side) const;
    // The HUD's permission before a player's cast of `item` for `side`.
    static bool MayCast(Item item, const Team* side);

    // Destroys the spell once it has finished.
    virtual void UpdateLogic();
    virtual void LateUpdateLogic() {}
    virtual void FxiedUpdateLogic() {}

    // Whether the spell is still in its side's and the match's lists.
    bool IsRegistered() const { return registered_; }
    // The side is going away before its spells: they forget it.
    static void ForgetSide(const Team* side);

    // The start step: kinds run it first in their own.
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    static void registerComponents();

protected:
    // `cooldown` doubled on the Q12 integer when the casting side's statue skin has the
    // bonus; the plain Cooldown otherwise (also on a template).
    float CooldownDoubledBy(bool StatueSkin::*bonus) const;
    // One extra unit of the kind for the side, one unit ahead of its front unit; nothing
    // without a front unit or a "SpawnMinion" effect.
    void SpawnUnit(UnitType unitType);

private:
    void Unregister();

    bool registered_ = false;
    bool castStamped_ = false;
    bool ending_ = false;
};

}  // namespace ardenfall
