/*
 * Runs the two result screens, one for a win and one for a defeat. Each looks up its widgets by
 * name and attaches its click handlers once, then refreshes texts and visibility whenever it is
 * enabled. Presses that leave or restart the battle go to the current GameController, while paying
 * and sharing go through the ports. The defeat screen borrows the win screen's static helpers,
 * which accept a null widget, so a layout may lack parts.
 */
#include "battle/control/win_menu.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "battle/control/game_controller.h"
#include "battle/control/hud/best_moment.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/quick_pay.h"
#include "battle/control/level.h"
#include "battle/ai/personality.h"
#include "battle/control/small_components.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

using hud_widgets::Find;

engine::ui::Button* FindButton(engine::Object& object, const char* name) {
    return dynamic_cast<engine::ui::Button*>(Find(object, name));
}

// Buttons reach the controller when pressed: the screen outlives no battle, but the
// controller may already be gone while the scene unloads.
template <class F>
void OnClick(engine::ui::Button* button, F action) {
    // A layout without this button passes null and simply gets no handler.
    if (!button) return;
    button->onClick.push_back([action] {
        if (GameController::Instance) action(*GameController::Instance);
    });
}

// The review layout's colour of the result panels.
constexpr engine::Color kReviewResultColor{0.23529412f, 0.38039216f, 0.31764707f, 1.0f};

void CloseQuickPay() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    // The QuickPay component is looked up on first need and kept on the Hud; DefeatMenu::Enhance
    // fills the same field the same way.
    if (!hud->quickpay && hud->quickpayObject) hud->quickpay = hud->quickpayObject->getComponent<QuickPay>();
    if (hud->quickpay) hud->quickpay->gameObject().setActive(false);
}

}  // namespace

void WinMenu::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<WinMenu>("WinMenu");
    registry.add<DefeatMenu>("DefeatMenu").field("showsDefeatText", &DefeatMenu::showsDefeatText);
    RegisterBestMoment();
}

void WinMenu::awake() { BindWidgets(); }

void WinMenu::BindWidgets() {
    // Both awake and onEnable call this, and whichever comes first does the work. A second pass
    // would append the click handlers again, and one press would act twice.
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    titleText = Find(o, "Title");
    tournamentModeProfiles = Find(o, "TournamentProfiles");
    endlessBackground = Find(o, "EndlessBackground");
    gemsEndlessText = Find(o, "GemsEndlessText");
    gemsText = Find(o, "GemsText");
    timeText = Find(o, "TimeText");
    gemLandingPad = Find(o, "GemLandingPad");
    gemLandingPadTournament = Find(o, "GemLandingPadTournament");
    winMessageText = Find(o, "WinMessage");
    shareBtn = Find(o, "ShareButton");
    continueButton = FindButton(o, "ContinueButton");
    restartButton = FindButton(o, "RestartButton");
    // Continue shows the units this win unlocked first; the unlock popup leaves afterwards.
    OnClick(continueButton, [](GameController& gc) { gc.ShowUnlockOrQuit(); });
    OnClick(restartButton, [](GameController& gc) { gc.Restart(); });
    noadvgo = Find(o, "NoAdsButton");
    // The button is kept as a plain widget because onEnable only shows or hides it. This handler
    // calls the menu itself, so it holds `this` instead of going through OnClick.
    if (auto* noAds = dynamic_cast<engine::ui::Button*>(noadvgo)) noAds->onClick.push_back([this] { PaynoAdv(); });
    tips = Find(o, "Tips");
    tipstext = Find(o, "TipsText");
    wxun_image = Find(o, "Parchment");
    if (auto* share = dynamic_cast<engine::ui::Button*>(shareBtn)) share->onClick.push_back([this] { Share(); });
}

void WinMenu::onEnable() {
    BindWidgets();
    // Both gem counts go back to 0 each time the screen is enabled, so the real amounts have to be
    // written afterwards.
    SetText(gemsText, "0");
    SetText(gemsEndlessText, "0");
    SetActive(noadvgo, ShowsNoAdsOffer());
    CloseQuickPay();
    if (auto* g = dynamic_cast<engine::ui::Graphic*>(wxun_image); g && Publisher().IsNeedReCheckUI())
        g->color = kReviewResultColor;
    // Sharing and its tip start hidden; whoever offers the share button must turn it on after
    // this.
    SetActive(shareBtn, false);
    SetActive(tips, false);
}

bool WinMenu::ShowsNoAdsOffer() {
    if (!QvCallback::IsSupportPay()) return false;
    // More than 3 finished battles are needed: 3 is not enough, 4 is. The other conditions must
    // hold as well.
    return Progress().CanShowNoAdvPay() && QvCallback::isSupportAd && UserData::FinishBattleNum > 3;
}

void WinMenu::PaynoAdv() {
    // The offer is checked again at the press, since it may have lapsed after onEnable showed the
    // button.
    if (!Progress().CanShowNoAdvPay()) {
        GConfigdata::PlayErrSound();
        return;
    }
    Progress().Purchase("sku_no_ads", 3);
    GConfigdata::PlayButtonSound();
}

void WinMenu::Share() {
    const MatchManager& match = MatchManager::instance();
    const FightBack* replay = match.fightBack.get();
    // Only a match with a replay that can be shared gets through. The button then hides, so the
    // replay is sent once per showing; after a refusal it stays. Either way the tip tells the
    // result.
    if (match.isOnMatch && replay && replay->CanShare()) {
        Online().ShareReplay(replay->id);
        SetActive(shareBtn, false);
        SetText(tipstext, kSharedText);
    } else {
        SetText(tipstext, kCannotShareText);
    }
    SetActive(tips, true);
}

void WinMenu::SetText(engine::ui::Widget* part, const std::string& text) {
    // Parts are held as plain widgets, so the cast picks out the texts; null or another kind of
    // widget is silently skipped.
    if (auto* t = dynamic_cast<engine::ui::Text*>(part)) t->text = text;
}

std::string WinMenu::GetText(const engine::ui::Widget* part) {
    // A missing part reads as an empty string, the same as an empty text.
    if (const auto* t = dynamic_cast<const engine::ui::Text*>(part)) return t->text;
    return {};
}

void WinMenu::SetActive(engine::ui::Widget* part, bool active) {
    if (part) part->active = active;
}

bool WinMenu::IsActive(const engine::ui::Widget* part) { return part && part->active; }

void DefeatMenu::awake() { BindWidgets(); }

void DefeatMenu::onEnable() {
    BindWidgets();
    GameController* gc = GameController::Instance;
    // Without a controller nothing is refreshed. Without a level, further down, the time is still
    // set but the message and buttons stay as they were.
    if (!gc) return;
    // A match's battle runs on match time, which the scene's clock does not follow; the win
    // screen tells that time too.
    const MatchManager& match = MatchManager::instance();
    // Match time counts 4096 to the second, and the division drops the rest: 10240 gives 2. The
    // scene's clock is rounded down likewise, so 61.9 gives 61.
    const std::int32_t seconds =
        match.isOnMatch ? match.frameTime / 4096 : static_cast<std::int32_t>(std::floor(gc->SceneTime()));
    WinMenu::SetText(timeText, GameController::FormatTime(seconds));

    const Level* level = Level::Instance;
    if (!level) return;
    if (showsDefeatText) WinMenu::SetText(messageText, DefeatText(level));
    // A match can't be retried, so the button shows in the other game types only.
    WinMenu::SetActive(retryButton, level->GetGameType() != GameType::MATCH);
    if (auto* g = dynamic_cast<engine::ui::Graphic*>(wxun_image); g && Publisher().IsNeedReCheckUI())
        g->color = kReviewResultColor;
    WinMenu::SetActive(Sharego, QvCallback::IsBT() && Publisher().IsInReCheckState());
}

std::string DefeatMenu::DefeatText(const Level* level) {
    std::string text;
    // In a tournament the opponent's personality supplies a random winning line; elsewhere the
    // level's tip is used. Whatever leaves the text empty, such as no level, no lines or an empty
    // tip, ends in the fallback below.
    if (Progress().IsInTournamentMode()) {
        if (level && level->personality && !level->personality->aiWon.empty()) {
            const std::vector<std::string> lines = level->personality->GetaiWon();
            // The emptiness check keeps the random index in range: with 3 lines it runs from 0 to
            // 2.
            if (!lines.empty()) text = lines[Gtools::RandomBelow(static_cast<std::uint32_t>(lines.size()))];
        }
    } else if (level) {
        text = Localization::Localize(level->tip);
    }
    if (text.empty()) text = LangSpecial::IsChinese() ? kFallbackTextChinese : kFallbackText;
    return text;
}

void DefeatMenu::Enhance() {
    Hud* hud = Hud::Instance;
    if (hud && !hud->quickpay && hud->quickpayObject) hud->quickpay = hud->quickpayObject->getComponent<QuickPay>();
    QuickPay* qp = hud ? hud->quickpay : nullptr;
    // Without the pay panel or its close button only the error sound plays. The check stands
    // before UpdateBattleFailState, so a panel that can't open leaves that state untouched.
    if (!qp || !qp->CloseBtn) {
        GConfigdata::PlayErrSound();
        return;
    }
    Progress().UpdateBattleFailState(1);
    qp->Open();
    // Closing only deactivates the panel's object, so the pointer kept on the Hud can be used for
    // the next opening.
    qp->SetCloseAction([qp] { qp->gameObject().setActive(false); });
    GConfigdata::PlayButtonSound();
}

void DefeatMenu::ShareBtVideo() {
    if (QvCallback::IsBT()) GameController::BTRecordFlag = false;
}

void DefeatMenu::BindWidgets() {
    // Same once-only rule as in WinMenu::BindWidgets, for the same reason.
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    messageText = Find(o, "Message");
    timeText = Find(o, "TimeText");
    retryButton = FindButton(o, "RetryButton");
    quitButton = FindButton(o, "QuitButton");
    Sharego = Find(o, "Sharego");
    wxun_image = Find(o, "Parchment");
    if (auto* share = dynamic_cast<engine::ui::Button*>(Sharego)) share->onClick.push_back([this] { ShareBtVideo(); });
    // Retry calls LoseRestart, not the Restart behind the win screen's button.
    OnClick(retryButton, [](GameController& gc) { gc.LoseRestart(); });
    OnClick(quitButton, [](GameController& gc) { gc.Quit(); });
}

}  // namespace ardenfall
