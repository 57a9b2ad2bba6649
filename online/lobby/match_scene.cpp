/*
 * Runs the online lobby screen: start binds the buttons and fills the displays, Match opens a
 * search, and update polls that search until GoGame leaves for the battle or CancelMatch ends it.
 * The search state lives in the MatchConfig and MatchManager singletons, whose flags
 * UpdateMatching reads, while scores, names and the chosen army come from MatchData. Widgets are
 * looked up by path below root_, which start must set first; until then update does nothing.
 * Score, unit cards and registered panels are built later, each on its own counted frame.
 */
#include "online/lobby/match_scene.h"

#include <map>
#include <memory>
#include <utility>

#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/menu_sounds.h"
#include "frontend/scene_change.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "progress/campaign_data.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

// A function-local static is constructed on first use, so a builder registered while another
// source file initialises its globals still finds a live map.
std::map<std::string, std::vector<MatchScene::PanelBuilder>>& PanelBuilders() {
    static std::map<std::string, std::vector<MatchScene::PanelBuilder>> builders;
    return builders;
}

// Both members are static and outlive a scene object, so the reset registry is given the code that
// clears them. The panel builders are left alone here, so registrations are kept.
const engine::ResetRegistrar resetEntry("MatchScene", [] {
    MatchScene::fightBackId.clear();
    MatchScene::instance = nullptr;
});

// The rule sets the lobby offers a room's owner, in the order its choice steps through them.
constexpr LevelMode kOfferedModes[] = {LevelMode::TOWER, LevelMode::NORMAL};

// Every mode except NORMAL reads "Tower", so a mode added to kOfferedModes needs a label of its
// own here.
const char* LevelModeLabel(LevelMode mode) { return mode == LevelMode::NORMAL ? "Normal" : "Tower"; }

// Seconds the frame took, whatever the time scale a battle left behind.
float FrameSeconds(engine::World& world) { return world.time().unscaledDeltaTime(); }

}  // namespace

// Several builders may share one display name; RunPanelBuilders calls them in the order they were
// added.
void MatchScene::AddPanelBuilder(const std::string& display, PanelBuilder build) {
    PanelBuilders()[display].push_back(std::move(build));
}

// Gives null while root_ is unset, and the helpers below treat null as nothing to do.
engine::ui::Widget* MatchScene::Find(const std::string& path) const { return root_ ? root_->find(path) : nullptr; }

// Sets the widget's own flag only; WidgetShown asks for the whole hierarchy, so it can still
// answer false under a hidden parent.
void MatchScene::SetShown(const std::string& path, bool shown) {
    if (engine::ui::Widget* w = Find(path)) w->active = shown;
}

// dynamic_cast turns both a null widget and one of another type into null, so either case is
// skipped.
void MatchScene::SetText(const std::string& path, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(Find(path))) t->text = text;
}

std::string MatchScene::WidgetText(const char* path) const {
    const auto* t = dynamic_cast<engine::ui::Text*>(Find(path));
    return t ? t->text : std::string();
}

bool MatchScene::WidgetShown(const char* path) const {
    const engine::ui::Widget* w = Find(path);
    return w && w->activeInHierarchy();
}

// This is the score the bar has counted up or down to so far, which can lag behind profile.score.
std::int32_t MatchScene::ShownScore() const { return MatchData::Instance().lastScore; }

// The handler is appended, so binding the same button twice would run the action twice. It
// captures this as a raw pointer, so the component must outlive the button's clicks.
void MatchScene::Bind(const char* path, void (MatchScene::*action)()) {
    auto* button = dynamic_cast<engine::ui::Button*>(Find(path));
    if (!button) {
        engine::logger("online")->error("the lobby has no button {}", path);
        return;
    }
    button->onClick.push_back([this, action] { (this->*action)(); });
}

void MatchScene::awake() {
    instance = this;
    // The session is requested here, ahead of any search; UpdateMatching keeps asking while
    // isInitSuccess is still false.
    MatchConfig& c = MatchConfig::instance();
    c.Init();
    MatchManager::instance().Reply(true);
    c.shouldMatchAfterCancel = false;
}

void MatchScene::start() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        engine::logger("online")->error("the lobby has no canvas");
        return;
    }
    // Must come before the Bind and SetShown calls, which all search below it. Without a canvas it
    // stays null and update returns at once.
    root_ = &canvas->canvas();
    Bind(Widgets::matchButton, &MatchScene::Match);
    Bind(Widgets::cancelButton, &MatchScene::CancelMatch);
    Bind(Widgets::armoryButton, &MatchScene::ToArmory);
    Bind(Widgets::backButton, &MatchScene::BackToMainMenuButton);
    Bind(Widgets::dropdown, &MatchScene::NextLevelMode);
    Bind(Widgets::teamSize, &MatchScene::ToggleTeamSize);
    Bind(Widgets::lastStatue, &MatchScene::LastStatue);
    Bind(Widgets::nextStatue, &MatchScene::NextStatue);

    SetShown(Widgets::waitPannel, false);
    SetShown(Widgets::tip, false);
    SetShown(Widgets::newVersiontip, QvCallback::NeedUpdateOnlineVersion());

    // Online play has a campaign slot of its own; its upgrades start empty on the first visit.
    CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
    // The match slot has to be selected by now, or the clearing would hit another slot's upgrades.
    // The campaign is saved before the flag, so a stop between the two saves repeats the clearing
    // on the next visit instead of skipping it.
    MatchData& profile = MatchData::Instance();
    if (!profile.isClearUpgrades) {
        CampaignData::CSD().upgrades.clear();
        CampaignData::upgradePoints(0);
        CampaignData::Save();
        profile.isClearUpgrades = true;
        profile.Save();
    }
    if (MatchManager::instance().isCancelMatchOther) QvCallback::ReportData(60009, true, 0, true, "");

    // The rule set offered is the last one chosen; anything else offers the first.
    MatchConfig::instance().levelMode = profile.lastLevelMode;
    // Only the config falls back to the first offered mode; the profile keeps its saved value
    // until NextLevelMode writes a new one.
    bool offered = false;
    for (LevelMode m : kOfferedModes) offered = offered || m == profile.lastLevelMode;
    if (!offered) MatchConfig::instance().levelMode = kOfferedModes[0];
    ShowLevelMode();
    ShowTeamSize();
    ShowStatistics();
    SetRankImage(profile.lastScore);
}

void MatchScene::ShowStatistics() {
    const MatchData& profile = MatchData::Instance();
    SetText(Widgets::fightTimesText, std::to_string(profile.fightTimes));
    SetText(Widgets::winPosiText, lobby::WinPercentText(profile.fightTimes, profile.winTimes));
    SetText(Widgets::winReplyText, std::to_string(profile.winRepeatedly));
    SetText(Widgets::scoreText, std::to_string(profile.score));
    SetText(Widgets::nameText, profile.name);
}

void MatchScene::ShowLevelMode() { SetText(Widgets::dropdownLabel, LevelModeLabel(MatchConfig::instance().levelMode)); }

// Steps cyclically: from NORMAL at index 1, (1 + 1) % 2 gives 0, which is TOWER. A mode that is
// not in the list leaves `at` at 0, so the step lands on index 1. The choice is saved at once,
// which lets start restore it.
void MatchScene::NextLevelMode() {
    if (isMatching) return;
    MatchConfig& c = MatchConfig::instance();
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(kOfferedModes); ++i)
        if (kOfferedModes[i] == c.levelMode) at = i;
    c.levelMode = kOfferedModes[(at + 1) % std::size(kOfferedModes)];
    MatchData& profile = MatchData::Instance();
    profile.lastLevelMode = c.levelMode;
    profile.Save();
    ShowLevelMode();
}

void MatchScene::ShowTeamSize() { SetText(Widgets::teamSizeLabel, twoASide ? "2 v 2" : "1 v 1"); }

// Locked during a search because Match has already turned twoASide into the game mode, which also
// decides how many players count as a full room. The choice is not written to the profile.
void MatchScene::ToggleTeamSize() {
    if (isMatching) return;
    twoASide = !twoASide;
    ShowTeamSize();
}

// The tip stays up until the next Match hides it.
void MatchScene::ShowTip(const std::string& text) {
    SetText(std::string(Widgets::tip) + "/Text", text);
    SetShown(Widgets::tip, true);
    engine::logger("online")->info("lobby tip: {}", text);
}

// ------------------------------------------------------------------ matchmaking

void MatchScene::Match() {
    // A second press is ignored while a search runs, and so is any press once a scene change has
    // been accepted.
    if (isMatching || leaving_) return;
    MatchConfig& c = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    menu_sounds::PlayButton();
    // Makes UpdateMatching take a fresh waitTime when a room is found; a time left from an earlier
    // search could trip the no-progress limit at once.
    isStartWait = false;
    c.gameMode = twoASide ? GameMode::MULTIPLE_MATCH_PLAYER : GameMode::MATCH_PLAYER;
    // The go flags are cleared before the request, so a leftover one cannot send this search
    // straight to the battle.
    c.isGoGame = false;
    mm.isOnMatch = false;
    c.MatchPlayer();
    mm.Reply(true);
    // An optional hook; calling an empty one would throw, hence the test.
    if (chooseSpellsBeforeMatch) chooseSpellsBeforeMatch();
    isMatching = true;
    matchTime = 0.0f;
    SetShown(Widgets::waitPannel, true);
    SetShown(Widgets::tip, false);
    QvCallback::ReportData(60004, false, 0, true, "");
    // Set after the request: a leftover NO_MATCH would be read by UpdateMatching as a failed
    // search on the next frame.
    c.state = MatchState::MATCHING;
    mm.isCancelMatch = false;
    engine::logger("online")->info("lobby: matching");
}

void MatchScene::CancelMatch() {
    MatchConfig& c = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    // Marked before the early return below, so the wish to cancel is recorded even when the search
    // itself cannot be stopped here.
    mm.isCancelMatch = true;
    // A found room is answered by the properties writer, which reads the mark above.
    if (!isMatching || c.state == MatchState::MATCH_SUSSCES) return;
    isMatching = false;
    SetShown(Widgets::waitPannel, false);
    if (isDebug) {
        c.StopSyncFrame();
        c.CancelRoom();
    } else {
        QvCallback::ReportData(60005, false, 0, true, "");
        // With the state at NO_MATCH neither branch applies, and only the lobby's own search state
        // is cleaned up. UpdateMatching relies on this when it reports a failed match.
        if (c.state == MatchState::MATCHING) {
            c.CancelMatch(false);
            // Restarts the count that update keeps while the state is CANCEL_MATCHING; past the
            // limit, update cancels the room itself.
            cancelTime = 0.0f;
        } else if (c.state == MatchState::IN_ROOM) {
            c.CancelRoom();
        }
    }
    matchTime = 0.0f;
    mm.Reply(true);
    engine::logger("online")->info("lobby: matching cancelled");
}

void MatchScene::UpdateMatching(float dt) {
    MatchConfig& c = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    // Nothing about rooms is looked at until the session is up. matchTime keeps counting
    // meanwhile, so the text shown afterwards continues from the same wait.
    if (!c.isInitSuccess) {
        // A refused session is asked for again every few seconds, not every frame.
        const float now = world().time().unscaledTime();
        // Both tests are needed: isIniting prevents overlapping requests, and the time gate spaces
        // out requests that fail quickly.
        if (!c.isIniting && now >= initRetryAt_) {
            initRetryAt_ = now + kInitRetrySeconds;
            c.Init();
        }
        matchTime += dt;
        SetText(Widgets::waitText, lobby::InitingText(matchTime));
        return;
    }
    mm.isOnMatch = false;
    if (c.state == MatchState::MATCH_SUSSCES || c.state == MatchState::IN_ROOM) {
        SetShown(Widgets::cancelButton, false);
        const float now = world().time().unscaledTime();
        // Runs once per found room, on the first frame that sees it. lastAskTime_ starts at the
        // same moment, so the first repeated message waits a full kAskAgainSeconds.
        if (!isStartWait) {
            isStartWait = true;
            waitTime = now;
            lastAskTime_ = now;
        }
        // The limit applies only to IN_ROOM, a state CancelMatch can act on; in MATCH_SUSSCES it
        // would return early. The message goes out before CancelMatch gives up the room it travels
        // through.
        if (c.state == MatchState::IN_ROOM && now - waitTime > lobby::kNoProgressSeconds) {
            ShowTip(lobby::kNoAnswerTip);
            c.SendMessage("IS_CANCELED_MATCH");
            CancelMatch();
            return;
        }
        SetText(Widgets::waitText, lobby::kFoundText);
        AskAgainWhileWaiting(now);
    } else {
        SetText(Widgets::waitText, lobby::MatchingText(matchTime));
        SetShown(Widgets::cancelButton, true);
    }
    matchTime += dt;
    // Outside debug, isGoGame alone is not enough: the other side must also have confirmed. Until
    // both hold, the wait goes on and the checks below still run.
    if (c.isGoGame) {
        if (isDebug) {
            c.StartFrameSync();
        } else if (mm.isSucceseMatchOther) {
            GoGame(false);
            return;
        }
    }
    if (mm.isCancelMatchOther) {
        // Consumed here, so the same cancellation is not reported again on the next frame.
        mm.isCancelMatchOther = false;
        ShowTip(lobby::kOtherCancelledTip);
        CancelMatch();
    } else if (c.state == MatchState::NO_MATCH) {
        ShowTip(lobby::kMatchFailedTip);
        CancelMatch();
    }
}

// A text of the other device can pass before this one listens to the room: while a full
// room waits, both say again that they keep the match, and a guest without the owner's
// properties asks for them.
void MatchScene::AskAgainWhileWaiting(float now) {
    MatchConfig& c = MatchConfig::instance();
    // Once this player has cancelled, repeating "IS_SUCCESS_MATCH" would contradict it.
    if (c.state != MatchState::IN_ROOM || !c.room || MatchManager::instance().isCancelMatch) return;
    const RoomInfo info = c.room->Info();
    // Two a side needs 4 players and one a side needs 2; any other count means the room is not
    // full and nobody is asked.
    if (info.players.size() != (c.gameMode == GameMode::MULTIPLE_MATCH_PLAYER ? 4u : 2u)) return;
    if (now - lastAskTime_ < kAskAgainSeconds) return;
    lastAskTime_ = now;
    c.SendMessage("IS_SUCCESS_MATCH");
    // Only a guest still lacking isGoGame asks; the owner never sends this to itself.
    if (info.ownerId != c.playerId && !c.isGoGame) c.SendMessage("SET_AGAIN");
}

void MatchScene::GoGame(bool loopBack) {
    MatchConfig& c = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    isMatching = false;
    mm.isOnMatch = true;
    c.isGoGame = false;
    mm.isDebug = loopBack;
    mm.isFightBack = false;
    engine::logger("online")->info("lobby: to the battle in room {} as team {}", c.room ? c.room->RoomId() : "",
                                   mm.teamId);
    Leave("Game");
    // Stops scaled time only. The lobby's own counters use unscaled time, so they keep running
    // while the scene changes.
    world().time().setTimeScale(0.0f);
    // Done last, so the log line above still shows the team held before.
    if (loopBack) mm.teamId = -1;
}

// ------------------------------------------------------------------ other actions

void MatchScene::Leave(const std::string& scene) {
    // leaving_ takes the result of the request, so a refused change leaves it false and a later
    // press can try again.
    if (leaving_) return;
    leaving_ = ChangeSceneThroughOverlay(scene);
}

void MatchScene::ToArmory() {
    if (isMatching) return;
    menu_sounds::PlayButton();
    Leave("Armory");
}

// Does nothing during a search, so the search has to be cancelled before the lobby can be left.
void MatchScene::BackToMainMenuButton() {
    if (isMatching) return;
    menu_sounds::PlayButton();
    Leave("MainMenu");
}

// Our builds carry no advertisements in the lobby; the action stays for the scene's button.
void MatchScene::ShowAdv() {}

// ------------------------------------------------------------------ displays

void MatchScene::SetRankImage(std::int32_t score) {
    // Exactly the badge whose index equals the rank is shown, while stars fill from index 0: with
    // stars at 2, stars 0 and 1 show and the rest are hidden.
    const lobby::RankBadge badge = lobby::BadgeOf(score);
    for (int i = 0; i < kRankImages; ++i) SetShown(Widgets::rankBadge + std::to_string(i), i == badge.rank);
    for (int i = 0; i < kStars; ++i) SetShown(Widgets::star + std::to_string(i), i < badge.stars);
}

// The first drawing shows lastScore unchanged; each later call moves it by one StepScore towards
// profile.score. update calls this once per frame until the two are equal, which gives the
// counting animation.
void MatchScene::ShowScoreProgress(bool firstDrawing) {
    MatchData& profile = MatchData::Instance();
    std::int32_t shown = profile.lastScore;
    if (!firstDrawing) {
        const lobby::ScoreStep step = lobby::StepScore(shown, profile.score);
        shown = step.shown;
        if (step.redrawBadge) SetRankImage(shown);
        // A negative index means no star changes in this step.
        if (step.showStar >= 0) SetShown(Widgets::star + std::to_string(step.showStar), true);
        if (step.hideStar >= 0) SetShown(Widgets::star + std::to_string(step.hideStar), false);
    }
    const lobby::ScoreBar bar = lobby::ScoreBarOf(shown);
    if (auto* fill = dynamic_cast<engine::ui::Image*>(Find(Widgets::scoreProgress))) fill->fillAmount = bar.fill;
    SetText(Widgets::scoreProgressText, bar.text);
    if (profile.lastScore != shown) {
        profile.lastScore = shown;
        // Saved when the count reaches the ladder score, not on every point.
        if (shown == profile.score) {
            profile.Save();
            engine::logger("online")->info("lobby: the score bar reached {}", shown);
        }
    }
}

void MatchScene::CreateUnits() {
    engine::ui::Widget* panel = Find(Widgets::unitPanel);
    if (!panel) return;
    UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
    // Overwrites the types in memory only; nothing is saved at this point.
    if (team.useClassic) team.types = lobby::ClassicUnits();
    const std::vector<lobby::CardPlace> places = lobby::PlaceCards(team.types);
    // Each giant_health level adds a tenth: level 2 gives 1.2, so a back-row GIANT grows from 90
    // to 108. Other units ignore it.
    const float giantScale = 1.0f + 0.1f * static_cast<float>(CampaignData::GetUpgradeLevel("giant_health"));
    for (std::size_t i = 0; i < places.size(); ++i) {
        const lobby::CardPlace& p = places[i];
        engine::ui::Widget* card = nullptr;
        // Cards are reused by index, so calling this again restyles the existing ones and creates
        // only those that are lacking.
        if (i < cards_.size()) {
            card = cards_[i];
        } else {
            auto made = std::make_unique<engine::ui::Image>("Card" + std::to_string(i));
            made->raycastTarget = false;
            auto label = std::make_unique<engine::ui::Text>("Kind");
            label->rect = engine::ui::RectTransform::stretch();
            label->style.size = 12;
            label->style.align = engine::TextAlign::Center;
            label->style.verticalAlign = engine::TextVerticalAlign::Middle;
            label->raycastTarget = false;
            made->adopt(std::move(label));
            // The raw pointer is taken before the move, because `made` is empty afterwards. The
            // panel owns the card; cards_ only refers to it.
            card = made.get();
            panel->adopt(std::move(made));
            cards_.push_back(card);
        }
        card->active = true;
        // Valid because the cards put into cards_ above are created as Image.
        auto* image = static_cast<engine::ui::Image*>(card);
        image->color = p.backRow ? engine::Color{0.42f, 0.27f, 0.16f, 1.0f} : engine::Color{0.55f, 0.38f, 0.2f, 1.0f};
        const float size = p.backRow && p.kind == UnitType::GIANT ? 90.0f * giantScale : p.backRow ? 90.0f : 60.0f;
        // Width is 0.8 of the height, so a 60-high front card is 48 wide.
        card->rect = engine::ui::RectTransform::fixed({0.5f, 0.5f}, {p.x, p.y}, {size * 0.8f, size});
        // The card keeps its size; a mirrored card faces the centre.
        card->rect.localScale = {p.scaleX < 0.0f ? -1.0f : 1.0f, 1.0f};
        if (auto* label = card->findAs<engine::ui::Text>("Kind")) {
            label->text = std::string(to_string(p.kind));
            // The label is mirrored along with its card; the two flips cancel out and the text
            // reads the right way round.
            label->rect.localScale = {p.scaleX < 0.0f ? -1.0f : 1.0f, 1.0f};
        }
        card->setSiblingIndex(p.backRow ? 0 : p.sibling);
    }
    // Surplus cards are hidden, not destroyed: going from 8 places to 5 hides cards 5 to 7, ready
    // for reuse.
    for (std::size_t i = places.size(); i < cards_.size(); ++i) cards_[i]->active = false;
    CreateStatue(0);
}

// The argument is ignored, and SetStatue(0) redraws the current choice. Crowns are picked by
// index: income level 0 shows crown 0, and a level of kCrowns or more shows none.
void MatchScene::CreateStatue(std::int32_t) {
    SetStatue(0);
    const std::int32_t income = CampaignData::GetUpgradeLevel("statue_income");
    for (int i = 0; i < kCrowns; ++i) SetShown(Widgets::crown + std::to_string(i), i == income);
    // The sash is worn by an army in one skin set; the match slot's armies wear the default
    // skins, so no sash shows until the skin shop's sets reach the online team.
    SetShown(Widgets::sash, false);
    if (engine::ui::Widget* statue = Find(Widgets::statue)) {
        // Each statue_health level adds a tenth, so level 3 draws the statue at 1.3 times its
        // size.
        const float scale = 1.0f + 0.1f * static_cast<float>(CampaignData::GetUpgradeLevel("statue_health"));
        statue->rect.localScale = {scale, scale};
    }
}

void MatchScene::SetStatue(std::int32_t step) {
    if (isMatching) return;
    std::vector<std::int32_t> kinds;
    // Gathers only the kinds the scene has a widget for. choice.position counts within this list,
    // not in kind numbers: with kinds 0, 2 and 3 present, position 1 means kind 2.
    for (int i = 0; i < kStatueKinds; ++i)
        if (Find(Widgets::statueKind + std::to_string(i))) kinds.push_back(i);
    if (kinds.empty()) return;
    UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
    const lobby::StatueChoice choice = lobby::ChooseStatue(kinds, team.statueType, step, WidgetShown(Widgets::lastStatue),
                                                           WidgetShown(Widgets::nextStatue));
    for (std::size_t i = 0; i < kinds.size(); ++i)
        SetShown(Widgets::statueKind + std::to_string(kinds[i]), i == choice.position);
    const std::int32_t chosen = kinds[choice.position];
    // Saved only on a real change, so a redraw with step 0 writes nothing unless the stored kind
    // had to be replaced.
    if (team.statueType != chosen) {
        team.statueType = chosen;
        MatchData::Instance().SaveUnitsTeam();
    }
    SetShown(Widgets::lastStatue, choice.backShown);
    SetShown(Widgets::nextStatue, choice.forwardShown);
}

// A display without builders, or a scene without the panel, is skipped silently.
void MatchScene::RunPanelBuilders(const std::string& display, const char* panel) {
    const auto at = PanelBuilders().find(display);
    if (at == PanelBuilders().end()) return;
    engine::ui::Widget* parent = Find(panel);
    if (!parent) return;
    for (const PanelBuilder& build : at->second) build(*this, *parent);
}

// ------------------------------------------------------------------ frames

void MatchScene::update() {
    if (!root_) return;
    const float dt = FrameSeconds(world());
    if (isMatching) UpdateMatching(dt);
    MatchConfig& c = MatchConfig::instance();
    // Checked outside UpdateMatching because CancelMatch has already cleared isMatching by the
    // time this state is waited out.
    if (c.state == MatchState::CANCEL_MATCHING) {
        cancelTime += dt;
        if (cancelTime > lobby::kCancelRoomSeconds) {
            c.CancelRoom();
            c.state = MatchState::NO_MATCH;
        }
    }
    // The count rises by one per update and is compared for equality, so each stage runs once. The
    // stages share one else-if chain, so their frame constants must differ.
    ++frameid;
    if (frameid == kUnitsFrame) {
        ShowScoreProgress(true);
        CreateUnits();
        RunPanelBuilders("spells", Widgets::spellSlots);
    } else if (frameid == kRewardFrame) {
        RunPanelBuilders("reward", Widgets::rewardPanel);
        RunPanelBuilders("achievement", Widgets::achievementPanel);
    } else if (frameid == kFightbackFrame) {
        RunPanelBuilders("fightback", Widgets::fightbackPanel);
    }
    // Meant to follow the first drawing, which shows the old score that this then counts away
    // from.
    if (frameid >= kScoreAnimationFrame && MatchData::Instance().lastScore != MatchData::Instance().score)
        ShowScoreProgress(false);
    // The back key cancels a running search; only when none is running does it leave for the main
    // menu.
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) {
        if (isMatching) {
            CancelMatch();
        } else {
            BackToMainMenuButton();
        }
    }
}

void MatchScene::onDestroy() {
    // A newer lobby may have set instance in its awake before this one is destroyed, so only this
    // object's own pointer is cleared.
    if (instance == this) instance = nullptr;
}

void MatchScene::registerComponent() {
    // The registered names are plain strings, so renaming a method in C++ does not change the name
    // it is looked up by. isDebug is exposed as a field and switches both the cancel path and the
    // start of frame sync.
    engine::ComponentRegistry::instance()
        .add<MatchScene>("MatchScene")
        .field("isDebug", &MatchScene::isDebug)
        .method("Match", &MatchScene::Match)
        .method("CancelMatch", &MatchScene::CancelMatch)
        .method("ToArmory", &MatchScene::ToArmory)
        .method("BackToMainMenuButton", &MatchScene::BackToMainMenuButton)
        .method("ShowAdv", &MatchScene::ShowAdv)
        .method("NextLevelMode", &MatchScene::NextLevelMode)
        .method("ToggleTeamSize", &MatchScene::ToggleTeamSize)
        .method("NextStatue", &MatchScene::NextStatue)
        .method("LastStatue", &MatchScene::LastStatue);
}

}  // namespace ardenfall
