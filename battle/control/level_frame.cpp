// What a level does while its battle runs: the spawn clock, the side AIs, the win
// condition, the scripted and desperation groups, the stance tips and, once a side has
// won, the camera's way to the end-of-battle scene.
#include <algorithm>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/level.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/units/unit.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "startup/cache/asset_cache.h"
#include "startup/sound/sound_manager.h"
#include "platform/loc/localizer.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

// Stands in only when a friendly group has no message of its own; an enemy group without one
// spawns silently.
constexpr const char* kDefaultReinforcementsText = "Here are some reinforcements! Good luck!";
constexpr const char* kUserDesperationText = "We are here to help!";
// Delay given to invoke before HideTips clears the arrow and the message; the spawn texts and tips
// in this file share it.
constexpr float kTipHideDelay = 4.0f;
// The attack tip waits for an army this big that outnumbers the enemy's by half.
constexpr std::int32_t kAttackTipArmy = 20;
constexpr float kAttackTipRatio = 1.5f;
constexpr float kAttackTipStanceSeconds = 60.0f;
constexpr float kDefendTipStanceSeconds = 30.0f;
// A last-man-standing battle is not decided while its sides are still being built.
constexpr float kLastManStandingGrace = 1.0f;
// The end-of-battle zoom onto a fallen VIP.
constexpr float kVipZoomSize = 2.0f;
constexpr float kVipZoomRise = 1.0f;

GameController* Controller() { return GameController::Instance; }

Difficulty CurrentDifficulty() { return Hooks().OfflineDifficulty(); }

// Both filters set can never pass: a battle has one difficulty.
bool FiltersPass(const Level::SpawnGroup& group) {
    // With neither flag set the group passes on every difficulty.
    const Difficulty d = CurrentDifficulty();
    if (group.onlyOnInsane && d != Difficulty::INSANE) return false;
    if (group.onlyOnHard && d != Difficulty::HARD) return false;
    return true;
}

// A desperation group is set up by giving it units; the default one is empty.
bool Exists(const Level::SpawnGroup& group) { return !group.units.empty(); }

// The comparison is strict and a missing statue never counts as low: with a share of 0.25 and a
// maximum of 400, 100 health is not yet below and 99 is.
bool BelowShare(const Statue* statue, float share) {
    return statue && statue->health < share * statue->MaxHealth();
}

// The inner edges of the battlefield: the right edge of the left collider and the left
// edge of the right one (the object's x without a collider).
float EdgeX(const engine::Object* edge, bool left) {
    if (!edge) return 0.0f;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) {
        const auto b = c->bounds();
        return left ? b.max.x : b.min.x;
    }
    return edge->transform().position().x;
}

const engine::Object* TipTarget(bool attack) {
    const Hud* hud = Hud::Instance;
    if (!hud) return nullptr;
    return attack ? hud->attackButton.object : hud->defendButton.object;
}

}  // namespace

// During a match this call leaves the level alone, so the spawn clock, AIs and win check move only
// when FrameStep is called from elsewhere.
void Level::update() {
    if (!MatchManager::instance().isOnMatch) FrameStep();
}

// Once a side has won, the frame goes to the closing camera alone: no clock, AI, verdict or spawn
// runs any more. Before that, a verdict reached in UpdateWinCondition does not end the frame, so
// spawn groups and stance tips still get their turn in it.
void Level::FrameStep() {
    GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    if (gc->WinningTeam) {
        EndOfGameCheeringAndStatueFall();
        return;
    }
    // Pausing stops the clock but not the checks: a group whose time has already passed can still
    // spawn, and the desperation groups, which go by statue health, are unaffected. The clock also
    // runs before HasStarted is true, unlike the AIs below.
    if (!pauseSpawnGroups) spawnGroupTimer += MatchHandle::deltaTime();
    if (gc->HasStarted()) {
        if (enemyAi) enemyAi->Update();
        if (friendlyAi) friendlyAi->Update();
    }
    UpdateWinCondition();
    UpdateSpawnGroups();
    CheckForStanceTips();
}

void Level::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart) return;
    Team* friendly = gc->FriendlyTeam;
    Team* enemy = gc->EnemyTeam;
    if (levelType == LEVEL_TYPE::LAST_MAN_STANDING) {
        // At exactly one second the battle is still undecided. Populations may be zero while the
        // sides are being built, which would otherwise end the battle at once.
        if (engine::currentTime().time() - loadedAt <= kLastManStandingGrace) return;
        // A win needs survivors on the friendly side, so when both populations are zero the battle
        // is lost. Without an enemy team there is no win here.
        if (friendly && friendly->population > 0 && enemy && enemy->population == 0) gc->Win();
        else if (friendly && friendly->population == 0) gc->Lose();
        return;
    }
    // The friendly side is tested first: if both sides have lost by the same frame, the result is
    // a defeat.
    if (friendly && friendly->HasLost()) gc->Lose();
    else if (enemy && enemy->HasLost()) gc->Win();
}

// Three sources in order: the fixed phrase list, the localizer, then the raw text. An empty
// translation is ignored, so a term without a translated line still shows its original words.
void Level::ShowSpawnText(const std::string& text) {
    std::string shown = LangSpecial::GetSpawnGroupTransMsg(text);
    // A level's own line that the fixed phrase list does not know takes its term's translation.
    if (shown == text)
        if (auto term = platform::Localizer::global().translate(text); term && !term->empty()) shown = *term;
    ShowTutorialMessage(shown, false);
    invoke([this] { HideTips(); }, kTipHideDelay, "HideTips");
}

// Runs each frame in three parts: timed friendly groups, timed enemy groups, then the two
// desperation groups. hasSpawned is what makes a group come only once, so the loops take the
// groups by reference; marking a copy would spawn the same units again every frame.
void Level::UpdateSpawnGroups() {
    GameController* gc = Controller();
    if (!gc) return;
    Team* friendly = gc->FriendlyTeam;
    Team* enemy = gc->EnemyTeam;
    // Overrides are looked up for each kind, since one group may list several. The group itself is
    // handed over as a pointer into the level's own data.
    const auto build = [](Team* side, const SpawnGroup& group, UnitType kind) {
        side->BuildUnit(kind, true, &group, GetOverridesFromSpawnGroup(&group, kind), 1);
    };

    if (friendly && friendlyTeam) {
        for (SpawnGroup& group : friendlyTeam->spawnGroups) {
            // The time test is strict, so a group with time 0 waits until the clock has moved. A
            // group stopped by its difficulty filter is not marked as spawned and is simply tested
            // again next frame.
            if (group.hasSpawned || !(spawnGroupTimer > group.time) || !FiltersPass(group)) continue;
            for (UnitType kind : group.units) build(friendly, group, kind);
            ShowSpawnText(group.message.empty() ? kDefaultReinforcementsText : group.message);
            if (!group.spawnSound.empty()) SoundManager::PlaySoundUserInterface(group.spawnSound);
            group.hasSpawned = true;
        }
    }

    if (enemy && enemyTeam) {
        // Rebuilt every frame, so it drops to false once the clock has passed the time of the last
        // waiting enemy group. Only time counts: a group that its difficulty filter will skip
        // keeps the flag true until then. Without an enemy side or its set-up the flag keeps its
        // last value.
        hasMoreSpawnGroupsToSpawn = false;
        for (SpawnGroup& group : enemyTeam->spawnGroups) {
            if (group.hasSpawned) continue;
            // The warning comes on every difficulty, even one the group itself skips.
            if (!group.hasGivenWarning && group.hasWarning && spawnGroupTimer > group.time - group.warningSeconds) {
                // With a time of 60 and warningSeconds of 10, this shows in the first frame where
                // the clock is past 50. hasGivenWarning keeps it from being shown again while the
                // group waits.
                ShowSpawnText(group.warningMessage);
                group.hasGivenWarning = true;
            }
            if (spawnGroupTimer > group.time && FiltersPass(group)) {
                for (UnitType kind : group.units) {
                    // Risers do not go through build, so neither the group nor its overrides reach
                    // them. Each entry in the list schedules its own call with its own random
                    // delay.
                    if (kind == UnitType::ZOMBIE_RISER) {
                        // Risers come out of the ground one by one over the next two seconds.
                        invoke([this] { DelayedRiserSpawn(); }, 2.0f * engine::currentRandom().value(),
                               "DelayedRiserSpawn");
                    } else {
                        build(enemy, group, kind);
                    }
                }
                if (!group.message.empty()) ShowSpawnText(group.message);
                group.hasSpawned = true;
            }
            if (!(spawnGroupTimer > group.time)) hasMoreSpawnGroupsToSpawn = true;
        }
    }

    // One share serves both statues: the enemy's fall below it calls the enemy's group, the
    // friendly one's calls the player's.
    const float share = castleHealthPercentageToSpawnDesperationSpawnGroup;
    if (enemy && enemy->statue && BelowShare(enemy->statue, share) && Exists(desperationSpawnGroup) &&
        !desperationSpawnGroup.hasSpawned) {
        if (!Progress().IsInTournamentMode()) ShowReinforcementsTip();
        for (UnitType kind : desperationSpawnGroup.units) build(enemy, desperationSpawnGroup, kind);
        const Difficulty d = CurrentDifficulty();
        // The extra group has no trigger of its own. It comes with the main desperation group and
        // only if that one has units; its time, filters and hasSpawned are not looked at. At most
        // one extra is chosen, by difficulty.
        const SpawnGroup* extra = nullptr;
        if (d == Difficulty::HARD && Exists(hardAdditionalDesperationSpawnGroup))
            extra = &hardAdditionalDesperationSpawnGroup;
        else if (d == Difficulty::INSANE && Exists(insaneAdditionalDesperationSpawnGroup))
            extra = &insaneAdditionalDesperationSpawnGroup;
        if (extra)
            for (UnitType kind : extra->units) build(enemy, *extra, kind);
        if (useLazerOnDesperation) {
            // Without the prefab, or without a Spell on it, no spell is started, but the shield
            // and the flag below still follow.
            if (engine::Object* turret = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::STATUE_TURRET))) {
                if (auto* spell = engine::Object::instantiate(*turret).getComponent<Spell>()) spell->Init(enemy, 1, 0.0f);
            }
        }
        enemy->statue->ActivateShield();
        // The statue stays below the share in later frames, so without this flag the units and the
        // shield would come again each time.
        desperationSpawnGroup.hasSpawned = true;
    }

    if (Exists(userDesperationSpawnGroup) && friendly && friendly->statue && BelowShare(friendly->statue, share) &&
        !userDesperationSpawnGroup.hasSpawned) {
        // Unlike the enemy's desperation, the player's has no tournament check, no extra group by
        // difficulty and no turret.
        ShowTutorialMessage(LangSpecial::GetExtraTransMsg(kUserDesperationText), false);
        invoke([this] { HideTips(); }, kTipHideDelay, "HideTips");
        for (UnitType kind : userDesperationSpawnGroup.units) {
            // Castle archers in the list are passed over. A group holding nothing else still
            // counts as existing, so the message and the shield come without any units.
            if (kind == UnitType::CASTLE_ARCHER) continue;
            // The overrides argument is null here, where build looks them up from the group.
            friendly->BuildUnit(kind, true, &userDesperationSpawnGroup, nullptr, 1);
        }
        friendly->statue->ActivateShield();
        userDesperationSpawnGroup.hasSpawned = true;
    }
}

// Called every frame after the verdict, each call moving the camera one step. It looks at the
// loser's side if that has a statue, else at the winner's, else at x 0.
void Level::EndOfGameCheeringAndStatueFall() {
    GameController* gc = Controller();
    if (!gc || !gc->WinningTeam) return;
    const Team* winner = gc->WinningTeam;
    const Team* loser = winner->enemyTeam;
    float p = 0.0f;
    if (loser && loser->statue) p = loser->GameEndCameraFocusPosition();
    else if (winner->statue) p = winner->GameEndCameraFocusPosition();

    const GameCamera* view = gc->gameCamera;
    const float w = view ? view->ScreenWidth() : 0.0f;
    // Half a screen is kept from each edge so the view does not run past the battlefield. With
    // edges at -30 and 30 and a width of 20, the centre stays within -20 and 20, and a focus at 28
    // is held at 20.
    const float lo = EdgeX(gc->screenEdgeLeft, true) + w / 2.0f;
    const float hi = EdgeX(gc->screenEdgeRight, false) - w / 2.0f;
    // On a field narrower than the screen lo exceeds hi, and this order lets hi win: edges at -5
    // and 5 with a width of 20 give lo 5, hi -5 and a target of -5. std::clamp requires lo not to
    // exceed hi.
    TweenCameraToPosition(std::min(hi, std::max(lo, p)));

    if (!loser || !loser->vipUnitHasDied) return;
    engine::Camera* lens = engine::Camera::main();
    if (!lens && view) lens = view->camera;
    if (!lens) return;
    // The share of the remaining way covered this frame. The upper bound makes a frame longer than
    // a second land on the target instead of overshooting it. With k at 0.02, a size of 5 becomes
    // 5 + 0.02 * (2 - 5) = 4.94.
    const float k = std::clamp(MatchHandle::deltaTime(), 0.0f, 1.0f);
    lens->orthographicSize += k * (kVipZoomSize - lens->orthographicSize);
    const engine::Vec3 vip = loser->GameEndCameraFocus3DPosition();
    engine::Transform& t = lens->transform();
    const engine::Vec3 at = t.position();
    // Depth is kept from the camera; taking the VIP's z would move the lens along its viewing
    // axis.
    const engine::Vec3 to{vip.x, vip.y + kVipZoomRise, at.z};
    t.setPosition({at.x + k * (to.x - at.x), at.y + k * (to.y - at.y), at.z});
}

// Covers a fraction of the remaining distance: a rate of 0 stays put, 1 jumps to the target, and
// values outside that range are clamped.
void Level::FixCameraToPosition(float targetX, float lerpRate) {
    const GameController* gc = Controller();
    if (!gc || !gc->gameCamera) return;
    GameCamera& camera = *gc->gameCamera;
    const float x = camera.x();
    camera.SetCameraPosition(x + std::clamp(lerpRate, 0.0f, 1.0f) * (targetX - x), 1.0f);
}

// A tenth of the remaining way per call, so it slows as it nears: from 0 towards 10 the camera
// stands at 1, 1.9, then 2.71.
void Level::TweenCameraToPosition(float targetX) { FixCameraToPosition(targetX, 0.1f); }

// Runs up to two seconds after it was scheduled, so the controller and its enemy team are looked
// up afresh rather than captured.
Unit* Level::DelayedRiserSpawn() {
    GameController* gc = Controller();
    if (!gc) return nullptr;
    return RiserSpawn(gc->EnemyTeam, MatchHandle::Range(0.0f, 1.0f) < 0.35f, nullptr, true, 1);
}

// ---------------------------------------------------------------- stance tips

void Level::CheckForStanceTips() {
    // A guided tutorial gets no stance tips, and its progress flags stay unset.
    if (isInRailsTutorial) return;
    const GameController* gc = Controller();
    if (!gc) return;
    const Team* friendly = gc->FriendlyTeam;
    const Team* enemy = gc->EnemyTeam;
    if (!friendly) return;
    // Measured on the match clock from the last stance change, so switching stance restarts the
    // wait for both tips.
    const float sinceStance = MatchHandle::time() - friendly->timeOfStanceChange;
    ProgressPort& progress = Progress();
    if (!progress.HasShownAttackTip() && levelType != LEVEL_TYPE::DEFENCE &&
        friendly->militaryPopulation > kAttackTipArmy &&
        static_cast<float>(friendly->militaryPopulation) * kAttackTipRatio >
            static_cast<float>(enemy ? enemy->militaryPopulation : 0) &&
        friendly->stance == Team::Stance::DEFEND && sinceStance > kAttackTipStanceSeconds) {
        ShowAttackTip();
        // Marked and saved whether or not ShowAttackTip put anything on screen. Otherwise the
        // condition would hold again next frame and be retried every frame.
        progress.SetShownAttackTip();
        progress.SaveCampaign();
    }
    if (!progress.HasShownDefendTip() && friendly->stance == Team::Stance::GARRISON &&
        sinceStance > kDefendTipStanceSeconds) {
        ShowDefendTip();
        progress.SetShownDefendTip();
        progress.SaveCampaign();
    }
}

bool Level::ShouldShowTip() const {
    return CurrentDifficulty() == Difficulty::NORMAL && levelType != LEVEL_TYPE::SANDBOX;
}

void Level::ShowAttackTip() {
    // ShouldShowTip comes first so that ShowTipOnce is not called at all where tips are off.
    if (!ShouldShowTip() || !InGameTips::ShowTipOnce("tip_attack")) return;
    tipArrowTarget = TipTarget(true);
    tipArrowSeconds = 1.0f;
    if (Hud* hud = Hud::Instance) TutorialArrow::PointInstanceAtWidget(hud->attackButton.toggle, 1.5f, 1.0f);
}

void Level::ShowDefendTip() {
    if (!ShouldShowTip() || !InGameTips::ShowTipOnce("tip_defend")) return;
    tipArrowTarget = TipTarget(false);
    tipArrowSeconds = 1.0f;
    if (Hud* hud = Hud::Instance) TutorialArrow::PointInstanceAtWidget(hud->defendButton.toggle, 1.5f, 1.0f);
}

void Level::ShowReinforcementsTip() {
    // Does not ask ShouldShowTip, so it appears on every difficulty.
    ShowTutorialMessage("tip_reinforcements", true);
    invoke([this] { HideTips(); }, kTipHideDelay, "HideTips");
}

// ---------------------------------------------------------------- tutorial messages

void Level::ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage) {
    tutorialMessage = message;
    tutorialMessageHasBlockImage = doesHaveBlockImage;
    // Reset for every plain message, so a suppressible one has to set it after this call.
    tutorialMessageCanBeSuppressed = false;
    TutorialMessage::ShowTutorialMessage(message, doesHaveBlockImage, false, message);
}

// The message text doubles as the key under which the user's choice is asked for and offered. The
// flag is set last because ShowTutorialMessage clears it.
void Level::ShowTutorialMessageThatUserCanElectToNotShowAgain(const std::string& message, bool doesHaveBlockImage) {
    if (TutorialMessage::UserRequestedToNotShow(message)) return;
    ShowTutorialMessage(message, doesHaveBlockImage);
    tutorialMessageCanBeSuppressed = true;
    TutorialMessage::OfferToNotShowAgain(message);
}

// The level's own record of the message is cleared even when there is no HUD to hide it on.
void Level::HideTutorialMessage() {
    if (Hud* hud = Hud::Instance; hud && hud->tutorialMessage) hud->tutorialMessage->setActive(false);
    tutorialMessage.clear();
    tutorialMessageHasBlockImage = false;
    tutorialMessageCanBeSuppressed = false;
}

// Takes down arrow and message together, whichever of them is showing; the delayed calls in this
// file end here.
void Level::HideTips() {
    TutorialArrow::HideInstance();
    tipArrowTarget = nullptr;
    tipArrowSeconds = 0.0f;
    HideTutorialMessage();
}

void Level::DelayedHideTips() {
    invoke([this] { HideTips(); }, kTipHideDelay, "HideTips");
}

}  // namespace ardenfall
