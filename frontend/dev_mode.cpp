/*
 * Switches developer mode on by a typed code, keeps it in the preferences and runs the debug tools
 * beside it. DevModeAccessMenu holds the flag in statics; typed text goes through CheckPassword to
 * SetIsInDevMode, and update polls the flag to show or hide widgets. DebugController asks the same
 * flag, or the editor check, before it resets or advances the campaign. HackGems ignores the flag
 * and depends on the editor check alone.
 */
#include "frontend/dev_mode.h"

#include "battle/control/level_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

spdlog::logger& Log() { return *engine::logger("frontend"); }

const engine::ResetRegistrar resetEntry("DevModeAccessMenu", &DevModeAccessMenu::ResetStatics);

// Compares without stopping at the first difference, so the time taken tells nothing of
// how much of the code a guess got right.
bool SameText(const std::string& a, const std::string& b) {
    // Equal sizes also keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR gives 0 only for equal bytes, and OR keeps every bit once set: 'a' against 'b' is 0x61 ^
    // 0x62 = 3, so diff stays nonzero whatever follows.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

engine::ui::Widget* CanvasWidget(const engine::Component& c, const std::string& path) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(path) : nullptr;
}

void Bind(const engine::Component& c, const char* path, std::function<void()> action) {
    // A missing canvas, a wrong path and a widget that is not a button all give null here, and the
    // action is dropped without a log line. Each call appends, so binding twice would run the
    // action twice per tap.
    if (auto* b = dynamic_cast<engine::ui::Button*>(CanvasWidget(c, path))) b->onClick.push_back(std::move(action));
}

}  // namespace

// ---------------------------------------------------------------- developer mode

void DevModeAccessMenu::ResetStatics() {
    _isInDevMode = false;
    // Clearing this makes the next IsInDevMode read the preferences again instead of trusting the
    // value above.
    _hasLoaded = false;
    accessCode = platform::Secret();
    DebugController::leave = nullptr;
}

bool DevModeAccessMenu::IsInDevMode() {
    if (!_hasLoaded) {
        const auto* prefs = GamePrefs::store();
        if (!prefs) return false;  // read again once there is a store
        // A key that was never stored reads as 0, which means off.
        _isInDevMode = prefs->getInt(kPrefKey, 0) > 0;
        _hasLoaded = true;
    }
    return _isInDevMode;
}

void DevModeAccessMenu::SetIsInDevMode(bool on) {
    _isInDevMode = on;
    // Marks the cache as valid before the store is tried, so the new value holds for this run even
    // if there is no store or the save fails, and a later IsInDevMode does not overwrite it.
    _hasLoaded = true;
    auto* prefs = GamePrefs::store();
    if (!prefs) {
        Log().error("developer mode cannot be stored: no preferences store");
        return;
    }
    prefs->setInt(kPrefKey, on ? 1 : 0);
    if (auto saved = prefs->save(); !saved) Log().error("developer mode was not saved");
}

void DevModeAccessMenu::CheckPassword(const std::string& password) {
    const std::string& code = accessCode.reveal();
    // A code of any length but 8 bytes turns the check off. Without this line a code of length
    // zero would match an empty field.
    if (code.size() != kCodeLength) return;
    // A mismatch changes nothing, so typing on after a match does not switch the mode off again;
    // LeaveDevMode does that.
    if (SameText(password, code)) SetIsInDevMode(true);
}

void DevModeAccessMenu::EnterDevMode() {
    // The pointer stays null when start found no host widget for the field.
    if (passwordInput) CheckPassword(passwordInput->text());
}

engine::ui::Widget* DevModeAccessMenu::find(const std::string& path) const { return CanvasWidget(*this, path); }

void DevModeAccessMenu::start() {
    if (engine::ui::Widget* host = find(kPasswordField)) {
        auto& field = host->add<engine::ui::InputField>("Input");
        field.rect = engine::ui::RectTransform::stretch({8, 4}, {-8, -4});
        field.contentType = engine::ui::ContentType::Password;
        field.characterLimit = 32;
        field.placeholder = "access code";
        // Runs on every change of the text, so the mode comes on with the last matching character,
        // before the enter button is pressed.
        field.onValueChanged.push_back([this](const std::string& text) { CheckPassword(text); });
        passwordInput = &field;
    } else {
        Log().error("the developer access panel has no {}", kPasswordField);
    }
    Bind(*this, "EnterDevMode", [this] { EnterDevMode(); });
    Bind(*this, "LeaveDevMode", [this] { LeaveDevMode(); });
    if (auto* menu = find(devMenu)) menu->active = false;
    // Applies the visibility lists at once. Coming after the devMenu line, it shows that menu
    // again if its path is also in showWhenInDevMode and the mode is on.
    update();
}

void DevModeAccessMenu::update() {
    const bool on = IsInDevMode();
    for (const std::string& path : showWhenInDevMode)
        if (auto* w = find(path); w && w->active != on) w->active = on;
    // Here active equal to on is the wrong state: with the mode on, a visible widget is hidden. A
    // path in both lists ends as this second loop sets it.
    for (const std::string& path : hideWhenInDevMode)
        if (auto* w = find(path); w && w->active == on) w->active = !on;
}

void DevModeAccessMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DevModeAccessMenu>("DevModeAccessMenu")
        .field("showWhenInDevMode", &DevModeAccessMenu::showWhenInDevMode)
        .field("hideWhenInDevMode", &DevModeAccessMenu::hideWhenInDevMode)
        .field("devMenu", &DevModeAccessMenu::devMenu)
        .method("EnterDevMode", &DevModeAccessMenu::EnterDevMode)
        .method("LeaveDevMode", &DevModeAccessMenu::LeaveDevMode);
    // One call on the access menu registers the other two components as well.
    DebugController::registerComponent();
    HackGems::registerComponent();
}

// ---------------------------------------------------------------- the debug scene

bool DebugController::MayChangeProgress() { return DevModeAccessMenu::IsInDevMode() || QvCallback::IsEditor(); }

void DebugController::start() {
    engine::ui::Widget* content = CanvasWidget(*this, levelContent);
    auto* look = dynamic_cast<engine::ui::Button*>(CanvasWidget(*this, buttonPrefab));
    if (!content) {
        Log().error("the debug scene has no level list {}", levelContent);
    } else {
        for (const std::string& name : levelNames) {
            auto& button = content->add<engine::ui::Button>(name);
            // Without a template the buttons keep their default look and still work.
            if (look) {
                button.color = look->color;
                button.rect = look->rect;
            }
            auto& label = button.add<engine::ui::Text>("Label", name);
            label.rect = engine::ui::RectTransform::stretch();
            // Lets a tap on the text reach the button beneath it.
            label.raycastTarget = false;
            if (auto* lookLabel = look ? look->findAs<engine::ui::Text>("Label") : nullptr) {
                label.style = lookLabel->style;
                label.color = lookLabel->color;
            }
            // Captures its own copy of the name, so the handler does not depend on levelNames
            // staying unchanged.
            button.onClick.push_back([this, name] { LoadLevel(name); });
        }
    }
    if (look) look->active = false;
    Bind(*this, "ResetCampaign", [this] { ResetCampaign(); });
    Bind(*this, "NextLevel", [this] { NextLevel(); });
    Bind(*this, "BackButton", [this] { BackToMainMenu(); });
}

void DebugController::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackToMainMenu();
}

void DebugController::LoadLevel(const std::string& name) {
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    if (!LevelLoader::SetLevelToLoad(name, nullptr)) {
        // Without its level the battle scene would open empty: stay here.
        Log().error("no level named \"{}\" to load", name);
        GConfigdata::PlayErrSound();
        return;
    }
    // Set only once the level is accepted, so an unknown name leaves the other buttons and the way
    // back usable. BackToMainMenu shares the flag, so whichever leaves first blocks the other.
    leaving_ = true;
    if (leave) return leave("Game");
    LoadingScreen::Show();
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::LoadLevelAsync("Game", true, 0.25f);
}

void DebugController::ResetCampaign() {
    // Asked on each press, so a change of developer mode counts at once. A refused press gives the
    // error sound and leaves the campaign as it is.
    if (!MayChangeProgress()) {
        GConfigdata::PlayErrSound();
        return;
    }
    GConfigdata::PlayButtonSound();
    CampaignData::ResetActiveSlot();
}

void DebugController::NextLevel() {
    if (!MayChangeProgress()) {
        GConfigdata::PlayErrSound();
        return;
    }
    GConfigdata::PlayButtonSound();
    // As a win of the running level: a win of a level played before advances nothing.
    CampaignData::SetCampaignMapLevelSelected(CampaignData::level());
    CampaignData::NextLevel();
}

void DebugController::BackToMainMenu() {
    // The back key and the button both come here, and a repeat would otherwise request the scene
    // twice.
    if (leaving_) return;
    leaving_ = true;
    GConfigdata::PlayButtonSound();
    if (leave) return leave("MainMenu");
    MenuSceneChange::Load("MainMenu", false);
}

void DebugController::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DebugController>("DebugController")
        .field("levelContent", &DebugController::levelContent)
        .field("buttonPrefab", &DebugController::buttonPrefab)
        .field("levelNames", &DebugController::levelNames)
        .method("ResetCampaign", &DebugController::ResetCampaign)
        .method("NextLevel", &DebugController::NextLevel)
        .method("BackToMainMenu", &DebugController::BackToMainMenu);
}

// ---------------------------------------------------------------- the gem button

void HackGems::start() {
    Bind(*this, button.c_str(), [this] { Give(); });
    // Outside the editor the button is bound but hidden.
    if (auto* w = CanvasWidget(*this, button)) w->active = QvCallback::IsEditor();
    else Log().error("the gem button {} is not in its canvas", button);
}

void HackGems::Give() {
    // Repeats the editor check because Give is also registered by name and can be called without
    // the button.
    if (!QvCallback::IsEditor()) return;
    GemController::GiveGems(kGems, "hackForFreeGems", true, nullptr);
    // The gems are given before the save, and a failed save is only logged; they are not taken
    // back here.
    if (!ShopSaveData::Save()) Log().error("the shop data was not saved after the editor's gems");
}

void HackGems::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<HackGems>("HackGems")
        .field("button", &HackGems::button)
        .method("Give", &HackGems::Give);
}

}  // namespace ardenfall
