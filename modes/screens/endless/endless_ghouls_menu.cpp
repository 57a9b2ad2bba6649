/*
 * Drives the endless nights' menu, intro and end screen, plus two small components that set the
 * armory's barricade images and hide a ranking panel. The screens find their widgets by path and
 * hook buttons to their own methods in awake, fill in texts in start, and poll the back key in
 * update. Menu and intro both enter the night through StartTheNight, while other scene changes go
 * through LeaveFor. Flags on the screens keep repeated input from starting a second scene change.
 * Widget pointers stay null when a path is not found, so they are tested before use.
 */
#include "modes/screens/endless/endless_ghouls_menu.h"

#include <algorithm>
#include <cctype>

#include "battle/control/level_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/render_fields.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "platform/loc/localizer.h"
#include "frontend/play_menu.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_entry.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/effects/lightning.h"

namespace ardenfall {
namespace {

// Appends to the button's listeners and replaces nothing, so hooking the same button twice would
// run its action twice; the callers' bound_ flags prevent that. A missing root or button is
// skipped silently.
void OnClick(engine::ui::Widget* root, const char* path, std::function<void()> action) {
    if (!root) return;
    if (auto* button = root->findAs<engine::ui::Button>(path)) button->onClick.push_back(std::move(action));
}

bool BackKeyDown() {
    engine::Input* input = engine::Input::current();
    return input && input->backKeyDown();
}

std::string Translate(const std::string& term) { return platform::Localizer::global().translate(term, term); }

// A translated text with one number placeholder.
std::string WithNumber(const std::string& text, std::int32_t n) {
    std::string out = text;
    const auto at = out.find("{0}");
    // A text without the placeholder still shows its number: both "Night {0}" and "Night" with 3
    // give "Night 3".
    if (at == std::string::npos) return out + " " + std::to_string(n);
    // 3 is the length of "{0}"; only the first placeholder is filled.
    return out.replace(at, 3, std::to_string(n));
}

std::string DifficultyName(std::int32_t d) {
    return CampaignData::DifficultyToString(CampaignData::GetDifficultyValue(d));
}

void LeaveFor(const std::string& scene) { MenuSceneChange::Load(scene, true); }

// The night itself, or the armory while upgrade points are left to spend before it; false
// (nothing loads) when the night's level cannot be loaded.
bool StartTheNight(bool minerAnimation) {
    // Going to the armory counts as success, so callers treat the screen as left even though the
    // night itself has not started.
    if (CampaignData::upgradePoints() > 0) {
        LeaveFor("Armory");
        return true;
    }
    // The loading screen goes up before the level is chosen, so the failure path has to take it
    // down again or it would cover a menu still in use.
    LoadingScreen::Show();
    if (!LevelLoader::SetLevelToLoad(EndlessGhoulsMenu::kLevel, nullptr)) {
        engine::logger("modes")->error("the endless night \"{}\" cannot be loaded", EndlessGhoulsMenu::kLevel);
        LoadingScreen::Hide();
        return false;
    }
    // This load bypasses MenuSceneChange::Load, so the requested scene is recorded by hand.
    MenuSceneChange::lastRequested = "Game";
    LoadingScreen::ReleaseSceneHandle();
    // The load is asynchronous: true means it was started, not that the night is ready.
    LoadingScreen::LoadLevelAsync("Game", minerAnimation, 0.25f);
    return true;
}

}  // namespace

// --- the menu

std::string EndlessGhoulsMenu::ToCapFirst(const std::string& s) {
    std::string out = s;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(out[i]))
                                          : std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

std::string EndlessGhoulsMenu::ReplayMessage(std::int32_t preCurrentDay) {
    return "你已挑战成败，最好战绩：第" + std::to_string(preCurrentDay) + " 夜。可以从\"最好战绩\"处恢复资源 ，继续挑战。";
}

void EndlessGhoulsMenu::Bind() {
    // Called from awake and again from start. bound_ is set only once a canvas root is found, so a
    // failed first try is repeated, while a successful one never hooks the buttons twice.
    if (bound_) return;
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    if (!root) return;
    bound_ = true;
    continueButton = root->find(Widgets::continueButton);
    currentDayText = root->findAs<engine::ui::Text>(Widgets::currentDay);
    currentDifficultyText = root->findAs<engine::ui::Text>(Widgets::difficulty);
    difficultySelectMenu = root->find(Widgets::difficultySelect);
    totalZombiesKilled = root->findAs<engine::ui::Text>(Widgets::totalKilled);
    bestDaysSurvived = root->findAs<engine::ui::Text>(Widgets::bestDays);
    areYouSure = root->find(Widgets::areYouSure);
    replaypanel = root->find(Widgets::replayPanel);
    replayText = root->findAs<engine::ui::Text>(Widgets::replayText);
    replaygemText = root->findAs<engine::ui::Text>(Widgets::replayGems);
    OnClick(root, Widgets::background, [this] { LightningTouch(); });
    OnClick(root, Widgets::continueButton, [this] { ContinueButton(); });
    OnClick(root, Widgets::newGame, [this] { NewGameButton(); });
    OnClick(root, Widgets::mainMenu, [this] { MainMenuButton(); });
    OnClick(root, Widgets::sure, [this] { SureNewGameButton(); });
    // Cancelling only closes the question; the current run is untouched.
    OnClick(root, Widgets::notSure, [this] { Show(areYouSure, false); });
    // The three difficulty buttons play their sound here because StartNewGame plays none, unlike
    // ContinueButton, NewGameButton and MainMenuButton.
    OnClick(root, Widgets::normal, [this] { GConfigdata::PlayButtonSound(); StartNewGameNormal(); });
    OnClick(root, Widgets::hard, [this] { GConfigdata::PlayButtonSound(); StartNewGameHard(); });
    OnClick(root, Widgets::insane, [this] { GConfigdata::PlayButtonSound(); StartNewGameInsane(); });
    OnClick(root, Widgets::difficultyClose, [this] { Show(difficultySelectMenu, false); });
    OnClick(root, Widgets::replayResume, [this] { ReplayContinueBtn(); });
    OnClick(root, Widgets::replayClose, [this] { Show(replaypanel, false); });
}

void EndlessGhoulsMenu::Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

// All storm times are measured on this one clock, so they can be compared directly.
float EndlessGhoulsMenu::Now() const { return world().time().time(); }

void EndlessGhoulsMenu::awake() { Bind(); }

void EndlessGhoulsMenu::start() {
    Bind();
    world().time().setTimeScale(1.0f);
    // The flash lights the background's renderers only, never anything else drawn.
    backgroundRenderers.clear();
    if (engine::Object* background = engine::Object::find("Background"))
        for (auto* r : background->getComponentsInChildren<engine::Renderer>(true)) backgroundRenderers.push_back(r);
    Show(areYouSure, false);
    Show(difficultySelectMenu, false);
    // The stored day counts from 0, the shown night from 1: a stored 4 reads as night 5.
    if (currentDayText) currentDayText->text = WithNumber(Translate("endless_night"), EndlessGhoulsData::CurrentDay() + 1);
    if (currentDifficultyText)
        currentDifficultyText->text = ToCapFirst(DifficultyName(static_cast<std::int32_t>(EndlessGhoulsData::GetDifficulty())));
    if (totalZombiesKilled) totalZombiesKilled->text = std::to_string(EndlessGhoulsData::TotalZombiesKilled());
    if (bestDaysSurvived)
        bestDaysSurvived->text = std::to_string(EndlessGhoulsData::BestDaysSurvived()) + " " + Translate("endless_nights");
    auto* prefs = GamePrefs::store();
    // Without a store, or until the intro has been marked as seen, the player is sent to the
    // intro. Returning here skips the storm's clock offset, InitQv and the continue control, as
    // the menu is being left.
    if (!prefs || prefs->getInt(PlayMenu::kEndlessIntroSeenKey, 0) == 0) return Leave(EndlessGhoulsIntro::kScene);
    // Until this line the field holds a delay, afterwards a moment on the clock: a delay of 3 with
    // the clock at 20 puts the first storm just after 23. Adding the clock a second time would
    // push the storm far back.
    nextLightningStrike += Now();
    InitQv();
    // Day 0 with nothing to resume hides the control; any other day, or a run that can be resumed,
    // shows it.
    Show(continueButton, ShowsContinue(EndlessGhoulsData::CurrentDay(), EndlessGhoulsData::CanReplay()));
    Show(replaypanel, false);
}

// Closes whatever is still open before asking for a new one, and asks for nothing when the
// publisher's check says no.
void EndlessGhoulsMenu::InitQv() {
    PublisherPort& publisher = Publisher();
    publisher.ForceCloseHisQv(true);
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv()) return;
    PublisherPort::CombinQv qv;
    qv.showId = 133;
    qv.showType = QvCallback::IsWeixin() ? 3 : 1;
    // The NoNeedAdvBg case wins over the platform: 105 is used there even on Weixin, which
    // otherwise gets 115, and the rest get 5.
    qv.place = publisher.NoNeedAdvBg() ? 105 : QvCallback::IsWeixin() ? 115 : 5;
    // A random draw from 0 to 1 gives 500 to 700 ms; 0.5 gives 600.
    qv.delayMs = 500 + static_cast<std::int32_t>(world().random().value() * 200.0f);
    qv.bannerMode = 0;
    qv.reward = 0;
    qv.reportType = 0;
    qv.forceBanner = true;
    qv.bannerStyleOnly = false;
    publisher.CreateCombinQv(qv);
}

// Pairs with InitQv, so that what it opened does not outlast the menu.
void EndlessGhoulsMenu::onDestroy() { Publisher().ForceCloseHisQv(true); }

void EndlessGhoulsMenu::update() {
    // The back key acts as the main menu button, and the rest of the frame is skipped.
    if (BackKeyDown()) return MainMenuButton();
    // The share of the flash that fades this frame: 0.02 s at factor 1 takes away 2 percent of
    // what is left. The clamp keeps a long frame or a large factor from overshooting past black.
    const float t = std::clamp(world().time().deltaTime() * lightningFadeFactor, 0.0f, 1.0f);
    currentLightningColorAdd = engine::lerp(currentLightningColorAdd, {0, 0, 0, 0}, t);
    // The list was gathered once in start, so each renderer is checked for still being present
    // before it is touched.
    for (engine::Renderer* r : backgroundRenderers)
        if (engine::Present(r)) r->properties.setColor(engine::material_property::kLightningAdd, currentLightningColorAdd);
    if (Now() > nextLightningStrike) {
        // A stored time of exactly 0 only schedules the next storm and does not strike.
        if (nextLightningStrike != 0.0f) LightningMultipleStrikes();
        // The next storm follows 4 to 14 seconds later; a draw of 0.5 gives 9. Storms set off by
        // touch leave this schedule alone.
        nextLightningStrike = Now() + world().random().value() * 10.0f + 4.0f;
    }
}

// Picks one pair of end points and strikes one to three bolts along it. The delayed strikes read
// the points from the fields when they fire, so they follow the first bolt's path unless another
// storm has begun in between.
void EndlessGhoulsMenu::LightningMultipleStrikes() {
    engine::Random& random = world().random();
    lightningTop = {10.0f * random.value() - 5.0f, -5.0f, 19.0f};
    // The second point lies at most 1 to either side of the first: with lightningTop.x at 2, it
    // falls between 1 and 3.
    lightningBottom = {lightningTop.x - 1.0f + 2.0f * random.value(), 5.0f, 19.0f};
    LightningStrike();
    // Half of the storms get a second bolt within 0.3 s, and half of those a third, timed from the
    // second: a second at 0.2 s and a further draw of 0.5 put the third at 0.35 s.
    if (random.value() > 0.5f) {
        const float second = random.value() * 0.3f;
        invoke([this] { LightningStrike(); }, second, "LightningStrike");
        if (random.value() > 0.5f) invoke([this] { LightningStrike(); }, second + random.value() * 0.3f, "LightningStrike");
    }
}

void EndlessGhoulsMenu::LightningStrike() {
    GConfigdata::PlayInterfaceSound("Thunder");
    ++boltsStruck;
    timeOfLastLightningStrike = Now();
    // Sets the flash to full strength; update fades it from here.
    currentLightningColorAdd = lightningColorAdd;
    // Sound, count and flash come before this test, so a menu without a bolt template still has
    // its thunder.
    if (!lightningPrefab) return;
    engine::Camera* camera = engine::Camera::main();
    // The bolt hangs below the main camera when there is one, and the zeroed local position puts
    // it at its parent's origin.
    engine::Object& bolt =
        engine::Object::instantiate(*lightningPrefab, camera ? &camera->transform() : nullptr);
    bolt.transform().setLocalPosition({0, 0, 0});
    if (auto* l = bolt.getComponent<Lightning>()) l->Create(lightningTop, lightningBottom);
    // Each strike makes its own object and gives it five seconds, so bolts from one storm can
    // overlap without sharing state.
    engine::Object::destroy(&bolt, 5.0f);
}

void EndlessGhoulsMenu::LightningTouch() {
    const float now = Now();
    // Needs a double tap: two touches less than 0.5 s apart, and the last bolt longer ago than
    // minTimeBetweenLightning. With that at 1, touches at 10.0 and 10.3 strike only if no bolt
    // fell since 9.3.
    if (now - lastTouchTime < 0.5f && now - timeOfLastLightningStrike > minTimeBetweenLightning)
        LightningMultipleStrikes();
    // Stored for every touch, also one that struck nothing, so that it can be the first half of
    // the next double tap.
    lastTouchTime = now;
}

void EndlessGhoulsMenu::Leave(const std::string& scene) {
    // The first request wins; a back key held with a button press cannot load two scenes.
    if (leaving_) return;
    leaving_ = true;
    LeaveFor(scene);
}

void EndlessGhoulsMenu::GoToTheNight(bool minerAnimation) {
    if (leaving_) return;
    // A night that could not be loaded leaves the menu usable.
    leaving_ = StartTheNight(minerAnimation);
}

void EndlessGhoulsMenu::ContinueButton() {
    GConfigdata::PlayButtonSound();
    // Selected before the branches, so the night, the resume panel and a new campaign all run in
    // the endless mode.
    EndlessGhoulsController::SwitchToEndlessGhoulsMode();
    // A day other than 0 means a run in progress, which goes straight to its night. On day 0 a
    // lost run is offered in the panel, whose record and price are filled in as it opens.
    if (EndlessGhoulsData::CurrentDay() != 0) return GoToTheNight(true);
    if (EndlessGhoulsData::CanReplay()) {
        Show(replaypanel, true);
        if (replayText) replayText->text = ReplayMessage(EndlessGhoulsData::PreCurrentDay());
        if (replaygemText) replaygemText->text = std::to_string(EndlessGhoulsData::GetReplayGemnum());
        return;
    }
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(EndlessGhoulsData::GetDifficulty());
}

void EndlessGhoulsMenu::NewGameButton() {
    GConfigdata::PlayButtonSound();
    // Only a run in progress needs the question first; on day 0 the difficulty choice opens at
    // once.
    if (EndlessGhoulsData::CurrentDay() != 0) Show(areYouSure, true);
    else Show(difficultySelectMenu, true);
}

// Confirming only moves on to the difficulty choice. The old run is closed when a difficulty is
// picked, so the player can still back out.
void EndlessGhoulsMenu::SureNewGameButton() {
    Show(areYouSure, false);
    Show(difficultySelectMenu, true);
}

void EndlessGhoulsMenu::StartNewGame(std::int32_t difficulty) {
    // Gives up the lost run: CanReplay needs a value above 1, so 0 withdraws the offer to resume
    // it.
    EndlessGhoulsData::PreCurrentDay(0);
    EndlessGhoulsController::SwitchToEndlessGhoulsMode();
    // The intro starts the campaign with the stored difficulty, so the player's choice has to be
    // recorded before the scene changes.
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(static_cast<Difficulty>(difficulty));
    Leave(EndlessGhoulsIntro::kScene);
}

bool EndlessGhoulsMenu::ReplayContinueBtn() {
    GConfigdata::PlayButtonSound();
    // A second tap while the scene is already changing must not charge the player again.
    if (leaving_) return false;
    // Read once, before the restore, so the check and the payment use the same price.
    const std::int32_t price = EndlessGhoulsData::GetReplayGemnum();
    // The record must be read before the commit scope: a first read saves itself.
    ShopSaveData::Load();
    // Too few gems leads to the shop with its gem page requested, before anything is restored or
    // spent.
    if (GemController::Gems() < price) {
        ShopEntry::shouldOpenGemShop = true;
        Leave("Shop");
        return false;
    }
    EndlessGhoulsController::SwitchToEndlessGhoulsMode();
    {
        // The run comes back and the gems go in one commit; a run that cannot come back
        // costs nothing.
        GamePrefs::OneCommit together;
        // Declared second, so it ends first, while the outer commit is still open. Both end at the
        // closing brace, before the night is loaded.
        ShopSaveData::OneCommit gems;
        if (!EndlessGhoulsData::LoadFromHisWinData()) {
            GConfigdata::PlayErrSound();
            if (auto* root = engine::ui::CanvasRootOf(*this))
                if (auto* tip = root->findAs<engine::ui::Text>(Widgets::tip)) {
                    // The panel stays open behind the tip, and no gems have been spent.
                    tip->text = Translate("endless_cannot_resume");
                    tip->active = true;
                }
            return false;
        }
        if (!GemController::SpendGems(price)) return false;
    }
    // Should the night fail to load, the player is back at the menu with the run already restored,
    // and Continue, now seeing a day other than 0, tries the night again without a charge.
    Show(replaypanel, false);
    GoToTheNight(false);
    return true;
}

void EndlessGhoulsMenu::MainMenuButton() {
    GConfigdata::PlayButtonSound();
    // Set before leaving, as the main menu scene is to find it when it opens.
    MainMenu::StartWithPlayMenuOpen = true;
    Leave("MainMenu");
}

// Widget pointers are not registered because Bind finds them by path. A value given for
// nextLightningStrike is a delay after opening, not a clock time.
void EndlessGhoulsMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EndlessGhoulsMenu>("EndlessGhoulsMenu")
        .field("nextLightningStrike", &EndlessGhoulsMenu::nextLightningStrike)
        .field("minTimeBetweenLightning", &EndlessGhoulsMenu::minTimeBetweenLightning)
        .field("lightningColorAdd", &EndlessGhoulsMenu::lightningColorAdd)
        .field("lightningFadeFactor", &EndlessGhoulsMenu::lightningFadeFactor)
        .field("lightningPrefab", &EndlessGhoulsMenu::lightningPrefab);
}

// --- the intro

void EndlessGhoulsIntro::awake() {
    // Unlike the menu, this binds only in awake. Without a canvas the skip button stays null, yet
    // the animation and the back key still end the intro.
    if (bound_) return;
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    if (!root) return;
    bound_ = true;
    skipButton = root->find(kSkipButton);
    OnClick(root, kSkipButton, [this] { StartNewGame(); });
    // An animation already set through the registered field is kept; otherwise the one on the same
    // object is used.
    if (!introAnimation) introAnimation = getComponent<engine::Animation>();
}

void EndlessGhoulsIntro::start() {
    world().time().setTimeScale(1.0f);
    // Hidden at first on every viewing; ShowSkipButton decides after kSkipAfter seconds.
    if (skipButton) skipButton->active = false;
    invoke([this] { ShowSkipButton(); }, kSkipAfter, "ShowSkipButton");
}

void EndlessGhoulsIntro::ShowSkipButton() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // The first viewing finds 0, stores 1 and keeps the button hidden; the next finds 1 and shows
    // it. A viewing left before the delay has run out does not count. The menu's start reads the
    // same key.
    if (prefs->getInt(PlayMenu::kEndlessIntroSeenKey, 0) != 0) {
        if (skipButton) skipButton->active = true;
        return;
    }
    // The first viewing plays to its end: no skip, and it counts as seen from here on.
    prefs->setInt(PlayMenu::kEndlessIntroSeenKey, 1);
    (void)prefs->save();
}

void EndlessGhoulsIntro::update() {
    // The threshold sits just below 1 because a frame need not land exactly on the end. Without a
    // current clip nothing counts as played out. The back key ends even a first viewing.
    const bool playedOut = introAnimation && introAnimation->currentClip() && introAnimation->normalizedTime() > 0.99f;
    if (playedOut || BackKeyDown()) StartNewGame();
}

void EndlessGhoulsIntro::StartNewGame() {
    // The end of the animation, the skip button and the back key can all arrive here, some on
    // successive frames; a second pass would start another campaign.
    if (StartNewGameFlag) return;
    StartNewGameFlag = true;
    if (introAnimation) introAnimation->Stop();
    EndlessGhoulsController::SwitchToEndlessGhoulsMode();
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(EndlessGhoulsData::GetDifficulty());
    // The run stands; without its night the player is taken to the mode's menu, not left here.
    if (!StartTheNight(true)) LeaveFor(EndlessGhoulsMenu::kScene);
}

void EndlessGhoulsIntro::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EndlessGhoulsIntro>("EndlessGhoulsIntro")
        .field("introAnimation", &EndlessGhoulsIntro::introAnimation);
}

// --- the end of a run

std::string EndOfGhoulsMenu::SurvivedText(std::int32_t nights) {
    // No space is added after the number, so the closing term has to bring its own where the
    // language needs one.
    return Translate("endless_survived_for") + " " + std::to_string(nights) + Translate("endless_nights_end") + "!";
}

void EndOfGhoulsMenu::awake() {
    if (bound_) return;
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    if (!root) return;
    bound_ = true;
    endOfDeadText = root->findAs<engine::ui::Text>("Panel/Survived");
    OnClick(root, "Panel/MainMenuButton", [this] { MainMenuButton(); });
}

void EndOfGhoulsMenu::start() {
    world().time().setTimeScale(1.0f);
    // Uses the length recorded when the last run was closed, since the current day has been
    // cleared by then.
    if (endOfDeadText) endOfDeadText->text = SurvivedText(EndlessGhoulsData::DaysSurvivedInLastRun);
    // The two sounds are staggered, the dirge two seconds after the trumpet.
    invoke([this] { StartTrumpet(); }, 1.0f, "StartTrumpet");
    invoke([this] { StartMusic(); }, 3.0f, "StartMusic");
}

void EndOfGhoulsMenu::StartTrumpet() { GConfigdata::PlayInterfaceSound("NightTrumpet"); }
void EndOfGhoulsMenu::StartMusic() { GConfigdata::PlayInterfaceSound("NightDirge"); }

void EndOfGhoulsMenu::update() {
    if (BackKeyDown()) MainMenuButton();
}

void EndOfGhoulsMenu::MainMenuButton() {
    // Tested before the sound, so repeated presses are silent as well as without effect.
    if (leaving_) return;
    leaving_ = true;
    GConfigdata::PlayButtonSound();
    LeaveFor("MainMenu");
}

void EndOfGhoulsMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<EndOfGhoulsMenu>("EndOfGhoulsMenu");
}

// --- the armory's barricade and the hidden leaderboard

void EndlessGhoulsBarricadeUpgrade::start() {
    const bool endless = CampaignData::IsInEndlessGhoulsMode();
    if (!endless) {
        // Outside the endless mode the whole object is switched off, and the fills are left as
        // they are.
        gameObject().setActive(false);
        return;
    }
    const float fill = EndlessGhoulsData::HasBarricade() ? 1.0f : 0.0f;
    if (engine::ui::Widget* root = engine::ui::CanvasRootOf(*this)) SetFills(*root, fill);
}

// Walks the whole canvas, not just what lies below this component. The name has to begin with the
// tag: "UpgradeFill2" matches, "OldUpgradeFill" does not. Children are visited even when their
// parent does not match.
void EndlessGhoulsBarricadeUpgrade::SetFills(engine::ui::Widget& w, float fill) {
    if (auto* image = dynamic_cast<engine::ui::Image*>(&w); image && w.name.starts_with(kFillTag))
        image->fillAmount = fill;
    for (const auto& child : w.children()) SetFills(*child, fill);
}

void EndlessGhoulsBarricadeUpgrade::registerComponent() {
    engine::ComponentRegistry::instance().add<EndlessGhoulsBarricadeUpgrade>("EndlessGhoulsBarricadeUpgrade");
}

void EndlessGhoulsLeaderboard::start() {
    // Only the panel is hidden; this component's own object stays active.
    if (engine::ui::Widget* root = engine::ui::CanvasRootOf(*this))
        if (engine::ui::Widget* panel = root->find("Panel")) panel->active = false;
}

void EndlessGhoulsLeaderboard::registerComponent() {
    engine::ComponentRegistry::instance().add<EndlessGhoulsLeaderboard>("EndlessGhoulsLeaderboard");
}

}  // namespace ardenfall
