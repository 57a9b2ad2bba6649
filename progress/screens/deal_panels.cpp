/*
 * Runs the screens that sell offers: a timed deal panel, a full-screen deal, a pro pack, a set of
 * offer cards, and a menu that opens the full-screen ones. Each component finds its widgets in its
 * own object's canvas and attaches its button actions there. The two deal panels check the shared
 * DealData every frame and go away once it expires, while purchases and prices go through
 * InAppBilling. The full-screen panels load asynchronously and are created only if a world exists
 * when the load ends. Scene changes use the DealPanel::loadScene hook; while it is empty, no scene
 * is loaded.
 */
#include "progress/screens/deal_panels.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_bindings.h"
#include "progress/deal_data.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "startup/aa.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("progress"); }

engine::ui::Widget* Canvas(engine::Component& c) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

// Replaces the handlers the button had, so binding twice still leaves one action per click. A null
// button is accepted, so callers can pass a lookup's result straight in.
void OnClick(engine::ui::Button* b, std::function<void()> f) {
    if (!b) return;
    b->onClick.clear();
    b->onClick.push_back(std::move(f));
}

std::string TwoDigits(std::int64_t v) {
    // Room for any 64-bit value: at most 20 characters with the sign, plus the terminator. Two
    // digits are a minimum: 5 gives "05" and 120 stays "120".
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

}  // namespace

// --- deal panel ---

std::string DealPanel::FormatTimeLeft(std::int64_t secondsLeft, bool chinese) {
    if (secondsLeft < 0) secondsLeft = 0;
    const auto minutes = static_cast<std::int64_t>(std::lround(static_cast<double>(secondsLeft) / 60.0));
    const std::string m = TwoDigits(minutes), s = TwoDigits(secondsLeft % 60);
    if (chinese) return "限时优惠还剩: " + m + "分 " + s + "秒";
    return m + " min " + s + " sec remain";
}

std::string DealPanel::DiscountText(float fullPrice, float offPrice) {
    // The comparisons are negated so that a NaN price fails them too. A full price of zero, or an
    // offer that is not cheaper, gives an empty text, and update hides the badge for it.
    if (!(fullPrice > 0.0f) || !(offPrice >= 0.0f) || offPrice >= fullPrice) return {};
    // A full price of 10 and an offer of 7.5 give (1 - 0.75) * 100 = 25, shown as "-25%".
    return "-" + std::to_string(std::lround((1.0f - offPrice / fullPrice) * 100.0f)) + "%";
}

void DealPanel::Bind() {
    if (bound_) return;
    // Set before the lookup, so missing widgets are logged once and not searched for again.
    bound_ = true;
    static const engine::ui::WidgetBindings<DealPanel> bindings{{
        {"Deal", &DealPanel::panel},
        {"Deal/BuyButton", &DealPanel::button},
        {"Deal/Title", &DealPanel::title},
        {"Deal/TimeLeft", &DealPanel::timeLeft},
        {"Deal/Bar/Fill", &DealPanel::bar},
        {"Deal/OffBadge/Off", &DealPanel::offtext, false},
        {"Deal/OffBadge", &DealPanel::offBadge, false},
    }};
    if (auto* root = Canvas(*this))
        for (const auto* lacking : bindings.bind(*root, *this))
            Log()->error("the deal panel has no {} \"{}\"", lacking->kind, lacking->path);
    OnClick(button, [this] { OpenPurchaseMenu(); });
}

void DealPanel::start() {
    Bind();
    // Loaded before update, which reads the deal's expiry and times. Calling update at once keeps
    // the canvas defaults from standing until the next frame.
    DealData::Load();
    update();
}

void DealPanel::update() {
    const bool running = !DealData::IsExpired();
    // Once the deal is over, the return below leaves the texts as they were, unseen inside the
    // hidden panel.
    if (panel) panel->active = running;
    if (!running) return;
    const std::string sku = DealData::sku();
    // Without a sku, or when the sku has no purchase data, the title keeps its earlier text.
    if (const InAppPurchaseData* data = sku.empty() ? nullptr : InAppPurchaseData::GetPurchaseData(sku); data && title)
        title->text = InAppBilling::GetPurchaseName(sku);
    const std::int64_t total = DealData::Length(), left = DealData::SecondsLeft();
    // The share of time left: 900 of 3600 seconds fill 0.25. A total of 0 empties the bar instead
    // of dividing by zero.
    if (bar) bar->fillAmount = total > 0 ? static_cast<float>(left) / static_cast<float>(total) : 0.0f;
    if (timeLeft) timeLeft->text = FormatTimeLeft(left, LangSpecial::IsChinese());
    if (offtext) {
        offtext->text = sku.empty() ? std::string()
                                    : DiscountText(InAppBilling::GetPurchasePrice(sku, false),
                                                   InAppBilling::GetPurchasePrice(sku, true));
        if (offBadge) offBadge->active = !offtext->text.empty();
    }
}

bool DealPanel::OpenPurchaseMenu() {
    // A current deal with a sku goes straight to the payment, and the result tells whether it
    // started. Otherwise the shop scene is opened and the result is false.
    if (DealData::GetCurrentDeal() && !DealData::sku().empty()) return InAppBilling::Purchase(DealData::sku(), 0);
    if (loadScene) loadScene("Shop");
    return false;
}

void DealPanel::registerComponent() { engine::ComponentRegistry::instance().add<DealPanel>("DealPanel"); }

// --- full-screen deal ---

void FullScreenDealPanel::CreateFullScreenDealPanel() {
    AA::LoadAssetAsync<engine::Template>(
        AA::ConvertAssetPath(kTemplate),
        [](std::shared_ptr<const engine::Template> t) {
            // The load ends later, when the world may already be gone; the template is then left
            // unused.
            if (t && engine::World::currentOrNull()) engine::Object::instantiate(*t);
        },
        [] { Log()->warn("the full-screen deal could not be loaded"); });
}

void FullScreenDealPanel::awake() {
    if (auto* root = Canvas(*this))
        // Closed at the next update: the pointer's click is still being handled on this canvas.
        OnClick(root->findAs<engine::ui::Button>("CloseButton"), [this] { closing_ = true; });
}

// The close button and the deal's expiry both end here, so the object is removed in one place.
void FullScreenDealPanel::update() {
    // Gone with the deal: hidden at once, removed at the frame's end.
    if (!closing_ && !DealData::IsExpired()) return;
    gameObject().setActive(false);
    engine::Object::destroy(&gameObject());
}

void FullScreenDealPanel::registerComponent() {
    engine::ComponentRegistry::instance().add<FullScreenDealPanel>("FullScreenDealPanel");
}

// --- pro pack ---

void FullScreenProPackDealPanel::ShowProPackDeal() {
    AA::LoadAssetAsync<engine::Template>(
        kAddress,
        [](std::shared_ptr<const engine::Template> t) {
            if (!t || !engine::World::currentOrNull()) return;
            engine::Object& shown = engine::Object::instantiate(*t);
            // The price text is found in awake, so the price can be written only after that has
            // run; SetupInNormalCase skips a null text.
            if (auto* panel = shown.getComponent<FullScreenProPackDealPanel>()) panel->SetupInNormalCase();
        },
        [] { Log()->warn("the pro pack could not be loaded"); });
}

void FullScreenProPackDealPanel::awake() {
    if (auto* root = Canvas(*this)) {
        priceText = root->findAs<engine::ui::Text>("ProPack/Price");
        OnClick(root->findAs<engine::ui::Button>("ProPack/BuyButton"), [this] { BuyProPack(); });
        OnClick(root->findAs<engine::ui::Button>("ProPack/CloseButton"), [this] { gameObject().setActive(false); });
    }
}

void FullScreenProPackDealPanel::Setup() { SetupInNormalCase(); }

void FullScreenProPackDealPanel::SetupInNormalCase() {
    if (priceText) priceText->text = InAppBilling::GetPurchasePriceStr(kSku, true);
}

bool FullScreenProPackDealPanel::BuyProPack() {
    const bool started = InAppBilling::Purchase(kSku, 0);
    // Hidden whether or not the payment started; the caller learns that from the result.
    gameObject().setActive(false);
    return started;
}

bool FullScreenProPackDealPanel::CanShowDeal() { return !InAppBilling::HasInfinityPack; }

bool FullScreenProPackDealPanel::ShouldWeShowDealPackGivenThatItShouldBeNotAlwaysShown() {
    // One call in three gives true: counts 0, 1, 2, 3 answer true, false, false, true. Asking
    // moves the count, so call it once per chance to show the deal, not as a plain query.
    return showAttemptCount++ % 3 == 0;
}

void FullScreenProPackDealPanel::registerComponent() {
    engine::ComponentRegistry::instance().add<FullScreenProPackDealPanel>("FullScreenProPackDealPanel");
}

// --- offers ---

void Offers::Bind() {
    // The cards are built from skus once, at the first enable, so skus has to be filled by then;
    // later changes to it do not reach the cards.
    if (bound_) return;
    bound_ = true;
    engine::ui::Widget* root = Canvas(*this);
    transactions.clear();
    for (std::size_t i = 0; i < skus.size(); ++i) {
        Card c;
        c.sku = skus[i];
        if (root) {
            c.root = root->find("Offers/Card" + std::to_string(i));
            if (c.root) {
                c.price = c.root->findAs<engine::ui::Text>("Price");
                if (auto* name = c.root->findAs<engine::ui::Text>("Name"))
                    name->text = InAppBilling::GetPurchaseName(c.sku);
            }
        }
        if (!c.root) Log()->error("the offer panel has no card {} for {}", i, c.sku);
        // Added even when its widget is missing, so that an index means the same card in skus,
        // transactions and showidx. Uses of root and price check for null for this reason.
        transactions.push_back(c);
    }
    if (root) OnClick(root->findAs<engine::ui::Button>("Offers/BuyButton"), [this] { Purchase(); });
}

void Offers::onEnable() {
    Bind();
    for (Card& c : transactions) {
        // Prices are read again at each enable, while the names are set once in Bind.
        if (c.price) c.price->text = InAppBilling::GetPurchasePriceStr(c.sku, false);
        if (c.root) c.root->active = false;
    }
    SkuToShowForPlacement();
}

void Offers::SkuToShowForPlacement() {
    const auto n = static_cast<std::int32_t>(transactions.size());
    showidx = -1;
    // Makes up to n random draws and takes the first usable card. Draws can repeat: with two cards
    // and only card 1 usable, drawing 0 twice leaves showidx at -1, so no card is shown. With
    // neither a draw hook nor a world, card 0 is tried each time.
    for (std::int32_t attempt = 0; attempt < n; ++attempt) {
        std::int32_t i = 0;
        if (draw) i = draw(n);
        else if (auto* w = engine::World::currentOrNull()) i = w->random().range(0, n);
        // A number outside the cards uses up an attempt but is never used as an index.
        if (i < 0 || i >= n) continue;
        const bool usable = canUseSku ? canUseSku(transactions[i].sku) : InAppBilling::CanUseSku(transactions[i].sku);
        if (usable) {
            showidx = i;
            break;
        }
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (transactions[i].root) transactions[i].root->active = i == showidx;
}

void Offers::update() {
    // The payment counts as over once billing is no longer busy, whether it succeeded or not. A
    // new draw then brings back a card, perhaps a different one.
    if (isplaying && !InAppBilling::IsPurchaseing()) {
        isplaying = false;
        SkuToShowForPlacement();
    }
}

bool Offers::Purchase() {
    if (showidx < 0 || showidx >= static_cast<std::int32_t>(transactions.size())) {
        GConfigdata::PlayErrSound();
        return false;
    }
    Card& c = transactions[showidx];
    GConfigdata::PlayButtonSound();
    const bool started = InAppBilling::Purchase(c.sku, 0);
    // Only a payment that runs hides the card until it ends.
    if (started) {
        // Tells update to wait for the end of the payment and draw again; without it the card
        // hidden below would stay hidden until the next enable.
        isplaying = true;
        if (c.root) c.root->active = false;
    }
    return started;
}

void Offers::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Offers>("Offers")
        .field("skus", &Offers::skus)
        .field("placement", &Offers::placement);
}

void DealPanelsMenu::awake() {
    if (auto* root = Canvas(*this)) {
        OnClick(root->findAs<engine::ui::Button>("Header/FullScreenDealButton"),
                [] { FullScreenDealPanel::CreateFullScreenDealPanel(); });
        OnClick(root->findAs<engine::ui::Button>("Header/BackButton"), [] {
            GConfigdata::PlayButtonSound();
            if (DealPanel::loadScene) DealPanel::loadScene("Shop");
        });
        OnClick(root->findAs<engine::ui::Button>("Header/ProPackButton"), [] {
            // Asked at the click, not in awake, so a change of HasInfinityPack while the menu is
            // open counts at once.
            if (FullScreenProPackDealPanel::CanShowDeal()) FullScreenProPackDealPanel::ShowProPackDeal();
        });
    }
}

void DealPanelsMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<DealPanelsMenu>("DealPanelsMenu");
}

// A new component in this file needs its registration call added here too.
void RegisterDealComponents() {
    DealPanelsMenu::registerComponent();
    DealPanel::registerComponent();
    FullScreenDealPanel::registerComponent();
    FullScreenProPackDealPanel::registerComponent();
    Offers::registerComponent();
}

}  // namespace ardenfall
