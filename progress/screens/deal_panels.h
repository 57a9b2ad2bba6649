#pragma once
// Paid offers outside the gem shop's list: the running discount deal with its countdown, a
// full-screen deal that leaves with the deal's end, the full-screen pro pack (no
// advertisements and the infinity pack) and an offer panel that shows one of its products
// that may be offered, drawn at random. Purchases go through InAppBilling. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class DealPanel : public engine::Component {
public:
    engine::ui::Widget* panel = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* timeLeft = nullptr;
    engine::ui::Image* bar = nullptr;
    engine::ui::Text* offtext = nullptr;
    engine::ui::Widget* offBadge = nullptr;

    void start() override;
    void update() override;
    // True when a payment started.
    bool OpenPurchaseMenu();

    // "M min S sec remain": the minutes left rounded (halves away from zero, two digits at
    // least), the seconds part in two digits.
    static std::string FormatTimeLeft(std::int64_t secondsLeft, bool chinese);
    // "-25%" from the full and the discount price; "" when there is no discount.
    static std::string DiscountText(float fullPrice, float offPrice);
    // Loads a scene through the loading screen; installed by the game.
    static inline std::function<void(const std::string&)> loadScene;

    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

class FullScreenDealPanel : public engine::Component {
public:
    static constexpr const char* kTemplate = "FullScreenDealPanel";
    static void CreateFullScreenDealPanel();
    void awake() override;
    void update() override;
    static void registerComponent();

private:
    bool closing_ = false;
};

class FullScreenProPackDealPanel : public engine::Component {
public:
    static constexpr const char* kAddress = "Assets/FullScreenProPackDealPanel.template";
    static constexpr const char* kSku = "sku_disable_ads_pack";
    static inline std::int32_t showAttemptCount = 0;

    engine::ui::Text* priceText = nullptr;

    static void ShowProPackDeal();
    void Setup();
    void SetupInNormalCase();
    void SetupForEditor() {}
    // True when a payment started.
    bool BuyProPack();
    static bool CanShowDeal();
    // True on the 1st, 4th, 7th ... call of the run.
    static bool ShouldWeShowDealPackGivenThatItShouldBeNotAlwaysShown();

    void awake() override;
    static void registerComponent();
};

class Offers : public engine::Component {
public:
    enum class OfferPlacement : std::int32_t { ITEM_SHOP = 0, MAIN_MENU = 1 };
    struct Card {
        std::string sku;
        engine::ui::Widget* root = nullptr;
        engine::ui::Text* price = nullptr;
    };

    // The products of the cards, in the layout's order ("Offers/Card<i>").
    std::vector<std::string> skus;
    std::vector<Card> transactions;
    OfferPlacement placement = OfferPlacement::ITEM_SHOP;
    std::int32_t showidx = -1;
    bool isplaying = false;

    void Init() {}
    void onEnable() override;
    void update() override;
    void SkuToShowForPlacement();
    // True when a payment started.
    bool Purchase();

    // A uniform draw of 0 .. n-1; unset: the engine's random source.
    static inline std::function<std::int32_t(std::int32_t n)> draw;
    // Whether a product may be offered now; unset: InAppBilling::CanUseSku.
    static inline std::function<bool(const std::string&)> canUseSku;

    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

// The offers' own screen: the deal, the offer panel and the two full-screen offers on demand.
class DealPanelsMenu : public engine::Component {
public:
    void awake() override;
    static void registerComponent();
};

void RegisterDealComponents();

}  // namespace ardenfall
