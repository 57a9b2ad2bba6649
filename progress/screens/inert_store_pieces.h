#pragma once
// Store pieces that the layouts carry but that show or do almost nothing: a forced ad that is
// never forced, the restore button of a store without restorable purchases, the disable-ads
// card's title, two ad offers that stay hidden, the pop-up ad whose partner page is never
// opened and a cross-promotion card. Each sits on a canvas object and names its widget.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "progress/loot_box_data.h"

namespace ardenfall {

class ShowForcedAd : public engine::Component {
public:
    // Nothing sets it; a starting component clears it.
    static inline bool justDoubledGemsSoProbablyShouldNotShowAForcedAd = false;
    void start() override;
    static void registerComponent();
};

class RestoreTransactionsIOS : public engine::Component {
public:
    std::string widget = "Restore";
    void start() override;
    // Settles what the store still owes (nothing is restorable beyond that).
    void RestoreTransactions();
    static void registerComponent();
};

class DisableAdsCard : public engine::Component {
public:
    std::string widget = "DisableAdsCard";
    std::string price;
    std::string sku;
    std::string title;
    bool isInfinityPack = false;
    void start() override;
    static void registerComponent();
};

class EarnRewardByWatchingAdPanel : public engine::Component {
public:
    bool onlyShowOncePerPeriod = false;
    std::int32_t numMinutesBetweenShows = 0;
    std::vector<LootBoxData::LootBoxItem> rewards;
    std::string adId = "gemsOnLoss";
    bool DisableBecauseSeenRecently() const { return false; }
    static void registerComponent();
};

class GemBonusForWatchingAdMenu : public engine::Component {
public:
    std::string widget = "GemBonusForWatchingAd";
    std::int32_t showIfNoAdInLastMinutes = 20;
    float randomChanceIfSeenAdRecently = 0.5f;
    void start() override;
    static void registerComponent();
};

class PopupAd : public engine::Component {
public:
    // The partner's page (setting publisher.popupAdUrl); kept, never opened.
    static inline std::string ANDROID_LINK;
    static inline std::string IOS_LINK;
    std::string pocketfolkAd = "PocketfolkAd";
    void update() override;
    static void registerComponent();
};

class VeldcrownAd : public engine::Component {
public:
    std::string widget = "VeldcrownAd";
    void start() override;
    static void registerComponent();
};

void RegisterInertStorePieces();

}  // namespace ardenfall
