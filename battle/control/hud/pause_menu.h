#pragma once
// The battle's pause panel: the sound, music and interface-size switches, resume, quit and
// restart, one sub-panel per kind of battle (campaign, tournament, endless night, online
// match) and two confirmations. The HUD shows and hides the panel's object (and holds the
// battle still behind it); this fills the panel each time it comes up and runs its buttons.
//
// Widgets of the panel's canvas: toggles "Music", "Sound", "SmallUI"; buttons "Resume",
// "Quit", "End" (the HUD runs End); sub-panels "CampaignPanel" (with "Restart"),
// "TournamentPanel", "EndlessPanel" (with "SaveAndQuit"), "MatchPanel" (with "MatchQuit"
// for a live match and "MatchQuit2" while a replay plays); confirmations "AreYouSure" and
// "AreYouSure2", each with "Message", "Yes" and "No"; "WxunImage", the panel's backing.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace ardenfall {

class QuickPay;

class PauseMenu : public engine::Component {
public:
    PauseMenu() = default;
    // A template's copy finds its own canvas's parts.
    PauseMenu(const PauseMenu& other) : engine::Component(other) {}

    // Quit opens the quick-purchase offer first after this long in the battle scene (s),
    // restart after this long.
    static constexpr float kQuitOfferAfter = 90.0f;
    static constexpr float kRestartOfferAfter = 85.0f;
    // The warning of a live match's quit once the free exits are used up.
    static constexpr const char* kNoFreeExitsText = "已退出多次,再次退出会扣除掉30钻石,请谨慎!!!";

    engine::ui::Toggle* toggleMusic = nullptr;
    engine::ui::Toggle* toggleSound = nullptr;
    engine::ui::Toggle* toggleUI = nullptr;
    engine::ui::Widget* campaignMenu = nullptr;
    engine::ui::Widget* tournamentMenu = nullptr;
    engine::ui::Widget* endlessDeadMenu = nullptr;
    engine::ui::Widget* matchMenu = nullptr;
    engine::ui::Widget* areyouSure = nullptr;
    engine::ui::Widget* areyouSure2 = nullptr;
    engine::ui::Widget* endButton = nullptr;
    engine::ui::Widget* quitButton = nullptr;
    engine::ui::Widget* matchQuitButton = nullptr;
    engine::ui::Widget* matchQuitButton2 = nullptr;
    engine::ui::Widget* wxun_image = nullptr;

    // The "PauseMenu" component; idempotent.
    static void registerComponents();

    void awake() override;
    // Each time the panel comes up.
    void onEnable() override;
    // Finds the parts by name in the object's canvas and wires the buttons; once.
    void BindWidgets();

    // The HUD's shop buttons pause with the quick-purchase offer over the panel.
    void ShowPauseMenu(bool showquickpay);
    void ClosePauseMenu();
    void QuitBattle();
    void RestartBattle();
    void MusicToggle();
    void SoundToggle();
    void UISizeToggle();
    // Opens the quick-purchase offer over the panel.
    void Enhance();
    void QuitRecord() {}

    // The text the live match's quit confirmation shows.
    std::string MatchQuitText() const;

private:
    bool bound_ = false;
    std::string matchQuitText_;
    static QuickPay* QuickPayPanel();
    static bool CanOffer(const QuickPay* qp);
    void Refresh();
};

}  // namespace ardenfall
