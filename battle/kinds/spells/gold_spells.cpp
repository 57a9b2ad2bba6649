/*
 * Raise gold works by trial: it draws spots between two distances from the side's wall until one
 * is clear of the statue and the other mines, then hands that spot to the battle's mine maker. The
 * maker's callback starts the mine in a match and attaches the rise animation, which scales the
 * gold and rocks up from nothing and then removes itself. Positions are compared in Q12 integers
 * (4096 to a unit), and the draws come from the match random source. The other two spells add only
 * a sound, a cooldown rule and, for the gold rush, a test for the AI.
 */
#include "battle/kinds/spells/gold_spells.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;

bool OnMatch() { return MatchManager::instance().isOnMatch; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------- gold rush and haste

float MinerGoldRush::Cooldown() const {
    // The training haste passes the same skin flag, so one statue skin acts on both cooldowns.
    return CooldownDoubledBy(&StatueSkin::hasMinerHustleAndTrainingHasteBonus);
}

void MinerGoldRush::start() {
    Spell::start();
    SoundManager::PlaySoundUserInterface("MinerGoldRush", 0.7f);
}

bool MinerGoldRush::AiShouldCast(Team* side) const {
    return side && side->stance != Team::Stance::GARRISON && side->NumberOfUnitsOfType(UnitType::MINER, 1) > 0;
}

float TrainingHaste::Cooldown() const {
    return CooldownDoubledBy(&StatueSkin::hasMinerHustleAndTrainingHasteBonus);
}

void TrainingHaste::start() {
    Spell::start();
    // The haste shares the gold rush's sound.
    SoundManager::PlaySoundUserInterface("MinerGoldRush", 0.7f);
}

// ---------------------------------------------------------------- raise gold

void RaiseGold::Cast() {
    // Drawn once and stored, because the crack effect and CreateGold must use the same spot, and
    // offline CreateGold runs from a delayed call.
    _position = DetermineGoldPosition();
    if (engine::Object* crack = Pools::GetEffect("Crack")) crack->transform().setPosition(_position);
    if (!sound.empty()) SoundManager::PlaySoundUserInterface(sound, 1.0f);
    if (OnMatch()) {
        // In a match the mine is made inside the cast itself, so that its logic frame doesn't hang
        // on a delayed call.
        CreateGold();
        return;
    }
    invoke([this] { SmokeEffect(); }, 0.25f);
    invoke([this] { CreateGold(); }, 0.0f);
}

// One draw before the loop and up to 30 in it make the 31 of kDraws. The 31st is returned without
// a test, so the result can be a spot that IsValidPosition would refuse. Each refusal costs
// another draw of the match source, so the test has to give the same answer on every device.
engine::Vec3 RaiseGold::DetermineGoldPosition() {
    engine::Vec3 candidate = GenerateCandidatePosition();
    for (int i = 1; i < kDraws && !IsValidPosition(candidate); ++i) candidate = GenerateCandidatePosition();
    return candidate;
}

// Without a team or wall the result is the origin and nothing is drawn. Otherwise x is drawn
// before y, an order that decides which random number goes to which axis.
engine::Vec3 RaiseGold::GenerateCandidatePosition() {
    if (!team || !team->wall) return {0.0f, 0.0f, 0.0f};
    const std::int32_t w = FloatToQ12(team->wall->transform().position().x);
    const std::int32_t d = team->direction;
    // The direction's sign turns the distances towards the field. With the wall at 0 and the
    // default distances 3 and 15, direction 1 gives 12288 and 61440, while direction -1 gives
    // -12288 and -61440, so the bounds then reach Range in descending order.
    const std::int32_t near = w + d * FloatToQ12(minDistanceFromBase);
    const std::int32_t far = w + d * FloatToQ12(maxDistanceFromBase);
    const std::int32_t x = MatchHandle::Range(near, far);
    const std::int32_t y = MatchHandle::Range(BattlefieldPresenter::top, BattlefieldPresenter::bot);
    return {FixedPoint::Q12ToFloat(x), FixedPoint::Q12ToFloat(y), 0.0f};
}

// A spot fails inside the statue's box or too near another mine. Both comparisons are strict: a
// point on the box's edge, or at exactly the least distance from a mine, passes.
bool RaiseGold::IsValidPosition(engine::Vec3 c) const {
    if (!team) return false;
    const FixedPoint::VInt3 cq(c);
    if (team->statue) {
        const FixedPoint::VInt3 s(team->statue->Position());
        // The box holds full sizes, so 2048 instead of 4096 gives half of one in Q12: a width of 3
        // becomes 6144, or 1.5 units to either side of the statue.
        const std::int32_t hw = FixedPoint::TruncToInt64(static_cast<double>(_boundingBoxOfStatue.x) * 2048.0);
        const std::int32_t hh = FixedPoint::TruncToInt64(static_cast<double>(_boundingBoxOfStatue.y) * 2048.0);
        if (s.x - hw < cq.x && cq.x < s.x + hw && s.y - hh < cq.y && cq.y < s.y + hh) return false;
    }
    if (!createMine) return false;
    const std::int32_t least = FloatToQ12(_minDistanceFromOtherGoldMines);
    for (const Mine* mine : BattleMines()) {
        if (!mine) continue;
        const FixedPoint::VInt3 at(mine->gameObject().transform().position());
        FixedPoint::VInt3 v(cq.x - at.x, cq.y - at.y, 0);
        // Halving y makes the forbidden zone an ellipse twice as tall as wide. With the default
        // 0.4 (1638 in Q12), a mine 0.5 beside the spot is far enough, but one 0.7 straight above
        // counts as about 0.35 and refuses it.
        v.y /= 2;
        if (v.magnitude() < least) return false;
    }
    return true;
}

// The callback captures nothing of the spell, so it doesn't matter to it whether the spell still
// exists. An exception from the maker is logged here and doesn't leave the cast.
void RaiseGold::CreateGold() {
    if (!createMine) return;
    try {
        createMine(_position, [](Mine* mine) {
            if (!mine) return;
            // In a match the mine takes miners from this logic frame on, on every device,
            // not from whenever the engine gets to start it.
            if (OnMatch() && !mine->HasStarted()) mine->start();
            mine->gameObject().addComponent<MineRiseAnimation>();
        });
    } catch (const std::exception& e) {
        engine::logger("spells")->error("raise gold: {}", e.what());
    }
}

// ---------------------------------------------------------------- the mine's rise

engine::Object* MineRiseAnimation::Rocks() const { return gameObject().findChild("Rocks"); }

// The rocks' scale has to be read before it is zeroed, as it is the goal they grow back to. Only x
// is kept, so the rocks end up with that scale on all three axes.
void MineRiseAnimation::awake() {
    _mine = gameObject().getComponent<Mine>();
    if (engine::Object* rocks = Rocks()) {
        _originalRockScale = rocks->transform().localScale().x;
        rocks->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    }
    if (_mine && _mine->goldToScale) _mine->goldToScale->transform().setLocalScale({0.0f, 0.0f, 0.0f});
}

void MineRiseAnimation::start() { Step(); }

void MineRiseAnimation::lateUpdate() { Step(); }

// Poses the mine for the time so far and only then advances the clock, so the first step shows
// scale zero. After the end, done_ keeps a further step from moving the gold again.
void MineRiseAnimation::Step() {
    if (done_) return;
    const float length = animationLength > 0.0f ? animationLength : 1e-6f;
    const float f = _t / length;
    engine::Object* gold = _mine ? _mine->goldToScale : nullptr;
    if (gold) {
        // The fifth root makes the gold shoot up early: 5% of the way through it has about 55% of
        // its goal scale, halfway about 87%. The clamp holds the last step, where f exceeds 1, at
        // the goal.
        const float p = std::pow(Clamp01(f), 0.2f) * _mine->GoalScale();
        gold->transform().setLocalScale({p, p, p});
        // The swing fades evenly with time, so halfway through the default 0.08 is down to 0.04.
        const float shake = -shakeAmplitude * (1.0f - f) * std::sin(_t * shakeFrequency);
        gold->transform().setLocalPosition({shake, 0.0f, 0.0f});
    }
    if (engine::Object* rocks = Rocks()) {
        // The rocks are at full size after 0.1 s, whatever the animation length; at 0.05 s they
        // have about 81% of it.
        const float r = _originalRockScale * Clamp01(std::pow(_t / 0.1f, 0.3f));
        rocks->transform().setLocalScale({r, r, r});
    }
    if (_t > animationLength) {
        // The last step lies past the end, where the shake is not exactly zero, so the gold is put
        // back on its centre.
        if (gold) gold->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        done_ = true;
        engine::Object::destroy(this);
        return;
    }
    _t += MatchHandle::deltaTime();
}

// ---------------------------------------------------------------- registration

void MinerGoldRush::registerComponents() {
    // Both factors are inherited from MinerHustle, so their member pointers are converted to the
    // type being registered.
    engine::ComponentRegistry::instance()
        .add<MinerGoldRush>("MinerGoldRush")
        .base<Spell>()
        .field("miningSpeedIncrease", static_cast<float MinerGoldRush::*>(&MinerHustle::miningSpeedIncrease))
        .field("miningBagCapacityIncrease",
               static_cast<float MinerGoldRush::*>(&MinerHustle::miningBagCapacityIncrease));
}

void TrainingHaste::registerComponents() {
    engine::ComponentRegistry::instance().add<TrainingHaste>("TrainingHaste").base<Spell>();
}

void RaiseGold::registerComponents() {
    // The statue's box is not among the fields, so it keeps the header's 3 by 2 unless code sets
    // it.
    engine::ComponentRegistry::instance()
        .add<RaiseGold>("RaiseGold")
        .base<Spell>()
        .field("maxDistanceFromBase", &RaiseGold::maxDistanceFromBase)
        .field("_minDistanceFromOtherGoldMines", &RaiseGold::_minDistanceFromOtherGoldMines)
        .field("minDistanceFromBase", &RaiseGold::minDistanceFromBase)
        .field("sound", &RaiseGold::sound);
}

void MineRiseAnimation::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<MineRiseAnimation>("MineRiseAnimation")
        .field("animationLength", &MineRiseAnimation::animationLength)
        .field("shakeFrequency", &MineRiseAnimation::shakeFrequency)
        .field("shakeAmplitude", &MineRiseAnimation::shakeAmplitude);
}

void RegisterGoldSpells() {
    MinerGoldRush::registerComponents();
    TrainingHaste::registerComponents();
    RaiseGold::registerComponents();
    MineRiseAnimation::registerComponents();
}

}  // namespace ardenfall
