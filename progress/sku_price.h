#pragma once
// An offer button for one sku. For "freepoint" it is the upgrade-point video offer: it starts
// hidden; a purchase plays a rewarded video (place 110) whose end gives one upgrade point,
// saved with the slot, and from the fourth point of a run on the offer stays hidden.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::ui {
class Widget;
}

namespace ardenfall {

class SkuPrice {
public:
    static constexpr const char* kFreePointSku = "freepoint";
    static constexpr std::int32_t kFreePointPlace = 110;
    static constexpr std::int32_t kMaxFreePoints = 4;

    SkuPrice() = default;
    SkuPrice(const SkuPrice&) = delete;
    SkuPrice& operator=(const SkuPrice&) = delete;
    ~SkuPrice();

    std::string sku;
    engine::ui::Widget* offer = nullptr;  // shown and hidden; may be null

    // Upgrade points given by videos in this run.
    static inline std::int32_t FreePoints = 0;
    static bool CanClaimUpgradePoint() { return FreePoints < kMaxFreePoints; }

    void Start();
    // Requests the video; false when none could be asked for (one is pending, no ads).
    bool Purchase();
    bool Shown() const;
    void SetShown(bool shown);

    // The reward flight; unset: the shop's common sprite flight.
    static inline std::function<void(const std::string& sprite, std::int32_t count)> rewardFlight;

private:
    void Rewarded(std::int32_t state, std::int32_t reward);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall
