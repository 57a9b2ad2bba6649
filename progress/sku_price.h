#pragma once
// An offer button for one sku: its price and name, and how it is bought. "freepoint" is the
// upgrade-point video offer: it starts hidden (the armory shows it itself); a purchase plays
// a rewarded video (place 110) whose end gives one upgrade point, saved with the slot, and
// from the fourth point of a run on the offer stays hidden. "Golden Raruzeze" and "Golden
// Rodurivu" are bought with gems; any other sku through the store.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class SkuPrice {
public:
    static constexpr const char* kFreePointSku = "freepoint";
    static constexpr const char* kGoldenRaruzezeSku = "Golden Raruzeze";
    static constexpr const char* kGoldenRodurivuSku = "Golden Rodurivu";
    static constexpr const char* kGiantSku = "sku_three_giant";
    static constexpr std::int32_t kFreePointPlace = 110;
    static constexpr std::int32_t kMaxFreePoints = 4;
    // The store position of a purchase from an offer button.
    static constexpr std::int32_t kStorePosition = 2;

    SkuPrice() = default;
    SkuPrice(const SkuPrice&) = delete;
    SkuPrice& operator=(const SkuPrice&) = delete;
    ~SkuPrice();

    std::string sku;
    engine::ui::Widget* offer = nullptr;          // shown and hidden; may be null
    engine::ui::Text* price = nullptr;            // optional
    engine::ui::Text* transactionName = nullptr;  // optional

    // Upgrade points given by videos in this run.
    static inline std::int32_t FreePoints = 0;
    static bool CanClaimUpgradePoint() { return FreePoints < kMaxFreePoints; }

    void Start();
    // Fills the price and the name and shows the button where its sku may be offered.
    void Show();
    // The video for "freepoint" (false when none could be asked for: one is pending, no
    // ads, the run's points are used up); a gem item's purchase (false without the gems);
    // any other sku's store purchase (false when it could not start).
    bool Purchase();
    bool Shown() const;
    void SetShown(bool shown);
    // What a button of `sku` shows, and whether it shows at all.
    struct Offer {
        std::string price;
        std::string name;
        bool shown = false;
    };
    static Offer Describe(const std::string& sku);
    // A purchase from a button of `sku` that is not kept on any screen.
    static bool PurchaseSku(const std::string& sku);

    // The reward flight; unset: the shop's common sprite flight.
    static inline std::function<void(const std::string& sprite, std::int32_t count)> rewardFlight;

private:
    bool ClaimUpgradePoint();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall
