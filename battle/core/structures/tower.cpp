/*
 * Each UpdateLogic picks a capturer near the tower, moves bar toward that unit's side, hands out
 * rewards while bar stands at either end, then brings the bar display and the animation in line.
 * LateUpdateLogic scales the crack separately, once StartCrackInterpolation has armed it. A
 * capture is noticed by comparing bar with lastBar, so lastBar may change only after every step
 * that reads it. Init has to find a health bar first, or UpdateLogic does nothing. Reward times
 * are compared as integers with 4096 to the second.
 */
#include "battle/core/structures/tower.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

// Names that serve both as bone names and as attachment names in HideBuriedParts. "Top" also
// carries the health bar's height. A repeated name only sets the same alpha twice.
const std::array<std::string, 21> Tower::level1name = {
    "Layer 25 copy 3",        "Layer 27 copy 3",        "Layer 26 copy 3",        "Layer 19 Copy copy 3",
    "Layer 26 copy 3",        "Layer 4 Copy 30 copy 3", "Layer 4 Copy 35 copy 3", "Layer 9 Copy copy 3",
    "Layer 4 Copy 26 copy 3", "Layer 18 Copy copy 3",   "Layer 4 Copy 34 copy 3", "Layer 11 Copy copy 3",
    "Layer 4 Copy 24 copy 3", "Layer 17 Copy copy 3",   "Layer 4 Copy 23 copy 3", "Layer 4 Copy 33 copy 3",
    "Layer 4 Copy 15 copy 3", "Layer 16 Copy copy 3",   "Layer 21 copy 3",        "Layer 4 Copy 32 copy 3",
    "Top"};

namespace {
using FixedPoint::FloatToQ12;
using FixedPoint::VInt3;

bool InMatch() { return MatchManager::instance().IsOnMatch(); }

// The crack's resting scales: low while the tower is sunk, high while it is raised.
const engine::Vec3 kCrackLow{0.25f, 0.25f, 0.6f};
const engine::Vec3 kCrackHigh{0.5f, 0.5f, 0.6f};
constexpr float kCrackSeconds = 4.0f;
// The end mark is a share of the animation's duration, but the start mark is a plain track time.
// An animation of length 2 counts as finished at 1.9 forwards and at 0.25 backwards.
constexpr float kNearEnd = 0.95f;
constexpr float kNearStart = 0.25f;

// The result is in 1/4096 of a world unit, so 12288 means three units.
std::int32_t Distance(const Unit& a, const Unit& b) {
    return (VInt3(a.Position()) - VInt3(b.Position())).magnitude();
}

// Online the answer is always yes; offline the level decides, and no level means no king.
bool RaisesKings() {
    if (InMatch()) return true;
    const BattleLevel* level = Battle::CurrentLevel();
    return level && level->RaisesKings();
}

// Running backwards means a negative time scale.
bool Backwards(const TrackEntry& e) { return e.timeScale < 0; }
}  // namespace

Tower::Tower() {
    type = Type::Tower;
    prefabType = Type::Tower;
}

void Tower::awake() {
    // Only the mesh lookup: the tower is no fighting body.
    if (!meshRenderer) meshRenderer = getComponentInChildren<engine::Renderer>(true);
}

// Ignores the team passed in, since the tower belongs to neither side, and takes both teams from
// the running battle. It stands midway between the statues: with x at -10 and 30 the sum is 81920,
// half is 40960, which is 10. A missing statue counts as 0.
void Tower::Init(Team*) {
    Battle* gc = Battle::Controlled();
    friendlyTeam = gc ? gc->FriendlyTeam : nullptr;
    enemyTeam = gc ? gc->EnemyTeam : nullptr;
    const auto statueX = [](const Team* t) {
        return t && t->statue ? FloatToQ12(t->statue->Position().x) : 0;
    };
    const std::int32_t x = (statueX(friendlyTeam) + statueX(enemyTeam)) / 2;
    const float y = friendlyTeam && friendlyTeam->statue ? friendlyTeam->statue->Position().y : 0.0f;
    transform().setParent(nullptr, true);
    transform().setPosition({FixedPoint::Q12ToFloat(x), y, -5.0f});
    RenderLayer::SetRenderLayer(&gameObject(), y);
    if (friendlyTeam) friendlyTeam->tower = this;
    if (enemyTeam) enemyTeam->tower = this;
    // Must be found before CreateHealthBar, which centres the bar on it.
    boxCollider2d = getComponentInChildren<engine::BoxCollider2D>(true);

    CreateHealthBar();
    if (!healthBar) return;  // without a bar the tower stays uninitialised, and inert
    if (skeletonRenderer) skeletonRenderer->setSortingLayer("Stage");
    inited = true;
}

// The local `bar` is the canvas object and hides the member that holds the capture state. The
// canvas goes above the renderer's top, or above the tower's own position if there are no usable
// bounds, and is lowered if it would overlap the HUD edge.
void Tower::CreateHealthBar() {
    engine::Object* bar = AssetCache::GetHealthBarCanvas();
    if (!bar) {
        engine::logger("battle")->error("CreateHealthBar  null ");
        return;
    }
    bar->transform().setParent(&transform(), false);
    float x = Position().x;
    if (boxCollider2d) {
        const engine::Bounds b = boxCollider2d->bounds();
        x = (b.min.x + b.max.x) / 2;
    }
    float top = Position().y;
    float rendererHeight = 0.0f;
    if (renderer) {
        const engine::Bounds b = renderer->worldBounds();
        if (!b.empty()) {
            top = b.max.y;
            rendererHeight = b.max.y - b.min.y;
        }
    }
    bar->transform().setPosition({x, top + 0.65f, 0.0f});
    originalHealthBarScale = bar->transform().localScale() * healthBarScalingRatio;
    if (const std::optional<float> lower = Hooks().HudLowerEdge()) {
        const engine::Vec3 p = bar->transform().position();
        if (p.y > *lower) bar->transform().setPosition({p.x, *lower, p.z});
    }
    // Searches the tower's children, so it finds the bar only because the canvas was parented
    // above.
    healthBar = getComponentInChildren<HealthBar>(true);
    // Later used to place the gold effect when there is no collider; it stays 0 without a
    // renderer.
    height = rendererHeight * 0.9f;
    RenderLayer::SetRenderLayer(bar, &gameObject(), -0.01f);
    bar->transform().setLocalScale({0.005f, 0.005f, 0.01f});
    bar->transform().translate({0.15f, 0.0f, 0.0f});
}

Team* Tower::Owner() const {
    if (bar >= kEnemyOwned) return enemyTeam;
    if (bar <= kFriendlyOwned) return friendlyTeam;
    return nullptr;
}

// Null without a loaded skeleton. Callers check for that, so the capture rules still run on a
// tower that cannot animate.
platform::AnimationState* Tower::State() const {
    return skeletonAnimation && skeletonAnimation->hasSkeleton() ? &skeletonAnimation->state() : nullptr;
}

const std::string Tower::CurrentAnimation() const {
    platform::AnimationState* state = State();
    const TrackEntry* e = state ? state->getCurrent(0) : nullptr;
    return e ? e->name() : std::string();
}

// Replaces whatever track 0 was playing, so an entry fetched before the call must be fetched
// again. Backwards play starts at the full duration and runs down to 0, which is why its end is
// tested against kNearStart.
void Tower::PlayTrack0(const std::string& name, bool loop, bool backwards) {
    platform::AnimationState* state = State();
    if (!state) return;
    entry1 = state->setAnimation(0, name, loop);
    if (entry1 && backwards) {
        entry1->timeScale = -1.0f;
        entry1->setTrackTime(entry1->duration());
    }
}

// Arms LateUpdateLogic. The move starts from the crack's present scale. aniFrame is the length for
// matches, four seconds' worth of frames: 120 at a frame rate of 30.
void Tower::StartCrackInterpolation(engine::Vec3 to, bool raising) {
    scaleFrom = crack ? crack->transform().localScale() : kCrackLow;
    scaleTo = to;
    upOrDown = raising;
    crackProgress_ = 0.0f;
    aniFrame = static_cast<std::int32_t>(kCrackSeconds) * MatchManager::instance().frameRate;
    start_ = true;
}

// Starts the opening animation ahead of a wave or king. isCreateing keeps OnOwned from restarting
// it on each update until the units are made.
void Tower::BeforeCretaeUnits() {
    isCreateing = true;
    PlayTrack0(spawnAnimationActive, false, false);
}

void Tower::PlaceSpiritEffect() {
    if (engine::Object* effect = Pools::GetEffect("VFX_Spirit_Spawn")) {
        for (auto* r : effect->getComponentsInChildren<engine::Renderer>(true)) r->setSortingLayer("Stage");
        const float z = skeletonRenderer ? skeletonRenderer->transform().position().z - 1.0f : -1.0f;
        const engine::Vec3 p = Position();
        effect->transform().setPosition({p.x, p.y, z});
    }
}

void Tower::PlaySpiritSound() {
    SoundManager::PlayRandomSound("VFX_Spirit_Spawn", Position(), 0.5f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
}

// Replaces the list of the last wave, so OnOwned waits for these units alone. Without a capturing
// side nothing is built, but the effect, sound and closing animation still play.
void Tower::CreateUnits(Type kind, std::int32_t nums) {
    PlaceSpiritEffect();
    towerUnits.clear();
    if (captrueTeam) {
        const engine::Vec3 p = Position();
        // A quarter of a unit below the tower's position: 1024 / 4096 = 0.25.
        const VInt3 at(p.x, p.y - 1024.0f / 4096.0f, p.z);
        for (std::int32_t i = 0; i < nums; ++i) {
            Unit* unit = captrueTeam->BuildUnit(kind, true, nullptr, nullptr, 1);
            if (!unit) continue;
            unit->doesAlwaysAttack(true);
            towerUnits.push_back(unit);
            unit->Position(at.vec3());
            // The physics helper keeps its own fixed-point position, so it is set together with
            // the unit's.
            if (unit->analogPhysics) unit->analogPhysics->goPosition = at;
        }
    }
    PlaySpiritSound();
    isCreateing = false;
    PlayTrack0(spawnAnimationActive, false, true);
}

// Ends the crack move on its exact final scale and stops the dust.
void Tower::UpTower() {
    if (dust) dust->setActive(false);
    if (crack) crack->transform().setLocalScale(kCrackHigh);
}

void Tower::DownTower() {
    if (dust) dust->setActive(false);
    if (crack) crack->transform().setLocalScale(kCrackLow);
}

// Makes parts whose bone lies below height 0 transparent and shows the others again. The first
// buried part sets isInitBone; until then UpdateLogic calls this on every update, afterwards only
// while the rise or first spawn animation plays.
void Tower::HideBuriedParts() {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    platform::Skeleton& skeleton = skeletonAnimation->skeleton();
    for (const std::string& name : level1name) {
        const platform::Bone* bone = skeleton.findBone(name);
        if (!bone) continue;
        const bool buried = bone->worldY < 0.0f;
        for (platform::Slot& slot : skeleton.slots()) {
            if (slot.attachment && slot.attachment->name == name) {
                slot.color.a = buried ? 0.0f : 1.0f;
                if (buried) isInitBone = true;
            }
        }
        if (name == "Top" && healthBar) {
            engine::Transform& t = healthBar->gameObject().transform();
            const engine::Vec3 lp = t.localPosition();
            // Lets the bar follow the tower's top: a bone height of 6 gives 6 / 3 - 2.5 = -0.5.
            t.setLocalPosition({lp.x, bone->worldY / 3.0f - 2.5f, lp.z});
        }
    }
}

// A capturer is found within range but lost only beyond twice that. With range 3 a unit must come
// within 3 units and may then stray to 6 (24576), so it does not flicker at the edge. While one is
// set, the other side's units are not looked at.
void Tower::UpdateCapturer() {
    const std::int64_t captureRange = static_cast<std::int64_t>(range) * 8192;
    if (captrue) {
        const bool gone = Distance(*captrue, *this) > captureRange || captrue->IsDead();
        // A king keeps its place however far it walks. For other units the first teammate in list
        // order within the wider range takes over, not the nearest.
        if (gone && captrue->type != Type::KING) {
            Unit* next = nullptr;
            if (captrue->team) {
                for (Unit* u : captrue->team->units) {
                    if (u && Distance(*u, *this) < captureRange) {
                        next = u;
                        break;
                    }
                }
            }
            captrue = next;
            if (!next) captrueTeam = nullptr;
        }
        auto& mm = MatchManager::instance();
        if (mm.IsOnMatch() && !mm.isFightBack && captrueTeam && captrueTeam->direction == mm.teamId) {
            Transport().AddToAchievement(MatchAchievement::CAPTRUE_TOWER_TIME, MatchHandle::deltaTime());
        }
        return;
    }
    const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
    Unit* best = nullptr;
    std::int32_t bestDistance = std::numeric_limits<std::int32_t>::max();
    for (Team* side : {friendlyTeam, enemyTeam}) {
        if (!side) continue;
        // The side whose king died is kept from capturing for ten seconds (40960 / 4096).
        if (side == kingDieTeam && now - FixedPoint::FloatToFix64(kingDieTime) < 40960) continue;
        for (Unit* u : side->units) {
            if (!u) continue;
            const std::int32_t d = Distance(*u, *this);
            // Strictly nearer wins, so at equal distance the unit seen first stays, and the
            // friendly side is searched first.
            if (static_cast<float>(d) / 4096.0f < static_cast<float>(range) && d < bestDistance) {
                best = u;
                bestDistance = d;
            }
        }
    }
    if (best) {
        captrue = best;
        captrueTeam = best->team;
    }
}

void Tower::OnOwned(float now) {
    auto& mm = MatchManager::instance();
    // Dropping the capturer makes the next update search both sides again, so an enemy who is
    // nearest can start to take the tower back. A king is kept, which blocks that search.
    // captrueTeam stays set for the rewards below.
    if (captrue && captrue->type != Type::KING) captrue = nullptr;

    // True only on the update in which bar reaches an end, as lastBar still holds the contested
    // value. The timers and upgrade values are therefore set once per capture and stay fixed until
    // the next.
    if (lastBar >= 1 && lastBar <= 1199) {
        captureTime = now;
        createUnitTime = now;
        createUnitCoolDown = 40;
        createUnitNum = 1;
        createUnitType = Type::RARUZEZE;
        timesGold = 0;
        kingDamageCoefficient = 1;
        useCreateUnitByTower = 20;
        getGoldTimeRate = 10;
        const std::int32_t dir = captrueTeam ? captrueTeam->direction : 1;
        const std::int32_t C = mm.GetUpgradeLevel("tower_create", dir, 1);
        const std::int32_t K = mm.GetUpgradeLevel("tower_king", dir, 1);
        const std::int32_t P = mm.GetUpgradeLevel("tower_init_pos", dir, 1);
        const std::int32_t G = mm.GetUpgradeLevel("tower_gold", dir, 1);
        // At level 1 in each upgrade: 5 more gold, waves every 35 seconds, a king coefficient of
        // 15, gold every 8 seconds and a placement value of 45.
        timesGold = 5 * G;
        createUnitCoolDown = 40 - 5 * C;
        kingDamageCoefficient = 5 * K + 10;
        getGoldTimeRate = static_cast<float>(10 - 2 * G);
        useCreateUnitByTower = 25 * P + 20;
    }

    Team* owner = Owner();
    const std::int64_t t = FixedPoint::FloatToFix64(now);
    const std::int64_t rate = FixedPoint::FloatToFix64(getGoldTimeRate);
    // Both waits must be over, so a fresh capture never pays at once, even if the last payment is
    // long past. With timesGold at 5 the sum is 25, or 50 while a king holds the tower.
    if (owner && t - FixedPoint::FloatToFix64(captureTime) >= rate && t - FixedPoint::FloatToFix64(lastGetGoldTime) >= rate) {
        std::int32_t gold = timesGold + 20;
        if (captrue && captrue->type == Type::KING) gold *= 2;
        owner->Gold(owner->Gold() + gold);
        owner->Gold2(owner->Gold2() + gold);
        Battle* gc = Battle::Controlled();
        if (captrueTeam && captrueTeam->direction == mm.teamId && mm.shouldUseEffect) {
            if (engine::Object* effect = Pools::GetEffect("GoldIncome")) {
                if (gc && gc->screenSpaceCanvas) effect->transform().setParent(&gc->screenSpaceCanvas->transform(), true);
                engine::Vec3 c = Position();
                float half = height / 2;
                if (boxCollider2d) {
                    const engine::Bounds b = boxCollider2d->bounds();
                    c = {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0.0f};
                    half = (b.max.y - b.min.y) / 2;
                }
                effect->transform().setPosition({c.x + 0.3f, c.y + half, c.z});
                if (auto* text = effect->getComponentInChildren<engine::TextRenderer>(true)) {
                    text->text = "+" + std::to_string(gold);
                }
            }
        }
        lastGetGoldTime = now;
    }

    if (owner && RaisesKings()) {
        // The opening animation starts 15 seconds after the capture and the king appears at 20, in
        // both cases only while the owner has no king.
        if (t - FixedPoint::FloatToFix64(captureTime) >= 61440 && !owner->king && !isCreateing) BeforeCretaeUnits();
        if (t - FixedPoint::FloatToFix64(captureTime) >= 81920 && !owner->king) {
            PlaceSpiritEffect();
            Unit* king = owner->BuildUnit(Type::KING, false, nullptr, nullptr, 1);
            if (king) {
                owner->king = king;
                // Makes the king the capturer, which keeps the tower held and doubles the gold.
                captrue = king;
            }
            PlaySpiritSound();
            isCreateing = false;
            PlayTrack0(spawnAnimationActive, false, true);
        }
    }

    const bool waveAlive = std::any_of(towerUnits.begin(), towerUnits.end(), [](const Unit* u) {
        return u && !u->IsDead();
    });
    // No new wave while a unit of the last one lives. The cooldown still runs meanwhile, so if it
    // is already over, the next wave comes as soon as the last unit dies. Before the first capture
    // the type is NONE and nothing is made.
    if (!waveAlive && createUnitType != Type::NONE) {
        const std::int64_t since = t - FixedPoint::FloatToFix64(createUnitTime);
        // Leaves five seconds for the opening animation: with a cooldown of 40 it starts at 35.
        if (since >= static_cast<std::int64_t>(createUnitCoolDown - 5) * 4096 && !isCreateing) BeforeCretaeUnits();
        if (since >= static_cast<std::int64_t>(createUnitCoolDown) * 4096) {
            CreateUnits(createUnitType, createUnitNum);
            createUnitTime = now;
        }
    }
    // The step is applied before this, so a held bar at 0 can reach -2 and is pulled back here.
    bar = FixedPoint::IntMath::Clamp(bar, kFriendlyOwned, kEnemyOwned);
}

void Tower::UpdateBarDisplay() {
    if (!healthBar || !healthBar->bar) return;
    float fill = 0.0f;
    // The fill shows the distance from neutral: bar 300 and bar 900 both give half a bar, told
    // apart by colour.
    if (bar > kNeutral) fill = static_cast<float>(bar - kNeutral) / kNeutral;
    else if (bar < kNeutral) fill = static_cast<float>(kNeutral - bar) / kNeutral;
    healthBar->bar->fillAmount = fill;

    const bool localIsOne = MatchManager::instance().teamId == 1;
    const auto setTop = [this](const char* attachment) {
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
            skeletonAnimation->skeleton().setAttachment("Top", attachment);
        }
    };
    // Colours change only when bar leaves or crosses neutral. Above it the enemy side leads, which
    // is the bad colour for the player whose teamId is 1 and the good one for others.
    if (bar > kNeutral && lastBar <= kNeutral) {
        healthBar->bar->color = localIsOne ? healthBar->badColor : healthBar->goodColor;
        setTop(localIsOne ? "Top-Red" : "Top-Blue");
    } else if (bar < kNeutral && lastBar >= kNeutral) {
        healthBar->bar->color = localIsOne ? healthBar->goodColor : healthBar->badColor;
        setTop(localIsOne ? "Top-Blue" : "Top-Red");
    }
}

// The tower rises only on a full capture and starts to sink as soon as bar leaves its end. Sinking
// steps back through the animations, from spawn to up to rise played backwards to down, depending
// on what is playing.
void Tower::UpdateRiseAndSink() {
    const bool owned = bar <= kFriendlyOwned || bar >= kEnemyOwned;
    platform::AnimationState* state = State();
    TrackEntry* e = state ? state->getCurrent(0) : nullptr;
    const std::string current = e ? e->name() : std::string();
    const bool inMatch = InMatch();

    if (owned) {
        const bool justNow = (bar <= kFriendlyOwned && lastBar >= 1) || (bar >= kEnemyOwned && lastBar <= 1199);
        if (justNow) {
            // A spawn animation cut short by the capture must not block the next one.
            isCreateing = false;
            if (state) state->clearTracks();
            PlayTrack0(riseAnimation, false, false);
            if (dust) dust->setActive(true);
            if (inMatch) {
                if (crack) crack->transform().setLocalScale(kCrackLow);
                StartCrackInterpolation(kCrackHigh, true);
            } else {
                StartCrackInterpolation(kCrackHigh, true);
            }
        } else if (e && current == riseAnimation && !Backwards(*e) && e->trackTime() >= kNearEnd * e->duration()) {
            PlayTrack0(upAnimation, true, false);
        }
        if (inMatch && Transport().RoomLevelMode() == LevelMode::TOWER && captrueTeam) {
            const std::int32_t now = MatchHandle::IntTime();
            // In tower mode the holder gains one point for each 4096 of integer match time.
            if (now >= lastAddConditionTime + 4096) {
                captrueTeam->nowWincondition += 1;
                lastAddConditionTime = now;
            }
        }
        return;
    }

    if (!e) return;
    if (current == spawnAnimationUp) {
        PlayTrack0(spawnAnimationActive, false, true);
    } else if (current == spawnAnimationActive) {
        if (!Backwards(*e)) {
            // Turns round from the present frame, so an unfinished opening closes without a jump.
            e->timeScale = -1.0f;
        } else if (e->trackTime() <= kNearStart) {
            PlayTrack0(upAnimation, true, false);
        }
    } else if (current == riseAnimation && !Backwards(*e)) {
        e->timeScale = -1.0f;
        StartCrackInterpolation(kCrackLow, false);
    } else if (current == upAnimation) {
        state->clearTracks();
        PlayTrack0(riseAnimation, false, true);
        if (dust) dust->setActive(true);
        StartCrackInterpolation(kCrackLow, false);
    }
    // Read again because the branches above may have replaced the entry.
    e = state->getCurrent(0);
    if (e && e->name() == riseAnimation && Backwards(*e) && e->trackTime() <= kNearStart) {
        state->clearTracks();
        PlayTrack0(downAnimation, true, false);
    }
}

// Carries the spawn animation on: the opening leads into the second part, that leads into the
// opening played backwards, and near its start the tower goes back to the standing loop.
void Tower::UpdateSpawnAnimation() {
    platform::AnimationState* state = State();
    TrackEntry* e = state ? state->getCurrent(0) : nullptr;
    if (!e) return;
    if (e->name() == spawnAnimationActive) {
        if (!Backwards(*e) && e->trackTime() >= kNearEnd * e->duration()) {
            PlayTrack0(spawnAnimationUp, false, false);
        } else if (Backwards(*e) && e->trackTime() <= kNearStart) {
            PlayTrack0(upAnimation, true, false);
        }
    } else if (e->name() == spawnAnimationUp && e->trackTime() >= kNearEnd * e->duration()) {
        PlayTrack0(spawnAnimationActive, false, true);
    }
}

void Tower::UpdateLogic() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited() || !inited) return;
    const float now = MatchHandle::time();

    if (!isInitBone) HideBuriedParts();
    UpdateCapturer();
    // Two points per update, so from neutral it takes 300 updates to reach an end, and 600 to
    // cross from one end to the other.
    if (captrue) bar += captrue->team == friendlyTeam ? -kBarStep : kBarStep;
    if (bar <= kFriendlyOwned || bar >= kEnemyOwned) OnOwned(now);
    UpdateBarDisplay();
    UpdateRiseAndSink();
    UpdateSpawnAnimation();

    // Comes after all the steps that detect a capture or a crossing of neutral.
    lastBar = bar;
    const std::string current = CurrentAnimation();
    if (current == riseAnimation || current == spawnAnimationActive) HideBuriedParts();
}

// In a match the crack moves by counted calls rather than elapsed time. nowFrame starts at 1, so
// with aniFrame 120 the last share is 119 / 120, and UpTower or DownTower sets the exact end.
void Tower::LateUpdateLogic() {
    if (!start_) return;
    if (InMatch()) {
        if (nowFrame < aniFrame) {
            const float f = static_cast<float>(nowFrame) / static_cast<float>(aniFrame);
            if (crack) crack->transform().setLocalScale(scaleFrom + (scaleTo - scaleFrom) * f);
            ++nowFrame;
        }
        if (nowFrame >= aniFrame) {
            upOrDown ? UpTower() : DownTower();
            start_ = false;
            nowFrame = 1;
        }
        return;
    }
    // Offline the same move runs on engine time over four seconds.
    const float step = MatchHandle::deltaTime() / kCrackSeconds;
    const float f = std::min(1.0f, crackProgress_ + step);
    crackProgress_ = f;
    if (crack) crack->transform().setLocalScale(scaleFrom + (scaleTo - scaleFrom) * f);
    if (f >= 1.0f) {
        upOrDown ? UpTower() : DownTower();
        start_ = false;
        crackProgress_ = 0.0f;
    }
}

// Unit's own fields come in through the base. getGoldTimeRate from a template holds only until the
// first capture, which sets it from the gold upgrade.
void Tower::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Tower>("Tower")
        .base<Unit>()
        .field("range", &Tower::range)
        .field("renderer", &Tower::renderer)
        .field("crack", &Tower::crack)
        .field("dust", &Tower::dust)
        .field("getGoldTimeRate", &Tower::getGoldTimeRate);
}

}  // namespace ardenfall
