#include "modes/screens/tournament/tournament_menu.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/screens/deal_panels.h"
#include "progress/shop_data.h"
#include "progress/shop_entry.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

engine::ui::Widget* RootOf(const engine::Component& c) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

void OnClick(engine::ui::Widget* root, const char* path, std::function<void()> action) {
    if (!root) return;
    if (auto* button = root->findAs<engine::ui::Button>(path)) button->onClick.push_back(std::move(action));
}

std::string DifficultyName(Difficulty d) { return CampaignData::DifficultyToString(d); }

}  // namespace

// --- screens

void TournamentScreenRef::Show(bool shown) const {
    if (object) object->setActive(shown);
    if (widget) widget->active = shown;
}

bool TournamentScreenRef::Shown() const {
    if (object) return object->activeSelf();
    return widget && widget->active;
}

// --- the wait timer

void TournamentWaitTimer::Bind(engine::ui::Widget& timerScreen) {
    waitBoard = timerScreen.find("WaitBoard");
    readyToStartBoard = timerScreen.find("ReadyToStartBoard");
    hoursText = timerScreen.findAs<engine::ui::Text>("WaitBoard/Hours");
    minutesText = timerScreen.findAs<engine::ui::Text>("WaitBoard/Minutes");
    gemsToSkipText = timerScreen.findAs<engine::ui::Text>("WaitBoard/SkipButton/Gems");
    barTransform = timerScreen.find("WaitBoard/BarBack/Bar");
}

void TournamentWaitTimer::Update(std::int64_t s, std::int32_t gemCost) {
    if (s <= 0) {
        if (readyToStartBoard) readyToStartBoard->active = true;
        if (waitBoard) waitBoard->active = false;
        return;
    }
    if (waitBoard) waitBoard->active = true;
    if (readyToStartBoard) readyToStartBoard->active = false;
    if (hoursText) hoursText->text = std::to_string(Hours(s));
    if (minutesText) minutesText->text = std::to_string(Minutes(s));
    if (barTransform) {
        // The bar is stretched in its frame; the scale is its share of the frame's width.
        barTransform->rect.pivot.x = 0;
        barTransform->rect.localScale.x =
            std::clamp(static_cast<float>(s) / static_cast<float>(TournamentData::SECONDS_TO_WAIT), 0.0f, 1.0f);
    }
    if (gemsToSkipText) gemsToSkipText->text = std::to_string(gemCost);
}

// --- the resume board

void TournamentResumeBoard::Bind(engine::ui::Widget& resumeScreen) {
    difficulty = resumeScreen.findAs<engine::ui::Text>("Difficulty");
    round = resumeScreen.findAs<engine::ui::Text>("Round");
}

void TournamentResumeBoard::OnEnable() {
    if (TournamentData::GetTournamentState() != TournamentData::STATE::IN_PROGRESS) return;
    if (round) round->text = TournamentData::GetTournamentRound();
    if (difficulty) difficulty->text = DifficultyName(TournamentData::difficulty);
}

// --- the menu

TournamentScreenRef TournamentMenu::Ref(const std::string& path) const {
    TournamentScreenRef ref;
    if (path.empty()) return ref;
    if (engine::Scene* scene = gameObject().scene())
        for (engine::Object* o : scene->rootObjects())
            if (o->name() == path) ref.object = o;
    if (!ref.object)
        if (engine::ui::Widget* root = RootOf(*this)) ref.widget = root->find(path);
    if (!ref) engine::logger("modes")->error("the tournament menu finds no screen \"{}\"", path);
    return ref;
}

void TournamentMenu::Bind() {
    if (bound_) return;
    bound_ = true;
    tournamentBoardRef = Ref(tournamentBoard);
    tournamentScreenRef = Ref(tournamentScreen);
    timerScreenRef = Ref(timerScreen);
    resumeScreenRef = Ref(resumeScreen);
    startScreenRef = Ref(startScreen);
    winLossCanvasRef = Ref(winLossCanvas);
    avatarSelectionRef = Ref(avatarSelection);
    contestantListRef = Ref(contestantList);
    backButtonRef = Ref(backButton);
    topRightMenuRef = Ref(topRightMenu);
    trophyRoomRef = Ref(trophyRoom);
    engine::ui::Widget* root = RootOf(*this);
    if (!root) return;
    crownsTextWidget = root->findAs<engine::ui::Text>(crownsText);
    normalCrownsText = root->findAs<engine::ui::Text>(normalCrowns);
    hardCrownsText = root->findAs<engine::ui::Text>(hardCrowns);
    insaneCrownsText = root->findAs<engine::ui::Text>(insaneCrowns);
    if (timerScreenRef.widget) waitTimer.Bind(*timerScreenRef.widget);
    if (resumeScreenRef.widget) {
        resumeBoard.Bind(*resumeScreenRef.widget);
        startRefusalText = nullptr;
    }
    if (startScreenRef.widget) startRefusalText = startScreenRef.widget->findAs<engine::ui::Text>("Refusal");
    if (tournamentScreenRef.object)
        if (auto* ladder = tournamentScreenRef.object->getComponent<TournamentLadder>()) ladder->tournamentMenu = this;
    OnClick(root, "BackButton", [this] { Back(); });
    if (engine::ui::Widget* pack = root->find(FullScreenProPackDealPanel::kSku)) {
        buyInfinityPackPanel = PurchaseGemsCard::FromWidget(pack);
        OnClick(root, FullScreenProPackDealPanel::kSku, [this] { buyInfinityPackPanel.Purchase(); });
    }
    OnClick(root, "TopRightMenu/AchievementsButton", [this] { OpenAchievements(); });
    OnClick(root, "TopRightMenu/ShopButton", [this] { OpenShop(); });
    OnClick(root, "TournamentBoard/TimerScreen/WaitBoard/SkipButton", [this] { SkipTimer(); });
    OnClick(root, "TournamentBoard/TimerScreen/ReadyToStartBoard/ReadyButton", [this] {
        GConfigdata::PlayButtonSound();
        ShowRelevantScreen();
    });
    OnClick(root, "TournamentBoard/StartScreen/Normal", [this] { StartTournament(0); });
    OnClick(root, "TournamentBoard/StartScreen/Hard", [this] { StartTournament(1); });
    OnClick(root, "TournamentBoard/StartScreen/Insane", [this] { StartTournament(2); });
    OnClick(root, "TournamentBoard/ResumeScreen/ResumeButton", [this] {
        GConfigdata::PlayButtonSound();
        ShowLadderScreen();
    });
    OnClick(root, "TournamentBoard/ContestantsButton", [this] {
        GConfigdata::PlayButtonSound();
        ShowContestants(true);
    });
    OnClick(root, "TournamentBoard/AvatarButton", [this] {
        GConfigdata::PlayButtonSound();
        ShowAvatarSelection(true);
    });
}

TournamentMenu::Screen TournamentMenu::ScreenFor(TournamentData::STATE state, const std::string& previousLevel) {
    switch (state) {
    case TournamentData::STATE::WAITING: return Screen::TIMER;
    case TournamentData::STATE::READY_TO_START: return Screen::START;
    case TournamentData::STATE::IN_PROGRESS: return previousLevel == "MainMenu" ? Screen::RESUME : Screen::LADDER;
    case TournamentData::STATE::WIN_LOSS: return Screen::WIN_LOSS;
    }
    return Screen::START;
}

void TournamentMenu::ShowRelevantScreen() {
    Bind();
    HideScreens();
    switch (ScreenFor(TournamentData::GetTournamentState(), LoadingScreen::previousLevel)) {
    case Screen::TIMER: return ShowTimerScreen();
    case Screen::START: return ShowStartScreen();
    case Screen::LADDER: return ShowLadderScreen();
    case Screen::RESUME: return ShowTournamentScreen();
    case Screen::WIN_LOSS: return ShowWinLossScreen();
    }
}

void TournamentMenu::HideScreens() {
    Bind();
    for (const TournamentScreenRef* r : {&winLossCanvasRef, &avatarSelectionRef, &contestantListRef, &tournamentScreenRef,
                                         &timerScreenRef, &tournamentBoardRef, &resumeScreenRef, &startScreenRef})
        r->Show(false);
    backButtonRef.Show(true);
    topRightMenuRef.Show(true);
}

void TournamentMenu::ShowStartScreen() {
    HideScreens();
    if (startRefusalText) startRefusalText->text.clear();
    startScreenRef.Show(true);
    tournamentBoardRef.Show(true);
}

void TournamentMenu::ShowTimerScreen() {
    HideScreens();
    timerScreenRef.Show(true);
    tournamentBoardRef.Show(true);
    waitTimer.Update(TournamentData::SecondsToWait(), TournamentData::GemCostToSkip());
}

void TournamentMenu::ShowLadderScreen() {
    HideScreens();
    tournamentScreenRef.Show(true);
    backButtonRef.Show(false);
    topRightMenuRef.Show(false);
}

void TournamentMenu::ShowTournamentScreen() {
    HideScreens();
    resumeScreenRef.Show(true);
    tournamentBoardRef.Show(true);
    resumeBoard.OnEnable();
}

void TournamentMenu::ShowWinLossScreen() { winLossCanvasRef.Show(true); }

void TournamentMenu::ShowContestants(bool shown) { contestantListRef.Show(shown); }

void TournamentMenu::ShowAvatarSelection(bool shown) { avatarSelectionRef.Show(shown); }

void TournamentMenu::FillCrowns() {
    if (crownsTextWidget) crownsTextWidget->text = std::to_string(TournamentData::crownsNormal);
    if (normalCrownsText) normalCrownsText->text = std::to_string(TournamentData::crownsNormal);
    if (hardCrownsText) hardCrownsText->text = std::to_string(TournamentData::crownsHard);
    if (insaneCrownsText) insaneCrownsText->text = std::to_string(TournamentData::crownsInsane);
}

void TournamentMenu::FillAvatars() {
    avatars.clear();
    for (int t = 0; t < Personality::kTypeCount; ++t) {
        const std::string key = TournamentLadder::IconKey(Personality::TypeName(static_cast<Personality::Type>(t)));
        avatars[key] = TournamentData::GetPersonSp(key);
    }
    for (const char* name : {"NONE", "MINER", "ZAZEVOVARO", "RODURIVU", "RARUZEZE", "DORURURU", "GIANT"}) {
        const std::string key = TournamentLadder::IconKey(name);
        avatars[key] = TournamentData::GetPersonSp(key);
    }
}

void TournamentMenu::start() {
    Bind();
    TournamentData::InitSpData();
    world().time().setTimeScale(1.0f);
    ShopLoader::Load();
    TournamentData::Load();
    trophyRoomRef.Show(false);
    if (buyInfinityPackPanel.root) buyInfinityPackPanel.Init(true);
    // The record may still be on its way: the board waits for it rather than show the start
    // screen of a tournament that is in fact running.
    HideScreens();
    if (TournamentData::isLoaded) {
        ShowRelevantScreen();
        screenChosen = true;
    }
    FillCrowns();
    FillAvatars();
    InitQv(0);
    started = true;
}

void TournamentMenu::InitQv(std::int32_t) {
    PublisherPort& publisher = Publisher();
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv()) return;
    PublisherPort::CombinQv qv;
    qv.showId = 133;
    qv.showType = QvCallback::IsWeixin() ? 3 : 1;
    qv.place = publisher.NoNeedAdvBg() ? 105 : QvCallback::IsWeixin() ? 115 : 5;
    qv.delayMs = 500 + static_cast<std::int32_t>(world().random().value() * 200.0f);
    qv.bannerMode = 0;
    qv.reward = 0;
    qv.reportType = 0;
    qv.forceBanner = false;
    qv.bannerStyleOnly = false;
    publisher.CreateCombinQv(qv);
}

void TournamentMenu::onDestroy() { Publisher().ForceCloseHisQv(true); }

void TournamentMenu::update() {
    if (!started) return;
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) {
        // The ladder and the win/loss screen are left by their own controls.
        if (backButtonRef.Shown()) Back();
    }
    if (buyInfinityPackPanel.root) buyInfinityPackPanel.root->active = buyInfinityPackPanel.ShowsAsPackOffer();
    if (!TournamentData::isLoaded) return;
    if (!screenChosen) {
        screenChosen = true;
        ShowRelevantScreen();
        FillCrowns();
        FillAvatars();
    }
    if (timerScreenRef.Shown()) waitTimer.Update(TournamentData::SecondsToWait(), TournamentData::GemCostToSkip());
    if (!boardAnimated && TournamentData::personalitiesLoaded && TournamentData::dataLoaded) {
        boardAnimated = true;
        if (auto* animator = getComponent<engine::Animator>()) {
            animator->setEnabled(true);
            animator->SetTrigger("TournamentBoardStart");
        }
    }
}

void TournamentMenu::Leave(const std::string& scene) {
    if (leaving_) return;
    leaving_ = true;
    MenuSceneChange::Load(scene, true);
}

void TournamentMenu::Back() {
    GConfigdata::PlayButtonSound();
    MainMenu::StartWithPlayMenuOpen = true;
    Leave("MainMenu");
}

void TournamentMenu::OpenAchievements() {
    GConfigdata::PlayButtonSound();
    Leave("Achievements");
}

void TournamentMenu::OpenShop() {
    GConfigdata::PlayButtonSound();
    ShopEntry::shouldOpenGemShop = true;
    Leave("Shop");
}

void TournamentMenu::SkipTimer() {
    if (GemController::Gems() >= TournamentData::GemCostToSkip() && TournamentData::SkipWaitingForGems()) {
        GConfigdata::PlayGemsEngoughSound();
        ShowRelevantScreen();
        return;
    }
    GConfigdata::PlayGemsNotEngoughSound();
    ShopEntry::shouldOpenGemShop = true;
    Leave("Shop");
}

void TournamentMenu::StartTournament(std::int32_t difficulty) {
    GConfigdata::PlayButtonSound();
    const Difficulty d = static_cast<Difficulty>(std::clamp(difficulty, 0, 2));
    if (!TournamentData::StartTournament(d)) {
        // The data falls short of a ladder for this difficulty: say so and stay.
        engine::logger("modes")->error("the tournament cannot start: {}", TournamentData::lastStartRefusal);
        if (startRefusalText) startRefusalText->text = TournamentData::lastStartRefusal;
        GConfigdata::PlayErrSound();
        return;
    }
    ShowLadderScreen();
}

void TournamentMenu::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TournamentMenu")) return;
    registry.add<TournamentMenu>("TournamentMenu")
        .field("tournamentBoard", &TournamentMenu::tournamentBoard)
        .field("tournamentScreen", &TournamentMenu::tournamentScreen)
        .field("timerScreen", &TournamentMenu::timerScreen)
        .field("resumeScreen", &TournamentMenu::resumeScreen)
        .field("startScreen", &TournamentMenu::startScreen)
        .field("winLossCanvas", &TournamentMenu::winLossCanvas)
        .field("avatarSelection", &TournamentMenu::avatarSelection)
        .field("contestantList", &TournamentMenu::contestantList)
        .field("backButton", &TournamentMenu::backButton)
        .field("topRightMenu", &TournamentMenu::topRightMenu)
        .field("trophyRoom", &TournamentMenu::trophyRoom)
        .field("crownsText", &TournamentMenu::crownsText)
        .field("normalCrowns", &TournamentMenu::normalCrowns)
        .field("hardCrowns", &TournamentMenu::hardCrowns)
        .field("insaneCrowns", &TournamentMenu::insaneCrowns)
        .method("ShowRelevantScreen", &TournamentMenu::ShowRelevantScreen)
        .method("HideScreens", &TournamentMenu::HideScreens)
        .method("ShowStartScreen", &TournamentMenu::ShowStartScreen)
        .method("ShowTimerScreen", &TournamentMenu::ShowTimerScreen)
        .method("ShowLadderScreen", &TournamentMenu::ShowLadderScreen)
        .method("ShowTournamentScreen", &TournamentMenu::ShowTournamentScreen)
        .method("ShowWinLossScreen", &TournamentMenu::ShowWinLossScreen)
        .method("Back", &TournamentMenu::Back)
        .method("OpenAchievements", &TournamentMenu::OpenAchievements)
        .method("OpenShop", &TournamentMenu::OpenShop)
        .method("SkipTimer", &TournamentMenu::SkipTimer);
}

}  // namespace ardenfall
