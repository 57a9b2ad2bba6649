#pragma once
// The loot-box opening overlay (template "sceneshop/OpenLootBox"): the chest stands, shakes
// and opens, then the four reward cards turn up one after another. The box and its rewards
// are settled before the overlay exists (one commit): the cards only show what was given,
// so a missing template, an early close or a killed app loses nothing. A box shown from the
// item shop's chest card is a preview: its cards give nothing. The odds panel lists every
// reward with its chance. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "progress/loot_box_data.h"
#include "progress/screens/item_shop.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

// One reward card.
struct ChestItemCard {
    std::optional<LootBoxData::LootBoxItem> item;
    std::int32_t index = 0;
    bool justForShow = false;
    // The reward turned into gems: a skin that was owned already.
    bool alreadyOwned = false;
    bool shown = false;
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* amount = nullptr;
    engine::ui::Image* mainImage = nullptr;
    engine::ui::Widget* gemPanel = nullptr;
    engine::ui::Text* gemAmount = nullptr;
    engine::ui::Text* alreadyOwnedText = nullptr;
    engine::ui::Widget* rare = nullptr;

    // Prepares the card hidden (shown at once with `justForShow`).
    void Init(const LootBoxData::LootBoxItem* reward, std::int32_t index, bool alreadyOwned, bool justForShow);
    void Show();
    // The owned skin's compensation, a second after the card showed.
    void ShowAlreadyOwned();
    static std::int32_t CompensationGems(const LootBoxData::LootBoxItem& item);
};

class OpenLootBoxScreen : public engine::Component {
public:
    static constexpr const char* kTemplate = "sceneshop/OpenLootBox";
    // The chest skeleton's animations.
    static constexpr const char* kStand = "stand";
    static constexpr const char* kShake = "shake";
    static constexpr const char* kOpen = "opening2";
    static constexpr float kCloseAfter = 4.5f;
    static constexpr float kShakeAt = 0.6f, kOpenAt = 1.6f, kFirstCardAt = 2.2f, kCardEvery = 0.45f;

    static inline OpenLootBoxScreen* ShopInstance = nullptr;

    // A box already paid for and given (what LootBoxData::LootBoxOpened hands over).
    static void OpenLootBox(const LootBoxData::LootBox& box);
    // The item shop's chest card: a box drawn for show; nothing is given or taken.
    static void Show(bool isinshop);
    static bool IsShowing();
    // Shows every box LootBoxData opens from now on (idempotent).
    static void Listen();
    // Hides a kept screen (a shop that starts hides it).
    static void HideShown();

    // What the overlay plays: the chest's animation and the time since the opening began.
    std::string chestAnimation = kStand;
    float openedFor = -1.0f;
    bool previewing = false;
    std::array<ChestItemCard, LootBoxData::LootBox::NUM_ITEMS> cards;

    void InitShowOpenLootBox(const std::vector<const LootBoxData::LootBoxItem*>& items,
                             const std::vector<bool>& granted, bool justForShow);
    void StartChestAnimation();
    void ShowCloseBtn();
    // The button on the screen: opens the next owned box.
    void OpenNext();
    void Close();

    void awake() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();
    // The template's source (tests); unset: the asset loader.
    static inline std::function<std::shared_ptr<const engine::Template>()> templateSource;

private:
    void Bind();
    static OpenLootBoxScreen* Screen();
    bool bound_ = false;
    engine::ui::Widget* panel_ = nullptr;
    engine::ui::Widget* chest_ = nullptr;
    engine::ui::Widget* closeButton_ = nullptr;
    engine::ui::Widget* openNext_ = nullptr;
    engine::ui::Text* count_ = nullptr;
    engine::ui::Text* caption_ = nullptr;
    engine::ui::Widget* buyChests_ = nullptr;
    // The paid chest offer, shown once the opening is over and no chest is left.
    PurchaseGemsCard buyChestsPanel_;
    bool closeShown_ = false;
};

// Every reward of the loot table with its chance, in table order.
class LootBoxOddsPanel {
public:
    struct Row {
        std::string title;
        std::string odds;
    };
    static std::vector<Row> Rows(bool chinese);
    // Fills the panel's rows under `list` from its first child, which is the row template.
    static void ShowLootBoxHelp(engine::ui::Widget& list, bool chinese);
    static std::string GetSkinNameChinese(const std::string& text);
};

}  // namespace ardenfall
