// How a unit object enters a battle: its creation from the unit pool, the one-time
// creation and start steps of the pooled object, and the per-spawn set-up with its match
// random draws in a fixed order (idle gap, then the base AI's three).
#include <algorithm>
#include <string_view>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/side_colours.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/bone_follower.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }

// Null when no battle is controlled, so callers test the result before counting.
MemoryManager* Memory() {
    Battle* gc = Battle::Controlled();
    return gc ? gc->memoryManager.get() : nullptr;
}

// The local side is the one whose direction is the match's team id (1 offline).
bool IsLocalSide(const Team* team) { return team && team->direction == TheMatch().teamId; }

// The figure's own track time as fixed point, truncated.
std::int32_t FixLength(float seconds) { return FixedPoint::DoubleToQ12(seconds); }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// ---------------------------------------------------------------- life cycle

engine::Object* Unit::CreateUnit(Type prefabType) {
    // A castle archer is drawn from the archers' pool; every other type is asked for as it is.
    return Pools::GetUnit(prefabType == Type::CASTLE_ARCHER ? Type::ARCHER : prefabType);
}

// Reads the template, not a live unit: what comes back is the prefab's own component, shared by
// whoever asks for that type. Null when there is no prefab or it carries no Unit.
const Unit* Unit::GetUnitData(Type unitType) {
    const engine::Object* prefab = AssetCache::GetUnitPrefab(unitType);
    return prefab ? prefab->getComponent<Unit>() : nullptr;
}

// Runs ahead of Init and settles which physics the object keeps. On a match the engine's bodies
// and colliders are stripped and the AnalogPhysics component, if there is one, joins the list the
// match loop steps; offline the collider is remembered so that Init can enable it at each spawn.
void Unit::awake() {
    meshRenderer = gameObject().getComponentInChildren<MeshRenderer>(true);
    if (OnMatch()) {
        TransUnitBox2D();
        analogPhysics = getComponent<AnalogPhysics>();
        if (analogPhysics) MatchHandle::analogPhysics().push_back(analogPhysics);
    } else {
        collider2d = getComponent<engine::Collider2D>();
    }
}

void Unit::onDestroy() {
    // The match loop steps the listed bodies; a destroyed one must leave the list.
    if (analogPhysics) std::erase(MatchHandle::analogPhysics(), analogPhysics);
}

// Strips the object and its children, inactive ones included, of engine colliders and of the rigid
// body. The removals are immediate, so the component searches that follow no longer meet what has
// just been destroyed.
void Unit::TransUnitBox2D() {
    engine::Object& self = gameObject();
    if (auto* rb = self.getComponent<engine::Rigidbody2D>()) engine::Object::destroyImmediate(rb);
    if (type == Type::STATUE) {
        if (auto* box = self.getComponentInChildren<engine::BoxCollider2D>(true)) engine::Object::destroyImmediate(box);
    }
    if (!collider2d) collider2d = self.getComponent<engine::Collider2D>();
    if (!boxCollider2d) boxCollider2d = self.getComponentInChildren<engine::BoxCollider2D>(true);
    for (engine::Collider2D* c : self.getComponentsInChildren<engine::Collider2D>(true)) engine::Object::destroyImmediate(c);
    if (auto* rb = self.getComponent<engine::Rigidbody2D>()) engine::Object::destroyImmediate(rb);
    // A removed component reads as gone; keeping the pointers would leave them dangling
    // after the frame.
    collider2d = nullptr;
    boxCollider2d = nullptr;
    rigidbody2d = nullptr;
}

void Unit::start() { RunStartStep(); }

// Reached from the engine's start and, on a match, from Init; whichever comes first does the work.
// The flag is raised before the work and is not lowered here, so a pooled object's later spawns
// pass straight through.
void Unit::RunStartStep() {
    if (startStepDone_) return;
    startStepDone_ = true;
    CreateRunWithArmsAnimation();
    SetAnimationMixDurationDefaults();
}

void Unit::SetAnimationMixDurationDefaults() {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    // The state's mix table was made for this figure (or its kind) and is not const.
    auto& mixes = const_cast<platform::AnimationStateData&>(skeletonAnimation->state().data());
    // Every pair of a knockdown with a stand or idle animation gets the short blend: two
    // knockdowns, three stands and one idle make 2 × (3 + 1) = 8 entries. Writing them again for
    // another unit of the same kind only repeats the same values.
    for (const std::string& down : knockdownAnimations) {
        for (const std::string& to : standAnimations) mixes.setMix(down, to, 0.05f);
        for (const std::string& to : idleAnimations) mixes.setMix(down, to, 0.05f);
    }
}

// The gap falls between g and 1.5 g: with g = 8 it is 4 plus a draw from 4 to 8, so 8 to 12
// seconds. It takes one draw from the match's random sequence, so an added or dropped call shifts
// every draw after it.
void Unit::SetNextIdleGapTime() {
    const float g = idleAnimationGapTime;
    _nextIdleAnimationGapTime = g / 2 + MatchHandle::Range(g / 2, g);
    _lastIdleAnimationPlayTime = MatchHandle::time();
}

// On a match there is nothing to do, as TransUnitBox2D has already removed the colliders.
void Unit::SetAllBodyColliderLayers() {
    if (OnMatch()) return;
    engine::PhysicsScene* physics = engine::PhysicsScene::current();
    if (!physics) return;
    const int body = physics->layer("BodyCollider");
    // Body parts are triggers that arrows and other projectiles meet; the parts of two units
    // would only make useless trigger calls.
    if (physics->world().layers().collides(body, body)) physics->ignoreLayerCollision(body, body);
    for (engine::Collider2D* c : gameObject().getComponentsInChildren<engine::Collider2D>(true)) {
        if (&c->gameObject() != &gameObject()) c->gameObject().setLayer(body);
    }
    if (boxCollider2d) boxCollider2d->gameObject().setLayer(body);
    // Set last: if boxCollider2d sits on the unit's own object, the line above has just put that
    // object on the body layer, and this one takes it back.
    gameObject().setLayer(physics->layer("BodySpaceCollider"));
}

// A pooled unit would otherwise return wearing arrows from its last life. The search includes
// inactive children, hence the test that leaves arrows already put away alone.
void Unit::RemoveAllArrows() {
    for (Arrow* arrow : gameObject().getComponentsInChildren<Arrow>(true)) {
        if (arrow->gameObject().activeSelf()) arrow->SetInActive();
    }
}

// Sets a unit up for one life. The block under hasInited looks up the figure and hooks it once;
// everything after it runs at each spawn and must undo whatever the previous life left behind.
// Order matters: team and skin come before health, and the new unitStatus before the setup pose.
void Unit::Init(Team* team_) {
    StartLife();
    // Set this early because the skin, slot and health steps below all read team.
    team = team_;
    const bool onMatch = OnMatch();
    if (!hasInited) {
        // The template's reference names the figure; only one inside this object counts.
        if (skeletonAnimation && skeletonAnimation->gameObject().transform().isChildOf(transform()) &&
            skeletonAnimation->hasSkeleton())
            starSlot = skeletonAnimation->skeleton().findSlot("root");
        else
            starSlot = nullptr;
        // The starSlot test above reads the old reference, so it has to come before this lookup
        // overwrites it.
        skeletonAnimation = gameObject().getComponentInChildren<SkeletonAnimation>(true);
        skeletonRenderer = skeletonAnimation ? skeletonAnimation->gameObject().getComponentInChildren<SkeletonRenderer>(true)
                                             : nullptr;
        // The value kept is the figure's local y.
        if (skeletonAnimation) originalSkeletonZ = skeletonAnimation->transform().localPosition().y;
        if (skeletonRenderer) skeletonRenderer->setSortingLayer("Stage");
        // Offline only: on a match these pointers were cleared with their components and must stay
        // null.
        if (!onMatch) {
            rigidbody2d = getComponent<engine::Rigidbody2D>();
            if (!boxCollider2d) boxCollider2d = gameObject().getComponentInChildren<engine::BoxCollider2D>(true);
        }
        SetAllBodyColliderLayers();
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
            // The handler captures this and is set once, so it serves all later lives of the
            // pooled object. The figure's state must therefore not call it after the unit is gone.
            skeletonAnimation->state().onEvent = [this](TrackEntry& entry, const AnimationEvent& e) {
                UnitAnimationEvent(&entry, &e);
            };
        }
        // Drawn only while hasInited is false; calling Init again on a unit already set up leaves
        // this draw out.
        SetNextIdleGapTime();
        if (skeletonRenderer) originalScale = skeletonRenderer->transform().localScale();
        CreateHealthBar();
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().timeScale = 1.0f;
        hasBeenFrozen = false;
        hasBeenSlowed = false;
        lastHealthChange = MatchHandle::time();
        // Counts objects, once each at their first set-up; unitActives below goes up at every
        // Init.
        if (MemoryManager* memory = Memory()) ++memory->units;
    }
    // The match rules read what the start step sets up (the arms-only run of a block): here,
    // not whenever a device first draws the object, so every device and a headless one agree.
    if (onMatch) RunStartStep();
    if (MemoryManager* memory = Memory()) ++memory->unitActives;
    // Replaced at each spawn so that no state of the last life shows through. SetToSetupPose below
    // writes the stand state into it on a match, so it has to exist by then.
    unitStatus = std::make_unique<UnitStatus>(type, id);
    SyncPositionToPhysics(false);
    RemoveAllArrows();
    if (auto* charge = getComponent<VoltaicCharge>()) {
        // The reset needs the component alive; after the next statement the pointer is dead.
        charge->ResetCharge();
        engine::Object::destroyImmediate(charge);
    }
    arrowWasStuckIn = false;
    SetIsBeingReaped(false);
    SetToSimpleColliderMode(false);
    for (engine::Object* o : allBoneFollowers) {
        if (auto* follower = o ? o->getComponent<platform::BoneFollower>() : nullptr) follower->setEnabled(false);
    }
    _doesAlwaysAttack = false;
    isSpawnedAsReinforcement = false;
    SetToSetupPose();

    // On a match both sides wear their chosen skins, looked up by type, direction and player.
    // Offline only the friendly side does, and all others get the empty skin. This precedes
    // MaxHealth, which adds health for some skins.
    if (onMatch) {
        currentSkin =
            Hooks().SkinOfChoice(prefabType, TheMatch().GetCurrentSkin(type, team ? team->direction : 0, teamPlayerId));
    } else {
        Battle* gc = Battle::Controlled();
        const bool playerSide = gc && team && team == gc->FriendlyTeam;
        currentSkin = playerSide ? Hooks().CurrentSkin(prefabType) : Hooks().EmptySkin();
    }
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
        SetSlots(skeletonAnimation);
        Battle* gc = Battle::Controlled();
        if (onMatch || (gc && team && team == gc->FriendlyTeam)) SetSlotsFromCampaignData(skeletonAnimation, true);
        swooshSlot = skeletonAnimation->skeleton().findSlot("Swoosh");
    } else {
        swooshSlot = nullptr;
    }

    team = team_;
    // Full health from the multipliers as they stand now; SetMultipliers fills it again when they
    // change afterwards.
    health = MaxHealth();
    lastRunCommand = MatchHandle::time();
    // The plain Ai is built even for a unit with a factory, so its random draws are made for every
    // unit alike. The factory then receives it and its result takes its place.
    ai = std::make_unique<Ai>(this);
    if (fightingAiFactory_) ai = fightingAiFactory_(*ai);
    hasInited = true;
    setEnabled(true);
    // Far enough back that no shock looks recent, even at battle time 0, when 100 seconds seem to
    // have passed since.
    lastElectricTime = -100.0f;
    if (onMatch) {
        if (analogPhysics) analogPhysics->Enable(true);
    } else if (collider2d) {
        collider2d->setEnabled(true);
    }
    poisonPerPeriod = 0;
    hasBeenSlowed = false;

    // A spawn sound would give away an enemy in fog or stealth. It is heard from the side's statue
    // when there is one, otherwise from the unit.
    if (!CanHide()) {
        const engine::Vec3 at = team && team->statue ? team->statue->Position() : Position();
        SoundManager::PlayRandomSound(spawnSound, at, 1.5f, false, 40, SoundManager::MIXER_GROUP::DEFAULT);
    }
    if (healthBar) healthBar->ColourFor(*this);
    SetStar(false);
    if (skeletonRenderer) RenderLayer::SetRenderLayer(&skeletonRenderer->gameObject(), nullptr, 0.0f);
    UpdateBattleFieldScale();

    if (skeletonAnimation) {
        engine::MaterialProperties& props = skeletonAnimation->properties;
        props.setColor("_ColorToReplace", {replaceColor.r, replaceColor.g, replaceColor.b, replaceColor.a});
        // A unit without a team is not on the local side, so it takes the enemy colour here, while
        // WearSideColour below is given direction 1.
        const Color& side = IsLocalSide(team) ? friendlyColor : enemyColor;
        props.setColor("_ColorBlackIsReplacedWith", {side.r, side.g, side.b, side.a});
        WearSideColour(*skeletonAnimation, team ? team->direction : 1);
    }
    _shouldTeamController = true;

    if (isGeneral) {
        generalShouldMoveScreen = false;
        // The name is qualified because Unit has a method called SelectedUnit, which hides the
        // class inside member functions.
        selectedUnit = std::make_unique<ardenfall::SelectedUnit>();
        selectedUnit->genreralUnit = this;
        // A pooled general starts each life leading nobody; its old list named units of
        // an earlier spawn.
        generalLeadList.clear();
        if (team) {
            // The first units of the wanted types are taken in list order until generalLeadNums
            // are led. With a limit of 2 and a list of match, other, match, match, the first and
            // third follow and the last is not looked at. Only units already listed at this moment
            // can be picked.
            const std::vector<Unit*>& list = teamPlayerId == 1 ? team->unitsTeam1 : team->unitsTeam2;
            for (Unit* u : list) {
                if (u && std::find(generalType.begin(), generalType.end(), u->type) != generalType.end()) {
                    u->leader = this;
                    generalLeadList.push_back(u);
                }
                if (static_cast<std::int32_t>(generalLeadList.size()) >= generalLeadNums) break;
            }
        }
    }
}

// A multiplier of 0 means not set and becomes 1, so 0 and 1.5 give plain health and half as much
// damage again. Health is refilled to the new maximum, which also heals a unit that was hurt.
void Unit::SetMultipliers(float healthMutliplier_, float damageMultiplier_) {
    healthMutliplier = healthMutliplier_ == 0.0f ? 1.0f : healthMutliplier_;
    damageMultiplier = damageMultiplier_ == 0.0f ? 1.0f : damageMultiplier_;
    health = MaxHealth();
}

void Unit::SetPosition(engine::Vec3 position) {
    Position(position);
    if (skeletonRenderer) RenderLayer::SetRenderLayer(&skeletonRenderer->gameObject(), nullptr, 0.0f);
    UpdateBattleFieldScale();
}

// ---------------------------------------------------------------- queries

bool Unit::IsMilitaryUnit() const { return type != Type::MINER && type != Type::STATUE; }

// Tells whether the unit is concealed from the local player, whose own side never is. Stealth
// counts with or without a level; fog needs a level that has it. The sound and selection code uses
// this to keep quiet about such units.
bool Unit::CanHide() const {
    if (IsLocalSide(team)) return false;
    if (Battle::CurrentLevel() && Battle::CurrentLevel()->fogs) {
        const engine::Vec3 p = Position();
        return Battle::CurrentLevel()->fogs->CanHide(p.x, p.y) || isInStealth;
    }
    return isInStealth;
}

// Works in 64-bit fixed point with 4096 to the unit; each product is divided by 4096 to return to
// that scale. For 250 health and a multiplier of 1.5: 1024000 × 6144 / 4096 = 1536000, which is
// 375. Every division truncates, so reordering the factors could change the result.
float Unit::MaxHealth() const {
    std::int64_t h = FixedPoint::DoubleToFix64(maxHealth) *
                     FixedPoint::DoubleToFix64(healthMutliplier) / 4096;
    if (TheMatch().CanUseSkin(1, 1)) {
        const Skin* skin = GetCurrentSkin();
        if (skin && skin->hasExtraHealth)
            h = h * FixedPoint::DoubleToFix64(SKIN_HEALTH_EXTRA) / 4096;
    }
    Battle* gc = Battle::Controlled();
    // The level's difficulty applies only offline and only to the enemy side. Its factor is
    // truncated too: 1.2 becomes 4915 / 4096, so 375 health turns into about 449.98 rather than
    // 450.
    if (gc && team && team == gc->EnemyTeam && !OnMatch() && Battle::CurrentLevel()) {
        h = h * FixedPoint::TruncToInt64(static_cast<double>(Battle::CurrentLevel()->difficultyModifiers.health) * 4096.0) /
            4096;
    }
    return static_cast<float>(static_cast<double>(h) / 4096.0);
}


// ---------------------------------------------------------------- animation

void Unit::SetToSetupPose() {
    if (standAnimations.empty() || !skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    TrackEntry* entry = skeletonAnimation->state().setAnimation(0, standAnimations.front(), false);
    if (!entry) return;
    // No blend, or the pose of the previous life would show for a moment.
    entry->mixDuration = 0.0f;
    // Offline the figure is stepped a little so that the pose is applied at once. On a match the
    // state is recorded instead, with its length in fixed point: 1.5 seconds are stored as 6144.
    if (!OnMatch()) {
        skeletonAnimation->step(0.1f);
    } else if (unitStatus) {
        unitStatus->SetState(UnitStatus::STAND, standAnimations.front(), FixLength(entry->duration()), 0);
    }
}

// For a unit with block animations, events count from track 0 only, so an animation overlaid on
// another track cannot strike or sound a second time. Units without them accept events from any
// track.
bool Unit::IsAnEventFromABlockTrack(const TrackEntry* trackEntry) const {
    return trackEntry && !blockAnimations.empty() && trackEntry->trackIndex() != 0;
}

// Offline the figure's events trigger Hit and Mine; on a match they are swallowed here, and only
// sounds follow from the figure.
void Unit::UnitAnimationEvent(TrackEntry* trackEntry, const AnimationEvent* e) {
    if (!e || IsAnEventFromABlockTrack(trackEntry)) return;
    const std::string& name = e->name;
    if (name == "Hit" || name == "hit" || name == "Cast") {
        if (!OnMatch()) Hit();
        return;
    }
    if (name == "Mine") {
        if (!OnMatch()) Mine();
        return;
    }
    if (name != "Sound" || CanHide() || e->stringValue.empty()) return;
    std::string sound;
    // Line breaks are dropped because the names are compared whole below: "Step" with a trailing
    // newline would not match.
    for (char c : e->stringValue)
        if (c != '\n' && c != '\r') sound += c;
    // An event volume of 0 means none was given, and full volume is used.
    const float volume = e->floatValue == 0.0f ? 1.0f : e->floatValue;
    const engine::Vec3 at = Position();
    using Group = SoundManager::MIXER_GROUP;
    if (sound == "Step" || sound == "FootstepGrass") {
        if (type == Type::GIANT) {
            SoundManager::PlayRandomSound("FootstepGiant", at, volume, true, 255, Group::DUCK3);
        } else if (type == Type::GIANT_BOSS || type == Type::GIANT_LEADER) {
            SoundManager::PlayRandomSound("FootstepBossGiant", at, volume, true, 255, Group::DUCK2);
        }
        // Returns for every type, so the steps of units other than giants make no sound.
        return;
    }
    // Tested before the grunts, so a name holding both words stays a swoosh. It is played twice,
    // at three quarters and at full volume.
    if (sound.find("Swoosh") != std::string::npos) {
        SoundManager::PlayRandomSound(sound, at, 0.75f * volume, true, 200, Group::DEFAULT);
        SoundManager::PlayRandomSound(sound, at, volume, true, 80, Group::DEFAULT);
        return;
    }
    if (sound.find("Grunt") != std::string::npos || sound.find("Sound-Stomp") != std::string::npos) sound = "GiantThump";
    SoundManager::PlayRandomSound(sound, at, volume, true, 80, Group::DEFAULT);
}

// Returns the entry only when something was started or queued. Null covers a missing figure, a
// cleared track and an animation already running, so callers update unitStatus only when they get
// an entry; this method itself writes it only when clearing.
TrackEntry* Unit::PlayAnimation(const std::string& animation, bool loop, float timeScale, std::int32_t track,
                                bool playAfter, bool forcePlay) {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return nullptr;
    platform::AnimationState& state = skeletonAnimation->state();
    TrackEntry* current = state.getCurrent(track);
    if (playAfter) {
        // Only the entry directly after the current one is compared, which keeps repeated requests
        // from piling up copies.
        if (current && !forcePlay && current->next() && current->next()->name() == animation) return nullptr;
        TrackEntry* queued = state.addAnimation(track, animation, loop, 0.0f);
        if (queued) queued->timeScale = timeScale;
        return queued;
    }
    if (animation.empty()) {
        state.clearTrack(track);
        if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, track);
        return nullptr;
    }
    // The same animation at the same speed runs on instead of starting over at each call; a
    // different speed or forcePlay restarts it.
    if (current && !forcePlay && current->name() == animation && current->timeScale == timeScale) return nullptr;
    TrackEntry* entry = state.setAnimation(track, animation, loop);
    if (entry) entry->timeScale = timeScale;
    return entry;
}

// On a match the answer comes from the recorded state, not from the figure. Offline the
// animation's name decides, and the transitions into standing count as standing.
bool Unit::IsInStandAnimation() const {
    if (OnMatch()) {
        if (!unitStatus) return false;
        const auto s = unitStatus->GetState(0);
        return s == UnitStatus::STAND || s == UnitStatus::STAND_BLOCK;
    }
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return false;
    const TrackEntry* current = skeletonAnimation->state().getCurrent(0);
    if (!current) return false;
    return Contains(standAnimations, current->name()) || Contains(transitionToStandAnimations, current->name());
}

void Unit::SelectedUnit() {
    if (!CanHide() && TheMatch().shouldUseEffect) {
        SoundManager::PlaySoundUserInterface("UnitSelected");
        const bool large = type == Type::GIANT_BOSS || type == Type::GIANT_LEADER;
        if (engine::Object* effect = Pools::GetEffect(large ? "UnitSelectLarge" : "UnitSelect")) {
            const engine::Object& at = skeletonAnimation ? skeletonAnimation->gameObject() : gameObject();
            // Placed at the figure first, then attached to the unit so that it moves along with
            // it.
            effect->transform().setPosition(at.transform().position());
            effect->transform().setParent(&transform());
        }
    }
    // Only a standing unit answers with an animation, so selecting one never cuts off an attack or
    // a run.
    if (!IsInStandAnimation()) return;
    if (isZombie && unitSelectedAnimation == "Control-Unit1") {
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().clearTrack(0);
        return;
    }
    if (unitSelectedAnimation.empty()) return;
    TrackEntry* entry = PlayAnimation(unitSelectedAnimation, false, 1.0f, 0, false, false);
    if (entry && unitStatus) {
        // The state lasts nine tenths of the animation, so it ends shortly before the figure does:
        // 2 seconds give 7372.8, cut to 7372.
        const std::int32_t length = FixedPoint::TruncToInt32(static_cast<double>(entry->duration()) * 4096.0 * 9.0 / 10.0);
        unitStatus->SetState(UnitStatus::UNIT_SELECT, unitSelectedAnimation, length, 0);
    }
}

// Init calls this with false, which takes off a star left from an earlier life. Without a starSlot
// nothing is shown or removed.
void Unit::SetStar(bool isSelected) {
    if (!starSlot || !skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    if (!isSelected) {
        starSlot->attachment = nullptr;
        return;
    }
    skeletonAnimation->skeleton().setAttachment("root", IsLocalSide(team) ? "Starwdropshadow" : "StarEnemy");
}

}  // namespace ardenfall
