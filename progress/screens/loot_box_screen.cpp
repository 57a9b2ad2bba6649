/*
 * Reveals the contents of an opened loot box step by step on an overlay, and builds the table of
 * reward chances. LootBoxData::LootBoxOpened reaches OpenLootBox through the handler set by
 * Listen; Screen finds or instantiates the one ShopInstance, and InitShowOpenLootBox fills the
 * cards and sets openedFor to zero. From then on update advances that clock and fires each step as
 * its moment is crossed. Close destroys the object and clears ShopInstance, so the next box builds
 * a new screen. LootBoxOddsPanel shares no state with the screen and writes straight into the
 * widget list it is given.
 */
#include "progress/screens/loot_box_screen.h"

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
#include "progress/inventory_controller.h"
#include "progress/screens/shop_rules.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"
#include "services/gconfig_data.h"
#include "startup/aa.h"
#include "startup/language_test.h"

namespace ardenfall {
namespace {

std::shared_ptr<spdlog::logger> Log() { return engine::logger("store"); }

using LootType = LootBoxData::LootBoxItem::LootType;

std::shared_ptr<const engine::Template> LoadTemplate() {
    if (OpenLootBoxScreen::templateSource) return OpenLootBoxScreen::templateSource();
    return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(OpenLootBoxScreen::kTemplate));
}

}  // namespace

// --- card

std::int32_t ChestItemCard::CompensationGems(const LootBoxData::LootBoxItem& item) {
    // nearbyint follows the current rounding mode, by default half to even: a product of 12.5
    // gives 12 and 13.5 gives 14. The cast alone would cut the fraction off.
    return static_cast<std::int32_t>(std::nearbyint(LootBoxData::LootBoxItem::GEM_BECAUSE_ALREADY_OWN_FRACTION *
                                                    static_cast<float>(item.skin.cost)));
}

// Clears what an earlier box left, since the same cards serve box after box. A null reward leaves
// item empty and the root hidden, and the empty item then makes Show and ShowAlreadyOwned do
// nothing.
void ChestItemCard::Init(const LootBoxData::LootBoxItem* reward, std::int32_t at, bool owned, bool forShow) {
    index = at;
    justForShow = forShow;
    alreadyOwned = owned;
    shown = false;
    item.reset();
    if (gemPanel) gemPanel->active = false;
    if (alreadyOwnedText) alreadyOwnedText->active = false;
    if (rare) rare->active = false;
    if (root) root->alpha = 1.0f;
    if (!reward) {
        if (root) root->active = false;
        return;
    }
    // Copied, so the card does not depend on the caller's box after this call.
    item = *reward;
    if (title) title->text = store::Upper(reward->GetName());
    if (amount) amount->text = reward->lootType == LootType::GEM ? std::to_string(reward->amount) : "1";
    if (mainImage) {
        const ItemData* data =
            reward->lootType == LootType::ITEM ? InventoryController::GetItemData(reward->itemType) : nullptr;
        mainImage->color = data                                ? data->color
                           : reward->lootType == LootType::GEM ? engine::Color{0.35f, 0.8f, 1.0f, 1.0f}
                                                               : engine::Color{0.9f, 0.7f, 0.3f, 1.0f};
    }
    if (root) root->active = justForShow;
    // A preview card counts as shown from the start, so Show would return early, without sounds or
    // the rare mark.
    shown = justForShow;
}

void ChestItemCard::Show() {
    if (!item || shown) return;
    shown = true;
    if (root) root->active = true;
    if (index == 0) GConfigdata::PlayInterfaceSound("Open_Chest_After_Open");
    GConfigdata::PlayInterfaceSound("pop_sparkle");
    // A lower number is scarcer, as Rows hands the same field to OddsPercents as a weight: 9
    // lights the mark, 10 does not.
    if (rare) rare->active = item->rarity <= 9;
}

void ChestItemCard::ShowAlreadyOwned() {
    if (!item || !alreadyOwned || justForShow) return;
    if (gemAmount) gemAmount->text = std::to_string(CompensationGems(*item));
    if (gemPanel) gemPanel->active = true;
    if (alreadyOwnedText) {
        alreadyOwnedText->active = true;
        if (LanguageNameIsChinese(platform::Localizer::global().currentLanguage())) alreadyOwnedText->text = "已拥有";
    }
    if (root) root->alpha = 0.7f;
}

// --- screen

OpenLootBoxScreen* OpenLootBoxScreen::Screen() {
    // A kept screen is reused, so a box opened while one is up restarts it instead of stacking a
    // second overlay.
    if (ShopInstance) return ShopInstance;
    const auto made = LoadTemplate();
    if (!made) {
        Log()->warn("the loot-box screen did not load; the rewards were given already");
        return nullptr;
    }
    engine::Object& object = engine::Object::instantiate(*made);
    ShopInstance = object.getComponent<OpenLootBoxScreen>();
    if (!ShopInstance) Log()->warn("the loot-box template has no screen");
    return ShopInstance;
}

void OpenLootBoxScreen::OpenLootBox(const LootBoxData::LootBox& box) {
    OpenLootBoxScreen* screen = Screen();
    if (!screen) return;
    screen->InitShowOpenLootBox(box.items, box.granted, false);
}

void OpenLootBoxScreen::Show(bool) {
    OpenLootBoxScreen* screen = Screen();
    if (!screen) return;
    LootBoxData::LootBox preview;
    screen->InitShowOpenLootBox(preview.items, {}, true);
}

void OpenLootBoxScreen::Listen() {
    // Only the address of owner matters: it is the key under which the handler is registered.
    // Removing by that key before adding keeps a second Listen from showing each box twice.
    static const int owner = 0;
    LootBoxData::LootBoxOpened.removeOwner(&owner);
    LootBoxData::LootBoxOpened.add([](const LootBoxData::LootBox& box) { OpenLootBox(box); }, &owner);
}

bool OpenLootBoxScreen::IsShowing() {
    return ShopInstance && ShopInstance->gameObject().activeInHierarchy() && ShopInstance->enabled() &&
           ShopInstance->panel_ && ShopInstance->panel_->active;
}

void OpenLootBoxScreen::HideShown() {
    // The object and openedFor stay as they are. update advances the clock only while the panel is
    // active, so the opening stands still until InitShowOpenLootBox restarts it.
    if (ShopInstance && ShopInstance->panel_) ShopInstance->panel_->active = false;
}

void OpenLootBoxScreen::awake() { Bind(); }

void OpenLootBoxScreen::Bind() {
    // Both awake and InitShowOpenLootBox call this, whichever comes first. The handlers below are
    // appended to onClick, so a second pass would run each tap twice.
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    panel_ = root.find("OpenMenu");
    chest_ = root.find("OpenMenu/Chest");
    closeButton_ = root.find("OpenMenu/Close");
    openNext_ = root.find("OpenMenu/OpenNext");
    count_ = root.findAs<engine::ui::Text>("OpenMenu/OpenNext/Count");
    caption_ = root.findAs<engine::ui::Text>("OpenMenu/Caption");
    buyChests_ = root.find("OpenMenu/BuyChests");
    if (buyChests_ && !buyChests_->children().empty()) {
        buyChestsPanel_ = PurchaseGemsCard::FromWidget(buyChests_->children().front().get());
        if (auto* b = dynamic_cast<engine::ui::Button*>(buyChestsPanel_.root))
            b->onClick.push_back([this] { buyChestsPanel_.Purchase(); });
        buyChestsPanel_.Init(true);
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        ChestItemCard& c = cards[i];
        c.root = root.find("OpenMenu/Cards/Card" + std::to_string(i));
        if (!c.root) continue;
        c.title = c.root->findAs<engine::ui::Text>("Title");
        c.amount = c.root->findAs<engine::ui::Text>("Amount");
        c.mainImage = c.root->findAs<engine::ui::Image>("Icon");
        c.gemPanel = c.root->find("GemPanel");
        c.gemAmount = c.root->findAs<engine::ui::Text>("GemPanel/GemAmount");
        c.alreadyOwnedText = c.root->findAs<engine::ui::Text>("AlreadyOwned");
        c.rare = c.root->find("Rare");
    }
    if (auto* b = dynamic_cast<engine::ui::Button*>(closeButton_)) b->onClick.push_back([this] { Close(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(openNext_)) b->onClick.push_back([this] { OpenNext(); });
    // InitShowOpenLootBox must bind before it activates the panel, or this line would hide it
    // again.
    if (panel_) panel_->active = false;
}

// Starts an opening or a preview from any earlier state. items and granted run in parallel by
// index; cards past the end of items get null and stay hidden.
void OpenLootBoxScreen::InitShowOpenLootBox(const std::vector<const LootBoxData::LootBoxItem*>& items,
                                            const std::vector<bool>& granted, bool justForShow) {
    Bind();
    GConfigdata::PlayInterfaceSound("Open_Chest_key_turn");
    gameObject().setActive(true);
    previewing = justForShow;
    if (panel_) panel_->active = true;
    if (caption_) caption_->text = justForShow ? "A chest holds four of these rewards" : "";
    closeShown_ = false;
    if (closeButton_) closeButton_->active = false;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const LootBoxData::LootBoxItem* reward = i < items.size() ? items[i] : nullptr;
        // Only a skin can count as owned, and only when its granted flag is false; that card later
        // shows the gem compensation. The size test covers the preview's empty list, where
        // granted[i] would be out of range.
        const bool owned = reward && reward->lootType == LootType::SKIN && i < granted.size() && !granted[i];
        cards[i].Init(reward, static_cast<std::int32_t>(i), owned, justForShow);
    }
    chestAnimation = justForShow ? kOpen : kStand;
    openedFor = 0.0f;
    // update skips the timed steps for a preview, so the close button has to come on now.
    if (justForShow) ShowCloseBtn();
}

void OpenLootBoxScreen::StartChestAnimation() { chestAnimation = kShake; }

void OpenLootBoxScreen::ShowCloseBtn() {
    closeShown_ = true;
    if (closeButton_) closeButton_->active = true;
}

void OpenLootBoxScreen::OpenNext() {
    GConfigdata::PlayButtonSound();
    // Paid and given in one step; the opening comes back through LootBoxOpened.
    LootBoxData::OpenLootBox();
}

void OpenLootBoxScreen::Close() {
    GConfigdata::PlayButtonSound();
    for (ChestItemCard& c : cards) c.item.reset();
    if (panel_) panel_->active = false;
    openedFor = -1.0f;
    engine::Object::destroy(&gameObject());
    // Cleared at once rather than left to onDestroy, so a box opened right after this does not get
    // the screen being destroyed.
    if (ShopInstance == this) ShopInstance = nullptr;
}

void OpenLootBoxScreen::update() {
    const float dt = engine::currentTime().unscaledDeltaTime();
    if (openedFor >= 0.0f && panel_ && panel_->active) {
        const float before = openedFor;
        openedFor += dt;
        // True in the one frame whose step crosses the mark, so each action fires once per
        // opening. A slow frame may cross several: going from 0.5 to 1.7 passes 0.6 and 1.6, and
        // as the shake is tested first, the chest ends up open.
        const auto passed = [&](float at) { return before < at && openedFor >= at; };
        if (!previewing) {
            if (passed(kShakeAt)) StartChestAnimation();
            if (passed(kOpenAt)) chestAnimation = kOpen;
            for (std::size_t i = 0; i < cards.size(); ++i) {
                // Card 0 turns up at 2.2 s, card 1 at 2.65, card 3 at 3.55. Compensation follows a
                // second later, so card 3's comes at 4.55, just after the close button at 4.5.
                const float at = kFirstCardAt + kCardEvery * static_cast<float>(i);
                if (passed(at)) cards[i].Show();
                if (passed(at + 1.0f)) cards[i].ShowAlreadyOwned();
            }
            if (passed(kCloseAfter)) ShowCloseBtn();
        }
        if (chest_) {
            // The chest's three motions, drawn by the layout's shapes.
            const float t = openedFor;
            float angle = 0.0f, lift = 0.0f;
            if (chestAnimation == kShake) angle = 6.0f * std::sin(t * 40.0f);
            // In a real opening lift grows from 0 at 1.6 s to 1 a third of a second later: at 1.75
            // s it is 0.45, so the scale is 1.036 and the lid stands at 68.
            if (chestAnimation == kOpen) lift = std::min(1.0f, (t - kOpenAt) * 3.0f);
            chest_->rect.localScale = {1.0f + 0.08f * lift, 1.0f + 0.08f * lift};
            chest_->rect.anchoredPosition.x = angle;
            if (auto* lid = chest_->find("Lid")) lid->rect.anchoredPosition.y = 50.0f + 40.0f * lift;
        }
    }
    const std::int32_t n = ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX);
    // Does not wait for closeShown_: the next box may be opened while this one is still turning up
    // its cards, if CanOpenBoxForTime allows.
    if (openNext_) openNext_->active = n > 0 && !previewing && LootBoxData::CanOpenBoxForTime();
    if (count_) count_->text = std::to_string(n);
    if (buyChests_)
        buyChests_->active = closeShown_ && InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX) <= 0;
    if (buyChestsPanel_.root)
        buyChestsPanel_.root->active = !UserInterface::IsInDevMode() && buyChestsPanel_.DoesHaveProductDetails() &&
                                       buyChestsPanel_.ShouldBeEnabled();
}

void OpenLootBoxScreen::onDestroy() {
    // Close may have let a newer screen take ShopInstance before this one is torn down; the test
    // keeps that newer pointer.
    if (ShopInstance == this) ShopInstance = nullptr;
}

// The registered name OpenLootBox leads to OpenNext, not to the static OpenLootBox that displays a
// box already given.
void OpenLootBoxScreen::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<OpenLootBoxScreen>("OpenLootBoxScreen")
        .method("Close", &OpenLootBoxScreen::Close)
        .method("OpenLootBox", &OpenLootBoxScreen::OpenNext);
}

// --- odds

std::string LootBoxOddsPanel::GetSkinNameChinese(const std::string& text) { return store::SkinNameChinese(text); }

// weights is built in table order because odds[i] is later read as the chance of table[i];
// filtering or sorting one without the other would pair rewards with wrong chances.
std::vector<LootBoxOddsPanel::Row> LootBoxOddsPanel::Rows(bool chinese) {
    const auto& table = LootBoxData::GetAllLootBoxItemsAndRarity();
    std::vector<std::int32_t> weights;
    for (const auto& e : table) weights.push_back(e.rarity);
    const std::vector<std::int32_t> odds = store::OddsPercents(weights);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        std::string title = store::Upper(e.GetName());
        if (chinese) {
            if (e.lootType == LootType::GEM) {
                if (auto at = title.find("GEMS"); at != std::string::npos) title.replace(at, 4, "钻石");
            } else if (e.lootType == LootType::SKIN) {
                title = GetSkinNameChinese(title);
            } else {
                title = platform::Localizer::global().translate(e.GetName(), title);
            }
        }
        rows.push_back({title, std::to_string(odds[i]) + "%"});
    }
    return rows;
}

void LootBoxOddsPanel::ShowLootBoxHelp(engine::ui::Widget& list, bool chinese) {
    if (list.children().empty()) return;
    // row must stay the first child: it is the pattern for the position and text style of each
    // line, and the loop below releases from the back until only it is left.
    engine::ui::Widget& row = *list.children().front();
    row.active = false;
    // Rows after the template were made by an earlier call.
    while (list.children().size() > 1) list.release(*list.children().back());
    const auto rows = Rows(chinese);
    auto* titleTemplate = row.findAs<engine::ui::Text>("Title");
    auto* oddsTemplate = row.findAs<engine::ui::Text>("Odds");
    // Two columns, the first filled first.
    const std::size_t perColumn = (rows.size() + 1) / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& line = list.add<engine::ui::Widget>("Row" + std::to_string(i));
        line.rect = row.rect;
        const float column = i < perColumn ? 0.0f : 1.0f;
        const float at = static_cast<float>(i < perColumn ? i : i - perColumn);
        line.rect.anchoredPosition.x = row.rect.anchoredPosition.x + column * (row.rect.sizeDelta.x + 12.0f);
        line.rect.anchoredPosition.y = row.rect.anchoredPosition.y - 15.0f * at;
        auto& t = line.add<engine::ui::Text>("Title", rows[i].title);
        auto& o = line.add<engine::ui::Text>("Odds", rows[i].odds);
        if (titleTemplate) {
            t.rect = titleTemplate->rect;
            t.style = titleTemplate->style;
            t.color = titleTemplate->color;
        }
        if (oddsTemplate) {
            o.rect = oddsTemplate->rect;
            o.style = oddsTemplate->style;
            o.color = oddsTemplate->color;
        }
    }
}

}  // namespace ardenfall
