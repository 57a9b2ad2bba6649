/*
 * Runs the shop's item panel and its gem cards: widgets are looked up once, filled from shop data
 * and refreshed every frame. In ItemShop, awake binds the widgets and fills the cards before start
 * opens the order front. A tap on a spell card goes to SelectItem, which sets _selectedItem, and
 * the buy button buys whatever that holds. Gem cards pass a tap through PurchasePos to
 * InAppBilling and raise the waiting overlay, which the PurchaseEnded event takes down. Widget
 * pointers belong to the canvas and may be null, so they are checked before use.
 */
#include "progress/screens/item_shop.h"

#include <algorithm>
#include <cmath>

#include "battle/control/user_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/deal_data.h"
#include "progress/iap.h"
#include "progress/inventory_controller.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_rules.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/aa.h"
#include "startup/language_test.h"

namespace ardenfall {
namespace {

// An empty translation falls back to the term, so a gap in the texts shows the term and not a
// blank label.
std::string Translated(const std::string& term) {
    const std::string t = platform::Localizer::global().translate(term, term);
    return t.empty() ? term : t;
}

engine::DateTime Now() { return ItemShop::now ? ItemShop::now() : engine::localNow(); }

// A child that the layout lacks stays null, and that part of the card is then skipped.
void Bind(ShopItemCard& card, engine::ui::Widget* root) {
    card.root = root;
    if (!root) return;
    card.title = root->findAs<engine::ui::Text>("Title");
    card.gems = root->findAs<engine::ui::Text>("Price");
    card.numberInInventory = root->findAs<engine::ui::Text>("Count");
    card.itemImage = root->findAs<engine::ui::Image>("Icon");
    card.selectedImage = root->find("Selected");
}

}  // namespace

// --- item card

void ShopItemCard::SetItem(Item shown) {
    item = shown;
    if (const ItemData* data = InventoryController::GetItemData(item); data && itemImage)
        itemImage->color = data->color;
    // Storing the count here means Update sees no difference for the new item and plays no pop for
    // it.
    RefreshCount();
}

void ShopItemCard::RefreshCount() {
    _numItems = ShopPresenter::GetNumberOfItemInInventoryToDisplay(item);
    if (numberInInventory) numberInInventory->text = std::to_string(_numItems);
}

void ShopItemCard::SetSelected(bool selected) {
    if (selectedImage) selectedImage->active = selected;
}

void ShopItemCard::Update(float dt) {
    // Cost and title are rewritten each frame, so a changed price or language shows without a new
    // SetItem.
    if (const ItemData* data = InventoryController::GetItemData(item)) {
        if (gems) gems->text = std::to_string(data->cost);
        if (title) title->text = Translated(data->title);
    }
    // Any change of the count starts the pop, a drop as well as a gain.
    if (ShopPresenter::GetNumberOfItemInInventoryToDisplay(item) != _numItems) {
        RefreshCount();
        boughtFor = 0.0f;
    }
    if (boughtFor >= 0.0f && root) {
        boughtFor += dt;
        // Half a sine wave over 0.3 s: at 0.15 s the card is 1.25 times its size. The frame that
        // reaches 0.3 s takes the plain 1.0 branch before the timer goes back to -1, so no
        // leftover scale remains.
        const float pop = boughtFor < 0.3f ? 1.0f + 0.25f * std::sin(boughtFor / 0.3f * 3.14159f) : 1.0f;
        root->rect.localScale = {pop, pop};
        if (boughtFor >= 0.3f) boughtFor = -1.0f;
    }
}

// --- item shop

std::vector<Item> ItemShop::FrontItems(RaceType race) {
    std::vector<Item> out;
    // Without shop data the front is empty, and LayOut then hides all its cards.
    if (!ShopData::data) return out;
    // The size test keeps the first ten matches, so the order of the data decides which spells get
    // a card.
    for (const ItemData& d : ShopData::data->items)
        if (d.isInGameSpell && d.raceType == race && out.size() < kCardsPerFront) out.push_back(d.item);
    return out;
}

bool ItemShop::ChaosReminder(const std::optional<engine::DateTime>& last, const engine::DateTime& at) {
    if (!last) return false;
    // Whole days, rounded down: 47 hours give 1 and no reminder, 48 hours give 2 and a reminder. A
    // last visit later than now gives zero or less and stays silent.
    const std::int64_t days = (at.secondsSinceEpoch() - last->secondsSinceEpoch()) / 86400;
    return days > 1;
}

void ItemShop::awake() {
    Bind();
    SetupItems();
    SelectItem(ItemName(Item::MINER_GOLD_RUSH));
    Instance = this;
}

// The body runs once per canvas: a second pass would add the click handlers again, and growing the
// card vectors would break the pointers in ItemToButtons. Without a canvas bound_ stays false, so
// a later SetupItems can try again.
void ItemShop::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    panel_ = root.find("ItemMenu");
    if (!panel_) return;
    orderFront_ = panel_->find("OrderFront");
    chaosFront_ = panel_->find("ChaosFront");
    chaosCloth_ = panel_->find("ChaosCloth");
    orderButton_ = panel_->find("OrderButton");
    chaosButton_ = panel_->find("ChaosButton");
    selectedTitleText_ = panel_->findAs<engine::ui::Text>("Detail/Title");
    selectedDescriptionText_ = panel_->findAs<engine::ui::Text>("Detail/Description");
    selectedGemCostText_ = panel_->findAs<engine::ui::Text>("Detail/Cost");
    selectedIcon_ = panel_->findAs<engine::ui::Image>("Detail/Icon");
    selectedBuyButton_ = panel_->find("Detail/Buy");
    if (auto* b = dynamic_cast<engine::ui::Button*>(selectedBuyButton_)) b->onClick.push_back([this] { BuyItem(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(orderButton_))
        b->onClick.push_back([this] { ShowOrderStoreFrontButton(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(chaosButton_))
        b->onClick.push_back([this] { ShowChaosStoreFrontButton(); });
    // A missing card is skipped and the ones after it move up, so an index in the vector need not
    // match the number in the layout.
    const auto cardsOf = [](engine::ui::Widget* front, std::vector<ShopItemCard>& cards) {
        if (!front) return;
        for (std::size_t i = 0; i < kCardsPerFront; ++i)
            if (engine::ui::Widget* w = front->find("Card" + std::to_string(i))) {
                cards.emplace_back();
                // The qualified name picks the free function, which the member Bind hides here.
                ardenfall::Bind(cards.back(), w);
            }
    };
    cardsOf(orderFront_, orderCards);
    cardsOf(chaosFront_, chaosCards);
    ardenfall::Bind(chestCard, panel_->find("ChestCard"));
    chestCard.item = Item::BASIC_LOOT_BOX;
    // Added here, once, because LayOut clears and refills only the handlers of the front cards.
    if (auto* b = dynamic_cast<engine::ui::Button*>(chestCard.root))
        b->onClick.push_back([this] { SelectItem(ItemName(Item::BASIC_LOOT_BOX)); });
}

// May run again: the map is rebuilt, the card handlers are replaced and the current selection is
// shown anew.
void ItemShop::SetupItems() {
    Bind();
    ItemToButtons.clear();
    LayOut(RaceType::ORDER);
    LayOut(RaceType::CHAOS);
    ItemToButtons[Item::BASIC_LOOT_BOX] = &chestCard;
    SelectItem(ItemName(_selectedItem));
}

void ItemShop::LayOut(RaceType race) {
    if (panel_) panel_->active = panel_->active;
    std::vector<ShopItemCard>& cards = race == RaceType::ORDER ? orderCards : chaosCards;
    const std::vector<Item> items = FrontItems(race);
    // With 3 items and 10 cards, cards 0 to 2 are filled and 3 to 9 are switched off and stay out
    // of the map.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        ShopItemCard& card = cards[i];
        if (card.root) card.root->active = i < items.size();
        if (i >= items.size()) continue;
        card.SetItem(items[i]);
        ItemToButtons[items[i]] = &card;
        if (auto* b = dynamic_cast<engine::ui::Button*>(card.root)) {
            // Drops the handler of an earlier pass; otherwise one tap would also select the item
            // the card held before.
            b->onClick.clear();
            // The closure owns a copy of the name, since SelectItem takes only a view.
            const std::string name(ItemName(items[i]));
            b->onClick.push_back([this, name] { SelectItem(name); });
        }
    }
}

void ItemShop::SelectItem(std::string_view name) {
    // The chest does not become _selectedItem: this branch returns first, so the detail area and
    // the buy button stay with the last spell.
    if (name == ItemName(Item::BASIC_LOOT_BOX)) {
        // A chest the player owns opens for real; otherwise its possible rewards are shown.
        if (InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX) > 0 &&
            LootBoxData::CanOpenBoxForTime())
            LootBoxData::OpenLootBox();
        else OpenLootBoxScreen::Show(true);
        return;
    }
    if (selectedBuyButton_) selectedBuyButton_->active = true;
    const ItemData* data = ShopData::GetItemdata(name);
    // An unknown name leaves the details and _selectedItem as they were.
    if (data) {
        _selectedItem = data->item;
        if (selectedTitleText_) selectedTitleText_->text = Translated(data->title);
        if (selectedDescriptionText_) selectedDescriptionText_->text = Translated(data->description);
        if (selectedIcon_) selectedIcon_->color = data->color;
        if (selectedGemCostText_) selectedGemCostText_->text = std::to_string(data->cost);
    }
    // The test reads the card's own flag, not its front's, so cards on the hidden front lose or
    // gain their mark too.
    for (auto* cards : {&orderCards, &chaosCards})
        for (ShopItemCard& c : *cards)
            if (c.root && c.root->active) c.SetSelected(ItemName(c.item) == name);
}

// The selection stays after a purchase, so another tap buys the same item again. The card is not
// told; it notices the new count in its next Update.
bool ItemShop::BuyItem() {
    if (InventoryController::BuyItem(_selectedItem, false)) {
        GConfigdata::PlayInterfaceSound("BuyItem");
        return true;
    }
    GConfigdata::PlayErrSound();
    if (Shop::instance) Shop::instance->ShowCantAfford();
    return false;
}

// Only the button leading to the other front is visible. The first spell is selected at the end,
// so the detail area does not keep one from the front just left.
void ItemShop::ShowFront(RaceType race) {
    front = race;
    const bool chaos = race == RaceType::CHAOS;
    if (orderFront_) orderFront_->active = !chaos;
    if (chaosFront_) chaosFront_->active = chaos;
    if (chaosCloth_) chaosCloth_->active = chaos;
    if (chaosButton_) chaosButton_->active = !chaos;
    if (orderButton_) orderButton_->active = chaos;
    const std::vector<Item> items = FrontItems(race);
    SelectItem(ItemName(items.empty() ? Item::MINER_GOLD_RUSH : items.front()));
}

void ItemShop::SwitchTo(RaceType race) {
    // Ends an arrival still running, so it does not carry on when the object is inactive and no
    // new one begins.
    arrivalFor = -1.0f;
    GConfigdata::PlayInterfaceSound(race == RaceType::CHAOS ? chaosToggle : orderToggle);
    ShowFront(race);
    // The cards shrink to zero at once, so they are not seen at full size before they grow. This
    // is done only while the object is active, because update has to run to bring them back.
    if (gameObject().activeInHierarchy()) {
        arrivalFor = 0.0f;
        for (ShopItemCard& c : race == RaceType::CHAOS ? chaosCards : orderCards)
            if (c.root) c.root->rect.localScale = {0.0f, 0.0f};
    }
}

void ItemShop::ShowOrderStoreFrontButton() { SwitchTo(RaceType::ORDER); }

void ItemShop::ShowChaosStoreFrontButton() {
    SwitchTo(RaceType::CHAOS);
    // The visit is stored right away, so the count of days restarts from this tap.
    chaosGrabsAttention = false;
    if (auto* prefs = GamePrefs::store()) {
        prefs->setString(kChaosVisitKey, DealData::FormatDate(Now()));
        (void)GamePrefs::saveAll();
    }
}

void ItemShop::start() {
    // Calls ShowFront and not SwitchTo, so opening the shop plays no toggle sound and no arrival.
    ShowFront(RaceType::ORDER);
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // The first start counts as a visit, which gives the reminder a date to count from.
    if (!prefs->hasKey(kChaosVisitKey)) {
        prefs->setString(kChaosVisitKey, DealData::FormatDate(Now()));
        (void)GamePrefs::saveAll();
        return;
    }
    // A text that cannot be read asks for nothing.
    chaosGrabsAttention = ChaosReminder(DealData::ParseDate(prefs->getString(kChaosVisitKey)), Now());
}

void ItemShop::update() {
    // Unscaled time keeps the animations running at normal speed when game time is slowed or
    // stopped.
    const float dt = engine::currentTime().unscaledDeltaTime();
    for (auto* cards : {&orderCards, &chaosCards})
        for (ShopItemCard& c : *cards)
            if (c.root && c.root->active) c.Update(dt);
    // The chest does not go through ShopItemCard::Update, so it gets no pop and keeps the title
    // and price of the layout.
    if (chestCard.numberInInventory)
        chestCard.numberInInventory->text =
            std::to_string(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX));
    if (arrivalFor >= 0.0f) {
        arrivalFor += dt;
        // A wait of 0.01 s, then even growth over 0.25 s: 0.135 s gives 0.5, and 0.26 s gives 1
        // and ends the arrival.
        const float s = std::clamp((arrivalFor - 0.01f) / 0.25f, 0.0f, 1.0f);
        for (ShopItemCard& c : front == RaceType::CHAOS ? chaosCards : orderCards)
            if (c.root) c.root->rect.localScale = {s, s};
        if (s >= 1.0f) arrivalFor = -1.0f;
    }
    if (chaosGrabsAttention && chaosButton_) {
        // The absolute value keeps the scale between 1.00 and 1.08, so the button swells but does
        // not shrink below its size.
        const float wiggle = 1.0f + 0.08f * std::abs(std::sin(engine::currentTime().unscaledTime() * 6.0f));
        chaosButton_->rect.localScale = {wiggle, wiggle};
    }
}

void ItemShop::onDestroy() {
    // Another shop may have taken Instance since, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void ItemShop::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ItemShop>("ItemShop")
        .method("ShowOrderStoreFrontButton", &ItemShop::ShowOrderStoreFrontButton)
        .method("ShowChaosStoreFrontButton", &ItemShop::ShowChaosStoreFrontButton);
}

// --- purchase cards

bool PurchaseGemsCard::ShouldBeEnabled() const {
    return InAppPurchaseData::GetPurchaseData(sku) != nullptr && InAppBilling::CanUseSku(sku);
}

bool PurchaseGemsCard::DoesHaveProductDetails() const { return !InAppBilling::GetPurchaseName(sku).empty(); }

bool PurchaseGemsCard::ShowsAsPackOffer() const {
    return !UserInterface::IsInDevMode() && DoesHaveProductDetails() && ShouldBeEnabled() &&
           QvCallback::IsSupportPay();
}

PurchaseGemsCard PurchaseGemsCard::FromWidget(engine::ui::Widget* child) {
    // A null widget gives a card with an empty product code and null parts.
    PurchaseGemsCard card;
    if (!child) return card;
    card.root = child;
    card.sku = child->name;
    card.price = child->findAs<engine::ui::Text>("Price");
    card.transactionName = child->findAs<engine::ui::Text>("Name");
    card.gemsRewardText = child->findAs<engine::ui::Text>("Gems");
    card.ChestRewardText = child->findAs<engine::ui::Text>("Chests");
    card.timeLeftBar = child->findAs<engine::ui::Image>("Countdown/Bar");
    card.timeLeft = child->findAs<engine::ui::Text>("Countdown/Text");
    card.offtext = child->findAs<engine::ui::Text>("Countdown/Off");
    card.originalPriceText = child->findAs<engine::ui::Text>("FullPrice");
    card.doubleimg = child->find("Double");
    return card;
}

// Tells whether a deal runs at all, not whether it is for this card; ShowDealInfo compares the
// product.
bool PurchaseGemsCard::IsDealing() const { return InAppBilling::IsDealing(); }

// A product that cannot be offered hides its card with the texts untouched. With forceshow false
// the texts are filled in, but the card is hidden as well.
void PurchaseGemsCard::Init(bool forceshow) {
    if (!InAppBilling::CanUseSku(sku)) {
        if (root) root->active = false;
        return;
    }
    if (transactionName) transactionName->text = Translated(InAppBilling::GetPurchaseName(sku));
    if (gemsRewardText)
        gemsRewardText->text =
            sku == "sku_disable_ads_pack" ? "2X" : std::to_string(InAppBilling::GetPurchaseGems(sku));
    if (ChestRewardText) ChestRewardText->text = std::to_string(InAppBilling::GetPurchaseChests(sku));
    if (price) price->text = InAppBilling::GetPurchasePriceStr(sku, true);
    if (forceshow) ShowDealInfo();
    else if (root) root->active = false;
}

// GemShopCards calls this every frame, so the card follows the deal's start and end by itself.
void PurchaseGemsCard::ShowDealInfo() {
    const InAppPurchaseData* data = InAppPurchaseData::GetPurchaseData(sku);
    engine::ui::Widget* countdown = timeLeft ? timeLeft->parent() : nullptr;
    if (data && InAppBilling::IsDealing() && sku == InAppBilling::GetCurOffSku()) {
        if (needShowOffInfo && timeLeft) {
            if (countdown) countdown->active = true;
            // A length of at least 1 avoids a division by zero, and time left is held at 0 once
            // the deal is over. With 900 of 3600 seconds left the bar is filled to 0.25.
            const std::int64_t total = std::max<std::int64_t>(1, DealData::Length());
            const std::int64_t left = std::max<std::int64_t>(0, DealData::SecondsLeft());
            if (timeLeftBar) timeLeftBar->fillAmount = static_cast<float>(left) / static_cast<float>(total);
            timeLeft->text =
                store::DealCountdownText(left, LanguageNameIsChinese(platform::Localizer::global().currentLanguage()));
            if (offtext) offtext->text = store::DiscountText(data->OffRbmValue, data->RbmValue);
        }
        if (originalPriceText) {
            originalPriceText->active = true;
            originalPriceText->text = InAppBilling::GetPurchasePriceStr(sku, false);
        }
    } else if (originalPriceText && originalPriceText->active) {
        // The visible full price marks that deal information was shown, so this cleanup runs once
        // after the deal and not every frame.
        if (countdown) countdown->active = false;
        originalPriceText->active = false;
    }
    if (doubleimg) doubleimg->active = InAppBilling::CanDouble(sku);
}

bool PurchaseGemsCard::Purchase() { return PurchasePos(0); }

bool PurchaseGemsCard::PurchasePos(std::int32_t pos) {
    // A tap while a payment runs starts nothing: its refusal would end the running one's overlay.
    if (InAppBilling::IsPurchaseing()) return false;
    const bool started = InAppBilling::Purchase(sku, pos);
    // Shown only for a payment that started, so a refused one leaves no overlay behind.
    if (started) WaitingForPurchaseScreen::Show();
    return started;
}

void GemShopCards::start() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* list = canvas ? canvas->canvas().find("GemShop/Cards") : nullptr;
    if (!list) return;
    for (const auto& child : list->children()) cards.push_back(PurchaseGemsCard::FromWidget(child.get()));
    // Runs after the list is complete, and the handlers keep an index, so growth of the vector
    // cannot leave them with a stale pointer.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (auto* b = dynamic_cast<engine::ui::Button*>(cards[i].root))
            b->onClick.push_back([this, i] { cards[i].Purchase(); });
        cards[i].Init(true);
    }
    // The overlay goes when the payment ends, however it ended.
    InAppBilling::PurchaseEnded.add(
        [](PurchaseOutcome, std::string) {
            // If another payment is already running, the overlay stays up for that one.
            if (!InAppBilling::IsPurchaseing()) WaitingForPurchaseScreen::HidePurchaseWaitingScreen();
        },
        this);
}

void GemShopCards::update() {
    for (PurchaseGemsCard& card : cards) card.ShowDealInfo();
}

// The handler was added with this component as its owner; removing it stops calls on behalf of a
// destroyed object.
void GemShopCards::onDestroy() { InAppBilling::PurchaseEnded.removeOwner(this); }

void GemShopCards::registerComponent() { engine::ComponentRegistry::instance().add<GemShopCards>("GemShopCards"); }

// --- waiting overlay

void WaitingForPurchaseScreen::Show() {
    // One overlay at a time: a second call while one is up does nothing.
    if (_instance) return;
    const auto made =
        templateSource ? templateSource() : AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(kTemplate));
    if (!made) return;
    engine::Object& object = engine::Object::instantiate(*made);
    // awake may already have set the pointer during instantiate; this fills it in otherwise.
    if (!_instance) _instance = object.getComponent<WaitingForPurchaseScreen>();
}

void WaitingForPurchaseScreen::HidePurchaseWaitingScreen() {
    if (_instance) engine::Object::destroy(&_instance->gameObject());
    // Cleared at once, so a Show right after this can create a new overlay.
    _instance = nullptr;
}

void WaitingForPurchaseScreen::awake() {
    if (!_instance) _instance = this;
}

void WaitingForPurchaseScreen::onDestroy() {
    // By now the pointer may belong to a newer overlay, which must keep it.
    if (_instance == this) _instance = nullptr;
}

void WaitingForPurchaseScreen::registerComponent() {
    engine::ComponentRegistry::instance().add<WaitingForPurchaseScreen>("WaitingForPurchaseScreen");
}

}  // namespace ardenfall
