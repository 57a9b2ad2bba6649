/*
 * Steps everything in a battle on behalf of MatchManager and answers its questions about time and
 * chance. For a logic frame the manager calls RenderFrame, then LateRenderFrame, applies the
 * frame's commands, and calls FixedRenderFrame; for a rendered frame it calls AnimationRenderFrame
 * and then AnimationRenderFrameMove, which only move what is drawn. The passes walk the lists held
 * by the current Battle and its two teams, and skip entries that are no longer present. Each match
 * draw depends on the frame id and on how many draws came before it, so changing the order of the
 * passes changes the numbers their members get.
 */
#include "battle/core/match/match_handle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/logic_frame_listener.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/projectiles/projectiles.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "engine/core/log.h"

namespace ardenfall {

std::function<void(const std::string&)> MatchHandle::commandReader;

namespace {

// The running battle's match.
MatchManager& Match() { return MatchManager::instance(); }

// A side's list (units, arrows, ...) as it stood when a pass began (the list changes while
// its members update), in a buffer kept between frames; a pass inside a pass takes its own.
template <class T>
class Snapshot {
public:
    // Takes the thread's spare buffer and leaves an empty one behind, so a nested snapshot
    // allocates its own instead of overwriting this one. Only pointers are copied: a member added
    // during the pass waits for the next pass, and one removed is still visited, which is why the
    // loops test Present first.
    explicit Snapshot(const std::vector<T*>& list) : items_(std::exchange(Spare(), {})) {
        items_.assign(list.begin(), list.end());
    }
    ~Snapshot() {
        // Keeps the larger of the two buffers, so after nested passes the spare settles at the
        // biggest size needed.
        if (items_.capacity() > Spare().capacity()) Spare() = std::move(items_);
    }
    // A copy would hand a second buffer back to the spare for a single pass, so a snapshot stays
    // where it was made. Used directly in a range-for, the temporary lives until the loop ends.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }

private:
    static std::vector<T*>& Spare() {
        thread_local std::vector<T*> spare;
        return spare;
    }
    std::vector<T*> items_;
};

using UnitSnapshot = Snapshot<Unit>;

bool OnMatch() { return Match().isOnMatch; }

// The two sides in pass order: the player's side first.
std::array<Team*, 2> Sides() {
    Battle* gc = Battle::Controlled();
    // With no controlled battle both entries are null, so the passes test each side before using
    // it.
    if (!gc) return {nullptr, nullptr};
    return {gc->FriendlyTeam, gc->EnemyTeam};
}

Tower* LevelTower() { return Battle::CurrentLevel() ? Battle::CurrentLevel()->towers : nullptr; }

}  // namespace

// ---------------------------------------------------------------- clock

float MatchHandle::deltaTime() {
    const MatchManager& mm = Match();
    // The match clock counts in 1/4096 s and is converted to float seconds here; outside a match
    // the engine's own value is returned unchanged.
    if (mm.isOnMatch) return FixedPoint::Q12ToFloat(mm.DeltaTime());
    return engine_clock::DeltaTime();
}

float MatchHandle::fixedDeltaTime() {
    const MatchManager& mm = Match();
    if (mm.isOnMatch) return FixedPoint::Q12ToFloat(mm.FixedDeltaTime());
    return engine_clock::FixedDeltaTime();
}

float MatchHandle::time() {
    const MatchManager& mm = Match();
    if (mm.isOnMatch) return FixedPoint::Q12ToFloat(mm.frameTime);
    return engine_clock::Time();
}

// The same clock as time(), left in 1/4096 s units: 8192 means two seconds. In a match the integer
// is returned without a trip through float, so no precision is lost.
std::int32_t MatchHandle::IntTime() {
    const MatchManager& mm = Match();
    if (mm.isOnMatch) return mm.frameTime;
    return FixedPoint::FloatToQ12(engine_clock::Time());
}

// ---------------------------------------------------------------- random source

std::int32_t MatchHandle::Random(std::int32_t id) {
    std::int32_t v = id;
    // Adds in the lower half and subtracts in the upper. As no step exceeds 2048, v cannot pass
    // 4096 going up or drop below 1 going down.
    auto step = [&v](std::int32_t c) { v = v <= 2048 ? v + c : v - c; };
    // The tests run in a fixed order, each on the value the previous one left. Id 0 goes 0, 256,
    // 768 (divisible by 8), 1536 (by 6), 2560 (by 4), then 512 (by 2); id 1 is divisible by none
    // of the divisors and stays 1. Reordering the tests would change the draws of every match.
    if (v % 16 == 0) step(256);
    constexpr std::int32_t kDivisors[] = {15, 14, 13, 12, 11, 10, 9};
    constexpr std::int32_t kSteps[] = {288, 320, 352, 384, 416, 448, 480};
    for (int i = 0; i < 7; ++i) {
        if (v % kDivisors[i] == 0) step(kSteps[i]);
    }
    if (v % 8 == 0) step(512);
    constexpr std::int32_t kDivisors2[] = {7, 6, 5};
    constexpr std::int32_t kSteps2[] = {640, 768, 896};
    for (int i = 0; i < 3; ++i) {
        if (v % kDivisors2[i] == 0) step(kSteps2[i]);
    }
    if (v % 4 == 0) step(1024);
    if (v % 3 == 0) step(1536);
    if (v % 2 == 0) step(2048);
    return v;
}

namespace {

// Random(id) for the ids the draws use, worked out once.
std::int32_t TabledRandom(std::int32_t id) {
    // Built on the first draw and only read afterwards; initialising a function-local static is
    // thread-safe in C++.
    static const std::array<std::int32_t, 4096> table = [] {
        std::array<std::int32_t, 4096> t{};
        for (std::int32_t i = 0; i < 4096; ++i) t[static_cast<std::size_t>(i)] = MatchHandle::Random(i);
        return t;
    }();
    // A counter restored out of range is mixed as before.
    if (id < 0 || id >= 4096) return MatchHandle::Random(id);
    return table[static_cast<std::size_t>(id)];
}

}  // namespace

std::int32_t MatchHandle::RandomByMatch() {
    const std::int32_t frame = Match().frameid;
    // The counter moves before it is used, so the first draw after a reset mixes 1, not 0. At
    // frame 0 that draw is 512 + 1 = 513. Every call uses up a number, so a call made on one
    // device but not on another shifts all later draws apart.
    RandomTimes() = (RandomTimes() + 1) % 4096;
    // The second modulo brings a negative frame id into 0 to 4095: -1 becomes 4095.
    const std::int32_t f = ((frame % 4096) + 4096) % 4096;
    return (TabledRandom(f) + TabledRandom(RandomTimes())) % 4096;
}

std::int32_t MatchHandle::Range(std::int32_t min, std::int32_t max) {
    // The bounds may come in either order (a side facing -1 gives the higher first), and
    // the draw lies between them as in a match; the engine's generator wants the lower first.
    if (!OnMatch()) return min <= max ? engine_clock::RandomRange(min, max) : engine_clock::RandomRange(max, min);
    namespace wrap = FixedPoint::wrap;
    const std::int32_t r = RandomByMatch();
    // Scales the draw to the span: for 10 to 20, a draw of 2048 gives 10 + 20480 / 4096 = 15.
    // Division truncates toward zero, so max is not reached in either direction: 10 down to 0 with
    // the draw 4095 gives 10 - 9 = 1.
    return wrap::Add(min, wrap::Mul(r, wrap::Sub(max, min)) / 4096);
}

float MatchHandle::Range(float min, float max) {
    if (!OnMatch()) return engine_clock::RandomRange(min, max);
    namespace wrap = FixedPoint::wrap;
    // The bounds become 1/4096 units first, so the arithmetic is the integer one above: 1.0 to 2.0
    // with the draw 2048 gives 4096 + 2048 = 6144, which is 1.5.
    const std::int32_t r = RandomByMatch();
    const std::int32_t a = FixedPoint::FloatToQ12(min);
    const std::int32_t b = FixedPoint::FloatToQ12(max);
    return FixedPoint::Q12ToFloat(wrap::Add(a, wrap::Mul(r, wrap::Sub(b, a)) / 4096));
}

// ---------------------------------------------------------------- passes

namespace {

using engine::Present;

void AdvanceTimeline(Unit& u) {
    // Runs after the unit's own UpdateLogic, so a state chosen in this frame already advances by
    // one logic step.
    if (u.unitStatus) u.unitStatus->UpdateState(Match().DeltaTime());
}

}  // namespace

void MatchHandle::RenderFrame() {
    auto& mm = MatchManager::instance();
    // Raised for the whole logic pass and lowered at its end, so code called from here can tell
    // that it runs inside the pass.
    mm.isLateRender = true;
    if (Battle* gc = Battle::Controlled()) gc->UpdateLogic();
    Hooks().HudLogicFrame();
    for (LogicFrameListener* b : Snapshot(hudUnitButtons())) {
        if (Present(b)) b->UpdateLogic(false);
    }

    const auto sides = Sides();
    for (Team* side : sides) {
        if (!side) continue;
        for (Unit* u : UnitSnapshot(side->units)) {
            if (!Present(u) || !u->IsMatchController()) continue;
            // A dead unit that has yet to explode still runs its logic and late steps.
            if (u->IsDead() && !u->HasYetToExplode()) continue;
            u->UpdateLogic();
            AdvanceTimeline(*u);
        }
    }
    for (Team* side : sides) {
        if (!side || !side->castleArchers) continue;
        auto& archers = side->castleArchers->archers;
        // This list, like the spells and barricades below, is walked live by index: the size is
        // read again each turn, so an entry appended during the pass is stepped in the same pass.
        // A dead archer is skipped outright, without the exception made for units that have yet to
        // explode.
        for (std::size_t i = 0; i < archers.size(); ++i) {
            Unit* a = archers[i];
            if (!Present(a) || a->IsDead() || !a->IsMatchController()) continue;
            a->UpdateLogic();
            AdvanceTimeline(*a);
        }
    }
    for (Team* side : sides) {
        if (!side) continue;
        for (Arrow* a : Snapshot(side->arrows)) {
            if (Present(a)) a->UpdateLogic();
        }
    }
    for (Team* side : sides) {
        if (!side) continue;
        for (Projectiles* p : Snapshot(side->projectiles)) {
            if (Present(p)) p->UpdateLogic();
        }
    }
    for (std::size_t i = 0; i < spells().size(); ++i) {
        if (Present(spells()[i])) spells()[i]->UpdateLogic();
    }
    if (Battle* gc = Battle::Controlled(); gc && gc->barricades) {
        auto& list = gc->barricades->barricades;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (Present(list[i])) list[i]->UpdateLogic();
        }
    }
    if (Tower* t = LevelTower(); Present(t)) t->UpdateLogic();
    mm.isLateRender = false;
}

void MatchHandle::LateRenderFrame() {
    const auto sides = Sides();
    for (Team* side : sides) {
        if (!side) continue;
        auto& units = side->units;
        // Walks the live list, not a snapshot, so a unit appended by a late step gets its own late
        // step in this pass. The tests match those of RenderFrame, so the same kinds of unit get
        // both steps; keep the two in line.
        for (std::size_t i = 0; i < units.size(); ++i) {
            Unit* u = units[i];
            if (!Present(u) || !u->IsMatchController()) continue;
            if (u->IsDead() && !u->HasYetToExplode()) continue;
            u->LateUpdateLogic();
        }
    }
    for (Team* side : sides) {
        if (!side || !side->castleArchers) continue;
        auto& archers = side->castleArchers->archers;
        for (std::size_t i = 0; i < archers.size(); ++i) {
            Unit* a = archers[i];
            if (Present(a) && !a->IsDead() && a->IsMatchController()) a->LateUpdateLogic();
        }
    }
    if (Tower* t = LevelTower(); Present(t)) t->LateUpdateLogic();
    for (std::size_t i = 0; i < spells().size(); ++i) {
        if (Present(spells()[i])) spells()[i]->LateUpdateLogic();
    }
}

void MatchHandle::FixedRenderFrame() {
    auto& mm = MatchManager::instance();
    if (Battle* gc = Battle::Controlled()) gc->FixedUpdateLogic();
    Hooks().HudFixedStep();
    // Runs before any unit moves, so the units' physics steps see the bodies already advanced.
    for (std::size_t i = 0; i < analogPhysics().size(); ++i) {
        if (Present(analogPhysics()[i])) analogPhysics()[i]->UpdateLogic(mm.FixedDeltaTime());
    }

    // Counts up from 1 and is not reset between matches, so a value gathered under an earlier pass
    // is not mistaken for the current one, and zero stays free to mean that no pass is running.
    static std::uint64_t passes = 0;
    // Ends with the unit and archer steps, also when one of them throws.
    struct UnitPass {
        UnitPass() { unitFixedPass() = ++passes; }
        ~UnitPass() { unitFixedPass() = 0; }
        UnitPass(const UnitPass&) = delete;
        UnitPass& operator=(const UnitPass&) = delete;
    };
    // Held in an optional so that it can be ended before the function returns: the spells and
    // arrows below must run with unitFixedPass back at zero.
    std::optional<UnitPass> unitPass(std::in_place);
    const auto sides = Sides();
    for (Team* side : sides) {
        if (!side) continue;
        for (Unit* u : UnitSnapshot(side->units)) {
            if (!Present(u) || u->IsDead()) continue;
            // Steering comes before the unit's physics step, so input acts in this frame. A unit
            // selected by both team players follows the first only.
            if (u == side->unitSelected) {
                SteerSelectedUnit(u, 1);
            } else if (u == side->unitSelected2) {
                SteerSelectedUnit(u, 2);
            }
            if (u->IsMatchController()) {
                u->FixedUpdateLogic();
            } else {
                // A unit the match does not control still heals and suffers poison, but gets no
                // physics step of its own.
                u->HealWhenGarrisonedFixedUpdate();
                u->PoisonFixedUpdate();
            }
        }
    }
    for (Team* side : sides) {
        if (!side || !side->castleArchers) continue;
        auto& archers = side->castleArchers->archers;
        for (std::size_t i = 0; i < archers.size(); ++i) {
            Unit* a = archers[i];
            if (!Present(a) || a->IsDead()) continue;
            if (a->IsMatchController()) {
                a->FixedUpdateLogic();
            } else {
                a->HealWhenGarrisonedFixedUpdate();
                a->PoisonFixedUpdate();
            }
        }
    }
    unitPass.reset();
    for (std::size_t i = 0; i < spells().size(); ++i) {
        if (Present(spells()[i])) spells()[i]->FxiedUpdateLogic();
    }
    for (Team* side : sides) {
        if (!side) continue;
        for (Arrow* a : Snapshot(side->arrows)) {
            if (Present(a) && !a->hasStopped) a->FixedUpdateLogic();
        }
    }
}

void MatchHandle::SteerSelectedUnit(Unit* unit, std::int32_t player) {
    Team& t = *unit->team;
    const bool p1 = player == 1;
    const engine::Vec3 move = p1 ? t.unitSelectedShouldMove : t.unitSelectedShouldMove2;
    // Called on each pass, also with a zero direction, so that releasing the stick reaches the
    // unit.
    unit->Run(move.x, move.y, true);
    if (p1 ? t._primaryButtonIsDown : t._primaryButtonIsDown2) unit->Attack();
    const KindActions* actions = &Kinds::Of(unit->type).actions;
    if (p1 ? t._secondaryButtonIsDown : t._secondaryButtonIsDown2) {
        // A kind's own secondary action replaces blocking; kinds without one block. The button
        // flags are read here and not cleared, so one that stays set acts again on the next pass.
        if (actions && actions->secondary) {
            actions->secondary(*unit);
        } else {
            unit->Block();
        }
    }
    // The first skill button is one flag for both team players.
    if (t._skillButtonIsDown && actions && actions->firstSkill) actions->firstSkill(*unit);
    if ((p1 ? t._skillButtonIsDown2 : t._skillButtonIsDown2p2) && actions && actions->secondSkill) {
        actions->secondSkill(*unit);
    }
}

void MatchHandle::AnimationRenderFrame(float dt) {
    const auto sides = Sides();
    for (Team* side : sides) {
        if (!side) continue;
        // Iterates the live list, as do the loops below, so an AnimationStep must not add or
        // remove entries.
        for (Unit* u : side->units) {
            if (Present(u) && !u->IsDead()) u->AnimationStep(dt);
        }
    }
    for (Team* side : sides) {
        if (!side || !side->castleArchers) continue;
        for (Unit* a : side->castleArchers->archers) {
            if (Present(a) && !a->IsDead()) a->AnimationStep(dt);
        }
    }
    // Dead units are passed over in the side lists and animated from this list instead, so their
    // animation goes on after death.
    for (Unit* u : dieUnit()) {
        if (Present(u)) u->AnimationStep(dt);
    }
    if (Tower* t = LevelTower(); Present(t)) t->AnimationStep(dt);
}

namespace {

// next − (next − current) × f, in the fixed-point layer's arithmetic.
FixedPoint::VInt3 Between(const FixedPoint::VInt3& current, const FixedPoint::VInt3& next, float f) {
    // The factor is the share of the way still to go: 1 gives the current position, 0 the next.
    // From 2 to 4 with 0.25 left, the result is 4 - 2 × 0.25 = 3.5.
    return next - (next - current) * f;
}

engine::Vec3 ToVec3(const FixedPoint::VInt3& v) { return {v.fx(), v.fy(), v.fz()}; }

// A top-level object stores the world position as given: setting the one it already has
// would only make its whole figure work its placement out again.
void PlaceDrawn(engine::Transform& t, const engine::Vec3& p) {
    // The shortcut holds only without a parent, where local and world position are the same; a
    // child is always placed.
    if (!t.parent() && engine::sameBits(t.localPosition(), p)) return;
    t.setPosition(p);
}

void ScaleDrawn(engine::Transform& t, const engine::Vec3& s) {
    if (engine::sameBits(t.localScale(), s)) return;
    t.setLocalScale(s);
}

template <class T>
void MoveDrawn(T& o, float f) {
    if (!o.canFrameMove) return;
    // Zero means the frame's end is reached: the object lands exactly on its target and the flag
    // drops, so later rendered frames leave it alone until the flag is raised again.
    if (f != 0.0f) {
        PlaceDrawn(o.transform(), ToVec3(Between(o.currentFramePos, o.nextFramePos, f)));
    } else {
        PlaceDrawn(o.transform(), ToVec3(o.nextFramePos));
        o.canFrameMove = false;
    }
}

}  // namespace

void MatchHandle::AnimationRenderFrameMove(float factor) {
    const auto sides = Sides();
    for (Team* side : sides) {
        if (!side) continue;
        for (Unit* u : side->units) {
            if (!Present(u) || !u->CanUseFrameMove()) continue;
            MoveDrawn(*u, factor);
            if (u->canFramescale) {
                engine::Transform* target = u->ScaleTarget();
                if (factor != 0.0f) {
                    if (target) ScaleDrawn(*target, ToVec3(Between(u->currentScale, u->nextScale, factor)));
                } else {
                    if (target) ScaleDrawn(*target, ToVec3(u->nextScale));
                    // Cleared even when there is no target, so the finished scale change is not
                    // tried again on each rendered frame.
                    u->canFramescale = false;
                }
            }
        }
    }
    for (Team* side : sides) {
        if (!side) continue;
        for (Arrow* a : side->arrows) {
            if (Present(a) && !a->hasStopped) MoveDrawn(*a, factor);
        }
    }
    for (Team* side : sides) {
        if (!side) continue;
        for (Projectiles* p : side->projectiles) {
            if (Present(p) && p->init) MoveDrawn(*p, factor);
        }
    }
}

namespace {
bool DebugChannel() { return Transport().IsDebugChannel(); }
}  // namespace

void MatchHandle::DebugInfo(const std::string& text) {
    if (DebugChannel()) engine::logger("match")->debug("{}", text);
}
void MatchHandle::DebugInfo(std::int64_t value) {
    if (DebugChannel()) engine::logger("match")->debug("{}", value);
}
void MatchHandle::DebugInfo(bool flag) {
    if (DebugChannel()) engine::logger("match")->debug("{}", flag);
}

}  // namespace ardenfall
