/*
 * Compares the local statue's health with the value of the previous update and shows a pulsing
 * banner for a while after each drop. start finds the widgets, ties the banner's click to the
 * camera move and hides the banner; update then decides on every call whether it shows. The
 * watched statue, its last health and the time of the last hit are the state that links one update
 * to the next.
 */
#include "battle/control/hud/statue_alert.h"

#include <cmath>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/small_components.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"

namespace ardenfall {

namespace {

// The banner breathes between these opacities, about once a second.
constexpr float kDimAlpha = 0.62f, kBrightAlpha = 0.95f;
// An angular speed in radians per second: 6 / 2π gives about 0.95 pulses a second.
constexpr float kPulsePerSecond = 6.0f;

// The side this device plays: the friendly side offline, the match's own side online.
const Team* LocalSide(const GameController& gc) {
    // Team id 1 plays the friendly side; any other id plays the enemy side.
    return MatchManager::instance().teamId == 1 ? gc.FriendlyTeam : gc.EnemyTeam;
}

}  // namespace

void StatueAlert::registerComponents() { engine::ComponentRegistry::instance().add<StatueAlert>("StatueAlert"); }

std::string StatueAlert::Text(float health, float maxHealth) {
    // A maximum of zero or less reads as 0 %. The share is then clamped, so 160 of 250 gives 64 %
    // and 300 of 250 gives 100 %.
    const float share = maxHealth > 0.0f ? health / maxHealth : 0.0f;
    const int percent = static_cast<int>(std::lround(std::fmax(0.0f, std::fmin(1.0f, share)) * 100.0f));
    return Localization::Localize(kTerm, kEnglish) + "  " + std::to_string(percent) + "%";
}

void StatueAlert::start() {
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        banner = dynamic_cast<engine::ui::Button*>(hud_widgets::FindIn(canvas->canvas(), "Banner"));
        label = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(canvas->canvas(), "Label"));
    }
    if (banner) {
        // The click handler belongs to the button, so it tests the token before it touches this
        // component.
        auto alive = lifeToken();
        banner->onClick.push_back([this, alive] {
            if (*alive) BringCameraToStatue();
        });
    }
    Show(false);
}

bool StatueAlert::IsShowing() const { return banner && banner->active; }

void StatueAlert::Show(bool show) {
    if (banner) banner->active = show;
}

void StatueAlert::update() {
    const GameController* gc = GameController::Instance;
    const Team* side = gc && gc->inited() ? LocalSide(*gc) : nullptr;
    const Statue* statue = side ? side->statue : nullptr;
    // A statue can only come from a non-null gc, so HasEnded is reached with a valid pointer.
    // Dropping watched_ makes the next statue start afresh.
    if (!statue || gc->HasEnded()) {
        watched_ = nullptr;
        Show(false);
        return;
    }
    const float now = world().time().time();
    // A newly seen statue starts from its present health, so damage it took earlier raises no
    // alert.
    if (statue != watched_) {
        watched_ = statue;
        lastHealth_ = statue->health;
        hit_ = false;
    }
    if (statue->health < lastHealth_) {
        hit_ = true;
        lastHitAt_ = now;
    }
    // Stored on healing too: after 50 rises to 80, a drop to 70 counts as a hit.
    lastHealth_ = statue->health;
    // hit_ is needed because lastHitAt_ starts at 0, which would otherwise look like a hit during
    // the first three seconds. A hit at 10 s shows the banner until 13 s; another at 12 s extends
    // that to 15 s.
    const bool show = hit_ && now - lastHitAt_ < kHoldSeconds && statue->health > 0.0f;
    Show(show);
    if (!show) return;
    if (label) label->text = Text(statue->health, statue->MaxHealth());
    if (banner) {
        const float pulse = 0.5f + 0.5f * std::sin(now * kPulsePerSecond);
        banner->color.a = kDimAlpha + (kBrightAlpha - kDimAlpha) * pulse;
    }
}

void StatueAlert::BringCameraToStatue() const {
    if (watched_ && GameCamera::Instance) GameCamera::Instance->SetCameraPosition(watched_->Position().x, 1.0f);
}

}  // namespace ardenfall
