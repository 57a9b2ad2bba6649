/*
 * Switches off or labels small store widgets and registers each component's name and layout fields
 * with the engine. Hiding goes through one helper that looks a widget up by path on the
 * component's own canvas. It normally happens once at start, but PopupAd repeats it every frame;
 * DisableAdsCard writes a title instead, and ShowForcedAd resets a shared flag.
 * RegisterInertStorePieces registers every type here in one call.
 */
#include "progress/screens/inert_store_pieces.h"

#include "engine/core/component_registry.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "progress/iap.h"

namespace ardenfall {
namespace {

// A path that finds no widget is skipped, so a layout may leave the piece out.
void Hide(const engine::Component& c, const std::string& path) {
    if (engine::ui::Widget* w = engine::ui::CanvasWidgetAt(c, path)) w->active = false;
}

}  // namespace

// The flag is static, so one starting component resets it for all instances.
void ShowForcedAd::start() { justDoubledGemsSoProbablyShouldNotShowAForcedAd = false; }

void ShowForcedAd::registerComponent() { engine::ComponentRegistry::instance().add<ShowForcedAd>("ShowForcedAd"); }

void RestoreTransactionsIOS::start() { Hide(*this, widget); }

void RestoreTransactionsIOS::RestoreTransactions() { InAppBilling::RestoreTransactions(); }

void RestoreTransactionsIOS::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<RestoreTransactionsIOS>("RestoreTransactionsIOS")
        .field("widget", &RestoreTransactionsIOS::widget);
}

// Written once, so a title changed after start does not reach the card. Without the card or its
// "TransactionName" child nothing happens.
void DisableAdsCard::start() {
    if (engine::ui::Widget* card = engine::ui::CanvasWidgetAt(*this, widget))
        if (auto* name = card->findAs<engine::ui::Text>("TransactionName")) name->text = title;
}

void DisableAdsCard::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DisableAdsCard>("DisableAdsCard")
        .field("widget", &DisableAdsCard::widget)
        .field("price", &DisableAdsCard::price)
        .field("sku", &DisableAdsCard::sku)
        .field("title", &DisableAdsCard::title)
        .field("isInfinityPack", &DisableAdsCard::isInfinityPack);
}

void EarnRewardByWatchingAdPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EarnRewardByWatchingAdPanel>("EarnRewardByWatchingAdPanel")
        .field("onlyShowOncePerPeriod", &EarnRewardByWatchingAdPanel::onlyShowOncePerPeriod)
        .field("numMinutesBetweenShows", &EarnRewardByWatchingAdPanel::numMinutesBetweenShows)
        .field("adId", &EarnRewardByWatchingAdPanel::adId);
}

void GemBonusForWatchingAdMenu::start() { Hide(*this, widget); }

void GemBonusForWatchingAdMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<GemBonusForWatchingAdMenu>("GemBonusForWatchingAdMenu")
        .field("widget", &GemBonusForWatchingAdMenu::widget)
        .field("showIfNoAdInLastMinutes", &GemBonusForWatchingAdMenu::showIfNoAdInLastMinutes)
        .field("randomChanceIfSeenAdRecently", &GemBonusForWatchingAdMenu::randomChanceIfSeenAdRecently);
}

// Runs each frame, so a widget switched on again later is hidden at the next update.
void PopupAd::update() { Hide(*this, pocketfolkAd); }

// Only the widget path is a layout field; the two links are static and shared.
void PopupAd::registerComponent() {
    engine::ComponentRegistry::instance().add<PopupAd>("PopupAd").field("pocketfolkAd", &PopupAd::pocketfolkAd);
}

void VeldcrownAd::start() { Hide(*this, widget); }

void VeldcrownAd::registerComponent() {
    engine::ComponentRegistry::instance().add<VeldcrownAd>("VeldcrownAd").field("widget", &VeldcrownAd::widget);
}

void RegisterInertStorePieces() {
    ShowForcedAd::registerComponent();
    RestoreTransactionsIOS::registerComponent();
    DisableAdsCard::registerComponent();
    EarnRewardByWatchingAdPanel::registerComponent();
    GemBonusForWatchingAdMenu::registerComponent();
    PopupAd::registerComponent();
    VeldcrownAd::registerComponent();
}

}  // namespace ardenfall
