#pragma once
// The edition's offer panels on the main menu and the purchase screens: the start-up package
// (gems once per device, more when the first start took long, more again for a video), the
// giant summoning package, the daily-sale bubble and the purchase screens' promotion line.
// Each reads its widgets by path from the canvas on its object.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class OfferPanel : public engine::Component {
protected:
    engine::ui::Widget* widget(const std::string& path) const;
    void setText(const std::string& path, const std::string& text) const;
    void show(const std::string& path, bool visible) const;
    // Runs `action` on a tap of the button at `path`.
    void onTap(const std::string& path, std::function<void()> action) const;
};

class ShowStartFreePackage : public OfferPanel {
public:
    static constexpr const char* kClaimedKey = "startfreepackage";
    static constexpr std::int32_t kVideoShowId = 100;

    // The main menu's package button opens the panel; both go once the package is claimed.
    std::string openButton = "Panel/StartFreePackage";
    std::string panel = "Panel/StartFreePackagePopup";
    std::string title = "Panel/StartFreePackagePopup/Title";
    std::string numtext = "Panel/StartFreePackagePopup/Num";
    std::string DelayedText = "Panel/StartFreePackagePopup/Delayed";
    std::string videoicongo = "Panel/StartFreePackagePopup/Video/Mark";
    std::string freeButton = "Panel/StartFreePackagePopup/Free";
    std::string videoButton = "Panel/StartFreePackagePopup/Video";
    std::string closeButton = "Panel/StartFreePackagePopup/Close";
    // Seconds of a first start that are not made up for.
    float StandTime = 6.0f;
    std::int32_t FrameCount = 0;

    float GetDelayedTime() const;
    std::int32_t GetDelayedGems(bool isvideo) const;
    static bool CanClaim();
    void ClaimFree();
    void ClaimVideo();
    void DoClose();
    void SaveSucc(std::int32_t gems);
    // Pays and marks the package claimed, in one commit.
    static void Grant(std::int32_t gems);
    void Show();
    void ShowAdv();
    std::string trans() const;

    void start() override;
    void update() override;
    void onDisable() override;
    static void registerComponent();

private:
    bool HasDelayedText() const;
    void Hide();
    void Closed();
    bool wasShown_ = false;
    float shownFor_ = 0.0f;
    bool scaled_ = false;
};

class ShowGiantPackage : public OfferPanel {
public:
    static constexpr const char* kSku = "sku_three_giant";
    std::string panel = "Panel/GiantPackagePopup";
    std::string title = "Panel/GiantPackagePopup/Title";
    std::string descripe = "Panel/GiantPackagePopup/Text";
    std::string price = "Panel/GiantPackagePopup/Price";
    std::string buyButton = "Panel/GiantPackagePopup/Buy";
    std::string closeButton = "Panel/GiantPackagePopup/Close";

    static bool CanPurchase();
    void Trans();
    void Purchase();
    void start() override;
    void update() override;
    static void registerComponent();
};

class ShowBonusOfToday : public OfferPanel {
public:
    std::string title = "Panel/GiantPackage/Bubble/Title";
    std::string context = "Panel/GiantPackage/Bubble/Context";
    std::string entertip = "Panel/GiantPackage/Bubble/Enter";
    void Trans();
    void start() override { Trans(); }
    void update() override { Trans(); }
    static void registerComponent();
};

class PurchaseManager : public OfferPanel {
public:
    std::string tiptext = "GemShop/DoubleTip";
    std::string nopaymask = "GemShop/NoPayMask";
    void Refresh();
    void start() override { Refresh(); }
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
