/*
 * Drives the main menu scene through four engine hooks. awake finds the scene's panels by name,
 * wires their buttons and starts the data step as a detached task; start logs in, sets the panels
 * up and picks the widgets this edition shows; update polls widget visibility and feeds out work
 * by frame number. Process-wide statics such as FrameCount and startInitDone survive a scene
 * change, while the per-instance flags begin afresh with each menu. Buttons mostly play a sound
 * and request another scene, and a level to play is passed through levelOnStart, which update
 * picks up once the start-up data is in.
 */
#include "frontend/main_menu.h"

#include <cstdio>
#include <utility>

#include "battle/control/level_loader.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/unit_type.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component_registry.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/input/input.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "frontend/panel_motion.h"
#include "frontend/play_menu.h"
#include "frontend/scene_change.h"
#include "battle/ports/frontend_port.h"
#include "modes/tournament/tournament_data.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "progress/iap.h"
#include "battle/ports/progress_port.h"
#include "progress/shop_entry.h"
#include "services/ads/bat_ad_service_manager.h"
#include "services/gconfig_data.h"
#include "services/host_call.h"
#include "services/privacy_notice.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "services/version_info.h"
#include "startup/aa.h"
#include "startup/ardenfall_analytics.h"
#include "startup/resources_init.h"
#include "startup/sound/menu_music.h"
#include "startup/sound/sound_manager.h"
#include "startup/sound/sound_settings_data.h"

namespace ardenfall {

namespace {

// Used by the buttons that lead to the shop, before they request the scene; the other buttons
// leave the music object alone. It does nothing when no music object exists.
void DestroyMenuMusic() {
    if (MenuMusic* music = MenuMusic::Instance()) engine::Object::destroyImmediate(&music->gameObject());
}

// Accepts null, so callers need not check optional scene objects, and skips the call when the
// object's own flag already matches. StartRolePreview relies on this, as it runs again and again.
void SetActive(engine::Object* o, bool active) {
    if (o && o->activeSelf() != active) o->setActive(active);
}

}  // namespace

// The thresholds used here are at least 1 battle for the unit sounds, more than 2 for the
// tournament data, the last sound batch and the double label, and at most 1 for the intro
// download. The number is meaningful once InitLogin has loaded the user record.
std::int32_t MainMenu::FinishedBattles() { return UserData::FinishBattleNum; }

// --- finding the scene's parts

engine::Object* MainMenu::FindInScene(const engine::Object& near, const char* name) {
    // Looks at the scene's root objects only, so a panel moved below another object would no
    // longer be found. With duplicate names the first root wins.
    engine::Scene* scene = near.scene();
    if (!scene) return nullptr;
    for (engine::Object* root : scene->rootObjects())
        if (root->name() == name) return root;
    return nullptr;
}

// Resolves the path anew on every call and gives null for a missing canvas. Callers must therefore
// accept null; the dynamic_casts around it pass a null straight through.
engine::ui::Widget* MainMenu::widget(const char* path) const {
    return mainCanvas_ ? mainCanvas_->canvas().find(path) : nullptr;
}

void MainMenu::showWidget(const char* path, bool visible) const {
    if (auto* w = widget(path)) w->active = visible;
}

// The panels and canvases must be found before the first call of "on" below, because widget()
// searches mainCanvas_ and would give null for every path, leaving all the buttons unbound.
void MainMenu::bind() {
    mainMenu_ = FindInScene(gameObject(), Objects::mainMenu);
    playMenu_ = FindInScene(gameObject(), Objects::playMenu);
    gameModeMenu_ = FindInScene(gameObject(), Objects::gameModeMenu);
    languageSelectMenu_ = FindInScene(gameObject(), Objects::languageSelectMenu);
    rolePreview_ = FindInScene(gameObject(), Objects::rolePreview);
    // The showcase is a child of the preview, not a scene root, so FindInScene could not reach it.
    if (engine::Object* stage = rolePreview_ ? rolePreview_->findChild(Objects::baseAnimation) : nullptr)
        baseAnimation_ = stage->getComponent<BaseAnimation>();
    startGuide_ = FindInScene(gameObject(), Objects::startGuide);
    if (mainMenu_) {
        mainMenuAnimator_ = mainMenu_->getComponent<engine::Animator>();
        mainCanvas_ = mainMenu_->getComponent<engine::ui::CanvasComponent>();
    }
    if (playMenu_) {
        playMenuAnimator_ = playMenu_->getComponent<engine::Animator>();
        playmenucanvas_ = playMenu_->getComponent<engine::ui::CanvasComponent>();
    }
    // Missing panels are not fatal: the binding goes on, and later uses test the pointers.
    if (!mainMenu_ || !playMenu_ || !mainMenuAnimator_ || !playMenuAnimator_ || !playmenucanvas_)
        engine::logger("frontend")->debug("the main menu scene lacks its panels; their parts are skipped");

    // Binds one button to one method. The cast gives null both for a missing widget and for one
    // that is not a button, and either is skipped silently. The path is used just for the lookup;
    // the handler keeps this and the method pointer.
    auto on = [this](const char* path, void (MainMenu::*action)()) {
        if (auto* b = dynamic_cast<engine::ui::Button*>(widget(path)))
            b->onClick.push_back([this, action] { (this->*action)(); });
    };
    on(Widgets::play, &MainMenu::PlayMenuButton);
    on(Widgets::tournament, &MainMenu::PlayTournamentButton);
    on(Widgets::shop, &MainMenu::StoreButton);
    on(Widgets::gems, &MainMenu::PurchaseMenuButton);
    on(Widgets::skins, &MainMenu::SkinButton);
    on(Widgets::chests, &MainMenu::OpenChestMenu);
    on(Widgets::guide, &MainMenu::EncylopediaButton);
    on(Widgets::credits, &MainMenu::CreditsButton);
    on(Widgets::achievements, &MainMenu::AchievementsButton);
    on(Widgets::leaderboards, &MainMenu::LeaderboardsButton);
    on(Widgets::language, &MainMenu::OpenLanguagePannel);
    on(Widgets::version, &MainMenu::ShowVersionGo);
    on(Widgets::versionPopup, &MainMenu::ShowVersionGo);  // tapping the notes closes them
    on(Widgets::privacy, &MainMenu::ShowPrivacy);
    on(Widgets::privacyClose, &MainMenu::HidePrivacy);
    // Reuses a notice component already on this object and adds one otherwise, so privacy_ is set
    // from here on. The widgets handed to it may be null if the canvas lacks them.
    privacy_ = gameObject().getComponent<privacy>();
    if (!privacy_) privacy_ = &gameObject().addComponent<privacy>();
    privacy_->panel = widget(Widgets::privacyPopup);
    privacy_->title = dynamic_cast<engine::ui::Text*>(widget(Widgets::privacyTitle));
    privacy_->context = dynamic_cast<engine::ui::Text*>(widget(Widgets::privacyText));
    // Each handler copies its own type, so the loop's later steps do not change it: for type 2 the
    // button "Panel/PrivacyPopup/Tab2" calls ShowContext(2).
    for (std::int32_t type = 0; type < 4; ++type)
        if (auto* b = dynamic_cast<engine::ui::Button*>(widget((Widgets::privacyTab + std::to_string(type)).c_str())))
            b->onClick.push_back([this, type] { privacy_->ShowContext(type); });
    on(Widgets::giantPackage, &MainMenu::ShowGiantPackage);
    on(Widgets::giantPackagePopup, &MainMenu::HideGiantPackage);
    on(Widgets::freeVideo, &MainMenu::ShowFreeVideo);
    on(Widgets::channelExtra, &MainMenu::ChannelExtraBtnClick);
    // The start package's button opens its panel (the panel's own component binds it).
    for (const char* popup : {Widgets::freeVideoPopup, Widgets::channelExtraPopup})
        if (auto* b = dynamic_cast<engine::ui::Button*>(widget(popup)))
            b->onClick.push_back([this, popup] { showWidget(popup, false); });
    // A quick battle on the plain field, once the start-up data is in.
    if (auto* b = dynamic_cast<engine::ui::Button*>(widget(Widgets::battle)))
        b->onClick.push_back([] {
            // A level that is already waiting is kept. The click just stores the name;
            // PlayLevelOnStart starts the battle from a later update, when the start-up data and
            // the loading screen are there.
            if (levelOnStart.empty()) levelOnStart = kBattleLevel;
        });
    // This button lives in the mode panel's canvas, which widget() does not search, so it is bound
    // by hand.
    if (playmenucanvas_)
        if (auto* back = dynamic_cast<engine::ui::Button*>(playmenucanvas_->canvas().find(Widgets::playMenuBack)))
            back->onClick.push_back([this] { MainMenuButton(); });
}

// --- creation and start

void MainMenu::awake() {
    instance = this;
    bind();
    // The language menu sets the interface language as it is created, then hides itself.
    SetActive(languageSelectMenu_, true);
    HideStartGuidGo();
    // The data step runs on without holding up awake. Its end is signalled through startInitDone.
    awaitStartInit().detach();
}

namespace {
// The short-video host's service panel clicks with the menu's own button and error sounds.
void GiveServicePanelClicks() {
    // Called from start and again on schedule frame 3, one frame after SoundManager::Init. On
    // later visits the schedule is past frame 3, so the call from start is the one that sets the
    // clips.
    if (!BATAdServiceManager::Instance || !(QvCallback::IsBT() || QvCallback::IsEditor())) return;
    BATAdServiceManager::SetClickClips(SoundManager::RetrieveRandomSoundOfType("BUTTON_Spring_Press_mono"),
                                       SoundManager::RetrieveRandomSoundOfType("Error"));
}
}  // namespace

// The instance pointer is cleared only if it still names this menu, so a successor whose awake has
// already run keeps its own registration.
void MainMenu::onDestroy() {
    BATAdServiceManager::HideBATAIcon();
    if (instance == this) instance = nullptr;
}

// The flag is set after a failure too; otherwise a level waiting in levelOnStart would never
// start. After the wait only static state is touched, so the task does not depend on this menu
// still existing.
engine::Task<> MainMenu::awaitStartInit() {
    try {
        auto steps = ResourcesInit::StartInit();
        co_await steps;
    } catch (const std::exception& e) {
        engine::logger("frontend")->warn("start-up data step stopped: {}", e.what());
    }
    startInitDone = true;
}

// Runs on every visit, as the first part of start. Only a HostError from the version notes is
// absorbed here; any other exception leaves the function and ends the start step.
void MainMenu::InitLogin() {
    GConfigdata::preloadData();
    try {
        // The returned text is dropped here; ShowVersionGo asks for it again when the popup opens.
        VersionInfo::FormatVersioninfo();
    } catch (const HostError& e) {
        // The notes are a nicety: the login goes on without them.
        engine::logger("frontend")->warn("no version notes from the host: {}", e.what());
    }
    // The load counts the login day.
    UserData::Load();
    // The hook may be unset, and calling an empty std::function throws, which would end the whole
    // start step.
    if (loadOnlineProfile) loadOnlineProfile();
    QvCallback::GetChannelState();
    QvCallback::GetVersionCtrl();
    const GlobalData& global = GlobalData::GD();
    QvCallback::SetUserQvState(global.Vipid, global.AmuseType, global.QvFreetype, global.ConsumeType, 1);
    QvCallback::SetLanguageid();
}

// The order matters: InitLogin loads the user record whose battle count PostStart reads, and
// HideBtnOfSpecialActivity must follow PostStart, which would otherwise show the version button
// again. A throw skips all the remaining steps, including the Showtimes count, but update does not
// test isSetUp and keeps doing its frame work.
void MainMenu::start() {
    LoadingScreen::currentSceneName = "MainMenu";
    // An exception ends the start step only: the menu then stays without its set-up.
    try {
        InitLogin();
        SetupMainMenu();
        PostStart();
        ++Showtimes;
        HideBtnOfSpecialActivity();
        GiveServicePanelClicks();
        BATAdServiceManager::ShowBATAIcon();
    } catch (const std::exception& e) {
        engine::logger("frontend")->error("the main menu's start step stopped: {}", e.what());
    }
}

// Both the main and the mode panel are made active; which one the player sees is left to the
// animator triggers and the mode panel's canvas, as CanShowMainBtn reads it.
void MainMenu::SetupMainMenu() {
    SetActive(mainMenu_, true);
    SetActive(playMenu_, true);
    SetActive(gameModeMenu_, false);
    if (auto* mixer = engine::AudioMixer::current())
        mixer->transitionTo(SoundSettingsData::GetAudioMixerSnapshotName(), 0.0f);
    isSetUp = true;
}

// The guard is per instance, so this runs once for each menu, not once for the process.
void MainMenu::PostStart() {
    if (_PostStart) return;
    _PostStart = true;
    // The key is written only when absent, so a value stored earlier is never overwritten.
    if (auto* prefs = GamePrefs::store(); prefs && !prefs->hasKey(kLongTermChestKey)) {
        prefs->setInt(kLongTermChestKey, 1);
        (void)prefs->save();
    }
    // A one-shot request: it is cleared as it is honoured, so the next visit opens on the main
    // panel unless a screen asks again.
    if (StartWithPlayMenuOpen) {
        if (playMenuAnimator_) playMenuAnimator_->SetTrigger("AnimateIn");
        if (mainMenuAnimator_) mainMenuAnimator_->SetTrigger("startClosed");
        StartWithPlayMenuOpen = false;
    }
    QvCallback::GetChannelState();
    showWidget(Widgets::channelExtra, QvCallback::NeedChannelGift);
    showWidget(Widgets::channelExtraPopup, false);
    UpdatePrivacyTip();
    InitGiantPackageBtn();
    for (const char* popup : {Widgets::giantPackagePopup, Widgets::privacyPopup, Widgets::freeVideoPopup,
                              Widgets::startFreePackage, Widgets::versionPopup})
        showWidget(popup, false);
    // Hidden for now; StartRolePreview decides from update whether it comes up.
    SetActive(rolePreview_, false);
    showWidget(Widgets::freeVideo, QvCallback::isSupportAd);
    const std::string doubleName = GConfigdata::GetPurchaseDoubleName();
    if (auto* tip = dynamic_cast<engine::ui::Text*>(widget(Widgets::doubleTip))) tip->text = doubleName;
    // Needs a name from the configuration and at least three finished battles: with 2 the label
    // stays hidden, with 3 it shows.
    showWidget(Widgets::doubleLabel, !doubleName.empty() && FinishedBattles() > 2);
    showWidget(Widgets::version, !QvCallback::IsWeixin() && !QvCallback::IsBT());
    showWidget(Widgets::language, !QvCallback::IsOnlyChinese());
}

// Takes away two buttons on screens whose shape class is above zero; for zero or less the choices
// made by PostStart stand.
void MainMenu::HideBtnOfSpecialActivity() {
    if (!mainCanvas_) return;
    const auto screen = mainCanvas_->canvas().screenSize();
    if (QvCallback::ActivityNeedScale(screen.x, screen.y).shapeClass <= 0) return;
    showWidget(Widgets::version, false);
    showWidget(Widgets::guide, false);
}

// The mode panel counts as open when its object is active in the hierarchy and its canvas is
// enabled. A scene without that canvas counts as closed, so the main buttons may show.
bool MainMenu::CanShowMainBtn() const {
    return !(playmenucanvas_ && playmenucanvas_->gameObject().activeInHierarchy() && playmenucanvas_->enabled());
}

// Called by PostStart and then every frame, so the button follows the mode panel as it opens and
// closes. It can show only in the Chinese-only edition outside the two hosts tested here.
void MainMenu::UpdatePrivacyTip() {
    auto* button = widget(Widgets::privacy);
    if (!button) return;
    if (!QvCallback::IsOnlyChinese() || QvCallback::IsWeixin() || QvCallback::IsBT()) {
        button->active = false;
        return;
    }
    button->active = CanShowMainBtn();
    if (button->active) {
        showWidget(Widgets::privacyTip0, true);
        showWidget(Widgets::privacyTip1, false);
    }
}

// Also evaluated every frame, so the offer disappears while the mode panel is open or as soon as
// it can no longer be sold.
void MainMenu::InitGiantPackageBtn() {
    const bool canSell = InAppBilling::CanUseGiantThree() && CanShowMainBtn();
    showWidget(Widgets::giantPackage, canSell && QvCallback::IsSupportPay());
}

// --- each frame

void MainMenu::update() {
    // The development editor's way to the debug scene.
    if (engine::Input* input = engine::Input::current(); QvCallback::IsEditor() && input && input->backKeyDown())
        MenuSceneChange::Load("Debug", false);
    PlayLevelOnStart();
    OpenSceneOnStart();
    UpdatePrivacyTip();
    InitGiantPackageBtn();
    // The increment comes first, so RunSchedule sees 1 to 60, each once per process. Leaving the
    // menu at frame 25 means the next visit goes on with 26.
    if (FrameCount < kScheduleFrames) RunSchedule(++FrameCount);
    LoadSoundBatches();
    // Keeps the value from before the increment, so the first update of this menu sees 0.
    const std::int32_t before = curframecount++;
    // Matches 19, 23, 27 and so on up to 995, that is every fourth frame, 245 times per menu.
    // Outside that window neither the free package nor the preview is re-evaluated.
    if (before >= 19 && before <= 998 && before % 4 == 3) {
        ShowStartFreepackagego();
        StartRolePreview();
    }
    // The friends hub is the mini-game host's.
    if (before == 0) showWidget(Widgets::friends, QvCallback::IsWeixin());
}

// Each frame number comes by once per process, so a step whose condition fails on its frame is not
// tried again: a player with 2 battles at frame 20 gets no InitSpData call from here later in the
// run.
void MainMenu::RunSchedule(std::int32_t frame) {
    switch (frame) {
        case 2: SoundManager::Init(); break;
        case 3:
            QvCallback::CreateQvAdvBg();
            GiveServicePanelClicks();
            break;
        case 20:
            if (FinishedBattles() > 2) TournamentData::InitSpData();
            break;
        case 30: QvCallback::GetQvControlPara(); break;
        case 40:
            QvCallback::RepairPurchase();
            if (FinishedBattles() > 2) TournamentData::Load();
            break;
        default: break;
    }
    // Tests "from 36 on" rather than one frame because ResourcesInit::ins may not be there yet;
    // the attempts go on until frame 60.
    if (frame >= 36 && !delayloaded && ResourcesInit::ins) {
        // Set before the battle count is read, so the decision is final even when nothing is
        // fetched.
        delayloaded = true;
        if (FinishedBattles() <= 1) {
            engine::logger("frontend")->debug("the intro is fetched ahead for a new player");
            ResourcesInit::ins->perload(std::string("Assets/_Scenes/Intro") + AA::kSceneExtension);
        }
    }
}

void MainMenu::LoadSoundBatches() {
    // Since FrameCount stops at 60, the batches fall on 13, 26, 39 and 52. The resting value 60
    // leaves 8 when divided by 13, so nothing repeats afterwards.
    if (FrameCount <= 10 || FrameCount % 13 != 0 || curframecount >= 1000 || !SoundManager::instance()) return;
    SoundManager::LoadInMainmenuFirst();
    if (!UserData::isLoaded) return;
    if (FinishedBattles() >= 1) SoundManager::LoadInMainmenuUnit();
    // Of the four batch frames only 26 and 52 divide by 26, so the last group is requested on
    // every second one.
    if (FinishedBattles() > 2 && FrameCount % 26 == 0) SoundManager::LoadInMainmenuEnd();
}

// Polled from update until startshowed is set. The call that turns the package on does not set it;
// the next poll that finds it active does, for example shown at 19 and settled at 23. From then on
// this menu does not raise it again.
void MainMenu::ShowStartFreepackagego() {
    if (startshowed) return;
    auto* package = widget(Widgets::startFreePackage);
    if (!package) return;
    if (QvCallback::IsBT() && QvCallback::isReview) {
        package->active = false;
        startshowed = true;
        return;
    }
    if (package->active) {
        startshowed = true;
        return;
    }
    auto* prefs = GamePrefs::store();
    // An absent key reads as 0 and counts as not taken. Without a preference store the package
    // stays hidden.
    const bool notTaken = prefs && prefs->getInt(kStartFreePackageKey, 0) == 0;
    package->active = notTaken && CanShowMainBtn();
}

// unitType is written only when the result is true; for other clips the caller's value is
// untouched.
bool MainMenu::PreviewClipNamesUnit(BaseAnimation::AnimationName clip, std::int32_t& unitType) {
    switch (clip) {
        case BaseAnimation::AnimationName::BOOMER_BOOM: unitType = static_cast<std::int32_t>(UnitType::BOMBER); return true;
        case BaseAnimation::AnimationName::ELEMENT_FIRE_ATTACK:
            unitType = static_cast<std::int32_t>(UnitType::ELEMENT_FIRE);
            return true;
        case BaseAnimation::AnimationName::ELEMENT_FIRE_STORM:
            unitType = static_cast<std::int32_t>(UnitType::ELEMENT_FIRE_STORM);
            return true;
        default: return false;
    }
}

// A clip that names no unit returns early, so the label keeps the last hero's name while it plays.
void MainMenu::OnPreviewClip(BaseAnimation::AnimationName clip) {
    std::int32_t unit = 0;
    if (!rolePreview_ || !PreviewClipNamesUnit(clip, unit)) return;
    auto* canvas = rolePreview_->getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    if (auto* label = canvas->canvas().findAs<engine::ui::Text>(Widgets::roleName))
        // The caption follows the interface language, as the kind's name does.
        label->text = platform::Localizer::global().translate("mainmenu_new_hero", kNewHeroPrefix) +
                      UnitLockData::GetRoleName(static_cast<UnitType>(unit), false);
}

// Polled like the free package, so the preview is hidden while the mode panel is open and returns
// afterwards. It is meant for a loaded user with at most one login, and at most four completed
// menu starts in the run.
void MainMenu::StartRolePreview() {
    if (!rolePreview_) return;
    SetActive(rolePreview_, true);
    if (!UserData::isLoaded || UserData::LoginNums > 1 || Showtimes > 4 || !CanShowMainBtn()) {
        SetActive(rolePreview_, false);
        return;
    }
    // The polls keep coming, but the callback and the first clip are set up once per menu.
    if (demoAnimationIsLoad) return;
    demoAnimationIsLoad = true;
    if (!baseAnimation_) {
        // A preview without its showcase still names the first hero.
        OnPreviewClip(BaseAnimation::AnimationName::BOOMER_BOOM);
        return;
    }
    // The token is checked before this is used, so a clip reported after the menu is gone does
    // nothing. The callback is installed before the list advances, so a clip announced by that
    // call reaches the label.
    baseAnimation_->state = [this, life = lifeToken()](BaseAnimation::AnimationName clip) {
        if (*life) OnPreviewClip(clip);
    };
    baseAnimation_->ListNextAnimation();
}

void MainMenu::PlayLevelOnStart() {
    // Until the data step has ended and a loading screen exists, the request stays stored and is
    // tried again next frame.
    if (levelOnStart.empty() || !startInitDone || !LoadingScreen::instance) return;
    // Taking the name out clears the request, so an unknown level is reported once and not on
    // every frame.
    const std::string name = std::exchange(levelOnStart, std::string());
    // A tower level asked for by name plays as the tower map would start it: in the tower's
    // slot with its number selected.
    if (constexpr std::string_view kTower = "center tower/"; name.starts_with(kTower)) {
        const std::string number = name.substr(kTower.size());
        // Digits only and at most three of them keep std::stoi from throwing: "center tower/12"
        // selects level 12, while "center tower/1234" leaves slot and selection as they were and
        // still goes to SetLevelToLoad.
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos && number.size() < 4) {
            CampaignData::SetSaveSlot(CampaignData::TOWER_SLOT);
            CampaignData::SetCampaignMapLevelSelected(std::stoi(number));
        }
    }
    // A tournament level asked for by name is the current round's: in the tournament's slot
    // and difficulty, against the ladder's opponent of that round.
    Personality* opponent = nullptr;
    // The data is needed at once here, before the schedule's own load at frame 40. If LoadNow
    // fails, the level is still tried, with no opponent and without the tournament's slot or
    // difficulty.
    if (name.starts_with("tournament/") && TournamentData::LoadNow()) {
        CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT);
        CampaignData::SetDifficulty(TournamentData::difficulty);
        opponent = TournamentData::GetOpponent(0);
    }
    if (!LevelLoader::SetLevelToLoad(name, opponent)) {
        engine::logger("frontend")->error("no level named \"{}\" to play; staying in the main menu", name);
        return;
    }
    LoadingScreen::ReleaseSceneHandle();
    // The routine is started on the loading screen, not on this menu, so it is not tied to the
    // menu's own lifetime.
    LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene("Game", true, 0.5f));
}

// --- buttons

void MainMenu::PlayButton() {
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load(MenuSceneChange::CampaignScene(), false);
    QvCallback::GetChannelState();
}

void MainMenu::PlayTournamentButton() {
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load("Tournament", false);
}

void MainMenu::EncylopediaButton() {
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load("GameGuide", false);
}

void MainMenu::AchievementsButton() {
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load("Achievements", false);
}

void MainMenu::CreditsButton() {
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load("Credits", false);
}

void MainMenu::StoreButton() {
    GConfigdata::PlayButtonSound();
    DestroyMenuMusic();
    MenuSceneChange::Load("Shop", false);
}

void MainMenu::PurchaseMenuButton() {
    GConfigdata::PlayButtonSound();
    DestroyMenuMusic();
    // The page request is stored before the scene is requested, so it is already in place when the
    // shop opens; SkinButton and OpenChestMenu do the same with their ShopEntry flags.
    Progress().SetShopOpensOnGemPage(true);
    MenuSceneChange::Load("Shop", false);
}

void MainMenu::SkinButton() {
    GConfigdata::PlayButtonSound();
    DestroyMenuMusic();
    ShopEntry::shouldOpenSkinShop = true;
    MenuSceneChange::Load("Shop", false);
}

void MainMenu::OpenChestMenu() {
    GConfigdata::PlayButtonSound();
    DestroyMenuMusic();
    ShopEntry::shouldOpenChestsShop = true;
    MenuSceneChange::Load("Shop", false);
}

void MainMenu::PlayMenuButton() {
    // The first press is recorded and saved at once. ShowStartGuidGo tests the same value, so the
    // guide does not come up again after it.
    if (UserData::HasLogined <= 0) {
        UserData::HasLogined = 1;
        UserData::Save();
    }
    HideStartGuidGo();
    if (playMenuAnimator_) playMenuAnimator_->SetTrigger("AnimateIn");
    if (mainMenuAnimator_) mainMenuAnimator_->SetTrigger("AnimateOut");
    GConfigdata::PlayButtonSound();
    QvCallback::SaveAnaData(0, 9001, 0, 0);
    // The preview is a scene root of its own, so the main panel's animation does not take it away
    // and it must be hidden here.
    SetActive(rolePreview_, false);
    showWidget(Widgets::startFreePackage, false);
}

// The reverse of PlayMenuButton for the two animators. The widgets hidden there are not restored
// here; the polls in update bring them back where their conditions still hold.
void MainMenu::MainMenuButton() {
    if (playMenuAnimator_) playMenuAnimator_->SetTrigger("AnimateOut");
    if (mainMenuAnimator_) mainMenuAnimator_->SetTrigger("AnimateIn");
    GConfigdata::PlayButtonSound();
}

void MainMenu::LeaderboardsButton() {
    // No platform leaderboard service on this build: its view is a screen still to come.
    GConfigdata::PlayButtonSound();
    MenuSceneChange::Load("Leaderboards", false);
}

void MainMenu::OpenLanguagePannel() {
    if (!languageSelectMenu_) {
        engine::logger("frontend")->warn("the main menu has no language menu");
        GConfigdata::PlayErrSound();
        return;
    }
    // The menu hides itself after awake has created it, so it is made active again before it is
    // told to show.
    SetActive(languageSelectMenu_, true);
    languageSelectMenu_->sendMessage("Show");
    GConfigdata::PlayButtonSound();
}

void MainMenu::HideSplash() { QvCallback::SplashOver(); }

// The channel state is read afresh before the popup opens. Tapping the popup closes it, through
// the handler added in bind.
void MainMenu::ChannelExtraBtnClick() {
    QvCallback::GetChannelState();
    showWidget(Widgets::channelExtraPopup, true);
}

void MainMenu::ShowFreeVideo() { showWidget(Widgets::freeVideoPopup, true); }
void MainMenu::ShowGiantPackage() { showWidget(Widgets::giantPackagePopup, true); }

void MainMenu::ShowVersionGo() {
    // The version notes open on the button and close on a tap of their own.
    auto* popup = widget(Widgets::versionPopup);
    if (!popup) return;
    // One handler serves both the button and the popup, hence the toggle. The text is fetched only
    // on opening, so the tap that closes it does not ask the host.
    popup->active = !popup->active;
    if (!popup->active) return;
    auto* text = dynamic_cast<engine::ui::Text*>(widget(Widgets::versionText));
    if (!text) return;
    try {
        text->text = VersionInfo::FormatVersioninfo();
    } catch (const HostError& e) {
        engine::logger("frontend")->warn("no version notes from the host: {}", e.what());
        // Replaces whatever an earlier opening left in the label.
        text->text = VersionInfo::kEmpty;
    }
}

void MainMenu::HideGiantPackage() { showWidget(Widgets::giantPackagePopup, false); }
void MainMenu::HidePrivacy() {
    if (privacy_) privacy_->HidePrivacy();
}
void MainMenu::HideStartGuidGo() { SetActive(startGuide_, false); }

// The panel is made visible first, then the notice component is told. Closing goes through that
// component as well, which got the panel in bind.
void MainMenu::ShowPrivacy() {
    if (QvCallback::IsBT()) return;
    showWidget(Widgets::privacyPopup, true);
    if (privacy_) privacy_->Shown();
}

void MainMenu::ShowStartGuidGo() {
    if (UserData::HasLogined <= 0) SetActive(startGuide_, true);
}

// --- process state

namespace {
// Hands Reset to the reset registry during static initialisation, before any menu exists.
const engine::ResetRegistrar resetEntry("MainMenu", &MainMenu::Reset);
}  // namespace

// Returns the process-wide counters to their first-run values, so the 60-frame schedule starts
// over. levelOnStart and loadOnlineProfile are left as they are, and the per-instance flags need
// no reset because a new menu has its own.
void MainMenu::Reset() {
    instance = nullptr;
    StartWithPlayMenuOpen = false;
    Showtimes = 0;
    FrameCount = 0;
    delayloaded = false;
    startInitDone = false;
}

// Also registers the two panel components, so this single call covers all three types.
void MainMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<MainMenu>("MainMenu");
    PlayMenu::registerComponent();
    PanelMotion::registerComponent();
}

}  // namespace ardenfall
