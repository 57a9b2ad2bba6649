#include "progress/sku_price.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/widget.h"
#include "progress/campaign_data.h"
#include "progress/shop_presenter.h"
#include "services/ads/rewarded_video.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

const engine::ResetRegistrar resetEntry("SkuPrice", [] { SkuPrice::FreePoints = 0; });

void PlaySound(const std::string& name) {
    if (CampaignData::playInterfaceSound) CampaignData::playInterfaceSound(name);
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(name);
}

}  // namespace

SkuPrice::~SkuPrice() { *alive_ = false; }

void SkuPrice::Start() {
    if (sku == kFreePointSku) SetShown(false);
}

bool SkuPrice::Shown() const { return offer && offer->active; }

void SkuPrice::SetShown(bool shown) {
    if (offer) offer->active = shown;
}

bool SkuPrice::Purchase() {
    PlaySound("ShopBuy");
    if (sku != kFreePointSku) return false;
    if (!CanClaimUpgradePoint()) {
        SetShown(false);
        return false;
    }
    return RewardedVideos().CreateVideo(
        kFreePointPlace, 1, 0,
        [this, alive = std::weak_ptr<bool>(alive_)](std::int32_t state, std::int32_t reward) {
            // The point is the player's even when the screen closed meanwhile.
            const auto live = alive.lock();
            if (state != RewardedVideoPort::kWatched) {
                engine::logger("progress")->info("the upgrade-point video gave nothing (state {})", state);
                return;
            }
            if (!CanClaimUpgradePoint()) return;
            CampaignData::upgradePoints(std::min(CampaignData::upgradePoints() + 1, CampaignData::MAX_UPGRADE_POINTS));
            CampaignData::Save();
            ++FreePoints;
            if (rewardFlight) rewardFlight("upgradeicon", 1);
            else ShopAnimations::GiveCommonSpriteAnimation("upgradeicon", 1);
            if (live && *live && !CanClaimUpgradePoint()) SetShown(false);
        },
        0, "", 0);
}

}  // namespace ardenfall
