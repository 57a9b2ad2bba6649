/*
 * Runs the offer panels, which set their texts and visibility through path lookups that do nothing
 * when a widget is missing. ShowStartFreePackage has the most state: start hooks up the buttons,
 * update notices the panel coming up and calls Show, and a claim goes through Grant, which pays
 * and sets kClaimedKey, then Closed, which hides the panel and hands over to the main menu. Both
 * claims ask CanClaim, which reads that key, before paying. The other panels mostly rewrite their
 * texts from the language and payment settings.
 */
#include "progress/screens/offer_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "frontend/main_menu.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/sound/sound_manager.h"
#include "texts/lang_special.h"

namespace ardenfall {

engine::ui::Widget* OfferPanel::widget(const std::string& path) const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    // Looked up anew on each call, so no widget pointer is kept between calls; the helpers below
    // take null as nothing to do.
    return canvas && !path.empty() ? canvas->canvas().find(path) : nullptr;
}

void OfferPanel::setText(const std::string& path, const std::string& text) const {
    if (auto* t = dynamic_cast<engine::ui::Text*>(widget(path))) t->text = text;
}

void OfferPanel::show(const std::string& path, bool visible) const {
    if (engine::ui::Widget* w = widget(path)) w->active = visible;
}

void OfferPanel::onTap(const std::string& path, std::function<void()> action) const {
    // Appends to the button's handlers, so hooking up the same path twice would run the action
    // twice for one tap.
    if (auto* b = dynamic_cast<engine::ui::Button*>(widget(path))) b->onClick.push_back(std::move(action));
}

// --- the start-up package

bool ShowStartFreePackage::HasDelayedText() const { return widget(DelayedText) != nullptr; }

float ShowStartFreePackage::GetDelayedTime() const {
    if (!HasDelayedText()) return 0.0f;
    // Only the wait beyond StandTime counts, plus half a second: with 6.0, a start of 9.5 s gives
    // 4.0 and one of 5.5 s gives 0.
    const float x = UserData::FSceneDelayed - StandTime + 0.5f;
    return x > 0.1f ? x : 0.0f;
}

std::int32_t ShowStartFreePackage::GetDelayedGems(bool isvideo) const {
    const float t = GetDelayedTime();
    if (!HasDelayedText() || t <= 0.0f) return 0;
    // At 2.0 s the video adds 40 gems and the free claim 18. The caps are reached at 4.0 s for the
    // video and a little over 3.3 s for the free claim; ceil rounds part of a gem up.
    return static_cast<std::int32_t>(std::ceil(isvideo ? std::min(t * 20.0f, 80.0f) : std::min(t * 9.0f, 30.0f)));
}

bool ShowStartFreePackage::CanClaim() {
    auto* prefs = GamePrefs::store();
    // A missing key reads as unclaimed. Without a prefs store nothing can be claimed, as the claim
    // could not be recorded.
    return prefs && prefs->getInt(kClaimedKey, 0) == 0;
}

std::string ShowStartFreePackage::trans() const {
    return LangSpecial::IsChinese() ? "欢迎你，如下是你的启动资金" : "Welcome,Start Gems as Following";
}

void ShowStartFreePackage::Show() {
    const float t = GetDelayedTime();
    if (CombinQvManager::IsSupportNoRewardAdv()) {
        show(videoicongo, true);
        if (t >= 0.1f && CanClaim()) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(t));
            setText(DelayedText, std::string("启动超时") + seconds + "秒,补偿钻石" + std::to_string(GetDelayedGems(false)) +
                                     ",观看视频X3倍");
            show(DelayedText, true);
        } else {
            show(DelayedText, false);
        }
        setText(numtext, std::to_string(GetDelayedGems(true) + 80));
    } else {
        show(videoicongo, false);
        show(DelayedText, false);
        setText(numtext, std::to_string(GetDelayedGems(false) + 30));
    }
    setText(title, trans());
}

void ShowStartFreePackage::ClaimFree() {
    if (!CanClaim()) return GConfigdata::PlayErrSound();
    SaveSucc(20 + GetDelayedGems(false));
}

void ShowStartFreePackage::ClaimVideo() {
    if (!CanClaim()) return GConfigdata::PlayErrSound();
    SoundManager::PlaySoundUserInterface("ShopBuy");
    if (!CombinQvManager::IsSupportNoRewardAdv()) return SaveSucc(40 + GetDelayedGems(false));
    // Fixed before the video starts and captured by value: a start of 9.5 s gives 120 + 80 = 200.
    const std::int32_t gems = 120 + GetDelayedGems(true);
    // The panel may be gone by the video's end; the grant does not need it.
    RewardedVideos().CreateVideo(
        kVideoShowId, 1, 10,
        [gems](std::int32_t state, std::int32_t) {
            // Checked again, since the package may have been claimed while the video ran; without
            // this it would pay twice.
            if (state <= 0 || !CanClaim()) return;
            Grant(gems);
            for (auto* p : engine::World::current().findObjectsOfType<ShowStartFreePackage>()) p->Closed();
        },
        0, "", 0);
}

// Does not ask CanClaim itself, so callers must do so first.
void ShowStartFreePackage::Grant(std::int32_t gems) {
    // The gems and the claim are one commit: a crash between them must not pay twice.
    {
        GamePrefs::OneCommit commit;
        GemController::GiveGems(gems, "Purchase Gems", true);
        if (auto* prefs = GamePrefs::store()) prefs->setInt(kClaimedKey, 1);
    }
    (void)GamePrefs::saveAll();
}

void ShowStartFreePackage::SaveSucc(std::int32_t gems) {
    Grant(gems);
    Closed();
}

void ShowStartFreePackage::Hide() {
    show(panel, false);
    if (!CanClaim()) show(openButton, false);
}

void ShowStartFreePackage::Closed() {
    Hide();
    // Claiming and plain closing both come through here, so the main menu goes on either way.
    if (MainMenu::instance) MainMenu::instance->ShowStartGuidGo();
}

void ShowStartFreePackage::DoClose() {
    GConfigdata::PlayButtonSound();
    Closed();
}

void ShowStartFreePackage::ShowAdv() {
    if (!CombinQvManager::IsSupportOnlyAfterCheckOfNoRewardAdv()) return;
    if (CombinQvManager::GetShowAdvtypeForQvBannerHit() == CombinQvManager::ADVNONE) return;
    if (QvCallback::NosupportMaskAdv()) return;
    if (!UserData::IsFirstLogin && Gtools::IsInRandom(30)) return;
    CombinQvManager::ForceCloseHisQv(true);
    const float fraction = engine::World::current().random().value();
    CombinQvManager::CreateCombinQv(133, CombinQvManager::ADVBANNER, CombinQvManager::NoNeedAdvBg() ? 9 : 119,
                                    static_cast<std::int32_t>(600.0f + fraction * 300.0f), 10, "", nullptr, 0, 0,
                                    true, false);
}

void ShowStartFreePackage::start() {
    onTap(openButton, [this] {
        GConfigdata::PlayButtonSound();
        // Only shows the panel; update sees the change and calls Show to fill it.
        show(panel, true);
    });
    onTap(freeButton, [this] { ClaimFree(); });
    onTap(videoButton, [this] { ClaimVideo(); });
    onTap(closeButton, [this] { DoClose(); });
}

void ShowStartFreePackage::update() {
    engine::ui::Widget* p = widget(panel);
    const bool shown = p && p->activeInHierarchy();
    // Acts on the change of visibility, whatever caused it: when the panel comes up the counters
    // start over and the texts are filled, and when it goes the advert is closed.
    if (shown != wasShown_) {
        wasShown_ = shown;
        if (shown) {
            FrameCount = 0;
            shownFor_ = 0.0f;
            scaled_ = false;
            Show();
        } else {
            CombinQvManager::ForceCloseHisQv(true);
        }
    }
    if (!shown) return;
    ++FrameCount;
    // Tries at frames 3, 7, 11 and so on up to 27, as advertisement::instance may still be null.
    // Setting 35 puts the counter past the limit and ends the tries until the panel is shown
    // again.
    if (FrameCount < 30 && FrameCount % 4 == 3) {
        setText(title, trans());
        if (advertisement::instance) {
            FrameCount = 35;
            ShowAdv();
        }
    }
    shownFor_ += engine::currentTime().unscaledDeltaTime();
    if (!scaled_ && shownFor_ >= 0.5f) {
        scaled_ = true;
        if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
            const auto screen = canvas->canvas().screenSize();
            const auto shape = QvCallback::ActivityNeedScale(screen.x, screen.y);
            if (shape.shapeClass > 0) {
                // An aspect of 1.4 keeps full size and 1.0 gives 0.9. The scale is set, not
                // multiplied, so a later showing does not shrink the panel further.
                const float k = 1.0f - 0.25f * (1.4f - shape.aspect);
                p->rect.localScale = {k, k};
            }
        }
    }
}

void ShowStartFreePackage::onDisable() {
    // Covers a component disabled while its panel is up, before update could see it go. Clearing
    // wasShown_ makes the next update treat a visible panel as newly shown.
    if (wasShown_) CombinQvManager::ForceCloseHisQv(true);
    wasShown_ = false;
}

// Setting the panel field moves only that path: the title, buttons and texts hold full paths of
// their own and do not follow it.
void ShowStartFreePackage::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShowStartFreePackage>("ShowStartFreePackage")
        .field("openButton", &ShowStartFreePackage::openButton)
        .field("panel", &ShowStartFreePackage::panel)
        .field("StandTime", &ShowStartFreePackage::StandTime);
}

// --- the giant package

bool ShowGiantPackage::CanPurchase() { return InAppBilling::CanUseSku(kSku); }

void ShowGiantPackage::Trans() {
    if (LangSpecial::IsChinese()) {
        setText(title, "巨灵召唤礼包");
        setText(descripe, "召唤：图尔骑士2次,巨矛僵尸2次\n钻石：500");
        setText(price, "8元");
    } else {
        setText(title, "Summon Giant Package");
        setText(descripe, "Summon：Tul:2,Stone_Giant:2 \nGems：500");
        setText(price, "$4.99");
    }
    // Overrides the price of both languages, with no currency sign: %g prints 8.0 as 8 and 4.50 as
    // 4.5.
    if (QvCallback::IsUseSmsPrice()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(QvCallback::GetSmsPrice()));
        setText(price, text);
    }
}

void ShowGiantPackage::Purchase() {
    if (!CanPurchase()) return GConfigdata::PlayErrSound();
    InAppBilling::Purchase(kSku, 0);
    show(panel, false);
}

void ShowGiantPackage::start() {
    onTap(buyButton, [this] { Purchase(); });
    onTap(closeButton, [this] {
        GConfigdata::PlayButtonSound();
        show(panel, false);
    });
}

void ShowGiantPackage::update() {
    // Rewritten every frame while visible, so a change of language or price shows without
    // reopening the panel.
    if (engine::ui::Widget* p = widget(panel); p && p->activeInHierarchy()) Trans();
}

void ShowGiantPackage::registerComponent() {
    engine::ComponentRegistry::instance().add<ShowGiantPackage>("ShowGiantPackage").field("panel", &ShowGiantPackage::panel);
}

// --- the daily-sale bubble

void ShowBonusOfToday::Trans() {
    const bool chinese = LangSpecial::IsChinese();
    setText(title, chinese ? "今日促销" : "Off Sale");
    setText(context, chinese ? "召唤巨人" : "Summon Giant");
    setText(entertip, chinese ? "点击进入" : "Enter...");
}

void ShowBonusOfToday::registerComponent() {
    engine::ComponentRegistry::instance().add<ShowBonusOfToday>("ShowBonusOfToday");
}

// --- the purchase screens' promotion line

void PurchaseManager::Refresh() {
    // update only hides the line, so this is the one place in the class that can show it.
    const std::string tip = GConfigdata::GetPurchaseDoubleTip();
    setText(tiptext, tip);
    show(tiptext, !tip.empty());
    show(nopaymask, !QvCallback::IsSupportPay());
}

void PurchaseManager::update() {
    auto* tip = dynamic_cast<engine::ui::Text*>(widget(tiptext));
    if (!tip) return;
    // Only a tip containing this text goes away after a payment; other tips stay. HavePayed is
    // asked only while such a tip is active.
    if (tip->active && tip->text.find("首冲") != std::string::npos && InAppBilling::HavePayed()) tip->active = false;
    if (QvCallback::IsNoSupportDouble()) tip->active = false;
}

void PurchaseManager::registerComponent() {
    engine::ComponentRegistry::instance().add<PurchaseManager>("PurchaseManager");
}

}  // namespace ardenfall
