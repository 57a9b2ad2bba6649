#include "battle/control/level.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "startup/aa.h"

namespace engine {

// A side's set-up as a level template writes it: {"statue": address, "statueHealth",
// "startingGold", "startingUnits": [kinds]}; keys left out keep their defaults.
template <>
struct FieldCodec<ardenfall::TeamVariables> {
    static constexpr const char* name = "team variables";
    static Status read(const nlohmann::json& j, ardenfall::TeamVariables& out, FieldContext& ctx) {
        if (!j.is_object()) return fail("expected team variables");
        ardenfall::TeamVariables v = out;
        if (auto it = j.find("statue"); it != j.end())
            if (Status s = FieldCodec<TemplateRef>::read(*it, v.statue, ctx); !s) return fail("statue: " + s.error());
        if (auto it = j.find("statueHealth"); it != j.end())
            if (Status s = FieldCodec<float>::read(*it, v.statueHealth, ctx); !s) return fail("statueHealth: " + s.error());
        if (auto it = j.find("startingGold"); it != j.end())
            if (Status s = FieldCodec<std::int32_t>::read(*it, v.startingGold, ctx); !s)
                return fail("startingGold: " + s.error());
        if (auto it = j.find("hasCastleArchers"); it != j.end())
            if (Status s = FieldCodec<bool>::read(*it, v.hasCastleArchers, ctx); !s)
                return fail("hasCastleArchers: " + s.error());
        if (auto it = j.find("startingUnits"); it != j.end())
            if (Status s = FieldCodec<std::vector<ardenfall::UnitType>>::read(*it, v.startingUnits, ctx); !s)
                return fail("startingUnits: " + s.error());
        out = std::move(v);
        return {};
    }
    static nlohmann::json write(const ardenfall::TeamVariables& v) {
        return {{"statue", FieldCodec<TemplateRef>::write(v.statue)},
                {"statueHealth", v.statueHealth},
                {"startingGold", v.startingGold},
                {"hasCastleArchers", v.hasCastleArchers},
                {"startingUnits", FieldCodec<std::vector<ardenfall::UnitType>>::write(v.startingUnits)}};
    }
};

}  // namespace engine

namespace ardenfall {

Level* Level::Instance = nullptr;
Level::TemplateSource Level::wallSource;

namespace {

// Placement on the battlefield, in fixed point: statues 7 units and walls 1.7 units inside
// the screen edges, both on the middle depth line.
constexpr std::int32_t kStatueInset = 28672;
constexpr std::int32_t kWallInset = 6963;
constexpr std::int32_t kMidLine = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2;
constexpr std::int32_t kWallDepth = -4096;

// The inner edge of a screen-edge object: the collider's right edge on the left, its left
// edge on the right; the object's own x without a collider.
std::int32_t InnerEdge(const engine::Object* edge, bool left) {
    if (!edge) return 0;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) {
        const auto b = c->bounds();
        return FixedPoint::FloatToQ12(left ? b.max.x : b.min.x);
    }
    return FixedPoint::FloatToQ12(edge->transform().position().x);
}

engine::Vec3 AtFixed(std::int32_t x, std::int32_t y, std::int32_t z) {
    return {FixedPoint::Q12ToFloat(x), FixedPoint::Q12ToFloat(y), FixedPoint::Q12ToFloat(z)};
}

std::shared_ptr<const engine::Template> LoadWall() {
    if (Level::wallSource) return Level::wallSource("Wall");
    return AA::LoadAsset<engine::Template>(AA::ConvertAssetPath("Wall"));
}

}  // namespace

Level::Level() : battle_(&Battle::Current()) {
    friendlyTeam = &friendlyTeamVariables;
    enemyTeam = &enemyTeamVariables;
}

Level::Level(const Level& other)
    : engine::Component(other),
      BattleLevel(other),
      title(other.title),
      additionalMaxPopulation(other.additionalMaxPopulation),
      friendlyTeamVariables(other.friendlyTeamVariables),
      enemyTeamVariables(other.enemyTeamVariables),
      battle_(&Battle::Current()) {
    // A copy of a template plays its own sides, not the template's.
    if (other.friendlyTeam == &other.friendlyTeamVariables) friendlyTeam = &friendlyTeamVariables;
    if (other.enemyTeam == &other.enemyTeamVariables) enemyTeam = &enemyTeamVariables;
    friendlyAi = enemyAi = nullptr;
}

void Level::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Level>("Level")
        .field("title", &Level::title)
        .field("levelType", &Level::levelType)
        .field("goldDistrubtionType", &Level::goldDistrubtionType)
        .field("additionalMaxPopulation", &Level::additionalMaxPopulation)
        .field("spawnXOffset", &Level::spawnXOffset)
        .field("hasBarricades", &Level::hasBarricades)
        .field("friendlyTeam", &Level::friendlyTeamVariables)
        .field("enemyTeam", &Level::enemyTeamVariables);
}

std::string Level::Objective() const {
    switch (levelType) {
        case LEVEL_TYPE::STANDARD: return "Destroy The Enemy Statue";
        case LEVEL_TYPE::ATTACK: return "Destroy The Enemy Statue Before Sunset";
        case LEVEL_TYPE::DEFENCE: return "Survive until Sunset";
        default: return "";
    }
}

std::shared_ptr<const engine::Template> Level::GetStatue(std::int32_t teamId) const {
    const TeamVariables* side = teamId == 1 ? friendlyTeam : enemyTeam;
    return side ? side->statue : nullptr;
}

void Level::LoadAi() {
    Team* friendly = battle_->FriendlyTeam;
    Team* enemy = battle_->EnemyTeam;
    for (Team* side : {friendly, enemy}) {
        if (!side || !side->teamVariables) continue;
        side->Gold(side->teamVariables->startingGold);
        side->Gold2(side->teamVariables->startingGold);
    }
    const auto removeStatue = [](Team* side) {
        if (!side || !side->statue) return;
        Statue* statue = side->statue;
        side->RemoveUnit(statue);
        side->statue = nullptr;
        engine::Object::destroyImmediate(&statue->gameObject());
    };
    if (levelType == LEVEL_TYPE::DEFENCE || levelType == LEVEL_TYPE::SANDBOX) removeStatue(enemy);
    if (levelType == LEVEL_TYPE::ATTACK || levelType == LEVEL_TYPE::SANDBOX) removeStatue(friendly);
    if (!MatchManager::instance().isOnMatch && enemy) enemy->Attack(1, {}, true);
}

bool Level::LoadLevel(const std::function<void(const TeamBuildings&)>& callback) {
    loadError.clear();
    const auto failed = [this](std::string why) {
        loadError = std::move(why);
        engine::logger("battle")->error("level {}: {}", title, loadError);
        return false;
    };
    if (battle_->controller) battle_->extraPopulation = additionalMaxPopulation;
    Instance = this;
    gameObject().setActive(true);

    // Every template first, so that a failed load leaves nothing half built on the field.
    const auto friendlyTemplate = GetStatue(1);
    const auto enemyTemplate = GetStatue(-1);
    if (!friendlyTemplate) return failed("no friendly statue template");
    if (!enemyTemplate) return failed("no enemy statue template");
    const auto wallTemplate = LoadWall();
    if (!wallTemplate) return failed("the wall template \"Wall\" did not load");

    const std::int32_t left = InnerEdge(battle_->screenEdgeLeft, true);
    const std::int32_t right = InnerEdge(battle_->screenEdgeRight, false);
    TeamBuildings buildings;

    engine::Object& friendlyStatue = engine::Object::instantiate(*friendlyTemplate);
    const std::int32_t offset = FixedPoint::TruncToInt32(static_cast<double>(FriendlyStatueOffset()) * 4096.0);
    friendlyStatue.transform().setPosition(AtFixed(left + offset + kStatueInset, kMidLine, 0));
    buildings.FriendlyStatue = friendlyStatue.getComponent<Statue>();

    engine::Object& enemyStatue = engine::Object::instantiate(*enemyTemplate);
    enemyStatue.transform().setPosition(AtFixed(right - kStatueInset, kMidLine, 0));
    // Not mirrored; the scale only goes through fixed point like every placement.
    const engine::Vec3 scale = enemyStatue.transform().localScale();
    enemyStatue.transform().setLocalScale({FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.x)),
                                           FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.y)),
                                           FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.z))});
    buildings.EnemyStatue = enemyStatue.getComponent<Statue>();

    engine::Object& friendlyWall = engine::Object::instantiate(*wallTemplate);
    friendlyWall.transform().setPosition(AtFixed(left + kWallInset, kMidLine, kWallDepth));
    buildings.FriendlyWall = &friendlyWall;

    engine::Object& enemyWall = engine::Object::instantiate(*wallTemplate);
    enemyWall.transform().setPosition(AtFixed(right - kWallInset, kMidLine, kWallDepth));
    engine::Vec3 wallScale = enemyWall.transform().localScale();
    wallScale.x = -wallScale.x;
    enemyWall.transform().setLocalScale(wallScale);
    buildings.EnemyWall = &enemyWall;

    if (callback) callback(buildings);
    return true;
}

void Level::awake() {
    Instance = this;
    battle_->level = this;
}

void Level::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (battle_->level == this) battle_->level = nullptr;
}

bool Level::ShouldRunHome(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    if (!unit || !gc || levelType != LEVEL_TYPE::DEFENCE) return false;
    return unit->team == gc->EnemyTeam && gc->WinningTeam != nullptr && gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitCheer(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    if (!unit || !gc || !unit->CanCheer() || !gc->WinningTeam || unit->team != gc->WinningTeam) return false;
    // Endless nights end in cheering only when the player's side held out.
    return GetGameType() != GAME_TYPE::ENDLESS_GHOULS || gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitStandStill(const Unit*) const { return false; }

void Level::ShowTutorialMessage(const std::string& message, bool /*doesHaveBlockImage*/) {
    tutorialMessage = message;
}

void Level::DelayedHideTips() {
    invoke([this] { tutorialMessage.clear(); }, 4.0f);
}

Unit* Level::RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                        std::int32_t id) {
    if (!team) return nullptr;
    float x = team->averageMilitaryPositionX;
    if (unitToSpawnAround) {
        x = unitToSpawnAround->Position().x;
    } else if (insideFriendlyArmy && team->enemyTeam) {
        x = team->enemyTeam->GetDefendPositionX();
    }
    x += static_cast<float>(MatchHandle::Range(-4, 4));
    if (team->wall && team->enemyTeam && team->enemyTeam->wall) {
        const float a = team->wall->transform().position().x;
        const float b = team->enemyTeam->wall->transform().position().x;
        x = std::clamp(x, std::min(a, b), std::max(a, b));
    }
    const float y = BattlefieldPresenter::PercentDownBattleField(MatchHandle::Range(0.0f, 1.0f));
    Unit* unit = team->BuildUnit(UnitType::ZOMBIE_RISER, includePopulation, nullptr, nullptr, id);
    if (!unit) return nullptr;
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->isRiser = true;
    unit->Position({x, y, 0.0f});
    unit->FaceDirection(static_cast<float>(team->direction));
    return unit;
}

}  // namespace ardenfall
