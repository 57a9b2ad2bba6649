/*
 * Fills the saga's mission panel and starts the chosen mission. Updatelevel stores the mission and
 * shows its first reward, the description is split into bullet lines, and LoadLevel passes the
 * stored mission to StartMission, which checks it, prepares the saga's save slot and asks the
 * loading screen for the next scene. A locked mission can be opened with gems or by watching a
 * video, and both end in ShowUnlocked. Widgets are found by path once, in Bind, which the methods
 * call themselves because they may run before awake. The victory menu at the end shows the crown
 * of the difficulty played.
 */
#include "modes/screens/saga/missions_start_panel.h"

#include <charconv>

#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_controller.h"
#include "frontend/menu_scene_change.h"
#include "progress/screens/deal_panels.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

spdlog::logger& Log() { return *engine::logger("saga"); }

void Trim(std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Blank text has to leave here, since substr with npos as its start would throw.
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The search goes on behind the inserted text, so a replacement may contain the text it replaces,
// as the coloured bullet does. The text to replace must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

const std::string kBullet = "\xE2\x80\xA2";  // •

}  // namespace

// Turns "-Survive 2 waves.'-No mowers." into two lines, "Survive 2 waves" and "No mowers", each
// led by a coloured bullet. Every hyphen becomes a bullet, also one inside a word. A null mission
// gives no lines, while an empty description gives one line with just the bullet.
std::vector<std::string> MissionsStartPanel::PrepareDescriptionText(const MissionLevelDataCache* levelData) {
    if (!levelData) return {};
    std::string t = levelData->description;
    Trim(t);
    ReplaceAll(t, "-", kBullet);
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        // Lines part at an apostrophe or, as the saga's own texts write them, a line break.
        const std::size_t at = t.find_first_of("'\n", from);
        std::string piece = t.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // Blanks go first, so that a full stop followed by a space is still the last character
        // when the stops are removed.
        Trim(piece);
        while (!piece.empty() && piece.back() == '.') piece.pop_back();
        // Only a piece without a leading bullet gets one, so lines written with a hyphen do not
        // end up with two.
        if (piece.compare(0, kBullet.size(), kBullet) != 0) piece = kBullet + piece;
        // The colour tag contains apostrophes, so it can be added only after the split; earlier,
        // the split would cut the tag apart.
        ReplaceAll(piece, kBullet, "<color='#EE4000'>" + kBullet + "</color>");
        out.push_back(std::move(piece));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

void MissionsStartPanel::Bind() {
    // The guard keeps the button handlers from being added twice, which would make one click act
    // twice.
    if (bound_) return;
    bound_ = true;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    // A panel's layout may lack some of these widgets, so the other methods test each pointer
    // before using it.
    engine::ui::Widget& root = canvas->canvas();
    auto text = [&](const char* path) { return root.findAs<engine::ui::Text>(path); };
    title = text("Panel/Title");
    objective = text("Panel/Objective");
    date = text("Panel/Date");
    tip = text("Panel/Tip");
    normalCompleted = root.find("Panel/Crowns/NormalCompleted");
    hardCompleted = root.find("Panel/Crowns/HardCompleted");
    insaneCompleted = root.find("Panel/Crowns/InsaneCompleted");
    normalCrownShadow = root.find("Panel/Crowns/NormalShadow");
    hardCrownShadow = root.find("Panel/Crowns/HardShadow");
    insaneCrownShadow = root.find("Panel/Crowns/InsaneShadow");
    crown = root.find("Panel/Crowns/Crown");
    noCrow = root.find("Panel/Crowns/NoCrown");
    unlockedPanel = root.find("Panel/Unlocked");
    gemsLockedPanel = root.find("Panel/GemsLocked");
    lockedPanel = root.find("Panel/Locked");
    unableToAffordPanel = root.find("Panel/GemsLocked/UnableToAfford");
    gemPrice = text("Panel/GemsLocked/GemButton/Price");
    rewardPanelgo = root.find("Panel/Reward");
    rewarditemcard.root = root.find("Panel/Reward/Card");
    rewarditemcard.title = text("Panel/Reward/Card/Title");
    rewarditemcard.amount = text("Panel/Reward/Card/Amount");
    rewarditemcard.mainImage = root.findAs<engine::ui::Image>("Panel/Reward/Card/Image");
    bulletPoints.clear();
    // Only the text children count as bullet lines, and their order in the layout is the order in
    // which the description fills them.
    if (engine::ui::Widget* bullets = root.find("Panel/Bullets"))
        for (const auto& w : bullets->children())
            if (auto* t = dynamic_cast<engine::ui::Text*>(w.get())) bulletPoints.push_back({t});
    auto on = [&](const char* path, std::function<void()> action) {
        if (auto* b = root.findAs<engine::ui::Button>(path)) b->onClick.push_back(std::move(action));
    };
    on("Panel/Unlocked/NormalButton", [this] { StartNormal(); });
    on("Panel/Unlocked/HardButton", [this] { StartHard(); });
    on("Panel/Unlocked/InsaneButton", [this] { StartInsane(); });
    on("Panel/GemsLocked/GemButton", [this] { UnlockLevelWithGems(); });
    on("Panel/GemsLocked/VideoButton", [this] { UnlockedWithVideo(); });
    on("Panel/GemsLocked/PackButton", [this] { OpenInfinitiPackDetails(); });
    on("Panel/CloseButton", [this] { Close(); });
}

void MissionsStartPanel::awake() { Bind(); }

void MissionsStartPanel::update() {
    // Measured in unscaled time, so a tip also goes away while the game's time is slowed or
    // stopped.
    if (tip && tip->active && world().time().unscaledTime() > tipUntil_) tip->active = false;
    if (gemPrice) gemPrice->text = std::to_string(MissionsController::gemCostToUnlockMission());
}

void MissionsStartPanel::ShowTip(const std::string& text) {
    Bind();
    if (!tip) return;
    tip->text = text;
    tip->active = true;
    // A new tip replaces the old one and gets its own full two seconds.
    tipUntil_ = world().time().unscaledTime() + 2.0f;
}

void MissionsStartPanel::Updatelevel(const MissionLevelDataCache& mission) {
    Bind();
    // LoadLevel and UnlockLevelWithGems work on this stored mission and do nothing until one is
    // set.
    level = mission;
    if (!mission.rewards.empty()) {
        if (rewardPanelgo) rewardPanelgo->active = true;
        // Only the first reward is shown, even when the mission lists more.
        const LootBoxData::LootBoxItem reward = LootBoxData::LootBoxItem::FromLevelReward(mission.rewards.front());
        rewarditemcard.Init(&reward, 0, false, true);
    } else if (rewardPanelgo) {
        rewardPanelgo->active = false;
    }
}

void MissionsStartPanel::SetupDescriptionsOnStartMissionPanel(const MissionLevelDataCache& levelData) {
    Bind();
    const std::vector<std::string> texts = PrepareDescriptionText(&levelData);
    for (std::size_t k = 0; k < bulletPoints.size(); ++k) {
        engine::ui::Text* line = bulletPoints[k].text;
        if (!line) continue;
        // Switched on first, because an earlier mission with fewer lines may have hidden this
        // widget. Widgets beyond the texts are hidden, and texts beyond the widgets are not shown:
        // with four widgets a fifth line is dropped.
        line->active = true;
        if (k < texts.size()) line->text = texts[k];
        else line->active = false;
    }
}

bool MissionsStartPanel::StartMission(const MissionLevelDataCache& mission, CampaignData::DIFFICULTY difficulty,
                                      bool showMiner, std::string* sceneOut) {
    // The mission number is credited with the win: a name that is no number starts nothing.
    std::int32_t number = 0;
    const char* first = mission.levelName.data();
    const char* last = first + mission.levelName.size();
    // The whole name has to be one number from 1 up: "12" gives 12, while "12b" stops before the
    // end, "0" is too small and a value too large for 32 bits reports an error. All this is
    // checked before the save slot is touched.
    const auto [end, error] = std::from_chars(first, last, number);
    if (mission.levelName.empty() || error != std::errc{} || end != last || number < 1) {
        Log().error("the saga cannot start a mission named \"{}\"", mission.levelName);
        LoadingScreen::Hide();
        return false;
    }
    const std::string name = "saga/" + mission.levelName;
    // A mission whose level cannot be loaded must not start whatever was loaded before it.
    if (!LevelLoader::SetLevelToLoad(name, nullptr)) {
        Log().error("the saga cannot start {}", name);
        LoadingScreen::Hide();
        return false;
    }
    // The order matters: the saga's slot is selected before the reset, so that no other campaign's
    // slot is cleared, and the mission's values are written after the reset and before the save.
    CampaignData::SetSaveSlot(kSagaSlot);
    CampaignData::ResetActiveSlot();
    CampaignData::upgradePoints(mission.upgradePoints);
    CampaignData::level(kSagaSlot);
    CampaignData::difficulty(difficulty);
    CampaignData::Save();
    shouldUseNoktaris = mission.shouldUseNoktaris;
    // The victory menu later asks this same controller for the difficulty.
    MissionsController::Instance().StartLevel(number, difficulty);
    // A mission that grants upgrade points goes by way of the armory, so 3 points lead to "Armory"
    // and 0 lead straight to "Game".
    const std::string scene = mission.upgradePoints > 0 ? "Armory" : "Game";
    if (sceneOut) *sceneOut = scene;
    MenuSceneChange::lastRequested = scene;
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::LoadLevelAsync(scene, showMiner, 0.25f);
    return true;
}

bool MissionsStartPanel::LoadLevel(CampaignData::DIFFICULTY difficulty) {
    Bind();
    // Once a start has succeeded, further clicks are ignored while the scene loads. The flag is
    // set only after success, so a mission that failed to start can be tried again.
    if (!level || leaving_) return false;
    if (!StartMission(*level, difficulty, showMinerLoadingForLongerLoadTimes, &scenename)) {
        ShowTip(kCannotLoadTip);
        return false;
    }
    leaving_ = true;
    return true;
}

// Changes only what the panel shows and stores nothing; a lasting unlock has to be made by the
// caller beforehand, as the gem path does through the controller.
void MissionsStartPanel::ShowUnlocked() {
    SoundManager::PlaySoundUserInterface("ShopBuy", 1.0f);
    if (unlockedPanel) unlockedPanel->active = true;
    if (gemsLockedPanel) gemsLockedPanel->active = false;
    if (unableToAffordPanel) unableToAffordPanel->active = false;
}

void MissionsStartPanel::UnlockLevelWithGems() {
    Bind();
    if (!level) return;
    // The controller decides whether the gems suffice; on a refusal the panel stays locked and
    // only the notice appears.
    if (MissionsController::Instance().UnlockLevelWithGems(level->index)) ShowUnlocked();
    else if (unableToAffordPanel) unableToAffordPanel->active = true;
}

void MissionsStartPanel::UnlockedWithVideo() {
    Bind();
    // The video can end after the panel is gone. The callback holds its own share of the token and
    // reads it before touching the panel, so the token must be captured by value.
    std::shared_ptr<bool> alive = gameObject().lifeToken();
    RewardedVideos().CreateVideo(
        98, 1, 10,
        [this, alive](std::int32_t result, std::int32_t) {
            if (*alive) OnVideoResult(result);
        },
        0, "", 0);
}

void MissionsStartPanel::OnVideoResult(std::int32_t result) {
    // Only a video watched to its end opens the mission, for this showing of the panel.
    if (result == RewardedVideoPort::kWatched) ShowUnlocked();
}

void MissionsStartPanel::OpenInfinitiPackDetails() { FullScreenProPackDealPanel::ShowProPackDeal(); }

void MissionsStartPanel::Open() {
    Bind();
    // With a MenuController the panel is shown and closed through it, otherwise by switching the
    // object itself. Open, Close and IsOpen must make the same choice, or the reported state would
    // not match the panel.
    if (auto* menu = getComponent<MenuController>()) menu->Show();
    else gameObject().setActive(true);
}

void MissionsStartPanel::Close() {
    if (auto* menu = getComponent<MenuController>()) menu->Close();
    else gameObject().setActive(false);
}

bool MissionsStartPanel::IsOpen() const {
    if (auto* menu = getComponent<MenuController>()) return menu->IsShown();
    return gameObject().activeInHierarchy();
}

void MissionsStartPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionsStartPanel>("MissionsStartPanel")
        .field("showMinerLoadingForLongerLoadTimes", &MissionsStartPanel::showMinerLoadingForLongerLoadTimes)
        .method("Close", &MissionsStartPanel::Close);
}

void MissionModeVictoryMenu::onEnable() {
    Level* running = Level::Instance;
    // Without a running level the crowns stay as they are.
    if (!running) return;
    // In any other game type the whole object switches itself off.
    if (running->GetGameType() != GameType::SAGA) {
        gameObject().setActive(false);
        return;
    }
    const CampaignData::DIFFICULTY d = MissionsController::Instance().GetCurrentDifficulty();
    auto show = [](engine::Object* o, bool on) {
        if (o) o->setActive(on);
    };
    // The difficulty matches at most one of the three, so the other crowns are switched off
    // explicitly; crowns not set in the scene are skipped.
    show(normalCrown, d == CampaignData::DIFFICULTY::NORMAL);
    show(hardCrown, d == CampaignData::DIFFICULTY::HARD);
    show(insaneCrown, d == CampaignData::DIFFICULTY::INSANE);
}

void MissionModeVictoryMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionModeVictoryMenu>("MissionModeVictoryMenu")
        .field("normalCrown", &MissionModeVictoryMenu::normalCrown)
        .field("hardCrown", &MissionModeVictoryMenu::hardCrown)
        .field("insaneCrown", &MissionModeVictoryMenu::insaneCrown);
}

}  // namespace ardenfall
