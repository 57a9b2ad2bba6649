/*
 * Drives three screens that share a few helpers for finding the canvas, wiring buttons and reading
 * the back key. MapMenu and EndOfGame bind their widgets once in awake, fill them in start, and
 * send their exits through their own Leave, whose flag lets a single scene change through.
 * ScrollViewArrows looks up its widgets in start and follows the scroll position from frame to
 * frame. A widget that was not found stays null and is skipped.
 */
#include "frontend/campaign_map/map_menu.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/wait.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_bindings.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/interface_animation.h"
#include "frontend/menu_scene_change.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "startup/aa.h"

namespace ardenfall {
namespace {

engine::ui::Widget* RootOf(engine::Component& c) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

// Handlers are appended, not replaced, so wiring the same button twice would run its action twice
// per tap. A null root, or a path that leads to no button, wires nothing.
void OnClick(engine::ui::Widget* root, const char* path, std::function<void()> action) {
    if (!root) return;
    if (auto* button = root->findAs<engine::ui::Button>(path)) button->onClick.push_back(std::move(action));
}

bool BackKeyDown() {
    engine::Input* input = engine::Input::current();
    return input && input->backKeyDown();
}

}  // namespace

// --- menu bar

void MapMenu::awake() {
    // Keeps a second awake from appending the click handlers again. The flag is set before the
    // canvas is looked for, so a component without one does not try again.
    if (bound_) return;
    bound_ = true;
    static const engine::ui::WidgetBindings<MapMenu> bindings{{
        {"MenuBar/Gems", &MapMenu::gemsText, false},
        {"MenuBar/UpgradePoints", &MapMenu::upgradePointsText, false},
        {"MenuBar/GemsReminder", &MapMenu::gemsToSpendNotification, false},
        {"MenuBar/PointsReminder", &MapMenu::upgradePointsToSpendNotification, false},
        {"MenuBar/OfferCard", &MapMenu::buyInfinityPackPanel, false},
        {"MenuBar/RankButton", &MapMenu::rankBtn, false},
    }};
    engine::ui::Widget* root = RootOf(*this);
    if (!root) return;
    bindings.bind(*root, *this);
    OnClick(root, "MenuBar/ArmoryButton", [this] { LoadArmory(); });
    OnClick(root, "MenuBar/ShopButton", [this] { LoadShop(); });
    OnClick(root, "MenuBar/BackButton", [this] { Back(); });
}

void MapMenu::start() {
    ShopLoader::Load();
    // The best progress over the save files decides, not the current slot: a best of 2 hides the
    // button, 3 shows it.
    if (rankBtn) rankBtn->active = ShowsRankButton(CampaignData::BestCampaignProgressOverSaveFiles());
    Refresh();
}

void MapMenu::update() {
    // The back key leaves without the button sound that Back() plays, and skips the rest of this
    // update.
    if (BackKeyDown()) return Leave("MainMenu");
    if (buyInfinityPackPanel) buyInfinityPackPanel->active = false;
}

// The counts are read afresh on each fixed step, so gems or points that change while the map is
// open show up without a notification.
void MapMenu::fixedUpdate() { Refresh(); }

void MapMenu::Refresh() {
    const std::int32_t gems = GemController::Gems();
    const std::int32_t points = CampaignData::upgradePoints();
    if (gemsText) gemsText->text = std::to_string(gems);
    if (upgradePointsText) upgradePointsText->text = std::to_string(points);
    // The limit itself counts: 19 gems hide the reminder, 20 show it.
    if (gemsToSpendNotification) gemsToSpendNotification->active = gems >= kGemsReminderAt;
    if (upgradePointsToSpendNotification) upgradePointsToSpendNotification->active = points > 0;
}

void MapMenu::Leave(const std::string& scene) {
    // Two quick taps, or a tap and the back key, would otherwise ask for two scenes; the first
    // request wins.
    if (leaving_) return;
    leaving_ = true;
    MenuSceneChange::Load(scene, false);
}

void MapMenu::LoadArmory() {
    GConfigdata::PlayButtonSound();
    ArmoryMenu::justCameFromMap = true;
    Leave("Armory");
}

void MapMenu::LoadShop() {
    GConfigdata::PlayButtonSound();
    Leave("Shop");
}

void MapMenu::Back() {
    GConfigdata::PlayButtonSound();
    Leave("MainMenu");
}

void MapMenu::registerComponent() { engine::ComponentRegistry::instance().add<MapMenu>("MapMenu"); }

// --- end of the campaign

std::string EndOfGame::FormatTime(float seconds) {
    // The negated test also catches NaN, which fails every ordered comparison, and turns it into 0
    // along with negative times.
    if (!(seconds > 0)) seconds = 0;
    const auto whole = static_cast<long long>(std::floor(seconds));
    // Fractions were cut, not rounded: 75.9 seconds become 75, so 1 and 15, shown as 01:15. Hours
    // are not split off, and 3725 seconds read 62:05.
    const long long minutes = whole / 60;
    const long long secs = whole % 60;
    auto two = [](long long v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return two(minutes) + ":" + two(secs);
}

void EndOfGame::awake() {
    if (bound_) return;
    bound_ = true;
    static const engine::ui::WidgetBindings<EndOfGame> bindings{{
        {"Panel/Time", &EndOfGame::timeToFinish, false},
        {"Panel/TotalTime", &EndOfGame::totalTimeToFinish, false},
        {"Panel/Difficulty", &EndOfGame::difficlty, false},
        {"Panel/TotalTimeCaption", &EndOfGame::totalTimeCaption, false},
    }};
    engine::ui::Widget* root = RootOf(*this);
    if (!root) return;
    bindings.bind(*root, *this);
    OnClick(root, "Panel/MainMenuButton", [this] { BackToMainMenu(); });
    OnClick(root, "Panel/MapButton", [this] { BackToMap(); });
    if (!panelAnimator) panelAnimator = getComponent<engine::Animator>();
}

void EndOfGame::start() {
    // Puts time back to normal speed, whatever scale was in force when the screen opened.
    world().time().setTimeScale(1.0f);
    const std::string name = CampaignData::DifficultyToString(CampaignData::difficulty());
    if (difficlty) difficlty->text = platform::Localizer::global().translate(name, name);
    if (timeToFinish) timeToFinish->text = FormatTime(CampaignData::time());
    if (CampaignData::isTrackingTotalPlayTime()) {
        if (panelAnimator) panelAnimator->SetTrigger(kTotalTimeTrigger);
        if (totalTimeToFinish) {
            totalTimeToFinish->text = FormatTime(CampaignData::totalTime());
            totalTimeToFinish->active = true;
        }
        if (totalTimeCaption) totalTimeCaption->active = true;
    }
    if (engine::Object* fade = engine::Object::findWithTag(FadeOutIn::kTag))
        if (auto* f = fade->getComponent<FadeOutIn>()) f->StartFadeOut();
}

void EndOfGame::update() {
    if (BackKeyDown()) BackToMainMenu();
}

void EndOfGame::Leave(const std::string& scene) {
    // The guard stands before the sound here, so repeated taps stay silent; in MapMenu the sound
    // plays before Leave is reached.
    if (leaving_) return;
    leaving_ = true;
    GConfigdata::PlayButtonSound();
    // This path starts the load itself instead of calling MenuSceneChange::Load, so it records the
    // requested scene by hand.
    MenuSceneChange::lastRequested = scene;
    AA::ReleaseSceneHandle();
    startRoutine(AA::LoadSceneAsync("Assets/_Scenes/" + scene + AA::kSceneExtension, nullptr, nullptr,
                                    engine::LoadSceneMode::Single, true));
}

void EndOfGame::BackToMainMenu() { Leave("MainMenu"); }
void EndOfGame::BackToMap() { Leave("Map"); }

void EndOfGame::registerComponent() {
    engine::ComponentRegistry::instance().add<EndOfGame>("EndOfGame").field("panelAnimator", &EndOfGame::panelAnimator);
}

// --- scroll arrows

void ScrollViewArrows::start() {
    engine::ui::Widget* root = RootOf(*this);
    if (!root) return;
    _scrollRect = root->findAs<engine::ui::ScrollView>(scrollView);
    left = root->find(leftButton);
    right = root->find(rightButton);
    // A positive velocity belongs to the left arrow: it brings the position towards 0, where
    // UpdateArrows hides that arrow.
    OnClick(root, leftButton.c_str(), [this] { startRoutine(ScrollForABit({speed, 0})); });
    OnClick(root, rightButton.c_str(), [this] { startRoutine(ScrollForABit({-speed, 0})); });
    UpdateArrows();
}

void ScrollViewArrows::update() { UpdateArrows(); }

void ScrollViewArrows::UpdateArrows() {
    if (!_scrollRect) return;
    const float x = _scrollRect->horizontalNormalizedPosition();
    // The position runs from 0 at the left end to 1 at the right. At 0.05 just the right arrow
    // shows, at 0.5 both do, at 0.95 just the left.
    if (left) left->active = x > 0.1f;
    if (right) right->active = x < 0.9f;
}

engine::Routine ScrollViewArrows::ScrollForABit(engine::Vec2 velocity) {
    const float started = world().time().unscaledTime();
    // The velocity is set anew each frame for a tenth of a second, so the push does not fade in
    // that time. Unscaled time keeps the arrows working while game time is stopped.
    while (_scrollRect && world().time().unscaledTime() - started < 0.1f) {
        _scrollRect->setVelocity(velocity);
        co_await engine::WaitFrame{};
    }
}

void ScrollViewArrows::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ScrollViewArrows>("ScrollViewArrows")
        .field("scrollView", &ScrollViewArrows::scrollView)
        .field("leftButton", &ScrollViewArrows::leftButton)
        .field("rightButton", &ScrollViewArrows::rightButton)
        .field("speed", &ScrollViewArrows::speed);
}

}  // namespace ardenfall
