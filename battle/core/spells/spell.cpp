#include "battle/core/spells/spell.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }

// Every spell bound to a side and not yet let go.
std::vector<Spell*>& Bound() {
    static std::vector<Spell*> bound;
    return bound;
}

}  // namespace

// A copy (a template's instance) is a fresh spell: it is bound by its own Init.
Spell::Spell(const Spell& other)
    : engine::Component(other), cooldown(other.cooldown), item(other.item), player(other.player),
      positionx(other.positionx) {}

Spell::~Spell() { std::erase(Bound(), this); }

float Spell::Cooldown() const {
    return static_cast<float>(FixedPoint::FloatToQ12(cooldown)) / 4096.0f;
}

float Spell::CooldownDoubledBy(bool StatueSkin::*bonus) const {
    if (!team || !team->statueSkin || !(team->statueSkin->*bonus)) return Spell::Cooldown();
    return static_cast<float>(FixedPoint::FloatToQ12(cooldown) << 1) / 4096.0f;
}

void Spell::Init(Team* team_, std::int32_t player_, float positionx_) {
    team = team_;
    if (team) team->spells[item] = this;
    player = player_;
    if (OnMatch()) {
        auto& list = MatchHandle::spells();
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
        // The engine starts the object between logic frames, later when a device catches
        // up: the cast time is the one its start step sees at the earliest, once the logic
        // frame that made it is over, the same on every device.
        const MatchManager& match = MatchManager::instance();
        _castTime = FixedPoint::Q12ToFloat(match.frameTime + match.DeltaTime());
        castStamped_ = true;
    }
    positionx = positionx_;
    if (!registered_) Bound().push_back(this);
    registered_ = true;
}

void Spell::start() {
    if (!castStamped_) _castTime = MatchHandle::time();
    castStamped_ = true;
}

float Spell::GetCooldownRatioRemaining() const {
    const std::int64_t now = FixedPoint::TruncToInt64(static_cast<double>(MatchHandle::time()) * 16777216.0);
    const std::int64_t cast = FixedPoint::TruncToInt64(static_cast<double>(_castTime) * 16777216.0);
    const std::int64_t d = FixedPoint::FloatToFix64(Cooldown());
    const std::int64_t r = d == 0 ? 0 : (now - cast) / d;
    return static_cast<float>(FixedPoint::IntMath::Clamp01(std::int64_t{4096} - r)) / 4096.0f;
}

bool Spell::IsFinishedCasting() const { return GetCooldownRatioRemaining() <= 0.0f; }

bool Spell::AiShouldCast(Team* /*side*/) const { return true; }

bool Spell::MayCast(Item item, const Team* side) {
    if (side && side->GetSpell(item)) return false;
    auto living = [side](UnitType type) { return side && side->NumberOfUnitsOfType(type, 1) > 0; };
    switch (item) {
        case Item::MINER_GOLD_RUSH: return living(UnitType::MINER);
        case Item::ZAZEVOVARO_RAGE: return living(UnitType::ZAZEVOVARO);
        case Item::RARUZEZE_MADNESS: return living(UnitType::RARUZEZE);
        case Item::STATUE_TURRET: return side && side->statue;
        default: return true;
    }
}

void Spell::UpdateLogic() {
    if (ending_ || !IsFinishedCasting()) return;
    ending_ = true;
    engine::Object::destroy(&gameObject());
    if (!OnMatch()) return;
    // The engine destroys the object after its frame, which may be logic frames later on
    // a device that catches up; the lists let go of the spell at the next logic frame on
    // every device, after the late and physics passes of this one.
    std::shared_ptr<bool> alive = lifeToken();
    MatchManager::instance().invokMatches.emplace_back(0, [this, alive] {
        if (*alive) Unregister();
    });
}

void Spell::update() {
    if (!OnMatch()) UpdateLogic();
}

void Spell::lateUpdate() {
    if (!OnMatch()) LateUpdateLogic();
}

void Spell::onDestroy() { Unregister(); }

void Spell::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Bound(), this);
    // By item: a later cast of the item that replaced the entry loses it too.
    if (team) team->spells.erase(item);
    auto& list = MatchHandle::spells();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Spell::ForgetSide(const Team* side) {
    for (Spell* s : Bound())
        if (s->team == side) s->team = nullptr;
}

void Spell::SpawnUnit(UnitType unitType) {
    if (!team || !team->mostForwardUnit) return;
    const FixedPoint::VInt3 f(team->mostForwardUnit->Position());
    const std::int32_t d = team->direction;
    const std::int32_t y = FixedPoint::FloatToQ12(BattlefieldPresenter::PercentDownBattleField(0.5f));
    engine::Object* effect = Pools::GetEffect("SpawnMinion");
    if (!effect) return;
    const float x = static_cast<float>(f.x + d * 4096) / 4096.0f;
    const float fy = static_cast<float>(y) / 4096.0f;
    effect->transform().setPosition({x, fy, static_cast<float>(f.z - 4096) / 4096.0f});
    Unit* unit = team->BuildUnit(unitType, true, nullptr, nullptr, player);
    if (unit) unit->Position({x, fy, static_cast<float>(f.z) / 4096.0f});
}

void Spell::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Spell>("Spell")
        .field("cooldown", &Spell::cooldown)
        .field("item", &Spell::item)
        .field("playerId", &Spell::player)
        .field("positionx", &Spell::positionx);
}

}  // namespace ardenfall
