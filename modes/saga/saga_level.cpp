/*
 * Runs a saga battle from its template's values: gifts, the sinking sun, the countdown, the orders
 * given at sunset and how the battle ends. LoadBackground has to come first, since FrameStep does
 * nothing until loadBackgroundEnd is set and the game controller is ready. The first frame that
 * gets through runs StartLoad, and each such frame adds to timeElapsed, the clock behind the item
 * gift, the sun's height, the countdown and the sunset tests. UpdateWinCondition is a separate
 * entry point, and its attack branch reads that same clock.
 */
#include "modes/saga/saga_level.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/core/structures/statue.h"
#include "battle/ports/progress_port.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "modes/saga/missions_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"
#include "startup/aa.h"
#include "texts/lang_special.h"

namespace engine {

// Reads into a local gift and moves it to `out` at the end, so a failed read leaves `out` as it
// was.
Status FieldCodec<ardenfall::SagaLevel::GoldGift>::read(const nlohmann::json& j, ardenfall::SagaLevel::GoldGift& out,
                                                       FieldContext&) {
    if (!j.is_object()) return fail("expected a gold gift");
    ardenfall::SagaLevel::GoldGift g;
    const auto integer = [&](const char* key, std::int32_t& v) -> Status {
        auto it = j.find(key);
        // A missing key is no error: the field keeps its default of 0. A present key must hold a
        // JSON integer, so "5" in quotes or 2.5 fails the whole gift.
        if (it == j.end()) return {};
        if (!it->is_number_integer()) return fail(std::string(key) + ": expected int");
        v = it->get<std::int32_t>();
        return {};
    };
    if (Status s = integer("friendlyAmount", g.friendlyAmount); !s) return s;
    if (Status s = integer("enemyAmount", g.enemyAmount); !s) return s;
    if (Status s = integer("time", g.time); !s) return s;
    if (auto it = j.find("message"); it != j.end()) {
        if (!it->is_string()) return fail("message: expected string");
        g.message = it->get<std::string>();
    }
    out = std::move(g);
    return {};
}

// hasGifted is left out because it is progress within one battle; a gift read back starts as not
// yet given.
nlohmann::json FieldCodec<ardenfall::SagaLevel::GoldGift>::write(const ardenfall::SagaLevel::GoldGift& g) {
    return {{"friendlyAmount", g.friendlyAmount}, {"enemyAmount", g.enemyAmount}, {"time", g.time}, {"message", g.message}};
}

}  // namespace engine

namespace ardenfall {
namespace {

auto Log() { return engine::logger("saga"); }

constexpr const char* kSunTag = "Sun";
constexpr const char* kMoonTag = "Moon";
constexpr float kMessageSeconds = 5.0f;
constexpr float kWinConditionGrace = 1.0f;
constexpr float kAttackCountdownSeconds = 15.0f;

}  // namespace

void SagaLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The registry itself remembers the earlier call, so repeated calls add nothing twice.
    if (registry.find("SagaLevel")) return;
    registry.add<SagaLevel>("SagaLevel")
        .base<Level>()
        .field("upgradePoints", &SagaLevel::upgradePoints)
        .field("timeForSunToSet", &SagaLevel::timeForSunToSet)
        .field("sunSetPositionY", &SagaLevel::sunSetPositionY)
        .field("sunMoonScale", &SagaLevel::sunMoonScale)
        .field("attackAtSunset", &SagaLevel::attackAtSunset)
        .field("isMoonInsteadOfSun", &SagaLevel::isMoonInsteadOfSun)
        .field("delayForGameEnd", &SagaLevel::delayForGameEnd)
        .field("goldGifts", &SagaLevel::goldGifts)
        .field("friendlyStatueOffset", &SagaLevel::friendlyStatueOffset)
        .field("itemsToGiftOnFirstPlay", &SagaLevel::itemsToGiftOnFirstPlay)
        .field("delayBeforeGifting", &SagaLevel::delayBeforeGifting);
}

// The English sentence is what the translation call receives, so any edit here, even to the
// capital in "At Sunrise", changes the lookup's input.
std::string SagaLevel::Objective() const {
    std::string text;
    if (levelType == LEVEL_TYPE::ATTACK) {
        text = isMoonInsteadOfSun ? "Destroy The Enemy Statue Before Sunrise" : "Destroy The Enemy Statue Before Sunset";
    } else if (levelType == LEVEL_TYPE::DEFENCE) {
        if (isMoonInsteadOfSun) text = attackAtSunset ? "Survive the Attack At Sunrise" : "Survive the Night";
        else text = attackAtSunset ? "Survive the Attack at Sunset" : "Survive until Sunset";
    } else {
        text = "Destroy The Enemy Statue";
    }
    return LangSpecial::GetSagaLevelObjectTransMsg(text);
}

// --- texts

std::string SagaLevel::FormatWhole(float value) {
    const double rounded = std::round(static_cast<double>(value));
    // No "-0": a countdown that just ran out reads 0.
    if (rounded == 0.0 || !std::isfinite(rounded)) return "0";
    // Only finite values get this far; converting infinity or NaN to an integer would be
    // undefined.
    return std::to_string(static_cast<long long>(rounded));
}

std::string SagaLevel::DefenceCountdownText(float r, bool moon, bool chinese) {
    std::string number, unit;
    // Above two minutes the minutes are rounded: 145 s is 2.42 and reads 2. From just over 60 s up
    // to 120 s they are floored, so 90 s reads 1 where rounding would give 2. At 60 s and below
    // the seconds are shown.
    if (r > 120.0f) {
        number = FormatWhole(r / 60.0f);
        unit = " mins+";
    } else if (r <= 60.0f) {
        number = FormatWhole(r);
        unit = "secs";
    } else {
        number = FormatWhole(std::floor(r / 60.0f));
        unit = "mins+";
    }
    if (chinese) return std::string(moon ? "离日出还有:" : "离日落还有:") + number + " " + unit;
    return number + " " + unit + " " + (moon ? "until sunrise" : "until sunset");
}

std::string SagaLevel::AttackCountdownText(float r, bool chinese) {
    if (chinese) return "还剩: " + FormatWhole(r) + " " + "secs";
    return FormatWhole(r) + " " + "secs" + " remaining";
}

// --- time

float SagaLevel::UnscaledTime() const {
    if (unscaledNow) return unscaledNow();
    return engine::currentTime().unscaledTime();
}

float SagaLevel::FrameTime() const { return engine::currentTime().deltaTime(); }

// --- the frame

void SagaLevel::FrameStep() {
    GameController* gc = GameController::Instance;
    // Leaving here also holds timeElapsed at its value, so loading time does not count against the
    // mission.
    if (!gc || !gc->inited() || !loadBackgroundEnd) return;
    if (!started) StartLoad();
    Level::FrameStep();
    // Both gift steps run before this frame's time is added, so the item gift is judged on the
    // time of earlier frames.
    UpdateItemGiftAtStartOfLevel();
    UpdateGoldGifts();
    timeElapsed += FrameTime();
    if (levelType == LEVEL_TYPE::DEFENCE || levelType == LEVEL_TYPE::ATTACK) UpdateAttackAndDefenceLevels();
}

void SagaLevel::StartLoad() {
    itemGiftMessage = kGiftMessage;
    MissionsController& missions = MissionsController::Instance();
    // Opened straight from a level name (no mission card): the mission is the level's number.
    if (missions.GetCurrentLevel() <= 0) {
        // The copy of template "7" is "7(Clone)".
        const std::string& name = gameObject().name();
        // For "7(Clone)" this is 1, giving number "7" and rest "(Clone)". For a name of digits
        // alone it is npos, and substr then takes the whole name.
        const std::size_t digits = name.find_first_not_of("0123456789");
        const std::string number = name.substr(0, digits);
        const std::string rest = digits == std::string::npos ? std::string() : name.substr(digits);
        // Fewer than five digits keeps std::stoi in range, and a name such as "12b" is refused
        // because its rest is neither empty nor the clone suffix.
        if (!number.empty() && number.size() < 5 && (rest.empty() || rest == "(Clone)"))
            missions.StartLevel(std::stoi(number), Progress().CampaignDifficulty());
    }
    // Asked after StartLevel, because the call names no mission and relies on the one the
    // controller holds. Setting the flag here switches the item gift off for the whole battle.
    if (itemsToGiftOnFirstPlay.empty() || missions.GetMissionGiftGiven()) hasGiftedItemsOnFirstPlay = true;
    started = true;
}

void SagaLevel::UpdateItemGiftAtStartOfLevel() {
    // The delay must be exceeded, not just reached: with the default of 4, the gift comes on the
    // first frame that finds more than 4 seconds elapsed.
    if (hasGiftedItemsOnFirstPlay || timeElapsed <= delayBeforeGifting || itemsToGiftOnFirstPlay.empty()) return;
    ShowTutorialMessage(LangSpecial::GetGiftTransMsg(itemGiftMessage), false);
    invoke([this] { DelayedHideMessage(); }, kMessageSeconds, "DelayedHideMessage");
    if (Hud* hud = Hud::Instance; hud && hud->inventory) hud->inventory->ShowInventory();
    GiveItemsAndRecordGift();
    hasGiftedItemsOnFirstPlay = true;
}

void SagaLevel::GiveItemsAndRecordGift() {
    // The spells and the note that they were given land in one commit, before any flight
    // plays: a crash never leaves the gift marked given but not in the inventory.
    ShopSaveData::Load();
    // Lives to the end of the function, so the items, the gift mark and the save all fall inside
    // its scope.
    ShopSaveData::OneCommit together;
    // Each entry gives one piece, so an item listed twice is given twice.
    for (Item item : itemsToGiftOnFirstPlay) InventoryController::GiveItem(item, 1, true);
    MissionsController::Instance().SetMissionGiftGiven(true);
    ShopSaveData::Save();
}

void SagaLevel::UpdateGoldGifts() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    for (GoldGift& gift : goldGifts) {
        // A gift for second 30 is paid once spawnGroupTimer has passed 30. Several gifts that are
        // due together are paid in the same frame, in list order.
        if (gift.hasGifted || !(static_cast<float>(gift.time) < spawnGroupTimer)) continue;
        if (gc->FriendlyTeam) gc->FriendlyTeam->Gold(gc->FriendlyTeam->Gold() + gift.friendlyAmount);
        if (gc->EnemyTeam) gc->EnemyTeam->Gold(gc->EnemyTeam->Gold() + gift.enemyAmount);
        // Set even when a team is absent, so its share is not paid later. Without this flag the
        // gold would be added again on each frame.
        gift.hasGifted = true;
        if (!gift.message.empty()) {
            ShowTutorialMessage(LangSpecial::GetGiftTransMsg(gift.message), false);
            invoke([this] { DelayedHideMessage(); }, kMessageSeconds, "DelayedHideMessage");
        }
    }
}

void SagaLevel::UpdateAttackAndDefenceLevels() {
    UpdateSunAndMoonPosition();
    if (levelType == LEVEL_TYPE::DEFENCE) UpdateDefenceLevel();
    else UpdateAttackLevel();
}

void SagaLevel::UpdateSunAndMoonPosition() {
    engine::Object* body = sun.get();
    if (!body) return;
    // The share of the way down, held between 0 and 1 so the body stops at sunSetPositionY. With
    // 145 s to set, 72.5 s gives 0.5. A time of 0 or less skips the division and puts the body at
    // its end position at once.
    const float t = timeForSunToSet > 0.0f ? std::clamp(timeElapsed / timeForSunToSet, 0.0f, 1.0f) : 1.0f;
    engine::Vec3 p = body->transform().localPosition();
    p.y = originalSunPosition.y + t * (sunSetPositionY - originalSunPosition.y);
    body->transform().setLocalPosition(p);
}

// Moves the alpha a part of the way to the target each frame, then copies the countdown to the HUD
// parts that exist. A frame of 0.02 s gives a rate of 0.2, so from 0 towards 1 the alpha goes 0.2,
// 0.36 and on. The clamp keeps a frame longer than 0.1 s from overshooting.
void SagaLevel::EaseCountdown(float target) {
    const float rate = std::clamp(FrameTime() * _rateOfSunsetNotificationFadeIn, 0.0f, 1.0f);
    countdownAlpha += (target - countdownAlpha) * rate;
    Hud* hud = Hud::Instance;
    if (!hud) return;
    if (hud->attackingAtSunsetPanel) hud->attackingAtSunsetPanel->active = countdownShown;
    if (hud->attackAtSunsetCanvasGroup) hud->attackAtSunsetCanvasGroup->alpha = countdownAlpha;
    if (hud->attackingAtSunsetText) hud->attackingAtSunsetText->text = countdownText;
}

void SagaLevel::UpdateDefenceLevel() {
    GameController* gc = GameController::Instance;
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    if (!enemy) return;
    // Without an attack at sunset the enemy is ordered to attack from the first frame, and the
    // countdown is not touched.
    if (!attackAtSunset) {
        enemy->Attack(1, {}, true);
        return;
    }
    if (enemy->stance == Team::Stance::ATTACK) _hasStartedAttacking = true;
    // A latch: once the enemy has been provoked it stays on the attack, even with time left before
    // sunset.
    if (enemy->lastTeamAgroedTime > 0.0f) hasBeenAgroed = true;
    if (timeElapsed > timeForSunToSet || hasBeenAgroed) {
        enemy->Attack(1, {}, true);
        _hasStartedAttacking = true;
        countdownShown = false;
        // Passing the current alpha as the target leaves it unchanged; the call is made to hand
        // the hidden state to the HUD.
        EaseCountdown(countdownAlpha);
        return;
    }
    enemy->Defend(1, {}, true);
    countdownShown = true;
    const GameCamera* camera = gc->gameCamera;
    // The x of the view's right border: a camera at 10 with a width of 20 gives 20. Without a
    // camera it is 0.
    const float rightEdge = camera ? camera->x() + camera->ScreenWidth() / 2.0f : 0.0f;
    // The countdown fades in while the enemy army's average position lies left of the view's right
    // border. Otherwise it fades out with its last text, which is not refreshed meanwhile.
    if (enemy->AverageMilitaryPositionX() < rightEdge) {
        countdownText = DefenceCountdownText(timeForSunToSet - timeElapsed, isMoonInsteadOfSun, LangSpecial::IsChinese());
        EaseCountdown(1.0f);
    } else {
        EaseCountdown(0.0f);
    }
}

void SagaLevel::UpdateAttackLevel() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    // Without attackAtSunset the code below runs on past sunset; the remaining time is then
    // negative, which fades the countdown out.
    if (timeElapsed > timeForSunToSet && attackAtSunset) {
        if (gc->FriendlyTeam) gc->FriendlyTeam->Attack(1, {}, true);
        countdownShown = false;
        EaseCountdown(countdownAlpha);
        return;
    }
    const float r = timeForSunToSet - timeElapsed;
    const Statue* enemyStatue = gc->EnemyTeam ? gc->EnemyTeam->statue : nullptr;
    const GameCamera* camera = gc->gameCamera;
    const float rightEdge = camera ? camera->x() + camera->ScreenWidth() / 2.0f : 0.0f;
    countdownShown = true;
    // Shown for the last 15 seconds, from second 130 with the default 145, and only with the view
    // near the enemy statue: for a statue at x 50 the right border must be beyond 40.
    if (enemyStatue && r >= 0.0f && r <= kAttackCountdownSeconds &&
        rightEdge > enemyStatue->gameObject().transform().position().x - 10.0f) {
        countdownText = AttackCountdownText(r, LangSpecial::IsChinese());
        EaseCountdown(1.0f);
    } else {
        EaseCountdown(0.0f);
    }
}

// --- win and loss

void SagaLevel::UpdateWinCondition() {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->canStart) return;
    // No result is decided in the first second after loadedAt, whichever level type is played.
    if (engine::currentTime().time() - loadedAt <= kWinConditionGrace) return;
    if (levelType == LEVEL_TYPE::DEFENCE) DefenceWinConditionUpdate();
    else if (levelType == LEVEL_TYPE::ATTACK) AttackWinConditionUpdate();
    else Level::UpdateWinCondition();
}

void SagaLevel::DefenceWinConditionUpdate() {
    // Not checked for null here, nor in the other win helpers: UpdateWinCondition has already done
    // so and must stay the way in.
    GameController* gc = GameController::Instance;
    Team* friendly = gc->FriendlyTeam;
    Team* enemy = gc->EnemyTeam;
    // Tested before victory, so if both sides are beaten in the same frame the defence is lost.
    if (friendly && friendly->HasLost()) {
        gc->Lose();
        return;
    }
    // An empty field between two waves is no victory while spawn groups are still to come.
    if (!enemy || hasMoreSpawnGroupsToSpawn) return;
    // At most none: a side that plays without its statue counts one below its units.
    const bool beaten = attackAtSunset ? enemy->population <= 0 : enemy->militaryPopulation <= 0;
    if (beaten) WinWithADelay();
}

// Has to be called on repeated frames: the first call notes the time and a later one wins. With a
// delay of 1.5, a first call at 100.0 wins on a call after 101.5. The time is unscaled, so game
// speed does not stretch the wait.
void SagaLevel::WinWithADelay() {
    const float now = UnscaledTime();
    if (!hasTriggeredEndCondition) {
        hasTriggeredEndCondition = true;
        timeFirstTriggeredEndCondition = now;
    }
    if (now - timeFirstTriggeredEndCondition > delayForGameEnd) GameController::Instance->Win();
}

void SagaLevel::AttackWinConditionUpdate() {
    GameController* gc = GameController::Instance;
    Team* friendly = gc->FriendlyTeam;
    Team* enemy = gc->EnemyTeam;
    // The enemy's defeat is tested first, so a statue that falls in the very frame the time runs
    // out still wins.
    if (enemy && enemy->HasLost()) gc->Win();
    else if (timeElapsed > timeForSunToSet || (friendly && friendly->HasLost())) gc->Lose();
}

// --- background

void SagaLevel::LoadBackground() {
    Level::LoadBackground();
    if (levelType == LEVEL_TYPE::DEFENCE || levelType == LEVEL_TYPE::ATTACK) {
        // Bodies of an earlier background go at once, under either tag, before the new one is
        // made.
        for (const char* tag : {kSunTag, kMoonTag})
            for (engine::Object* old : engine::Object::findGameObjectsWithTag(tag)) engine::Object::destroyImmediate(old);
        const std::string address = isMoonInsteadOfSun ? "levelbackgrounds/MoonSaga" : "levelbackgrounds/Sun";
        std::shared_ptr<const engine::Template> found =
            MissionsController::templateSource ? MissionsController::templateSource(address)
                                               : AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(address));
        // A missing template is not fatal: `sun` stays unset, the sun's update returns early and
        // the clock still runs.
        if (!found) {
            Log()->warn("the saga's {} is missing: the mission runs without it", address);
        } else {
            engine::Camera* view = engine::Camera::main();
            GameController* gc = GameController::Instance;
            if (!view && gc && gc->gameCamera) view = gc->gameCamera->camera;
            // Made a child of the camera where there is one, so the body moves with the view and
            // its local position is relative to it.
            engine::Object& body = engine::Object::instantiate(*found, view ? &view->transform() : nullptr);
            // A moon gets the sun's tag too, which lets DestroyBackground find either body by one
            // tag.
            body.setTag(kSunTag);
            if (auto* r = body.getComponent<engine::Renderer>()) r->setSortingLayer("Stage");
            const engine::Vec3 p = body.transform().localPosition();
            // Stored before any frame moves the body, as the height from which the descent is
            // measured.
            originalSunPosition = {p.x, p.y};
            const engine::Vec3 s = body.transform().localScale();
            body.transform().setLocalScale({s.x * sunMoonScale, s.y * sunMoonScale, s.z * sunMoonScale});
            sun = &body;
        }
    }
    // Set for plain levels and after a missing template as well; otherwise FrameStep would wait
    // forever.
    loadBackgroundEnd = true;
}

void SagaLevel::DestroyBackground() {
    Level::DestroyBackground();
    if (engine::Object* body = engine::Object::findWithTag(kSunTag)) engine::Object::destroyImmediate(body);
    sun = nullptr;
}

}  // namespace ardenfall
