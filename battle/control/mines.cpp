/*
 * Lays out a battle's gold mines and keeps the list of them that the miners use. InitMines
 * installs that list, then runs the per-side layout and the gold-rush layout, each of which reads
 * the level's gold distribution and passes when it has nothing to place. Positions are summed as
 * whole 1/4096 units from a castle or from the middle of the statues, and go through InitMine,
 * which adds the row's slant, to CreateMine. There the instance comes from the cache, a
 * synchronous load or a deferred one, and Adopt is the one place that adds to the list.
 */
#include "battle/control/mines.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;
using FixedPoint::Q12ToFloat;

// One mine of a side's layout, in 1/4096 units: `forward` toward the enemy (scaled by the
// side's direction), `right` to the right on either side, on depth line r; a non-zero `nudge`
// puts it that far below the line's fixed-point height.
struct SideMine {
    // 43008 is 10.5 units: with direction 1 it is added to the castle's x, with direction -1 taken
    // from it.
    std::int32_t forward;
    // Not multiplied by the direction, so 1024 moves the mine 0.25 units toward larger x for both
    // sides and the two layouts are not exact mirrors.
    std::int32_t right;
    float r;
    std::int32_t nudge;
};

constexpr SideMine kStandard[] = {
    {43008, 0, 0.8f, 0}, {43008, 1024, 0.2f, 0}, {57344, 0, 0.49f, 0}, {71680, 0, 0.8f, 0}};
constexpr SideMine kStandardPlus[] = {{43008, 0, 0.8f, 0}, {43008, 1024, 0.2f, 0}, {57344, 0, 0.49f, 0},
                                      {71680, 0, 0.8f, 0}, {86016, 0, 0.7f, 0},    {73728, 0, 0.25f, 0}};
// The second mine stands 22.5 units in front of its own castle on both sides: its 12 units go
// toward the enemy like every other offset, so the right-hand one is not put behind its castle.
constexpr SideMine kLimited[] = {{49152, 0, 0.6f, 0}, {92160, 0, 0.4f, 0}};
// The nudge of 409 is just under a tenth of a unit (409 / 4096).
constexpr SideMine kBaseBarricades[] = {
    {43008, 0, 0.5f, 409}, {86016, 0, 0.2f, 0}, {77824, 0, 0.49f, 0}, {92160, 0, 0.8f, 0}};

std::span<const SideMine> SideLayout(GoldDistributionType type) {
    switch (type) {
        case GoldDistributionType::STANDARD: return kStandard;
        case GoldDistributionType::STANDARD_PLUS: return kStandardPlus;
        case GoldDistributionType::LIMITED: return kLimited;
        case GoldDistributionType::BASE_BARRICADES: return kBaseBarricades;
        case GoldDistributionType::NONE:
        case GoldDistributionType::GOLD_RUSH: break;
    }
    // An empty span means that the distribution has no mines per side, which the caller takes as
    // success.
    return {};
}

// The shared gold-rush field: offsets from the middle of the two statues, alternating sides.
struct RushMine {
    // Picks the team whose slant shifts the mine. It agrees with the sign of dx throughout the
    // table: negative for friendly, positive for the other side.
    bool friendly;
    std::int32_t dx;
    float r;
};

constexpr RushMine kGoldRush[] = {
    {true, -43008, 0.2f}, {true, -43008, 0.8f}, {false, 43008, 0.2f}, {false, 43008, 0.8f},
    {true, -6144, 0.5f},  {false, 6144, 0.5f},  {true, -6144, 0.2f},  {false, 6144, 0.8f},
    {true, -14336, 0.8f}, {false, 14336, 0.2f}, {true, -14336, 0.2f}, {false, 14336, 0.8f},
    {true, -22528, 0.4f}, {false, 22528, 0.7f}, {true, -19660, 0.7f}, {false, 19660, 0.4f},
};

Battle& BattleOf(GameController* controller) { return controller ? controller->battle() : Battle::Current(); }

void LogStop(const char* why) { engine::logger("battle")->error("mine layout stopped: {}", why); }

}  // namespace

Mines::Mines(GameController* controller) : _gameController(controller) {}

Mines::~Mines() {
    // Another Mines may have installed its own list since, and that one must stay in place.
    if (&BattleMines() == &mines) InstallBattleMines(nullptr);
}

bool Mines::InitMines() {
    // Comes before the checks below, so the miners have this list, though empty, even when there
    // is no level or no gold.
    InstallBattleMines(&mines);
    Battle& battle = BattleOf(_gameController);
    const BattleLevel* level = battle.level;
    if (!level) {
        LogStop("no level");
        return false;
    }
    if (level->goldDistrubtionType == GoldDistributionType::NONE) return true;
    if (!InitMinesForATeam(battle.FriendlyTeam)) return false;
    if (level->levelType != LevelType::DEFENCE && !InitMinesForATeam(battle.EnemyTeam)) return false;
    return InitMinesForGoldRush();
}

bool Mines::InitMinesForATeam(Team* team) {
    const BattleLevel* level = BattleOf(_gameController).level;
    if (!level) {
        LogStop("no level");
        return false;
    }
    if (!team) {
        LogStop("a side is missing");
        return false;
    }
    const std::span<const SideMine> layout = SideLayout(level->goldDistrubtionType);
    // Checked before the castle, so a side without one is no failure when it has no mines of its
    // own to place.
    if (layout.empty()) return true;
    if (!team->castle) {
        LogStop("a side has no castle");
        return false;
    }
    const std::int32_t castleX = FloatToQ12(team->castle->transform().position().x);
    for (const SideMine& m : layout) {
        // With the castle at x 20 and direction -1, the second standard mine is 81920 - 43008 +
        // 1024 = 39936, which is x 9.75 before the slant.
        const float x = Q12ToFloat(castleX + team->direction * m.forward + m.right);
        float y = BattlefieldPresenter::PercentDownBattleField(m.r);
        if (m.nudge != 0) y = Q12ToFloat(FloatToQ12(y) + m.nudge);
        InitMine({x, y, 0.0f}, team);
    }
    return true;
}

bool Mines::InitMinesForGoldRush() {
    Battle& battle = BattleOf(_gameController);
    const BattleLevel* level = battle.level;
    if (!level || level->goldDistrubtionType != GoldDistributionType::GOLD_RUSH) return true;
    Team* friendly = battle.FriendlyTeam;
    Team* enemy = battle.EnemyTeam;
    if (!friendly || !enemy || !friendly->statue || !enemy->statue) {
        LogStop("gold rush needs both statues");
        return false;
    }
    // 64 bits wide, so the sum of the two positions cannot overflow before it is halved. The
    // halving drops the remainder toward zero: a sum of 3 gives 1, and -3 gives -1.
    const std::int64_t fx = FloatToQ12(friendly->statue->transform().position().x);
    const std::int64_t ex = FloatToQ12(enemy->statue->transform().position().x);
    const std::int64_t middle = (fx + ex) / 2;
    for (const RushMine& m : kGoldRush) {
        InitMine({Q12ToFloat(middle + m.dx), BattlefieldPresenter::PercentDownBattleField(m.r), 0.0f},
                 m.friendly ? friendly : enemy);
    }
    return true;
}

Mine* Mines::InitMine(engine::Vec3 position, Team* team) {
    // The slant is worked out from the unshifted x and has to be added before the snap to fixed
    // point, so that the final position is the snapped one.
    if (team) position.x += team->GetXOffsetFromY(position.x, position.y, nullptr);
    const std::size_t before = mines.size();
    CreateMine(FixedPoint::VInt3(position).vec3());
    // CreateMine returns nothing, so growth of the list is the sign that the mine exists. A
    // deferred or failed load leaves the size as it was and gives null.
    return mines.size() > before ? mines.back() : nullptr;
}

void Mines::CreateMine(engine::Vec3 position, std::function<void(Mine*)> callback) {
    // An object from the cache is placed as it is, while a loaded template has to be instantiated
    // first.
    if (engine::Object* instance = AssetCache::GetMine()) {
        Adopt(instance, position, callback);
        return;
    }
    if (AA::SyncLoadType != 0) {
        // A load that arrives after these mines are gone makes nothing.
        std::weak_ptr<bool> alive = alive_;
        AA::Resources::LoadWait<engine::Object>(
            [this, alive, position, callback = std::move(callback)](engine::Object* tmpl) {
                // Has to come before Adopt, which writes to the list through the captured this.
                if (alive.expired()) return;
                if (!tmpl) {
                    engine::logger("battle")->error("mine not made: \"Mine\" did not load");
                    return;
                }
                Adopt(&engine::Object::instantiate(*tmpl), position, callback);
            },
            "Mine")
            .detach();
        return;
    }
    engine::Object* tmpl = AA::Resources::Load<engine::Object>("Mine");
    if (!tmpl) {
        engine::logger("battle")->error("mine not made: \"Mine\" did not load");
        return;
    }
    Adopt(&engine::Object::instantiate(*tmpl), position, callback);
}

Mine* Mines::Adopt(engine::Object* instance, engine::Vec3 position, const std::function<void(Mine*)>& callback) {
    Mine* mine = instance->getComponent<Mine>();
    if (!mine) {
        engine::logger("battle")->error("mine not made: \"Mine\" holds no mine");
        engine::Object::destroy(instance);
        return nullptr;
    }
    instance->transform().setPosition(position);
    // Listed after it is placed and before the callback, so the callback finds the mine in
    // position and in the list.
    mines.push_back(mine);
    if (callback) callback(mine);
    return mine;
}

}  // namespace ardenfall
