/*
 * Builds one battle's level and answers questions about it while it runs: it lays out the scenery,
 * places statues and walls, gives the sides their gold and computer players, and decides who
 * cheers or runs home after a win. LoadLevel gathers the templates first, then lays the scenery,
 * which moves the screen edges, then places the buildings from those edges and hands them to its
 * callback. LoadAi works on the battle's teams and their statues, so it has its effect only once
 * those are set. Teams, controller and edges are reached through the battle that was current when
 * the level was constructed. Building positions are computed in fixed point, where 4096 is one
 * unit.
 */
#include "battle/control/level.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/level_codecs.h"
#include "battle/ai/personality.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/progress_port.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "startup/aa.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

Level* Level::Instance = nullptr;
Level::TemplateSource Level::wallSource;

namespace {

// Placement on the battlefield, in fixed point: statues 7 units and walls 1.7 units inside
// the screen edges, both on the middle depth line.
constexpr std::int32_t kStatueInset = 28672;
// 1.7 * 4096 is 6963.2, kept as the whole number 6963.
constexpr std::int32_t kWallInset = 6963;
constexpr std::int32_t kMidLine = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2;
// One unit toward negative z, while the statues stand at z 0.
constexpr std::int32_t kWallDepth = -4096;

// The inner edge of a screen-edge object: the collider's right edge on the left, its left
// edge on the right; the object's own x without a collider.
std::int32_t InnerEdge(const engine::Object* edge, bool left) {
    // A missing edge counts as x 0, so placement still gets a number to work from.
    if (!edge) return 0;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) {
        const auto b = c->bounds();
        // A left edge whose collider spans x -21 to -20 gives -20, which is -81920 in fixed point;
        // a right edge spanning 20 to 21 gives 20, which is 81920.
        return FixedPoint::FloatToQ12(left ? b.max.x : b.min.x);
    }
    return FixedPoint::FloatToQ12(edge->transform().position().x);
}

engine::Vec3 AtFixed(std::int32_t x, std::int32_t y, std::int32_t z) {
    return {FixedPoint::Q12ToFloat(x), FixedPoint::Q12ToFloat(y), FixedPoint::Q12ToFloat(z)};
}

// Blocks until the wall is there, since LoadLevel must know that it exists before it builds
// anything. When a source is set its answer is final: a null from it is not followed by a try at
// the asset loader.
std::shared_ptr<const engine::Template> LoadWall() {
    if (Level::wallSource) return Level::wallSource("Wall");
    return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath("Wall"));
}

// The level LoadLevel last put up; a later load replaces it if it is still standing.
engine::Ref<Level> loadedLevel;
// The reference is file-wide state that outlives a battle, so its clearing is registered here.
const engine::ResetRegistrar kReset("loaded level", [] { loadedLevel.reset(); });

// The layer tags; the same names are given to the layers.
constexpr const char* kBackgroundTag = "Background";
constexpr const char* kMiddlegroundTag = "Middleground";
constexpr const char* kForegroundTag = "Foreground";
// Scenery that may stick out of the foreground without widening the battlefield.
constexpr const char* kNotInBoundsTag = "NotInBounds";
constexpr const char* kStageLayer = "Stage";
// Background parts at least this wide are the ones that centre the background.
constexpr float kWideBackgroundPart = 10.0f;
// The middleground's moving area reaches this far beyond each end of the foreground.
constexpr float kMovingAreaMargin = 0.05f;

std::vector<engine::Renderer*> RenderersOf(const engine::Object& layer) {
    return layer.getComponentsInChildren<engine::Renderer>(true);
}

// True for a renderer that is itself a particle system and for one that shares its object with a
// particle system.
bool IsParticles(const engine::Renderer* r) {
    return dynamic_cast<const engine::ParticleSystem*>(r) || r->gameObject().getComponent<engine::ParticleSystem>();
}

bool IsAnimated(const engine::Renderer* r) { return r->gameObject().getComponent<engine::Animator>() != nullptr; }

// The layers' boxes start as the empty box at the origin, so they always hold it.
engine::Bounds OriginBox() {
    engine::Bounds b;
    // A layer whose parts span x 5 to 25 is therefore measured as 0 to 25.
    b.add(engine::Vec2{0.0f, 0.0f});
    return b;
}

// The tag is what LoadBackground and DestroyBackground find a layer by later, so a layer must not
// be made without it.
engine::Object& MakeLayer(const engine::Template& tmpl, const char* tag, engine::Transform* parent) {
    engine::Object& layer = engine::Object::instantiate(tmpl, parent);
    layer.setName(tag);
    layer.setTag(tag);
    return layer;
}

void MoveX(engine::Object& object, float x) {
    engine::Vec3 p = object.transform().position();
    p.x = x;
    object.transform().setPosition(p);
}

// Without a collider this is 0, so MoveX puts the edge's own x on the end of the ground, the same
// x that InnerEdge then falls back to.
float HalfColliderWidth(const engine::Object& edge) {
    const auto* c = edge.getComponent<engine::Collider2D>();
    return c ? c->bounds().size().x / 2.0f : 0.0f;
}

// A level's object name without the copy suffix: the template's own name.
std::string TemplateName(const engine::Object& object) {
    std::string name = object.name();
    const std::string clone = "(Clone)";
    // "Level1(Clone)" has 13 characters and loses the last 7, leaving "Level1". One suffix is cut
    // at most, and a name that is nothing but the suffix stays whole.
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// What a finished campaign lets the player build, by level.
std::vector<UnitType> FinishedCampaignUnits(const std::string& levelName) {
    using enum UnitType;
    // The names are compared exactly, which is why the caller strips the copy suffix:
    // "Level1(Clone)" would fall through to the longest list, as any other name does.
    if (levelName == "Level1") return {MINER, ZAZEVOVARO};
    if (levelName == "Level13") return {MINER, ZAZEVOVARO, RARUZEZE, DORURURU, GIANT};
    return {MINER, ZAZEVOVARO, ARCHER, RARUZEZE, DORURURU, GIANT};
}

}  // namespace

// The side pointers start at this object's own data, never at null. The battle is taken once and
// kept, so the level goes on working with it even when another battle becomes the current one.
Level::Level() : battle_(&Battle::Current()) {
    friendlyTeam = &friendlyTeamVariables;
    enemyTeam = &enemyTeamVariables;
}

// The members are listed by hand, so a new template field must be added here as well or
// instantiated levels get its default value. The owned computer players are not listed, since each
// belongs to one level.
Level::Level(const Level& other)
    : engine::Component(other),
      BattleLevel(other),
      title(other.title),
      description(other.description),
      toWin(other.toWin),
      tip(other.tip),
      winMessage(other.winMessage),
      additionalMaxPopulation(other.additionalMaxPopulation),
      hasMoreSpawnGroupsToSpawn(other.hasMoreSpawnGroupsToSpawn),
      backgroundMusic(other.backgroundMusic),
      backgroundPrefab(other.backgroundPrefab),
      middlegroundPrefab(other.middlegroundPrefab),
      foregroundPrefab(other.foregroundPrefab),
      spawnGroupTimer(other.spawnGroupTimer),
      pauseSpawnGroups(other.pauseSpawnGroups),
      isInRailsTutorial(other.isInRailsTutorial),
      personality(other.personality),
      castleHealthPercentageToSpawnDesperationSpawnGroup(other.castleHealthPercentageToSpawnDesperationSpawnGroup),
      desperationSpawnGroup(other.desperationSpawnGroup),
      hardAdditionalDesperationSpawnGroup(other.hardAdditionalDesperationSpawnGroup),
      insaneAdditionalDesperationSpawnGroup(other.insaneAdditionalDesperationSpawnGroup),
      userDesperationSpawnGroup(other.userDesperationSpawnGroup),
      useLazerOnDesperation(other.useLazerOnDesperation),
      enemyWaitsForFriendly(other.enemyWaitsForFriendly),
      enemyWaitSeconds(other.enemyWaitSeconds),
      foregroundBounds(other.foregroundBounds),
      middlegroundBounds(other.middlegroundBounds),
      middlegroundMovingArea(other.middlegroundMovingArea),
      _hasStartedAttacking(other._hasStartedAttacking),
      shouldUseNoktaris(other.shouldUseNoktaris),
      showbar(other.showbar),
      rewards(other.rewards),
      friendlyTeamVariables(other.friendlyTeamVariables),
      enemyTeamVariables(other.enemyTeamVariables),
      battle_(&Battle::Current()) {
    // A copy of a template plays its own sides, not the template's.
    if (other.friendlyTeam == &other.friendlyTeamVariables) friendlyTeam = &friendlyTeamVariables;
    // A side pointer that aims at anything but the source's own data is not redirected.
    if (other.enemyTeam == &other.enemyTeamVariables) enemyTeam = &enemyTeamVariables;
    // The source level owns the computer players these could point to, and they die with it; a
    // copy has to make its own.
    friendlyAi = enemyAi = nullptr;
}

void Level::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    TutorialPrompt::registerComponents();  // a level template may carry its teaching step
    // The strings are the names under which a template's data gives the values, so renaming one
    // changes the data format. "friendlyTeam" and "enemyTeam" fill the level's own side data, not
    // the pointers of the same name. A field registered here also needs its place in the copy
    // constructor, unless the base class copies it.
    registry.add<Level>("Level")
        .field("title", &Level::title)
        .field("levelType", &Level::levelType)
        .field("goldDistrubtionType", &Level::goldDistrubtionType)
        .field("description", &Level::description)
        .field("toWin", &Level::toWin)
        .field("tip", &Level::tip)
        .field("winMessage", &Level::winMessage)
        .field("additionalMaxPopulation", &Level::additionalMaxPopulation)
        .field("friendlyTeam", &Level::friendlyTeamVariables)
        .field("enemyTeam", &Level::enemyTeamVariables)
        .field("backgroundMusic", &Level::backgroundMusic)
        .field("backgroundPrefab", &Level::backgroundPrefab)
        .field("middlegroundPrefab", &Level::middlegroundPrefab)
        .field("foregroundPrefab", &Level::foregroundPrefab)
        .field("isDebugLevel", &Level::isDebugLevel)
        .field("hasInstantBuild", &Level::hasInstantBuild)
        .field("hasReallyImmediateNoWaitBuildTime", &Level::hasReallyImmediateNoWaitBuildTime)
        .field("spawnXOffset", &Level::spawnXOffset)
        .field("castleHealthPercentageToSpawnDesperationSpawnGroup",
               &Level::castleHealthPercentageToSpawnDesperationSpawnGroup)
        .field("desperationSpawnGroup", &Level::desperationSpawnGroup)
        .field("hardAdditionalDesperationSpawnGroup", &Level::hardAdditionalDesperationSpawnGroup)
        .field("insaneAdditionalDesperationSpawnGroup", &Level::insaneAdditionalDesperationSpawnGroup)
        .field("userDesperationSpawnGroup", &Level::userDesperationSpawnGroup)
        .field("useLazerOnDesperation", &Level::useLazerOnDesperation)
        .field("enemyWaitsForFriendly", &Level::enemyWaitsForFriendly)
        .field("enemyWaitSeconds", &Level::enemyWaitSeconds)
        .field("hasBarricades", &Level::hasBarricades)
        .field("hasBarricadesInFrontOfBases", &Level::hasBarricadesInFrontOfBases)
        .field("barricadeInFrontOfBasesOffsetFromStatue", &Level::barricadeInFrontOfBasesOffsetFromStatue)
        .field("shouldUseNoktaris", &Level::shouldUseNoktaris)
        .field("showbar", &Level::showbar)
        .field("rewards", &Level::rewards);
}

std::string Level::Objective() const {
    // Types without a goal text, the sandbox among them, give an empty string.
    switch (levelType) {
        case LEVEL_TYPE::STANDARD: return "Destroy The Enemy Statue";
        case LEVEL_TYPE::ATTACK: return "Destroy The Enemy Statue Before Sunset";
        case LEVEL_TYPE::DEFENCE: return "Survive until Sunset";
        default: return "";
    }
}

// The comparison is exact, so building is off not only while time stands still but at any slowed
// or quickened scale too.
bool Level::IsUnitBuildHudEnabled() const { return world().time().timeScale() == 1.0f; }

std::shared_ptr<const engine::Template> Level::GetStatue(std::int32_t teamId) const {
    // Any id other than 1 means the enemy side; LoadLevel asks with 1 and -1.
    const TeamVariables* side = teamId == 1 ? friendlyTeam : enemyTeam;
    return side ? side->statue : nullptr;
}

// Starts the sides off: gold first, then the statues this type of level does without are removed,
// then the enemy's opening attack and the computer players. A missing team is skipped at each
// step.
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
        // The statue joined the side's units without being counted in its populations, so it
        // leaves them the same way: the side's counts and losses stay as they are.
        std::erase(side->units, static_cast<Unit*>(statue));
        // Both of the side's references to the statue are gone before the object is, because it is
        // destroyed at once and not at the end of the frame.
        side->statue = nullptr;
        engine::Object::destroyImmediate(&statue->gameObject());
    };
    // A defence level keeps only the player's statue, an attack level only the enemy's and a
    // sandbox neither; the other types keep both.
    if (levelType == LEVEL_TYPE::DEFENCE || levelType == LEVEL_TYPE::SANDBOX) removeStatue(enemy);
    if (levelType == LEVEL_TYPE::ATTACK || levelType == LEVEL_TYPE::SANDBOX) removeStatue(friendly);
    const MatchManager& match = MatchManager::instance();
    // An enemy that waits for the player gets no attack order at the start. In a match none is
    // given here at all.
    if (!match.isOnMatch && enemy && !EnemyIsWaiting()) enemy->Attack(1, {}, true);
    // Offline the computer plays the enemy side (and in watch mode the player's as well); so
    // it does in every loop-back match this device hosts. A replay brings back the sides its
    // record says the computer played.
    const bool hostsLoopBack = match.isOnMatch && match.isDebug && !match.isFightBack && match.teamId == 1;
    if ((!match.isOnMatch || hostsLoopBack) && enemy) CreateTeamAi(enemy);
    if (!match.isOnMatch) {
        if (friendly && computerPlaysBothSides) {
            CreateTeamAi(friendly);
            engine::logger("battle")->info("level {}: the computer plays both sides", title);
        }
    }
}

// Tells whether the enemy still holds back until the player has built one of the listed unit types
// or the wait has run out. An empty list means no waiting, whatever the seconds say. Release is
// final: once seen, it holds even if the unit that brought it dies.
bool Level::EnemyIsWaiting() const {
    if (enemyReleased_ || enemyWaitsForFriendly.empty()) return false;
    const Team* friendly = battle_ ? battle_->FriendlyTeam : nullptr;
    // Looks at living units at the moment of the call only, so a listed unit that is built and
    // lost between two calls does not release the enemy.
    const bool learnt = friendly && std::any_of(friendly->units.begin(), friendly->units.end(), [this](const Unit* u) {
        return u && !u->IsDead() &&
               std::find(enemyWaitsForFriendly.begin(), enemyWaitsForFriendly.end(), u->type) != enemyWaitsForFriendly.end();
    });
    // The timer must pass the limit: with 30 seconds set, 30.0 still waits and 30.1 releases.
    if (learnt || spawnGroupTimer > enemyWaitSeconds) enemyReleased_ = true;
    return !enemyReleased_;
}

std::int32_t Level::GetTeamAiBuildTargetForUnit(const Team* team, UnitType unitType) {
    return TeamAiBuildTarget(team, unitType);
}

// The level owns the computer player and `enemyAi` or `friendlyAi` is a plain pointer to it, so
// the two must change together. Setting a new player destroys the old one, and setting null
// removes it. A side that is not the battle's enemy team counts as the friendly one.
void Level::SetTeamAi(Team* side, std::unique_ptr<TeamAi> ai) {
    if (!side) return;
    const bool enemySide = side == battle_->EnemyTeam;
    std::unique_ptr<TeamAi>& own = enemySide ? ownEnemyAi_ : ownFriendlyAi_;
    own = std::move(ai);
    (enemySide ? enemyAi : friendlyAi) = own.get();
}

TeamAi* Level::CreateTeamAi(Team* side) {
    if (!side) return nullptr;
    TeamAi* current = side == battle_->EnemyTeam ? enemyAi : friendlyAi;
    // A computer player already in place is kept with what it has gathered so far, so LoadAi and
    // TakeOverOtherSide can both ask without resetting it.
    if (current) return current;
    SetTeamAi(side, std::make_unique<ComputerTeamAi>(side));
    return side == battle_->EnemyTeam ? enemyAi : friendlyAi;
}

// The local side is given by its id: for 1 the enemy team is taken over, for any other id the
// friendly one. Null when that team does not exist.
TeamAi* Level::TakeOverOtherSide(std::int32_t localTeamId) {
    Team* other = localTeamId == 1 ? battle_->EnemyTeam : battle_->FriendlyTeam;
    if (!other) return nullptr;
    engine::logger("battle")->info("the other player left: the computer takes over side {}", other->direction);
    return CreateTeamAi(other);
}

// Steps the computer players during a match, the enemy's always before the friendly one. Offline
// it returns at once, and in a match it does nothing before the battle has started or after a side
// has won.
void Level::MatchAiStep() {
    if (!MatchManager::instance().isOnMatch) return;
    const auto* gc = dynamic_cast<const GameController*>(battle_->controller);
    if (!gc || !gc->inited() || !gc->HasStarted() || gc->WinningTeam) return;
    if (enemyAi) enemyAi->Update();
    if (friendlyAi) friendlyAi->Update();
}

// Counted from awake, where `loadedAt` is set, and not from the call of LoadLevel.
float Level::SecondsSinceLoad() const { return engine::currentTime().time() - loadedAt; }

// Returns false with the reason in `loadError` when a statue or wall template is missing. By then
// the level is already the instance, is active and has removed its predecessor, but no scenery or
// building exists yet. The callback runs only on success and as the last step.
bool Level::LoadLevel(const std::function<void(const TeamBuildings&)>& callback) {
    loadError.clear();
    const auto failed = [this](std::string why) {
        loadError = std::move(why);
        engine::logger("battle")->error("level {}: {}", title, loadError);
        return false;
    };
    // A level left standing from an earlier load goes first.
    if (Level* stale = loadedLevel.get(); stale && stale != this && &stale->gameObject() != &gameObject())
        engine::Object::destroyImmediate(&stale->gameObject());
    // Online the match loop steps physics itself; offline every fixed step does.
    const MatchManager& match = MatchManager::instance();
    if (engine::PhysicsScene* physics = engine::PhysicsScene::current()) physics->setAutoSimulation(!match.isOnMatch);
    if (battle_->controller) battle_->extraPopulation = additionalMaxPopulation;
    // Replaces the unit list the level came with. It looks the list up by the template's name,
    // since the object itself carries the copy suffix.
    if (Progress().IsCampaignFinished() && friendlyTeam)
        friendlyTeam->unitTypes = FinishedCampaignUnits(TemplateName(gameObject()));
    // In a loop-back match the enemy side is cut down to these two unit types, whatever the level
    // lists.
    if (match.isOnMatch && match.isDebug && enemyTeam) enemyTeam->unitTypes = {UnitType::MINER, UnitType::ARCHER};
    AddToFriendlySpawnGroupBasedOnCampaignUpgrades();
    Instance = this;
    loadedLevel = this;
    gameObject().setActive(true);

    // Every template first, so that a failed load leaves nothing half built on the field.
    TeamBuildings buildings;
    auto friendlyTemplate = GetStatue(1);
    auto enemyTemplate = GetStatue(-1);
    // The player's statue skin from the shop, when it is a statue skin at all.
    BattleHooks& hooks = Hooks();
    if (Skin* chosen = hooks.CurrentSkin(UnitType::STATUE); chosen && chosen != hooks.EmptySkin())
        buildings.FriendlyStatueSkin = chosen->getComponent<StatueSkin>();
    // A skin that brings no statue of its own is still handed on in the buildings, and the level's
    // statue stands.
    if (buildings.FriendlyStatueSkin && buildings.FriendlyStatueSkin->statuePrefab)
        friendlyTemplate = buildings.FriendlyStatueSkin->statuePrefab;
    // A tournament opponent fights behind its skin's statue, else its own statue.
    if (const Personality* opponent = GameController::PersonalityToLoad()) {
        if (StatueSkin* skin = opponent->statueSkin) {
            // Unlike the player's, the opponent's skin is handed on only together with its own
            // statue. A skin without one leaves the level's enemy statue in place, and the
            // opponent's plain statue is not tried.
            if (skin->statuePrefab) {
                enemyTemplate = skin->statuePrefab;
                buildings.EnemyStatueSkin = skin;
            }
        } else if (opponent->statue) {
            enemyTemplate = opponent->statue;
        }
    }
    if (!friendlyTemplate) return failed("no friendly statue template");
    if (!enemyTemplate) return failed("no enemy statue template");
    const auto wallTemplate = LoadWall();
    if (!wallTemplate) return failed("the wall template \"Wall\" did not load");

    // The foreground moves the screen edges, which everything below is placed from.
    LoadBackground();
    // The edges have just been moved through their transforms. The physics has to take over the
    // new positions before InnerEdge reads the colliders' bounds, or the buildings would be placed
    // from where the edges stood before.
    if (engine::PhysicsScene* physics = engine::PhysicsScene::current()) physics->syncTransforms();

    const std::int32_t left = InnerEdge(battle_->screenEdgeLeft, true);
    const std::int32_t right = InnerEdge(battle_->screenEdgeRight, false);

    engine::Object& friendlyStatue = engine::Object::instantiate(*friendlyTemplate);
    // The offset is a float in units; times 4096 it becomes fixed point, so 0.5 gives 2048. With
    // the left edge at -81920 the statue stands at -81920 + 2048 + 28672 = -51200, which is x
    // -12.5.
    const std::int32_t offset = FixedPoint::TruncToInt32(static_cast<double>(FriendlyStatueOffset()) * 4096.0);
    friendlyStatue.transform().setPosition(AtFixed(left + offset + kStatueInset, kMidLine, 0));
    buildings.FriendlyStatue = friendlyStatue.getComponent<Statue>();

    engine::Object& enemyStatue = engine::Object::instantiate(*enemyTemplate);
    // The enemy's side has no extra offset: a right edge at 81920 puts the statue at 53248, which
    // is x 13.
    enemyStatue.transform().setPosition(AtFixed(right - kStatueInset, kMidLine, 0));
    // Not mirrored; the scale only goes through fixed point like every placement.
    const engine::Vec3 scale = enemyStatue.transform().localScale();
    enemyStatue.transform().setLocalScale({FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.x)),
                                           FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.y)),
                                           FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(scale.z))});
    buildings.EnemyStatue = enemyStatue.getComponent<Statue>();

    difficultyModifiers = Progress().GetDifficultyModifier();

    engine::Object& friendlyWall = engine::Object::instantiate(*wallTemplate);
    friendlyWall.transform().setPosition(AtFixed(left + kWallInset, kMidLine, kWallDepth));
    buildings.FriendlyWall = &friendlyWall;

    engine::Object& enemyWall = engine::Object::instantiate(*wallTemplate);
    enemyWall.transform().setPosition(AtFixed(right - kWallInset, kMidLine, kWallDepth));
    engine::Vec3 wallScale = enemyWall.transform().localScale();
    // Both walls come from one template, so the right one is turned to face the other way by a
    // negative x scale.
    wallScale.x = -wallScale.x;
    enemyWall.transform().setLocalScale(wallScale);
    buildings.EnemyWall = &enemyWall;

    // Runs with all four buildings standing, but before the callback has been given them.
    LevelStart();
    if (callback) callback(buildings);
    return true;
}

// Lays the background, the foreground and then the middleground, which comes last because its
// moving area is measured against the foreground. A layer the level has no template for is
// skipped, and one already standing under that tag stays. The music is requested at the end and
// may arrive later.
void Level::LoadBackground() {
    if (backgroundPrefab) {
        // The old layer is looked up before the new one exists, as both carry the same tag and a
        // later search could find the new one.
        engine::Object* old = engine::Object::findWithTag(kBackgroundTag);
        engine::Camera* view = engine::Camera::main();
        // Without a render system to name the main camera (headless), the battle camera's.
        if (auto* gc = dynamic_cast<GameController*>(battle_->controller); !view && gc && gc->gameCamera)
            view = gc->gameCamera->camera;
        // The background hangs on the camera and so moves with the view; without a camera it is
        // laid at the top level of the scene.
        engine::Object& layer = MakeLayer(*backgroundPrefab, kBackgroundTag, view ? &view->transform() : nullptr);
        engine::Bounds wide = OriginBox();
        for (engine::Renderer* r : RenderersOf(layer)) {
            if (IsParticles(r)) continue;
            r->setSortingLayer(kStageLayer);
            r->backdrop = !IsAnimated(r);
            const engine::Bounds b = r->worldBounds();
            // Only parts wider than 10 units count, so that small decoration does not shift the
            // background; a part of exactly 10 is left out.
            if (b.size().x > kWideBackgroundPart) wide.add(b);
        }
        // Centred on what the camera carries it from.
        layer.transform().translate({-0.5f * wide.center().x, 0.0f, 0.0f});
        if (old && old != &layer) engine::Object::destroyImmediate(old);
        backgroundObject = &layer;
    }

    if (foregroundPrefab) {
        engine::Object* old = engine::Object::findWithTag(kForegroundTag);
        engine::Object& layer = MakeLayer(*foregroundPrefab, kForegroundTag, nullptr);
        foregroundBounds = OriginBox();
        for (engine::Renderer* r : RenderersOf(layer)) {
            r->setSortingLayer(kStageLayer);
            r->backdrop = !IsAnimated(r) && !IsParticles(r);
            // Animated parts, particles and tagged scenery are still drawn on the stage layer, but
            // they do not decide where the battlefield ends.
            if (IsAnimated(r) || IsParticles(r) || r->gameObject().compareTag(kNotInBoundsTag)) continue;
            foregroundBounds.add(r->worldBounds());
        }
        // The battlefield ends where the ground does.
        if (battle_->controller) {
            // Each edge is moved outward by half its collider, so that its inner side lies on the
            // end of the ground. With ground from -30 to 30 and centred colliders 2 wide, the
            // edges go to -31 and 31 and InnerEdge then gives -30 and 30.
            if (engine::Object* edge = battle_->screenEdgeLeft)
                MoveX(*edge, foregroundBounds.min.x - HalfColliderWidth(*edge));
            if (engine::Object* edge = battle_->screenEdgeRight)
                MoveX(*edge, foregroundBounds.max.x + HalfColliderWidth(*edge));
        }
        if (old && old != &layer) engine::Object::destroyImmediate(old);
        foregroundObject = &layer;
    }

    if (middlegroundPrefab) {
        engine::Object* old = engine::Object::findWithTag(kMiddlegroundTag);
        engine::Object& layer = MakeLayer(*middlegroundPrefab, kMiddlegroundTag, nullptr);
        middlegroundBounds = OriginBox();
        for (engine::Renderer* r : RenderersOf(layer)) {
            r->setSortingLayer(kStageLayer);
            r->backdrop = !IsAnimated(r) && !IsParticles(r);
            // Only animated parts are left out of this box; particle systems count here.
            if (!IsAnimated(r)) middlegroundBounds.add(r->worldBounds());
        }
        if (old && old != &layer) engine::Object::destroyImmediate(old);
        middlegroundObject = &layer;
    }

    if (engine::Object* mid = middlegroundObject.get(); mid && foregroundObject) {
        // Left ends together; the area spans what the foreground has beyond the middleground.
        const float d = foregroundBounds.min.x - middlegroundBounds.min.x;
        // The stored box is shifted along with the object, so that the two still agree. With a
        // foreground from -30 to 30 and a middleground from -20 to 20, d is -10 and the box
        // becomes -30 to 10.
        middlegroundBounds.min.x += d;
        middlegroundBounds.max.x += d;
        mid->transform().translate({d, 0.0f, 0.0f});
        // Carrying the same numbers on, an object that stood at x 0 is now at -10, so the area
        // starts at -10.05 and is 60 - 40 + 0.1 = 20.1 wide.
        middlegroundMovingArea = {mid->transform().position().x - kMovingAreaMargin, 0.0f,
                                  foregroundBounds.size().x - middlegroundBounds.size().x + 2.0f * kMovingAreaMargin,
                                  0.0f};
    }

    // Without a name for the music nothing is requested, and the controller's audio source keeps
    // the clip it has.
    if (auto* gc = dynamic_cast<GameController*>(battle_->controller); gc && !backgroundMusic.empty()) {
        // The music is a catalog clip; it takes the controller's source when it arrives, if
        // the battle is still there.
        engine::Ref<GameController> controller = gc;
        AA::LoadAsset<engine::AudioClip>(
            [controller](engine::AudioClipPtr clip) {
                GameController* owner = controller.get();
                if (!clip || !owner) return;
                if (auto* source = owner->getComponent<engine::AudioSource>()) source->setClip(std::move(clip));
            },
            AA::ConvertAssetPath(backgroundMusic));
    }
}

// Goes by tag and not by the layers this level remembers, so layers that were laid by another
// level or placed in the scene go as well.
void Level::DestroyBackground() {
    for (const char* tag : {kBackgroundTag, kMiddlegroundTag, kForegroundTag})
        for (engine::Object* layer : engine::Object::findGameObjectsWithTag(tag))
            engine::Object::destroyImmediate(layer);
}

// Only the middleground is moved here: the foreground stands still and the background is carried
// by the camera. Nothing happens until the controller is initialised and both the middleground and
// the foreground stand.
void Level::UpdateBackgroundParallax() {
    auto* gc = dynamic_cast<GameController*>(battle_->controller);
    if (!gc || !gc->inited()) return;
    const GameCamera* view = gc->gameCamera;
    engine::Object* mid = middlegroundObject.get();
    if (!view || !mid || !foregroundObject) return;
    const std::optional<float> x =
        GameCamera::ParallaxX(view->x(), foregroundBounds.min.x, foregroundBounds.size().x, view->ScreenWidth(),
                              middlegroundMovingArea.x, middlegroundMovingArea.w);
    // When ParallaxX gives no value, the layer stays where it is.
    if (x) MoveX(*mid, *x);
}

// Done in the late step, so that camera moves made during update are already in the view's x.
void Level::lateUpdate() { UpdateBackgroundParallax(); }

// Adds one unit for each level of three campaign upgrades behind the units the level itself lists.
// With "statue_income" at 2 and "castle_archer" at 1, two RARUZEZE and one MINER join. The result
// is written back into the level, so a second call on the same level would add them again.
void Level::AddToFriendlySpawnGroupBasedOnCampaignUpgrades() {
    std::vector<UnitType> units = userDesperationSpawnGroup.units;
    const BattleHooks& hooks = Hooks();
    const auto add = [&](const char* upgrade, UnitType kind) {
        // An upgrade at level 0 adds nothing.
        for (std::int32_t i = 0, n = hooks.UpgradeLevel(upgrade); i < n; ++i) units.push_back(kind);
    };
    add("statue_income", UnitType::RARUZEZE);
    add("statue_health", UnitType::ZAZEVOVARO);
    add("castle_archer", UnitType::MINER);
    if (!units.empty()) userDesperationSpawnGroup.units = std::move(units);
}

// The first entry for the type wins, and later ones for the same type are ignored. The pointer
// leads into the group's own list, so it holds only as long as that list is not changed. Null
// means no group or no entry.
const Level::UnitOverrides* Level::GetOverridesFromSpawnGroup(const SpawnGroup* group, UnitType type) {
    if (!group) return nullptr;
    for (const UnitOverrides& o : group->spawnGroupOverrides)
        if (o.unit == type) return &o;
    return nullptr;
}

// The level that woke last is both the instance and the battle's level.
void Level::awake() {
    Instance = this;
    loadedAt = engine::currentTime().time();
    battle_->level = this;
}

void Level::onDestroy() {
    // Cleared only when they still point here: a newer level may have taken both places before the
    // older one is destroyed, and it must keep them.
    if (Instance == this) Instance = nullptr;
    if (battle_->level == this) battle_->level = nullptr;
}

// Holds only in a defence level that the player's side has won, and then only for enemy units.
bool Level::ShouldRunHome(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    if (!unit || !gc || levelType != LEVEL_TYPE::DEFENCE) return false;
    return unit->team == gc->EnemyTeam && gc->WinningTeam != nullptr && gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitCheer(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    // Units of the losing side never get past this check, and before there is a winner nobody
    // does.
    if (!unit || !gc || !unit->CanCheer() || !gc->WinningTeam || unit->team != gc->WinningTeam) return false;
    // Endless nights end in cheering only when the player's side held out.
    return !Modes().Rules(GetGameType()).onlyPlayerCheers || gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitStandStill(const Unit*) const { return false; }

// Builds a zombie riser for the team and moves it to a random spot on the field between the walls.
// Null means that there was no team or that the team could not build the unit. A unit that is
// returned may still stand where it was built, when the field is incomplete.
Unit* Level::RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                        std::int32_t id) {
    if (!team) return nullptr;
    Unit* unit = team->BuildUnit(UnitType::ZOMBIE_RISER, includePopulation, nullptr, nullptr, id);
    if (!unit) return nullptr;
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->isRiser = true;
    // Without both sides and their walls there is no field to rise on: it stays where it was built.
    const Battle* gc = Battle::Controlled();
    const Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    const Team* enemy = gc ? gc->EnemyTeam : nullptr;
    if (!friendly || !enemy || !friendly->wall || !enemy->wall) return unit;

    // The default is the middle of the team's own army; a given unit to rise around comes before
    // `insideFriendlyArmy`.
    float x = team->averageMilitaryPositionX;
    if (unitToSpawnAround) {
        x = unitToSpawnAround->Position().x;
    } else if (insideFriendlyArmy && team->enemyTeam) {
        // The army meant is the one opposing `team`, whichever side `team` is on.
        x = team->enemyTeam->GetDefendPositionX();
    }
    x += static_cast<float>(MatchHandle::Range(-4, 4));
    const float a = friendly->wall->transform().position().x;
    const float b = enemy->wall->transform().position().x;
    // Keeps the riser between the walls after the random shift. The bounds are sorted first
    // because std::clamp needs the lower one first. With walls at -28 and 28, a riser around x 27
    // with a shift of 3 would land at 30 and is put at 28.
    x = std::clamp(x, std::min(a, b), std::max(a, b));
    const float y = BattlefieldPresenter::PercentDownBattleField(MatchHandle::Range(0.0f, 1.0f));
    // The depth the unit was built with is kept; only x and y are new.
    const float z = unit->Position().z;
    unit->Position({x, y, z});
    unit->FaceDirection(static_cast<float>(team->direction));
    // The dirt is optional, so without an effect the riser comes up all the same.
    if (engine::Object* dirt = Pools::GetEffect("DirtRise")) dirt->transform().setPosition({x, y + 0.1f, z - 0.1f});
    SoundManager::PlayRandomSound("GhoulsRiseDirt", transform().position(), 1.0f, false, 128,
                                  SoundManager::MIXER_GROUP::DEFAULT);
    // Comes last, when the unit already stands and faces as it will on the field.
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->KnockBackAroundRise();
    return unit;
}

// Starts the level over, or leaves the mode where its rules say that restarting gives up. Without
// a level it does nothing.
void Level::Restart() {
    if (!Instance) return;
    if (const GameRules& rules = Modes().Rules(GetGameType()); rules.restartGivesUp) {
        // A restarted tournament battle counts as given up: back to the ladder.
        Frontend().ShowLoadingOverlay();
        // The tournament is ended before the scene changes. This path returns early, so the time
        // played is not added to the campaign's total.
        Modes().FinishTournament();
        Frontend().LoadScene(rules.leaveScene);
        return;
    }
    // The time played so far counts toward the campaign's total.
    if (!Progress().IsCampaignFinished()) Progress().AddCampaignTotalTime(SecondsSinceLoad());
    // The stored level template stays, so the battle scene comes back with the same level.
    Frontend().LoadScene("Game");
}

}  // namespace ardenfall
