/*
 * Runs an offer button from its texts to its reward: Describe works out price, name and
 * visibility, Show puts them on the widgets, and Purchase picks one of three ways to buy by the
 * sku. The free-point way ends in a video callback that may come after the button is gone, so the
 * points are kept in static state and alive_ guards the button itself. FreePoints is shared
 * between buttons and limits how many points a run gives.
 */
#include "progress/sku_price.h"

#include <algorithm>

#include "battle/core/match/item_type.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/iap.h"
#include "progress/inventory_controller.h"
#include "progress/shop_presenter.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_manager.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

const engine::ResetRegistrar resetEntry("SkuPrice", [] { SkuPrice::FreePoints = 0; });

void PlaySound(const std::string& name) {
    if (CampaignData::playInterfaceSound) CampaignData::playInterfaceSound(name);
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(name);
}

std::string Translate(const std::string& term) { return platform::Localizer::global().translate(term, term); }

}  // namespace

// Tells a pending video callback that this button is gone, so that it does not touch the widget.
SkuPrice::~SkuPrice() { *alive_ = false; }

void SkuPrice::Start() {
    if (sku == kFreePointSku) SetShown(false);
    else Show();
}

bool SkuPrice::Shown() const { return offer && offer->active; }

void SkuPrice::SetShown(bool shown) {
    if (offer) offer->active = shown;
}

SkuPrice::Offer SkuPrice::Describe(const std::string& sku) {
    Offer offer;
    offer.price = InAppBilling::GetPurchasePriceStr(sku, true);
    if (sku == kFreePointSku) offer.name = LangSpecial::IsChinese() ? "英雄升级点" : "Upgrade points";
    else if (sku == kGoldenRaruzezeSku || sku == kGoldenRodurivuSku) offer.name = Translate(sku);
    else offer.name = Translate(InAppBilling::GetPurchaseName(sku));
    offer.shown = true;
    // The first matching case hides the offer, and a sku matching none stays shown. Describe
    // touches no widget, so it can be used without a button.
    if (sku == kFreePointSku) offer.shown = false;  // the armory shows that one itself
    else if (sku == kGiantSku && !InAppBilling::CanUseSku(sku)) offer.shown = false;
    else if (InAppBilling::IsSkuOfNeedPay(sku) && !QvCallback::IsSupportPay()) offer.shown = false;
    return offer;
}

void SkuPrice::Show() {
    const Offer o = Describe(sku);
    if (price) price->text = o.price;
    if (transactionName) transactionName->text = o.name;
    SetShown(o.shown);
}

bool SkuPrice::PurchaseSku(const std::string& sku) {
    // The video's end finds this one still alive whatever screen asked.
    static SkuPrice button;
    button.sku = sku;
    return button.Purchase();
}

bool SkuPrice::Purchase() {
    if (sku == kFreePointSku) return ClaimUpgradePoint();
    if (sku == kGoldenRaruzezeSku || sku == kGoldenRodurivuSku) {
        const Item item = sku == kGoldenRaruzezeSku ? Item::GOLDEN_RARUZEZE : Item::SUMMON_GOLDEN_RODURIVU;
        const bool bought = InventoryController::BuyItem(item, false);
        if (bought) GConfigdata::PlayGemsEngoughSound();
        else GConfigdata::PlayGemsNotEngoughSound();
        return bought;
    }
    return InAppBilling::Purchase(sku, kStorePosition);
}

// True means a video was asked for, not that a point was given: the point comes in the callback.
bool SkuPrice::ClaimUpgradePoint() {
    PlaySound("ShopBuy");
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
            // Checked again because another claim may have used up the run's points while the
            // video played.
            if (!CanClaimUpgradePoint()) return;
            // The total is capped at MAX_UPGRADE_POINTS, but FreePoints counts the claim either
            // way. With FreePoints at 3 this claim makes it 4, CanClaimUpgradePoint turns false
            // and the offer is hidden below.
            CampaignData::upgradePoints(std::min(CampaignData::upgradePoints() + 1, CampaignData::MAX_UPGRADE_POINTS));
            CampaignData::Save();
            ++FreePoints;
            if (rewardFlight) rewardFlight("upgradeicon", 1);
            else ShopAnimations::GiveCommonSpriteAnimation("upgradeicon", 1);
            // Only this step needs the button itself; the steps before it use static state.
            if (live && *live && !CanClaimUpgradePoint()) SetShown(false);
        },
        0, "", 0);
}

}  // namespace ardenfall
