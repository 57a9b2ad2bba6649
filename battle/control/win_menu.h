#pragma once
// The result screens of the battle: the win panel (WinMenu) and the defeat panels
// (DefeatMenu). Each lives on a screen object of the battle scene whose canvas declares
// the widgets; the parts are found by name when the panel wakes, and the panel's buttons
// lead to the battle controller's leaving paths.
//
// Win panel widgets: "Title", "TournamentProfiles" (one child per tournament opponent,
// named after the opponent), "EndlessBackground", "GemsEndlessText", "GemsText",
// "TimeText", "GemLandingPad", "GemLandingPadTournament", "WinMessage", "ShareButton",
// "ContinueButton", "RestartButton", "NoAdsButton", "Tips" (with "TipsText"), "Parchment" (recoloured in
// the review layout).
// Defeat panel widgets: "Message", "TimeText", "RetryButton", "QuitButton", "Sharego",
// "Parchment" (the endless defeat screen has only "Message" and "QuitButton").
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
class CanvasComponent;
}  // namespace engine::ui

namespace ardenfall {

class Level;

class WinMenu : public engine::Component {
public:
    WinMenu() = default;
    // A template's copy finds its own canvas's parts.
    WinMenu(const WinMenu& other) : engine::Component(other) {}

    engine::ui::Widget* titleText = nullptr;
    engine::ui::Widget* tournamentModeProfiles = nullptr;
    engine::ui::Widget* endlessBackground = nullptr;
    engine::ui::Widget* gemsEndlessText = nullptr;
    engine::ui::Widget* gemsText = nullptr;
    engine::ui::Widget* timeText = nullptr;
    engine::ui::Widget* gemLandingPad = nullptr;
    engine::ui::Widget* gemLandingPadTournament = nullptr;
    engine::ui::Widget* winMessageText = nullptr;
    engine::ui::Widget* shareBtn = nullptr;
    engine::ui::Button* continueButton = nullptr;
    engine::ui::Button* restartButton = nullptr;
    engine::ui::Widget* noadvgo = nullptr;
    engine::ui::Widget* tips = nullptr;
    engine::ui::Widget* tipstext = nullptr;
    engine::ui::Widget* wxun_image = nullptr;

    static constexpr const char* kSharedText = "已成功分享到聊天室";
    static constexpr const char* kCannotShareText = "当前无法分享";

    // The "WinMenu" and "DefeatMenu" components; idempotent.
    static void registerComponents();

    void awake() override;
    // Each time the panel comes up: the gem counts start at 0 (the battle controller counts
    // them up), the share button waits for the controller, the offer panel closes.
    void onEnable() override;
    // Finds the parts by name in the object's canvas and wires the buttons; once.
    void BindWidgets();

    // Hands a shareable match's replay to the lobby, which posts it to the chat room on
    // return; the tip says whether it could.
    void Share();
    // Starts the no-ads purchase from the panel (position 3) when it can be offered, else the
    // error sound.
    void PaynoAdv();
    // The no-ads offer shows: the purchase can be offered, the channel has ads (free videos)
    // and more than 3 battles are finished; never where the channel takes no payments.
    static bool ShowsNoAdsOffer();

    // The text of a text part; nothing (or "") without it.
    static void SetText(engine::ui::Widget* part, const std::string& text);
    static std::string GetText(const engine::ui::Widget* part);
    static void SetActive(engine::ui::Widget* part, bool active);
    static bool IsActive(const engine::ui::Widget* part);

private:
    bool bound_ = false;
};

class DefeatMenu : public engine::Component {
public:
    DefeatMenu() = default;
    DefeatMenu(const DefeatMenu& other) : engine::Component(other), showsDefeatText(other.showsDefeatText) {}

    engine::ui::Widget* messageText = nullptr;
    engine::ui::Widget* timeText = nullptr;
    engine::ui::Button* retryButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::Widget* Sharego = nullptr;
    engine::ui::Widget* wxun_image = nullptr;
    // The endless night's screen keeps its own message.
    bool showsDefeatText = true;

    static constexpr const char* kFallbackText = "Better luck next time!";
    static constexpr const char* kFallbackTextChinese = "祝您下次好运!";

    void awake() override;
    // Each time the screen comes up: the battle's time, as the win screen shows it, and with
    // a level the defeat text and the restart offer (none in an online match).
    void onEnable() override;
    void BindWidgets();

    // A tournament opponent's gloat (one of its win lines), else the level's tip, else the
    // generic line of the interface language.
    static std::string DefeatText(const Level* level);
    // Clears the battle's screen-recording flag on the "tt" channel.
    void ShareBtVideo();
    // Opens the quick-purchase offer over the panel (the slot remembers the lost battle);
    // without the offer panel, the error sound.
    void Enhance();

private:
    bool bound_ = false;
};

}  // namespace ardenfall
