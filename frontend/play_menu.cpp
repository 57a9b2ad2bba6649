/*
 * Decides which modes the player may enter, paints the panel to match and carries a tap into the
 * mode's scene. The static rules combine campaign progress, channel and stored prefs; ShowMode
 * turns their answers into lock marks, and modeButton asks them again on a tap, then runs a
 * transition or ShowUnlockMask. A purchase there ends by pressing the mode's own button. The
 * kModeButtons table feeds the marks, the click bindings and that last press, so a mode missing
 * from it gets none of them.
 */
#include "frontend/play_menu.h"

#include <string>

#include "battle/ports/modes_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/campaign_menu.h"
#include "frontend/menu_scene_change.h"
#include "modes/saga/missions_controller.h"
#include "modes/tournament/tournament_data.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/sound/menu_music.h"
#include "startup/sound/sound_manager.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

std::int32_t TypeNumber(GameType t) { return static_cast<std::int32_t>(t); }

const GameRules::ModeEntry& Mode(GameType t) { return Modes().Rules(t).mode; }

std::int32_t UnlockLevel(GameType t) {
    // -1 passes the strict comparison in CanEnterGamemodeOfLevelnum even at progress 0.
    if (GConfigdata::EveryModeOpen()) return -1;
    return QvCallback::IsChannelOfNeedUserMoneyLockLevel() ? Mode(t).gemChannelUnlockLevel : Mode(t).unlockLevel;
}

// Developer builds and the editor open every mode; no gem lock holds one there.
bool IsGemUnlockType(GameType t) {
    // An empty key marks a mode that is not sold, so it follows progress alone even on a gem
    // channel.
    return !GConfigdata::EveryModeOpen() && QvCallback::IsChannelOfNeedUserMoneyLockLevel() &&
           *Mode(t).gemUnlockKey != '\0';
}

// The progress rule alone.
bool OpenByProgress(GameType t) {
    if (Mode(t).opensWithMissions) return !MissionsController::IsLocked();
    return PlayMenu::CanEnterGamemodeOfLevelnum(t);
}

// The panel's mode buttons besides the campaign's, with what a tap does; each wears its
// mode's lock mark at "<button>/Locked" (and the mission count at "<button>/Count").
struct ModeButton {
    GameType type;
    const char* button;
    void (PlayMenu::*press)();
};
constexpr ModeButton kModeButtons[] = {
    {GameType::SAGA, PlayMenu::Widgets::saga, &PlayMenu::SagaButton},
    {GameType::TOURNAMENT, PlayMenu::Widgets::tournament, &PlayMenu::PlayTournamentButton},
    {GameType::ENDLESS_GHOULS, PlayMenu::Widgets::endless, &PlayMenu::EndlessGhoulsButton},
    {GameType::TOWER, PlayMenu::Widgets::tower, &PlayMenu::TowerButton},
    {GameType::MATCH, PlayMenu::Widgets::online, &PlayMenu::OnlineBattleButton},
};

// Null for a type without a row in the table, such as CAMPAIGN; callers must check.
const ModeButton* ButtonOf(GameType t) {
    for (const ModeButton& m : kModeButtons)
        if (m.type == t) return &m;
    return nullptr;
}

void DestroyMenuMusic() {
    if (MenuMusic* music = MenuMusic::Instance()) engine::Object::destroyImmediate(&music->gameObject());
}

}  // namespace

// --- the rules

bool PlayMenu::ShouldGuideUsersToTheClassicCampaign() {
    auto* prefs = GamePrefs::store();
    // Without a prefs store the player counts as a first-timer, which keeps the modes behind
    // modeButton shut.
    return !prefs || prefs->getInt(kEntriesKey, 0) <= 0;
}

bool PlayMenu::CanEnterGamemodeOfLevelnum(GameType t) {
    // With an unlock level of 10, a best progress of 10 is still closed and 11 opens the mode.
    return UnlockLevel(t) < CampaignData::BestCampaignProgressOverSaveFiles();
}

// This query can write: on a gem channel the first call for a mode stores its answer. A mode first
// looked at too early stores 0 and stays closed after the level is passed, until UnLockGameMode
// stores 1.
bool PlayMenu::CanEnterGametype(GameType t) {
    const bool byProgress = OpenByProgress(t);
    if (!IsGemUnlockType(t)) return byProgress;
    auto* prefs = GamePrefs::store();
    const std::string key = GetKeyOfUnlockGametype(t);
    // With nowhere to keep the answer, progress decides each time.
    if (!prefs || key.empty()) return byProgress;
    if (!prefs->hasKey(key)) {
        // The first look decides; later progress does not open it, only gems do.
        prefs->setInt(key, byProgress ? 1 : 0);
        if (auto saved = prefs->save(); !saved)
            engine::logger("frontend")->warn("saving {} failed, kept for the next save: {}", key, saved.error());
    }
    return prefs->getInt(key, 0) > 0;
}

bool PlayMenu::LevelNumCanShowWxPannel(GameType t) {
    return IsGemUnlockType(t) && CampaignData::BestCampaignProgressOverSaveFiles() > 0;
}

std::string PlayMenu::GetKeyOfUnlockGametype(GameType t) { return Mode(t).gemUnlockKey; }

std::int32_t PlayMenu::GetGemsOfUnlockGametype(GameType t) {
    return QvCallback::IsChannelOfNeedUserMoneyLockLevelHigh() ? Mode(t).gemsHigh : Mode(t).gems;
}

void PlayMenu::SaveEnterGameTimes() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    const std::int32_t entries = prefs->getInt(kEntriesKey, 0);
    // At 500 the count still goes to 501; from there on nothing is written or saved.
    if (entries > kMaxCountedEntries) return;
    prefs->setInt(kEntriesKey, entries + 1);
    if (auto saved = prefs->save(); !saved)
        engine::logger("frontend")->warn("saving {} failed, kept for the next save: {}", kEntriesKey, saved.error());
}

void PlayMenu::LoadSound() {
    SoundManager::LoadInMainmenuFirst();
    SoundManager::LoadInMainmenuUnit();
    SoundManager::LoadInMainmenuEnd();
}

// --- the panel

engine::ui::Widget* PlayMenu::find(const char* path) const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(path) : nullptr;
}

void PlayMenu::show(const char* path, bool visible) const {
    // A path that finds no widget is ignored, so a panel may lack optional parts.
    if (auto* w = find(path)) w->active = visible;
}

void PlayMenu::ShowMode() {
    HideUnlockMask();
    // A first-time player sees no marks at all, and no mode is looked at (a look may decide it).
    const bool firstTime = ShouldGuideUsersToTheClassicCampaign();
    if (firstTime) CampaignMenu::IsFirst = true;
    show(Widgets::campaignPointer, firstTime);
    for (const ModeButton& m : kModeButtons) {
        const GameRules::LockMark mark = Mode(m.type).lockMark;
        if (mark == GameRules::LockMark::NONE) continue;
        // The order matters: `!firstTime` short-circuits, so CanEnterGametype cannot store a
        // "closed" answer for a player who has not begun.
        const bool open = !firstTime && CanEnterGametype(m.type);
        const std::string button = m.button;
        show((button + "/Locked").c_str(), !firstTime && !open);
        if (mark == GameRules::LockMark::LOCK_OR_COUNT) show((button + "/Count").c_str(), open);
    }
    HideWxPannel();
}

void PlayMenu::HideUnlockMask() { show(Widgets::lockedTip, false); }

void PlayMenu::ShowUnlockMask(GameType t) {
    // PressUnlockGems later reads the mode from here, so it must be set whenever the tip is shown.
    shownLockedType = t;
    show(Widgets::lockedTip, true);
    auto* text = dynamic_cast<engine::ui::Text*>(find(Widgets::lockedTipText));
    if (text) text->text = LangSpecial::GetUnlockedOfBattlenum(UnlockLevel(t));
    // A type numbered outside 0 to 5 leaves every picture hidden.
    for (std::int32_t i = 0; i < kLockPictures; ++i)
        show((std::string(Widgets::lockedTipPicture) + std::to_string(i)).c_str(), i == TypeNumber(t));
    // The tip is shared by the modes, so the purchase parts left from an earlier one go before the
    // early return below.
    show(Widgets::unlockGems, false);
    show(Widgets::wxUnlock, false);
    if (!IsGemUnlockType(t) || CampaignData::BestCampaignProgressOverSaveFiles() <= 0) return;
    const std::int32_t price = GetGemsOfUnlockGametype(t);
    show(Widgets::unlockGems, true);
    if (auto* priceText = dynamic_cast<engine::ui::Text*>(find(Widgets::unlockGemsPrice)))
        priceText->text = std::to_string(price);
    // The price replaces the level condition only once the level is passed. Before that the text
    // keeps naming the level, though the gem button already shows its price.
    if (text && CanEnterGamemodeOfLevelnum(t))
        text->text = LangSpecial::IsChinese() ? "请花费 " + std::to_string(price) + "钻石 解锁"
                                              : "Please Spend Gems  " + std::to_string(price) + "  Unlock";
    show(Widgets::wxUnlock, true);
    const bool links = QvCallback::IsChannelOCanShowWxRq();
    show(Widgets::wxLeftLink, links);
    show(Widgets::wxRightLink, links);
}

void PlayMenu::PressUnlockGems() {
    // Gems do not stand in for progress: the level must be passed before the purchase is tried.
    if (CanEnterGamemodeOfLevelnum(shownLockedType)) UnLockGameMode(shownLockedType);
    else Gtools::PlayErrSound();
}

bool PlayMenu::UnLockGameMode(GameType t) {
    if (!IsGemUnlockType(t)) return false;
    const std::int32_t price = GetGemsOfUnlockGametype(t);
    const std::string key = GetKeyOfUnlockGametype(t);
    auto* prefs = GamePrefs::store();
    // The record must be read before the commit scope: a first read saves itself.
    ShopSaveData::Load();
    // Everything that can refuse the sale is checked before the commit scope opens; a price of 0
    // or less is refused, not given away.
    if (price <= 0 || key.empty() || !prefs || GemController::Gems() < price) {
        Gtools::PlayErrSound();
        return false;
    }
    {
        // The gems and the mode they open land in one commit, or neither does.
        ShopSaveData::OneCommit together;
        if (!GemController::SpendGems(price)) {
            Gtools::PlayErrSound();
            return false;
        }
        // Any value above 0 reads as open in CanEnterGametype. It must be set before `together`
        // leaves its scope, to share the commit with the spent gems.
        prefs->setInt(key, 1);
    }
    Gtools::PlayBuySound();
    HideUnlockMask();
    // The press goes through modeButton again, which now finds the stored 1 and enters the mode.
    if (const ModeButton* m = ButtonOf(t)) (this->*(m->press))();
    return true;
}

void PlayMenu::SetScale() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    auto* area = find(Widgets::area);
    if (!canvas || !area) return;
    const auto screen = canvas->canvas().screenSize();
    const auto shape = QvCallback::ActivityNeedScale(screen.x, screen.y);
    // A shape class of 0 or less leaves the panel's scale untouched.
    if (shape.shapeClass <= 0) return;
    // An aspect of 1.4 gives 0.67, and 1.0 gives 0.67 - 0.35 * 0.4 = 0.53.
    const float s = NarrowScreenScale(shape.aspect);
    area->rect.localScale = {s, s};
}

void PlayMenu::HideWxPannel() {
    for (const char* w : {Widgets::wxUnlock, Widgets::wxGuide, Widgets::wxLeftLink, Widgets::wxRightLink})
        show(w, false);
}

void PlayMenu::JumptoWxguid() { show(Widgets::wxGuide, true); }

// --- buttons and transitions

void PlayMenu::modeButton(GameType t, void (PlayMenu::*transition)()) {
    // This comes before CanEnterGametype for the same reason as in ShowMode: a refused tap must
    // not fix the mode's stored answer.
    if (ShouldGuideUsersToTheClassicCampaign()) {
        GConfigdata::PlayErrSound();
        return;
    }
    const bool open = CanEnterGametype(t);
    GConfigdata::PlayButtonSound();
    if (open) (this->*transition)();
    else ShowUnlockMask(t);
}

void PlayMenu::PlayButton() {
    GConfigdata::PlayButtonSound();
    // Counting this entry is what ends the first-time state, so the other modes respond from then
    // on. The campaign skips modeButton because it has no lock.
    SaveEnterGameTimes();
    MenuSceneChange::Load(MenuSceneChange::CampaignScene(), true);
}

void PlayMenu::SagaButton() { modeButton(GameType::SAGA, &PlayMenu::TransitionToSaga); }
void PlayMenu::TowerButton() { modeButton(GameType::TOWER, &PlayMenu::TransitionToTower); }
void PlayMenu::EndlessGhoulsButton() { modeButton(GameType::ENDLESS_GHOULS, &PlayMenu::TransitionToEndlessGhouls); }
void PlayMenu::PlayTournamentButton() { modeButton(GameType::TOURNAMENT, &PlayMenu::TransitionToTournament); }
void PlayMenu::OnlineBattleButton() { modeButton(GameType::MATCH, &PlayMenu::TransitionToOnlineBattle); }

void PlayMenu::TransitionToTower() {
    SaveEnterGameTimes();
    LoadSound();
    MenuSceneChange::Load("TowerMap", true);
}

void PlayMenu::TransitionToSaga() {
    SaveEnterGameTimes();
    LoadSound();
    MenuSceneChange::Load("SagaMenu", true);
}

void PlayMenu::TransitionToEndlessGhouls() {
    auto* prefs = GamePrefs::store();
    // Without prefs the intro plays; this method only reads the flag.
    const bool introSeen = prefs && prefs->getInt(kEndlessIntroSeenKey, 0) > 0;
    SaveEnterGameTimes();
    LoadSound();
    MenuSceneChange::Load(introSeen ? "EndlessGhoulsPlay" : "EndlessGhoulsIntro", true);
}

void PlayMenu::TransitionToTournament() {
    DestroyMenuMusic();
    SaveEnterGameTimes();
    TournamentData::InitSpData();
    LoadSound();
    MenuSceneChange::Load("Tournament", true);
}

void PlayMenu::TransitionToOnlineBattle() {
    // Online play is no mode entry: the lobby is reached without counting.
    LoadSound();
    MenuSceneChange::Load("MatchScene", false);
}

// --- life cycle

void PlayMenu::bindButtons() {
    auto bind = [this](const char* path, void (PlayMenu::*action)()) {
        // Handlers are appended, so binding twice would make one tap act twice. A path that is
        // missing or is no Button is skipped.
        if (auto* b = dynamic_cast<engine::ui::Button*>(find(path)))
            b->onClick.push_back([this, action] { (this->*action)(); });
    };
    bind(Widgets::campaign, &PlayMenu::PlayButton);
    for (const ModeButton& m : kModeButtons) bind(m.button, m.press);
    bind(Widgets::unlockGems, &PlayMenu::PressUnlockGems);
    bind(Widgets::wxUnlock, &PlayMenu::JumptoWxguid);
    bind(Widgets::lockedTipClose, &PlayMenu::HideUnlockMask);
    if (auto* b = dynamic_cast<engine::ui::Button*>(find(Widgets::wxGuideClose)))
        b->onClick.push_back([this] { show(Widgets::wxGuide, false); });
}

void PlayMenu::awake() {
    instance = this;
    bindButtons();
}

void PlayMenu::start() {
    started_ = true;
    ShowMode();
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    // Recording the present state keeps update from taking a canvas that is already on for a fresh
    // opening.
    wasOpen_ = canvas && canvas->enabled();
}

void PlayMenu::onEnable() {
    if (!started_) return;  // start() shows it the first time
    Opened();
}

void PlayMenu::Opened() {
    ShowMode();
    // The marks are refreshed at once, the narrow-screen scale follows a second later.
    invoke([this] { SetScale(); }, 1.0f);
}

void PlayMenu::update() {
    // The panel opens when its canvas comes on (its animator scales it in).
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    const bool open = canvas && canvas->enabled();
    // Only the change from off to on counts; otherwise ShowMode would run each frame and close the
    // locked tip as soon as it appeared.
    if (open && !wasOpen_) Opened();
    wasOpen_ = open;
}

void PlayMenu::onDestroy() {
    // A panel that has already been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void PlayMenu::registerComponent() { engine::ComponentRegistry::instance().add<PlayMenu>("PlayMenu"); }

}  // namespace ardenfall
