/*
 * Awards a finished level's stars, runs the fill bar of the reward panels and registers the two
 * components. DoFillmount sets a target and a step per frame; update then adds that step each
 * frame until the target is reached, and may start one queued second fill. A step of 0 means idle.
 */
#include "progress/level_result.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/loot_box_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

void LevelCompletedReturnData::AwardStars() const {
    if (NumStarsToGive > 0) LootBoxData::AwardStars(NumStarsToGive);
}

float ProgressManager::Fill() const { return processimage ? processimage->fillAmount : 0.0f; }

void ProgressManager::SetFill(float fill) {
    if (processimage) processimage->fillAmount = fill;
}

void ProgressManager::onEnable() {
    if (animfromenable) DoFillmount(Fill(), -1.0f);
}

void ProgressManager::DoFillmount(float targetfillamount, float nextbegin) {
    targetfillcount = targetfillamount;
    nextbeginfillamount = nextbegin;
    // From zero, a target of 0.6 gives a step of 0.01 and takes about 60 frames. Without the reset
    // the step is 0.02, so a bar standing at 0.3 arrives in about 15.
    if (beginfromzero) SetFill(0.0f);
    // The step follows from the target, not from what is still to fill.
    intervalfillcount = beginfromzero ? targetfillamount / 60.0f : targetfillamount / 30.0f;
    if (playSound) playSound("BuyItem");
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface("BuyItem", 1.0f);
    // A bar already at or past its target stays idle; the negated comparison also catches a NaN
    // target.
    if (!(targetfillamount > Fill())) intervalfillcount = 0.0f;
}

void ProgressManager::update() {
    if (!(intervalfillcount > 0.0f)) return;
    const float fill = Fill();
    if (fill < targetfillcount) {
        // The cap lands the last step exactly on the target, so the next frame takes the finishing
        // path below.
        const float next = std::min(fill + intervalfillcount, targetfillcount);
        SetFill(next);
        // Rounded up, but a float a hair above a whole percent (0.3 * 100) stays on it.
        if (processtip) processtip->text = std::to_string(static_cast<int>(std::ceil(next * 100.0f - 1e-3f))) + "%";
        return;
    }
    // Cleared first, because the queued fill sets its own step; the -1 it passes on ends the chain
    // there.
    intervalfillcount = 0.0f;
    if (nextbeginfillamount >= 0.0f) {
        SetFill(0.0f);
        DoFillmount(nextbeginfillamount, -1.0f);
    }
}

void ProgressManager::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ProgressManager>("ProgressManager")
        .field("animfromenable", &ProgressManager::animfromenable)
        .field("beginfromzero", &ProgressManager::beginfromzero);
}

void NotificationController::start() {
    if (!_notifications) _notifications = std::make_unique<AndroidNotifications>();
}

void NotificationController::registerComponent() {
    engine::ComponentRegistry::instance().add<NotificationController>("NotificationController");
}

void RegisterLevelResultComponents() {
    ProgressManager::registerComponent();
    NotificationController::registerComponent();
}

}  // namespace ardenfall
