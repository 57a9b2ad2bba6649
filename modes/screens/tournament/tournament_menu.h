#pragma once
// The "Tournament" scene's hub: it reads the tournament record and shows one of its screens
// (the wait timer, the start board, the resume board, the ladder, the win/loss screen), the
// crowns per difficulty and the ways back to the main menu, the shop and the achievements.
// It also fills the portrait table the ladder draws its cards from.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "modes/tournament/tournament_data.h"
#include "progress/screens/item_shop.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

// A screen the menu shows or hides: an object of the scene (its own canvas) or a widget of
// the menu's canvas.
struct TournamentScreenRef {
    engine::Object* object = nullptr;
    engine::ui::Widget* widget = nullptr;
    void Show(bool shown) const;
    bool Shown() const;
    explicit operator bool() const { return object || widget; }
};

// The wait between tournaments: hours and minutes left, the bar that empties over the
// three hours, and the gems a skip costs.
class TournamentWaitTimer {
public:
    engine::ui::Text* hoursText = nullptr;
    engine::ui::Text* minutesText = nullptr;
    engine::ui::Text* gemsToSkipText = nullptr;
    engine::ui::Widget* waitBoard = nullptr;
    engine::ui::Widget* readyToStartBoard = nullptr;
    engine::ui::Widget* barTransform = nullptr;

    void Bind(engine::ui::Widget& timerScreen);
    void Update(std::int64_t secondsToWait, std::int32_t gemCost);
    static std::int64_t Hours(std::int64_t s) { return s / 3600; }
    static std::int64_t Minutes(std::int64_t s) { return s / 60 - (s / 3600) * 60; }

private:
    float barWidth_ = -1;
};

// The running tournament's round and difficulty.
class TournamentResumeBoard {
public:
    engine::ui::Text* difficulty = nullptr;
    engine::ui::Text* round = nullptr;
    void Bind(engine::ui::Widget& resumeScreen);
    void OnEnable();
};

class TournamentMenu : public engine::Component {
public:
    static constexpr const char* kScene = "Tournament";

    // Scene paths: a name of a root object of the scene, else a widget path in the menu's canvas.
    std::string tournamentBoard, tournamentScreen, timerScreen, resumeScreen, startScreen, winLossCanvas,
        avatarSelection, contestantList, backButton, topRightMenu, trophyRoom, crownsText, normalCrowns, hardCrowns,
        insaneCrowns;

    TournamentScreenRef tournamentBoardRef, tournamentScreenRef, timerScreenRef, resumeScreenRef, startScreenRef,
        winLossCanvasRef, avatarSelectionRef, contestantListRef, backButtonRef, topRightMenuRef, trophyRoomRef;
    // The infinity pack's offer card, when the scene has one.
    PurchaseGemsCard buyInfinityPackPanel;
    engine::ui::Text* crownsTextWidget = nullptr;
    engine::ui::Text* normalCrownsText = nullptr;
    engine::ui::Text* hardCrownsText = nullptr;
    engine::ui::Text* insaneCrownsText = nullptr;
    engine::ui::Text* startRefusalText = nullptr;

    // Icon key to portrait sprite; null where the sprite set has none (or is not loaded yet).
    using Portrait = decltype(TournamentData::GetPersonSp(std::string()));
    std::map<std::string, Portrait> avatars;
    TournamentWaitTimer waitTimer;
    TournamentResumeBoard resumeBoard;
    bool started = false;
    // The screen was chosen on the loaded record.
    bool screenChosen = false;
    bool boardAnimated = false;

    void ShowRelevantScreen();
    void HideScreens();
    void ShowStartScreen();
    void ShowTimerScreen();
    void ShowLadderScreen();
    void ShowTournamentScreen();
    void ShowWinLossScreen();
    void ShowContestants(bool shown);
    void ShowAvatarSelection(bool shown);

    void Back();
    void OpenAchievements();
    void OpenShop();
    void SkipTimer();
    void StartTournament(std::int32_t difficulty);
    void InitQv(std::int32_t needhighadv);

    // The screen for a state (and the scene left last, for a running tournament).
    enum class Screen { TIMER, START, LADDER, RESUME, WIN_LOSS };
    static Screen ScreenFor(TournamentData::STATE state, const std::string& previousLevel);
    void FillAvatars();
    void FillCrowns();

    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    TournamentScreenRef Ref(const std::string& path) const;
    void Leave(const std::string& scene);
    bool bound_ = false;
    bool leaving_ = false;
};

}  // namespace ardenfall
