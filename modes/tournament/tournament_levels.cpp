/*
 * Sets up and steps three kinds of level and enters their types in the component registry. A
 * tournament round picks its opponent's personality in Start, and the super death match inherits
 * that and adds gold to both teams as spawnGroupTimer passes each gift's time. The sandbox has the
 * enemy defend at first and attack afterwards, and once per level it passes stored snapshots
 * through packing and unpacking. Both frame steps do nothing until the GameController exists and
 * is inited, and they run the base step before their own work.
 */
#include "modes/tournament/tournament_levels.h"

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/ai/personality.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "platform/prefs/game_prefs.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("tournament"); }

constexpr float kMessageSeconds = 5.0f;
constexpr std::int32_t kSnapshotFrame = 1000;

}  // namespace

// --- a tournament round

void TournamentLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TournamentLevel")) return;
    registry.add<TournamentLevel>("TournamentLevel").base<Level>();
}

// Start is virtual, so a derived level's override is reached from here too.
void TournamentLevel::LevelStart() { Start(); }

void TournamentLevel::Start() {
    // Bound by reference, so the nullptr written below lands in the controller's own slot and not
    // in a local copy.
    Personality*& handed = GameController::PersonalityToLoad();
    if (handed) {
        // A copy of its own: the table's personality stays as the data asset holds it.
        engine::Object& copy = engine::Object::instantiate(handed->gameObject());
        personality = copy.getComponent<Personality>();
        handed = nullptr;
        if (personality) personality->Init(*this);
        // A handed-over personality wins: the level's own component is not looked at in that case.
        return;
    }
    if (Personality* own = gameObject().getComponent<Personality>()) {
        personality = own;
        own->Init(*this);
    }
}

// --- the super death match

void SuperDeathMatchLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("SuperDeathMatchLevel")) return;
    registry.add<SuperDeathMatchLevel>("SuperDeathMatchLevel").base<TournamentLevel>().field("goldGifts", &SuperDeathMatchLevel::goldGifts);
}

void SuperDeathMatchLevel::FrameStep() {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    for (GoldGift& gift : goldGifts) {
        // The comparison is strict: a gift with time 60 is still held at 60.0 and paid on the
        // first step after it. hasGifted then keeps it from being paid again.
        if (gift.hasGifted || !(static_cast<float>(gift.time) < spawnGroupTimer)) continue;
        // Gold() reads and Gold(x) sets, so the gift is added by hand: 300 with a gift of 50
        // becomes 350. A side that is absent goes unpaid, yet the gift still counts as given.
        if (gc->FriendlyTeam) gc->FriendlyTeam->Gold(gc->FriendlyTeam->Gold() + gift.friendlyAmount);
        if (gc->EnemyTeam) gc->EnemyTeam->Gold(gc->EnemyTeam->Gold() + gift.enemyAmount);
        gift.hasGifted = true;
        if (!gift.message.empty()) {
            ShowTutorialMessage(LangSpecial::GetGiftTransMsg(gift.message), false);
            invoke([this] { DelayedHideMessage(); }, kMessageSeconds, "DelayedHideMessage");
        }
    }
}

// --- the sandbox

void SandboxLevel::registerComponents() {
    SagaLevel::registerComponents();
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("SandboxLevel")) return;
    registry.add<SandboxLevel>("SandboxLevel").base<SagaLevel>();
}

void SandboxLevel::FrameStep() {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->inited()) return;
    SagaLevel::FrameStep();
    if (Team* enemy = gc->EnemyTeam) {
        // The order is renewed on each step. At exactly 20 seconds the test fails and the enemy
        // attacks.
        if (SecondsSinceLoad() < kHoldBackSeconds) enemy->Defend(1, {}, true);
        else enemy->Attack(1, {}, true);
    }
    // Steps that returned at the guard above are not counted. The equality test lets the check run
    // on the 1000th counted step and not on later ones.
    if (++frame == kSnapshotFrame) RoundTripStoredSnapshots();
}

void SandboxLevel::RoundTripStoredSnapshots() {
    // A developer's check of the side snapshots: kept texts go through the wire form and back.
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    StatusSynchronization& sync = StatusSynchronization::instance();
    const std::string friendly = sync.StoredSnapshot(*prefs, "t1");
    const std::string enemy = sync.StoredSnapshot(*prefs, "t2");
    // One stored side is enough to go on. The empty one is packed as well, but the tests for an
    // empty result below keep it from SetMatchInfo.
    if (friendly.empty() && enemy.empty()) return;
    Log()->info("sandbox snapshot: {} characters", friendly.size());
    const std::string packed1 = StatusSynchronization::GZipCompressString(friendly);
    const std::string packed2 = StatusSynchronization::GZipCompressString(enemy);
    Log()->info("sandbox snapshot packed: {} characters", packed1.size());
    const auto back1 = StatusSynchronization::GetStringByString(packed1);
    const auto back2 = StatusSynchronization::GetStringByString(packed2);
    if (back1.ok()) Log()->info("sandbox snapshot restored: {} characters", back1.value().size());
    if (back1.ok() && !back1.value().empty())
        if (auto s = sync.SetMatchInfo(back1.value(), 1); !s) Log()->warn("friendly snapshot refused: {}", s.error());
    if (back2.ok() && !back2.value().empty())
        if (auto s = sync.SetMatchInfo(back2.value(), -1); !s) Log()->warn("enemy snapshot refused: {}", s.error());
}

void RegisterTournamentLevels() {
    TournamentLevel::registerComponents();
    SuperDeathMatchLevel::registerComponents();
    SandboxLevel::registerComponents();
    TournamentData::registerComponents();
}

}  // namespace ardenfall
