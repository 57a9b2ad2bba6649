/*
 * Runs the battle's pause panel: wires its buttons and toggles, shows the sections that fit the
 * current battle, and carries out resume, quit and restart. BindWidgets does its work once, while
 * Refresh sets the visible state again each time the panel is enabled. Quit and restart may first
 * open the quick-pay panel, and the action then waits in that panel's close action. MatchManager
 * and Level decide which case applies; Hud and GameController carry it out.
 */
#include "battle/control/hud/pause_menu.h"

#include <cmath>
#include <string_view>

#include "battle/control/game_controller.h"
#include "battle/control/hud/fight_back_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/quick_pay.h"
#include "battle/control/level.h"
#include "battle/control/small_components.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/match_manager.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_settings_data.h"

namespace ardenfall {

namespace {

using hud_widgets::FindIn;

engine::ui::Widget* Part(engine::Object& o, std::string_view name) { return hud_widgets::Find(o, name); }

engine::ui::Button* ButtonIn(engine::ui::Widget* root, std::string_view name) {
    // A widget of that name but another type also gives null, which OnClick ignores, so a layout
    // may leave buttons out.
    return root ? dynamic_cast<engine::ui::Button*>(FindIn(*root, name)) : nullptr;
}

void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

template <class F>
void OnClick(engine::ui::Button* button, F action) {
    if (button) button->onClick.push_back(std::move(action));
}

engine::ui::Toggle* BindToggle(engine::Object& o, std::string_view name) {
    auto* toggle = dynamic_cast<engine::ui::Toggle*>(Part(o, name));
    // The child named "Check" serves as the tick only when the toggle has no graphic yet.
    if (toggle && !toggle->graphic) toggle->graphic = FindIn(*toggle, "Check");
    return toggle;
}

void SetText(engine::ui::Widget* root, const std::string& text) {
    if (!root) return;
    if (auto* t = dynamic_cast<engine::ui::Text*>(FindIn(*root, "Message"))) t->text = text;
}

void ButtonSound() { GConfigdata::PlayButtonSound(); }
void ErrorSound() { GConfigdata::PlayErrSound(); }

// The review layout's backing colour of the pause panel.
constexpr engine::Color kReviewPauseColor{0.10980392f, 0.0f, 1.0f, 1.0f};

}  // namespace

void PauseMenu::registerComponents() {
    engine::ComponentRegistry::instance().add<PauseMenu>("PauseMenu");
    QuickPay::registerComponents();
}

void PauseMenu::awake() { BindWidgets(); }

void PauseMenu::BindWidgets() {
    // onEnable calls this at every showing, and the handlers below are appended, not replaced.
    // Without the flag, one tap would run its action once for each time the panel had been opened.
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    toggleMusic = BindToggle(o, "Music");
    toggleSound = BindToggle(o, "Sound");
    toggleUI = BindToggle(o, "SmallUI");
    campaignMenu = Part(o, "CampaignPanel");
    tournamentMenu = Part(o, "TournamentPanel");
    endlessDeadMenu = Part(o, "EndlessPanel");
    matchMenu = Part(o, "MatchPanel");
    areyouSure = Part(o, "AreYouSure");
    areyouSure2 = Part(o, "AreYouSure2");
    endButton = Part(o, "End");
    quitButton = Part(o, "Quit");
    matchQuitButton = Part(o, "MatchQuit");
    matchQuitButton2 = Part(o, "MatchQuit2");
    wxun_image = Part(o, "WxunImage");
    // The scene's own message is saved here because QuitBattle later overwrites the widget's text;
    // MatchQuitText passes the saved text to Localize.
    if (areyouSure2)
        if (auto* t = dynamic_cast<engine::ui::Text*>(FindIn(*areyouSure2, "Message"))) matchQuitText_ = t->text;

    if (toggleMusic) toggleMusic->onValueChanged.push_back([this](bool) { MusicToggle(); });
    if (toggleSound) toggleSound->onValueChanged.push_back([this](bool) { SoundToggle(); });
    if (toggleUI) toggleUI->onValueChanged.push_back([this](bool) { UISizeToggle(); });
    OnClick(dynamic_cast<engine::ui::Button*>(Part(o, "Resume")), [this] { ClosePauseMenu(); });
    OnClick(dynamic_cast<engine::ui::Button*>(quitButton), [this] { QuitBattle(); });
    OnClick(dynamic_cast<engine::ui::Button*>(matchQuitButton), [this] { QuitBattle(); });
    OnClick(dynamic_cast<engine::ui::Button*>(matchQuitButton2), [this] { QuitBattle(); });
    OnClick(ButtonIn(campaignMenu, "Restart"), [this] { RestartBattle(); });
    // Saving the night and leaving asks first: the night starts over when played again.
    OnClick(ButtonIn(endlessDeadMenu, "SaveAndQuit"), [this] {
        ButtonSound();
        Show(areyouSure, true);
    });
    OnClick(ButtonIn(areyouSure, "Yes"), [this] {
        Show(areyouSure, false);
        if (GameController::Instance) GameController::Instance->SaveAndQuitForEndlessGhouls();
    });
    OnClick(ButtonIn(areyouSure, "No"), [this] {
        ButtonSound();
        Show(areyouSure, false);
    });
    // Leaving a live match is a surrender (free twice a run, then it costs gems).
    OnClick(ButtonIn(areyouSure2, "Yes"), [this] {
        Show(areyouSure2, false);
        if (GameController::Instance) GameController::Instance->MatchQuit();
    });
    OnClick(ButtonIn(areyouSure2, "No"), [this] {
        ButtonSound();
        Show(areyouSure2, false);
    });
}

void PauseMenu::onEnable() {
    // Refresh writes through the widget pointers, so they must be bound first; after awake has
    // done it this call returns at once.
    BindWidgets();
    Refresh();
}

void PauseMenu::Refresh() {
    // The toggles are set without notifying, so that showing the stored settings does not run the
    // toggle handlers, which would store and apply them again.
    if (toggleMusic) toggleMusic->setIsOnWithoutNotify(SoundSettingsData::IsMusicEnabled());
    if (toggleSound) toggleSound->setIsOnWithoutNotify(SoundSettingsData::IsSoundEnabled());
    if (toggleUI) toggleUI->setIsOnWithoutNotify(UserInterface::GetUISize());

    const MatchManager& mm = MatchManager::instance();
    // Without a level these three panels keep the state they had. With one, a game type not listed
    // here hides all three.
    if (const Level* level = Level::Instance) {
        const GameType type = level->GetGameType();
        Show(campaignMenu, type == GameType::CAMPAIGN || type == GameType::SAGA || type == GameType::TOWER);
        Show(tournamentMenu, type == GameType::TOURNAMENT);
        Show(endlessDeadMenu, type == GameType::ENDLESS_GHOULS);
    }
    const bool inMatch = mm.isOnMatch || mm.isFightBack;
    Show(matchMenu, inMatch);
    // The two match quit buttons are opposites, so isFightBack decides which one is switched on.
    Show(matchQuitButton, !mm.isFightBack);
    Show(matchQuitButton2, mm.isFightBack);
    // The match panel has its own quit; the plain one stays for every other battle.
    Show(quitButton, !inMatch);
    Show(endButton, mm.canEndGame && mm.isOnMatch && !mm.isFightBack);
    // A question left open when the panel was last closed must not reappear with it.
    Show(areyouSure, false);
    Show(areyouSure2, false);
    if (auto* g = dynamic_cast<engine::ui::Graphic*>(wxun_image); g && Publisher().IsNeedReCheckUI())
        g->color = kReviewPauseColor;
}

QuickPay* PauseMenu::QuickPayPanel() {
    Hud* hud = Hud::Instance;
    if (!hud) return nullptr;
    // The component found is kept in the Hud, so later calls skip the lookup. The result is null
    // without a Hud, a panel object or the component, and callers have to check for that.
    if (!hud->quickpay && hud->quickpayObject) hud->quickpay = hud->quickpayObject->getComponent<QuickPay>();
    return hud->quickpay;
}

// Quit and restart wait in the panel's close action, so a panel without its close button counts as
// unable to make the offer.
bool PauseMenu::CanOffer(const QuickPay* qp) { return qp && qp->CloseBtn; }

void PauseMenu::ShowPauseMenu(bool showquickpay) {
    GameController* gc = GameController::Instance;
    if (gc && Gtools::IsInRandom(35)) gc->ShowBattleEndQvBeforHit(0, 300);
    // When this object is the Hud's own pause menu, it opens and closes through the Hud, which
    // also handles the time scale; any other one is only switched on or off.
    if (Hud::Instance && Hud::Instance->pauseMenu == &gameObject()) Hud::Instance->OpenPauseMenu();
    else gameObject().setActive(true);
    QuickPay* qp = QuickPayPanel();
    // Hides an offer still showing from earlier, whether or not a new one follows.
    if (qp) qp->gameObject().setActive(false);
    if (showquickpay && CanOffer(qp)) {
        qp->Open();
        qp->SetCloseAction([this, qp] {
            // Closing the offer shown with the menu also resumes the battle, so the player does
            // not have to close two panels.
            qp->Close();
            ClosePauseMenu();
        });
    }
}

void PauseMenu::ClosePauseMenu() {
    if (Hud::Instance && Hud::Instance->pauseMenu == &gameObject()) Hud::Instance->ClosePauseMenu();
    else gameObject().setActive(false);
    if (QuickPay* qp = QuickPayPanel()) qp->gameObject().setActive(false);
    ButtonSound();
    // In a replay, closing the menu also has to tell the fight-back controller to go on.
    if (MatchManager::instance().isFightBack && Hud::Instance && Hud::Instance->fightBackController)
        Hud::Instance->fightBackController->Continue();
}

void PauseMenu::QuitBattle() {
    GameController* gc = GameController::Instance;
    const MatchManager& mm = MatchManager::instance();
    // The replay test comes before the match test: with both flags set, the player leaves at once
    // and sees no surrender question.
    if (mm.isFightBack) {
        // A replay is only watched: back to the lobby at once.
        Frontend().LoadScene("MatchScene");
        return;
    }
    if (mm.isOnMatch) {
        // The text is built at each press because it depends on canExitTimes, which may have
        // changed since the last one.
        SetText(areyouSure2, MatchQuitText());
        Show(areyouSure2, true);
        ButtonSound();
        return;
    }
    if (!gc) return;
    QuickPay* qp = QuickPayPanel();
    if (gc->SceneTime() > kQuitOfferAfter) {
        // The report goes out once the time limit is passed, even if no offer can be made; in that
        // case the code falls through to the plain quit below.
        gc->ReportBattleState(3);
        if (CanOffer(qp)) {
            Progress().UpdateBattleFailState(1);
            qp->Open();
            qp->SetCloseAction([qp] {
                // The controller is looked up again when the offer is closed, since the one seen
                // at the tap may be gone by then.
                if (GameController::Instance) GameController::Instance->Quit();
                qp->Close();
            });
            ButtonSound();
            return;
        }
    }
    if (qp) qp->gameObject().setActive(false);
    gc->Quit();
    ButtonSound();
}

void PauseMenu::RestartBattle() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    QuickPay* qp = QuickPayPanel();
    const float t = gc->SceneTime();
    if (t > kRestartOfferAfter) {
        // The time is cut to whole seconds, so 95.7 is recorded as 95. Like the report in
        // QuitBattle, this does not depend on whether the offer can be shown.
        QvCallback::SaveAnaData(1, 3, gc->GetCurLevelnum(), static_cast<std::int32_t>(std::floor(t)));
        if (CanOffer(qp)) {
            Progress().UpdateBattleFailState(-1);
            qp->Open();
            qp->SetCloseAction([this, qp] {
                Show(areyouSure, false);
                // The same order as in the direct path below: the pause is closed before the
                // battle restarts.
                if (Hud::Instance) Hud::Instance->ClosePauseMenu();
                if (GameController::Instance) GameController::Instance->Restart();
                qp->Close();
            });
            ButtonSound();
            return;
        }
    }
    if (qp) qp->gameObject().setActive(false);
    // The panel goes first: its closing gives back the time scale the pause found, and the
    // restart then runs the battle at full speed.
    if (Hud::Instance && Hud::Instance->pauseMenu == &gameObject()) Hud::Instance->ClosePauseMenu();
    else gameObject().setActive(false);
    gc->Restart();
    ButtonSound();
}

void PauseMenu::MusicToggle() {
    if (!toggleMusic) return;
    // The new value is stored before Apply is called, so that Apply works with the current choice.
    // The state is read from the toggle, as the handler drops the value it is given.
    SoundSettingsData::SetMusicEnabled(toggleMusic->isOn());
    SoundSettingsData::Apply(0.5f);
}

void PauseMenu::SoundToggle() {
    if (!toggleSound) return;
    SoundSettingsData::SetEffectsEnabled(toggleSound->isOn());
    SoundSettingsData::Apply(0.5f);
}

void PauseMenu::UISizeToggle() {
    if (toggleUI && UserInterface::instance) UserInterface::instance->SetUISize(toggleUI->isOn());
}

void PauseMenu::Enhance() {
    QuickPay* qp = QuickPayPanel();
    if (!CanOffer(qp)) {
        ErrorSound();
        return;
    }
    qp->Open();
    // Closing the offer here only hides it and leaves the pause menu open, unlike the close action
    // set in ShowPauseMenu.
    qp->SetCloseAction([qp] { qp->gameObject().setActive(false); });
    ButtonSound();
}

std::string PauseMenu::MatchQuitText() const {
    // With canExitTimes at 0 or less the fixed text is used; from 1 upwards the question is the
    // localized one.
    if (MatchManager::instance().canExitTimes < 1) return kNoFreeExitsText;
    return Localization::Localize("hud_confirm_match_quit", matchQuitText_);
}

}  // namespace ardenfall
