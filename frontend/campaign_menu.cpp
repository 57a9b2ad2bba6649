/*
 * Runs the screen where a player picks a save slot, continues its campaign or starts a new one at
 * a chosen difficulty. The menu collects its difficulty buttons in awake and wires them in start,
 * while each slot card draws itself from the saved data of its index. Pressing a used card leaves
 * for the map; pressing an empty one selects that slot and asks the menu, through its static
 * instance, for the difficulty choice, which writes the save and leaves for the intro. The menu
 * and the cards each keep a leaving_ flag against a second departure, and share the static leave
 * hook that can replace the scene change. A small confirmation panel that runs a given action
 * stands apart from this flow.
 */
#include "frontend/campaign_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "battle/control/game_controller.h"
#include "battle/control/level_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/sound/menu_music.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

spdlog::logger& Log() { return *engine::logger("frontend"); }

// The static members outlive each menu object, so they are cleared through this registry entry;
// onDestroy resets only instance.
const engine::ResetRegistrar resetEntry("CampaignMenu", &CampaignMenu::ResetStatics);

// A screen's part, found while it is still hidden.
engine::Object* Child(engine::Object* screen, std::string_view name) {
    // The screen's own subtree is searched first; the global lookup serves both a null screen and
    // a name that is not under it.
    if (engine::Object* o = screen ? screen->findChild(name) : nullptr) return o;
    return engine::Object::find(name);
}

std::string Translate(const char* term) { return platform::Localizer::global().translate(term, term); }

}  // namespace

// ---------------------------------------------------------------- the menu

void CampaignMenu::ResetStatics() {
    instance = nullptr;
    IsFirst = false;
    leave = nullptr;
    campaignsStarted = 0;
}

void CampaignMenu::awake() {
    // The map must be filled here because start hooks a handler to each entry. If the canvas is
    // absent it stays empty and no difficulty button gets one.
    difficultyButtons.clear();
    engine::Object* select = Child(startNewGameScreen, "DifficultySelect");
    auto* canvas = select ? select->getComponent<engine::ui::CanvasComponent>() : nullptr;
    if (!canvas) {
        Log().error("the campaign menu has no \"DifficultySelect\" canvas; no difficulty button is locked after a tap");
        return;
    }
    // Every button named "Difficulty" + its number, at any depth of the choice.
    std::function<void(engine::ui::Widget&)> collect = [&](engine::ui::Widget& w) {
        for (const auto& child : w.children()) {
            constexpr std::string_view prefix = "Difficulty";
            const std::string& name = child->name;
            if (auto* b = dynamic_cast<engine::ui::Button*>(child.get());
                b && name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
                // The whole rest of the name must be a number: "Difficulty2" is stored under 2,
                // while "Difficulty2Label" stops at the L and is skipped. If two buttons carry the
                // same number, the one visited later replaces the earlier.
                char* end = nullptr;
                const long n = std::strtol(name.c_str() + prefix.size(), &end, 10);
                if (end && *end == '\0') difficultyButtons[static_cast<std::int32_t>(n)] = b;
            }
            // Children of every widget are searched, buttons included. The lambda refers to itself
            // by reference, which holds because it is called only while awake runs.
            collect(*child);
        }
    };
    collect(canvas->canvas());
}

void CampaignMenu::start() {
    instance = this;
    const bool saveExists = CampaignData::DoesACampaignSaveExist();
    // With no save the difficulty choice opens without a slot having been picked, so slot 0 is set
    // here as the one the new campaign will be saved to.
    if (!saveExists) CampaignData::SetSaveSlot(0);
    if (pickSaveSlotsScreen) pickSaveSlotsScreen->setActive(true);
    if (startNewGameScreen) startNewGameScreen->setActive(true);
    for (auto [number, button] : difficultyButtons) {
        // Each handler captures its own copy of the number, so it does not depend on the loop's
        // variables after start returns.
        const std::int32_t d = number;
        button->onClick.push_back([this, d] { StartNewCampaignWithDifficulty(d); });
    }
    if (engine::Object* select = Child(startNewGameScreen, "DifficultySelect")) {
        if (auto* canvas = select->getComponent<engine::ui::CanvasComponent>())
            if (auto* back = canvas->canvas().findAs<engine::ui::Button>("BackButton"))
                back->onClick.push_back([this] { BackButton(); });
    }
    if (engine::Object* list = Child(pickSaveSlotsScreen, "SlotList")) {
        if (auto* canvas = list->getComponent<engine::ui::CanvasComponent>())
            if (auto* back = canvas->canvas().findAs<engine::ui::Button>("BackToMainMenuButton"))
                back->onClick.push_back([this] { BackToMainMenuButton(); });
    }
    // With nothing to continue, the menu goes straight to the difficulty choice, by the same path
    // as a press on an empty slot.
    if (!saveExists) StartNewCampaignButton();
    InitQv(0);
}

void CampaignMenu::update() {
    // The device's back key leaves for the main menu from either screen; it does not step back
    // from the difficulty choice to the slots as BackButton does.
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackToMainMenuButton();
}

void CampaignMenu::onDestroy() {
    // The unlock booked by StartNewCampaignWithDifficulty may still be pending, so it is cancelled
    // under the same name.
    cancelInvoke("enableButton");
    Publisher().ForceCloseHisQv(true);
    // The pointer is cleared only if it is still this menu's, so a menu that has since taken over
    // keeps its place.
    if (instance == this) instance = nullptr;
}

void CampaignMenu::StartNewCampaignButton() {
    // The two animators get opposite triggers, here and in BackButton, so one screen enters as the
    // other exits. Either animator may be absent.
    if (difficultySelectAnimator) difficultySelectAnimator->SetTrigger("Enter");
    if (saveSlotAnimator) saveSlotAnimator->SetTrigger("Exit");
}

void CampaignMenu::BackButton() {
    GConfigdata::PlayButtonSound();
    // Without a save there is no slot list worth returning to, so back means leaving the menu
    // altogether.
    if (!CampaignData::DoesACampaignSaveExist()) {
        BackToMainMenuButton();
        return;
    }
    if (difficultySelectAnimator) difficultySelectAnimator->SetTrigger("Exit");
    if (saveSlotAnimator) saveSlotAnimator->SetTrigger("Enter");
}

void CampaignMenu::BackToMainMenuButton() {
    if (leaving_) return;
    // Set before Leave, so the value already stands when the main menu scene starts.
    MainMenu::StartWithPlayMenuOpen = true;
    GConfigdata::PlayButtonSound();
    Leave("MainMenu", false);
}

void CampaignMenu::Leave(const std::string& scene, bool overlay) {
    // Nothing in this menu clears the flag again, so the first departure wins and later taps on
    // back or a difficulty are ignored.
    leaving_ = true;
    if (leave) return leave(scene, overlay);
    MenuSceneChange::Load(scene, overlay);
}

void CampaignMenu::StartNewCampaignWithDifficulty(std::int32_t difficulty) {
    // Once a campaign is on its way, any further tap (the same button, another difficulty,
    // the back button) is too late: the slot is already written.
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    // A difficulty without a matching button still starts the campaign; only the button lock is
    // skipped.
    if (auto it = difficultyButtons.find(difficulty); it != difficultyButtons.end()) {
        curButton = it->second;
        curButton->interactable = false;
        invoke("enableButton", kButtonLock);
    }
    LoadingScreen::Show();
    if (MenuMusic* music = MenuMusic::Instance()) engine::Object::destroyImmediate(&music->gameObject());
    TrackFirstGameDifficultySelect(difficulty);
    // The button's number is converted to the campaign's own difficulty value. This and the time
    // tracking must be set before Save, or the written slot would lack them.
    CampaignData::difficulty(CampaignData::GetDifficultyValue(difficulty));
    CampaignData::isTrackingTotalPlayTime(true);
    CampaignData::Save();
    ++campaignsStarted;
    Leave(kIntroScene, false);
    // The battle is made ready while the intro plays.
    if (!LevelLoader::SetLevelToLoad(LevelName(CampaignData::level()), nullptr))
        Log().error("the campaign's level {} cannot be loaded", CampaignData::level());
}

void CampaignMenu::enableButton() {
    // Stays null when the chosen difficulty had no button.
    if (curButton) curButton->interactable = true;
}

bool CampaignMenu::HasSelectedAGameModeBefore() {
    const auto* prefs = GamePrefs::store();
    // Only the key's presence counts, not its value. Without a preference store the answer is no,
    // as for a new player.
    return prefs && prefs->hasKey(HasSelectedGameModeBeforeKey);
}

void CampaignMenu::SendFirstGameDifficultyAnalytics(std::int32_t) {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // Writes the key that HasSelectedAGameModeBefore looks for, so later choices no longer reach
    // this method. A failed save is logged and does not stop the campaign from starting.
    prefs->setInt(HasSelectedGameModeBeforeKey, 1);
    if (auto saved = prefs->save(); !saved) Log().error("the first difficulty choice was not saved");
}

void CampaignMenu::TrackFirstGameDifficultySelect(std::int32_t difficulty) {
    if (!HasSelectedAGameModeBefore()) SendFirstGameDifficultyAnalytics(difficulty);
}

void CampaignMenu::InitQv(std::int32_t) {
    // Drawn ahead of the early return, so each call takes one value from the random generator
    // whether or not a banner follows.
    const float r = engine::currentRandom().value();
    PublisherPort& publisher = Publisher();
    // The banner-hit digit of the ad control word: the ad layer's control tier.
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv() || publisher.GetAdvCtrlType() == 0) return;
    std::string tip;
    std::int32_t reward = 0;
    std::int32_t place = 124;
    if (IsFirst) {
        // The flag is used up only after the checks above have passed; if they stop the banner,
        // the first-time text is kept for a later opening.
        IsFirst = false;
        tip = kFirstAdText;
        place = 125;
    } else if (Gtools::IsInRandom(30)) {
        // This is the only one of the three choices that asks for a reward; the others leave it at
        // 0.
        tip = kGemAdText;
        reward = 2;
        place = 144;
    } else {
        tip = kSlotsAdText;
    }
    // Any banner still open is closed before the new one is requested; onDestroy closes this one
    // in the same way.
    publisher.ForceCloseHisQv(true);
    // The "vivo" channel shows no masked ad before a player's second battle.
    const bool noMaskedAds = QvCallback::Channel == "vivo" && UserData::FinishBattleNum < 2;
    PublisherPort::CombinQv qv;
    qv.showId = 103;
    qv.showType = noMaskedAds ? 1 : 3;
    // The unmasked case overrides everything with place 5, then NoNeedAdvBg gives 105, and only
    // otherwise does the place picked above apply. The tip and reward picked above stay the same
    // in all three cases.
    qv.place = noMaskedAds ? 5 : publisher.NoNeedAdvBg() ? 105 : place;
    // The random part spreads the delay upwards from 600 ms: r = 0.5 gives 600 + 175 = 775.
    qv.delayMs = 600 + static_cast<std::int32_t>(std::floor(350.0f * r));
    qv.bannerMode = 10;
    qv.tip = tip;
    // The callback captures nothing and calls a static method, so it stays valid if the banner
    // answers after this menu is destroyed.
    qv.callback = [](std::int32_t result, std::int32_t gems) { GetRewardOfBattleend(result, gems); };
    qv.reward = reward;
    qv.reportType = 0;
    qv.forceBanner = true;
    qv.bannerStyleOnly = false;
    publisher.CreateCombinQv(qv);
}

void CampaignMenu::GetRewardOfBattleend(std::int32_t resint, std::int32_t rewardgemsnum) {
    // Both numbers must be positive: a failed result, or a success without gems, gives nothing.
    if (resint > 0 && rewardgemsnum > 0) GemController::GiveGems(rewardgemsnum, "Purchase Gems", true, nullptr);
}

void CampaignMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<CampaignMenu>("CampaignMenu")
        .field("pickSaveSlotsScreen", &CampaignMenu::pickSaveSlotsScreen)
        .field("startNewGameScreen", &CampaignMenu::startNewGameScreen)
        .field("saveSlotAnimator", &CampaignMenu::saveSlotAnimator)
        .field("difficultySelectAnimator", &CampaignMenu::difficultySelectAnimator)
        .method("StartNewCampaignButton", &CampaignMenu::StartNewCampaignButton)
        .method("BackButton", &CampaignMenu::BackButton)
        .method("BackToMainMenuButton", &CampaignMenu::BackToMainMenuButton)
        .method("enableButton", &CampaignMenu::enableButton);
    // The slot and the confirmation panel are registered along with the menu, so one call covers
    // all three components.
    SaveSlot::registerComponent();
    AreYouSurePlayCampaignFirst::registerComponent();
}

// ---------------------------------------------------------------- one save slot

engine::ui::Widget* SaveSlot::find(const char* path) const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    // A missing canvas or widget yields null, which show and setText ignore, so a card lacking one
    // part still draws the rest.
    return canvas ? canvas->canvas().find(path) : nullptr;
}

void SaveSlot::show(const char* path, bool shown) const {
    if (auto* w = find(path)) w->active = shown;
}

void SaveSlot::setText(const char* path, const std::string& text) const {
    if (auto* t = dynamic_cast<engine::ui::Text*>(find(path))) t->text = text;
}

std::string SaveSlot::TitleTerm(float completion, bool finished) {
    // Full completion outranks the finished flag. The result is a term that Redraw still has to
    // translate.
    if (completion >= 1.0f) return "All Finished";
    return finished ? "Campaign Finished" : "Continue Campaign";
}

std::string SaveSlot::Percent(float completion) {
    // Rounds to the nearest whole percent with halves going up: 0.375 becomes 37.5 and shows as
    // "38%".
    return std::to_string(static_cast<std::int32_t>(std::lround(completion * 100.0f))) + "%";
}

void SaveSlot::bind() {
    // Handlers are appended, so binding twice would make each press act twice.
    if (bound_) return;
    bound_ = true;
    auto press = [this](const char* path, void (SaveSlot::*action)()) {
        if (auto* b = dynamic_cast<engine::ui::Button*>(find(path)))
            b->onClick.push_back([this, action] { (this->*action)(); });
        else Log().error("save slot {} has no {}", saveIndex, path);
    };
    press(Widgets::card, &SaveSlot::OnButtonPress);
    press(Widgets::deleteButton, &SaveSlot::DeleteSaveSlot);
    press(Widgets::confirmYes, &SaveSlot::ConfirmDeletion);
    press(Widgets::confirmNo, &SaveSlot::CancelDeletion);
}

// The card is read again from the saved data each time it is enabled, so it does not keep showing
// old progress.
void SaveSlot::onEnable() { Redraw(); }

void SaveSlot::start() {
    bind();
    Redraw();
}

void SaveSlot::Redraw() {
    // Under a parent the card's position among its siblings is its slot number, so reordering the
    // cards changes which save each one shows. Without a parent the preset saveIndex stays.
    if (gameObject().transform().parent()) saveIndex = gameObject().transform().siblingIndex();
    const std::int32_t progress = CampaignData::GetSaveSlotProgress(saveIndex);
    // Redraw also runs on a card already in use, so the open question, the previews and the labels
    // are first put back to a neutral state.
    show(Widgets::confirm, false);
    if (auto* previews = find(Widgets::previews))
        for (const auto& child : previews->children()) child->active = false;
    show(Widgets::finished, false);
    show(Widgets::title, true);
    show(Widgets::newCampaign, false);
    // Negative progress marks an empty slot. The card then offers a new campaign, and the cleared
    // isActiveSaveSlot makes OnButtonPress start one instead of opening the map.
    if (progress < 0) {
        isActiveSaveSlot = false;
        show(Widgets::title, false);
        show(Widgets::deleteButton, false);
        show(Widgets::newCampaign, true);
        setText(Widgets::newCampaignLabel, Translate("New Campaign"));
        setText(Widgets::progress, "");
        return;
    }
    const float time = CampaignData::GetSaveSlotTime(saveIndex);
    const std::string difficulty = CampaignData::DifficultyToString(CampaignData::GetSaveSlotDifficulty(saveIndex));
    setText(Widgets::progress, difficulty + " (" + GameController::FormatTime(static_cast<std::int32_t>(time)) + ")");
    show(Widgets::title, true);
    show(Widgets::finished, true);
    const float completion = CampaignData::CompletionPercentage(saveIndex);
    // The title is chosen from the unclamped completion, so a value above 1 still reads as all
    // finished.
    setText(Widgets::title, Translate(TitleTerm(completion, CampaignData::GetSaveSlotIsFinished(saveIndex)).c_str()));
    // A damaged record's level may lie outside the campaign: the bars stay within 0..100 %.
    const float bonus = std::clamp(CampaignData::CompletionPercentageBonus(saveIndex), 0.0f, 1.0f);
    const float campaign = std::clamp(CampaignData::CompletionPercentageCampaign(saveIndex), 0.0f, 1.0f);
    if (auto* fill = dynamic_cast<engine::ui::Image*>(find(Widgets::bonusBar))) fill->fillAmount = bonus;
    setText(Widgets::bonusText, Percent(bonus));
    if (auto* fill = dynamic_cast<engine::ui::Image*>(find(Widgets::bar))) fill->fillAmount = campaign;
    setText(Widgets::completion, Percent(campaign));
    // Levels count from 1; a finished campaign keeps the last level's preview.
    if (auto* previews = find(Widgets::previews); previews && !previews->children().empty()) {
        const auto last = static_cast<std::int32_t>(previews->children().size());
        // With 10 previews, progress 12 is clamped to 10 and shows index 9, and progress 0 shows
        // index 0. The check for an empty list keeps the clamp's upper bound at 1 or more.
        const std::int32_t index = std::clamp(progress, 1, last) - 1;
        previews->children()[static_cast<std::size_t>(index)]->active = true;
    }
    isActiveSaveSlot = true;
    show(Widgets::deleteButton, true);
}

void SaveSlot::OnButtonPress() {
    // Only the branch that opens the map sets this flag. A press on an empty slot stays in the
    // menu, so the card can be pressed again after coming back from the difficulty choice.
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    if (isActiveSaveSlot) {
        leaving_ = true;
        // The slot is selected before the scene change, so the map opens with this campaign as the
        // current one.
        CampaignData::SetSaveSlot(saveIndex);
        if (CampaignMenu::leave) return CampaignMenu::leave("Map", true);
        MenuSceneChange::Load("Map", true);
        return;
    }
    // Selecting the empty slot first decides where StartNewCampaignWithDifficulty will save the
    // new campaign.
    CampaignData::SetSaveSlot(saveIndex);
    if (CampaignMenu::instance) CampaignMenu::instance->StartNewCampaignButton();
}

void SaveSlot::DeleteSaveSlot() {
    GConfigdata::PlayButtonSound();
    // Nothing is deleted yet: this only swaps the delete button for the question, and
    // CancelDeletion swaps them back.
    show(Widgets::confirm, true);
    show(Widgets::deleteButton, false);
}

void SaveSlot::CancelDeletion() {
    GConfigdata::PlayButtonSound();
    show(Widgets::confirm, false);
    show(Widgets::deleteButton, true);
}

void SaveSlot::ConfirmDeletion() {
    GConfigdata::PlayButtonSound();
    CampaignData::DeleteSaveSlot(saveIndex);
    // The redraw closes the question and reads the slot afresh, so the card shows what the
    // deletion left.
    Redraw();
}

void SaveSlot::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SaveSlot>("SaveSlot")
        .method("OnButtonPress", &SaveSlot::OnButtonPress)
        .method("DeleteSaveSlot", &SaveSlot::DeleteSaveSlot)
        .method("ConfirmDeletion", &SaveSlot::ConfirmDeletion)
        .method("CancelDeletion", &SaveSlot::CancelDeletion);
}

// ---------------------------------------------------------------- confirmation panel

void AreYouSurePlayCampaignFirst::start() { gameObject().setActive(false); }

void AreYouSurePlayCampaignFirst::ShowAreYouSureMenu(std::function<void()> playFunction) {
    if (ContinueButton) {
        // Handlers from an earlier showing are dropped, so the button runs only the latest action
        // and not every one ever passed in.
        ContinueButton->onClick.clear();
        ContinueButton->onClick.push_back([play = std::move(playFunction)] {
            if (play) play();
            SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono");
        });
    }
    // The panel hid itself in start, so each request has to switch it on, even when no button is
    // set.
    gameObject().setActive(true);
}

void AreYouSurePlayCampaignFirst::registerComponent() {
    engine::ComponentRegistry::instance().add<AreYouSurePlayCampaignFirst>("AreYouSurePlayCampaignFirst");
}

}  // namespace ardenfall
