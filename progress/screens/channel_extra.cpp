/*
 * Shows the channel-extra panel and moves its saved state from 0 to 3 as rewards are claimed.
 * ShowInfo turns the state into texts and does the step from 0 to 1 itself; DoClaim acts on the
 * state and then draws again. Both payments go through Pay, which writes the gems and the next
 * state together. The video's answer works on the saved state alone and looks up whatever panels
 * exist at that time.
 */
#include "progress/screens/channel_extra.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "services/ads/bat_ad_service_manager.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/ads/share_manager.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

// The gems and the new state are one commit: a crash between them must not pay twice.
void Pay(std::int32_t nextType) {
    {
        // The inner block ends this commit before saveAll is called below.
        GamePrefs::OneCommit commit;
        GemController::GiveGems(ChannelExtra::kGems, "Purchase Gems", true);
        UserData::UserExtratype = nextType;
        UserData::Save();
    }
    (void)GamePrefs::saveAll();
}

}  // namespace

// Writes `out` only for the states 0 to 3; for others it returns false and leaves it untouched.
bool ChannelExtra::TextsOf(std::int32_t extratype, bool onTT, StateTexts& out) {
    switch (extratype) {
        case 0:
            out = onTT ? StateTexts{"按如下引导操作,可赢侧边栏奖励", "进入侧边栏"}
                       : StateTexts{"打开游戏中心，从游戏中心启动游戏即可获得此奖励。", "去游戏中心启动"};
            return true;
        case 1:
            out = {onTT ? "恭喜获得侧边栏启动奖励,点击直接领取" : "恭喜你获得vivo启动游戏的特权奖励,点击直接领取", "领取奖励"};
            return true;
        case 2: out = {"奖励已经发放,观看视频,再领一次", "再领1次", true}; return true;
        case 3: out = {"奖励已经发放完成", "已领取完成"}; return true;
        default: return false;
    }
}

void ChannelExtra::ShowInfo() {
    show(VideoFlag, false);
    show(QueryGo, false);
    const bool onTT = QvCallback::IsBT();
    if (onTT) setText(TitleText, "侧边栏进入,领取奖励");
    // The one way out of state 0. Later states are not touched, so coming back from the sidebar
    // cannot reopen a paid reward.
    if (onTT && UserData::UserExtratype == 0 && ROZoVadodev::navigateToSceneType == 1) {
        UserData::UserExtratype = 1;
        UserData::Save();
    }
    StateTexts texts;
    // An unknown state keeps the old texts, but the video mark and the query widget are already
    // hidden by then.
    if (!TextsOf(UserData::UserExtratype, onTT, texts)) return;
    setText(TipText, texts.tip);
    setText(CmdText, texts.cmd);
    show(VideoFlag, texts.video);
}

void ChannelExtra::ConfirmSound() {
    if (ShareManager::Instance) ShareManager::Instance->ClickBtnSound(false);
}

void ChannelExtra::DoClaim() {
    const bool onTT = QvCallback::IsBT();
    switch (UserData::UserExtratype) {
        case 0:
            if (onTT) {
                // Leaves before the redraw and the confirm sound, as nothing was started.
                if (!ROZoVadodev::CanUsenavigateToScene) {
                    if (BATAdServiceManager::Instance) BATAdServiceManager::Instance->ClickBtnSound(true);
                    return;
                }
                if (ROZoVadodev::Instance) ROZoVadodev::Instance->DoNavigateToScene();
            }
            break;
        case 1:
            if (onTT) Pay(2);
            break;
        case 2:
            if (onTT) {
                // The panel may be gone by the video's end; the grant does not need it.
                CombinQvManager::CreateVideo(
                    kVideoShowId, 2, 10,
                    [](std::int32_t state, std::int32_t) {
                        // The state is tested again when the answer arrives: if two videos were
                        // asked for in state 2, the first moves it to 3 and the second pays
                        // nothing.
                        if (state != 3 || UserData::UserExtratype != 2) return;
                        Pay(3);
                        for (auto* p : engine::World::current().findObjectsOfType<ChannelExtra>()) p->ShowInfo();
                    },
                    0, "", 0);
            }
            break;
        default: break;
    }
    ShowInfo();
    ConfirmSound();
}

void ChannelExtra::ClosePannel() {
    show(panel, false);
    if (BATAdServiceManager::Instance) {
        BATAdServiceManager::Instance->HideDetail();
        BATAdServiceManager::Instance->ClickBtnSound(false);
    }
}

void ChannelExtra::start() {
    onTap(CmdButton, [this] { DoClaim(); });
    onTap(CloseButton, [this] { ClosePannel(); });
}

void ChannelExtra::update() {
    engine::ui::Widget* p = widget(panel);
    const bool shown = p && p->activeInHierarchy();
    // Acts only when the visibility changes, so the texts are not rebuilt each frame. wasShown_
    // begins as false, so a panel that starts hidden does not call HideDetail.
    if (shown == wasShown_) return;
    wasShown_ = shown;
    if (shown) return ShowInfo();
    // Closed by a tap on the panel itself: the service panel's pages go with it.
    if (BATAdServiceManager::Instance) BATAdServiceManager::Instance->HideDetail();
}

void ChannelExtra::registerComponent() {
    engine::ComponentRegistry::instance().add<ChannelExtra>("ChannelExtra").field("panel", &ChannelExtra::panel);
}

}  // namespace ardenfall
