#pragma once
// The item panel of the shop: the order and the chaos fronts (each at most ten cards of the
// race's in-battle spells, in store order), the chest card, and the detail area with the
// buy button. The chaos button asks for attention after two days away from that front.
// The gem shop's purchase cards and the waiting-for-purchase overlay live here too. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/fwd.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

struct ShopItemCard {
    static constexpr const char* BoughtItem = "BoughtItem";
    Item item = Item::RODURIVU_RAIN;
    std::int32_t _numItems = 0;
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* gems = nullptr;
    engine::ui::Text* numberInInventory = nullptr;
    engine::ui::Image* itemImage = nullptr;
    engine::ui::Widget* selectedImage = nullptr;
    // The "BoughtItem" pop: how long it has run (below 0: none).
    float boughtFor = -1.0f;

    void SetItem(Item shown);
    void SetSelected(bool selected);
    void RefreshCount();
    void Update(float dt);
};

class ItemShop : public engine::Component {
public:
    static constexpr std::size_t kCardsPerFront = 10;
    static constexpr const char* kChaosVisitKey = "lastTimeInChaosShop";
    // The two toggle clips.
    static constexpr const char* orderToggle = "ShopToggleOrder";
    static constexpr const char* chaosToggle = "ShopToggleChaos";

    static inline ItemShop* Instance = nullptr;
    Item _selectedItem = Item::MINER_GOLD_RUSH;
    std::map<Item, ShopItemCard*> ItemToButtons;
    std::vector<ShopItemCard> orderCards, chaosCards;
    ShopItemCard chestCard;
    RaceType front = RaceType::ORDER;
    bool chaosGrabsAttention = false;
    // The arrival of a front's cards: time since it began (below 0: none).
    float arrivalFor = -1.0f;

    // The race's in-battle spells in store order, at most ten.
    static std::vector<Item> FrontItems(RaceType race);
    // Whether the chaos button shakes for a last visit at `last` (none: first start) now.
    static bool ChaosReminder(const std::optional<engine::DateTime>& last, const engine::DateTime& now);

    void SelectItem(std::string_view name);
    bool BuyItem();
    void ShowOrderStoreFrontButton();
    void ShowChaosStoreFrontButton();
    void SetupItems();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

    // The local clock; tests set their own.
    static inline std::function<engine::DateTime()> now;

private:
    void Bind();
    void LayOut(RaceType race);
    void ShowFront(RaceType race);
    void SwitchTo(RaceType race);
    bool bound_ = false;
    engine::ui::Widget* panel_ = nullptr;
    engine::ui::Widget* orderFront_ = nullptr;
    engine::ui::Widget* chaosFront_ = nullptr;
    engine::ui::Widget* chaosCloth_ = nullptr;
    engine::ui::Widget* orderButton_ = nullptr;
    engine::ui::Widget* chaosButton_ = nullptr;
    engine::ui::Text* selectedTitleText_ = nullptr;
    engine::ui::Text* selectedDescriptionText_ = nullptr;
    engine::ui::Text* selectedGemCostText_ = nullptr;
    engine::ui::Image* selectedIcon_ = nullptr;
    engine::ui::Widget* selectedBuyButton_ = nullptr;
};

// A paid product's card in the gem shop.
struct PurchaseGemsCard {
    std::string sku;
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* price = nullptr;
    engine::ui::Text* transactionName = nullptr;
    engine::ui::Text* gemsRewardText = nullptr;
    engine::ui::Text* ChestRewardText = nullptr;
    engine::ui::Image* timeLeftBar = nullptr;
    engine::ui::Text* timeLeft = nullptr;
    engine::ui::Text* offtext = nullptr;
    engine::ui::Text* originalPriceText = nullptr;
    engine::ui::Widget* doubleimg = nullptr;
    bool needShowOffInfo = true;

    bool ShouldBeEnabled() const;
    bool DoesHaveProductDetails() const;
    // Whether a pack offered beside another screen (chests, skins) shows: not in developer
    // mode, with product details, to be offered now, and purchases supported.
    bool ShowsAsPackOffer() const;
    bool IsDealing() const;
    void Init(bool forceshow);
    void ShowDealInfo();
    bool Purchase();
    // `pos` tells the store where the payment was started.
    bool PurchasePos(std::int32_t pos);

    // The card laid out under `root`, whose name is the product code; a tap on it buys.
    static PurchaseGemsCard FromWidget(engine::ui::Widget* root);
};

class GemShopCards : public engine::Component {
public:
    std::vector<PurchaseGemsCard> cards;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();
};

// "Please wait" while a payment runs: shown when a payment starts, gone when it ends.
class WaitingForPurchaseScreen : public engine::Component {
public:
    static constexpr const char* kTemplate = "WaitingForPurchaseScreen";
    static inline WaitingForPurchaseScreen* _instance = nullptr;
    static void Show();
    static void HidePurchaseWaitingScreen();
    static inline std::function<std::shared_ptr<const engine::Template>()> templateSource;
    void awake() override;
    void onDestroy() override;
    static void registerComponent();
};

}  // namespace ardenfall
