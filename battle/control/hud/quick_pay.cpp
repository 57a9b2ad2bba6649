/*
 * Fills and runs a panel of purchase offers. Bind pairs button names with skus once and builds the
 * offer list; awake, onEnable and SetCloseAction all go through it, so whichever comes first does
 * the work. Refresh then rereads price, name and visibility from the progress port and picks the
 * hint. A hidden panel is refreshed by onEnable as it comes up, while Open itself refreshes one
 * that was already up.
 */
#include "battle/control/hud/quick_pay.h"

#include <utility>

#include "battle/control/hud/hud_widgets.h"
#include "battle/control/level.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/gconfig_data.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

// Characters, not bytes: the hints are Chinese.
std::size_t CharCount(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: "矿工" is six bytes and gives 2.
    std::size_t n = 0;
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void QuickPay::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<QuickPay>("QuickPay")
        .field("offerButtons", &QuickPay::offerButtons)
        .field("offerSkus", &QuickPay::offerSkus);
}

void QuickPay::awake() { Bind(); }

void QuickPay::Bind() {
    if (bound_) return;
    // Set even when widgets turn out to be missing: the search is not repeated, and the purchase
    // handlers below are added only once, so one click asks for one purchase.
    bound_ = true;
    engine::Object& o = gameObject();
    if (!CloseBtn) CloseBtn = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(o, "CloseBtn"));
    if (!Suggesttext) Suggesttext = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(o, "Suggesttext"));
    if (offerButtons.size() != offerSkus.size())
        engine::logger("hud")->error("the quick purchase names {} offer buttons for {} skus", offerButtons.size(),
                                     offerSkus.size());
    // Stops at the end of the shorter list. A button that is not found is skipped, so places in
    // offers_ need not match places in offerButtons; each offer carries its own sku.
    for (std::size_t i = 0; i < offerButtons.size() && i < offerSkus.size(); ++i) {
        Offer offer;
        offer.sku = offerSkus[i];
        offer.button = hud_widgets::Find(o, offerButtons[i]);
        if (!offer.button) {
            engine::logger("hud")->error("the quick purchase has no offer button \"{}\"", offerButtons[i]);
            continue;
        }
        offer.price = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(*offer.button, "Price"));
        offer.transactionName = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(*offer.button, "Name"));
        // The handler holds a copy of the sku: `offer` is a local, and the elements of offers_
        // move as the vector grows.
        if (auto* b = dynamic_cast<engine::ui::Button*>(offer.button))
            b->onClick.push_back([sku = offer.sku] { Progress().PurchaseSkuOffer(sku); });
        offers_.push_back(offer);
    }
    // Each button starts as its sku says.
    for (Offer& offer : offers_) offer.button->active = Progress().ShowSkuOffer(offer.sku).shown;
}

void QuickPay::onEnable() {
    Bind();
    hud_widgets::TranslateLabel(gameObject(), "Title", "Quick purchase");
    Refresh();
}

std::string QuickPay::HintFor(std::int32_t bestProgress) {
    switch (bestProgress) {
        case 2: return "充分利用驻守,换取城防弓箭手的帮助";
        case 3: return "控制弓箭手对敌人进行骚扰，并尽可能攻击其矿工";
        case 9: return "控制一个特定的兵种，骚扰巨人";
        case 12: return "没有更好的办法,把家底都用上吧";
        default: return "";
    }
}

void QuickPay::Refresh() {
    for (Offer& offer : offers_) {
        // Only the buttons on show are refreshed: one its sku hid stays hidden.
        if (!offer.button->active) continue;
        const ProgressPort::SkuOffer shown = Progress().ShowSkuOffer(offer.sku);
        if (offer.price) offer.price->text = shown.price;
        if (offer.transactionName) offer.transactionName->text = shown.name;
        offer.button->active = shown.shown;
    }
    if (!Suggesttext) return;
    std::string hint;
    if (LangSpecial::IsChinese() && Level::Instance && Level::Instance->GetGameType() == GameType::CAMPAIGN)
        hint = HintFor(Progress().BestCampaignProgressOverSaveFiles());
    Suggesttext->text = hint;
    // An empty hint counts 0 and hides the text; a hint needs at least six characters to show.
    Suggesttext->active = CharCount(hint) > 5;
}

void QuickPay::Open() {
    // Read before the setActive calls, which would make the answer true in both cases.
    const bool wasOpen = IsOpen();
    if (engine::Transform* parent = transform().parent()) parent->gameObject().setActive(true);
    gameObject().setActive(true);
    if (wasOpen) Refresh();
}

void QuickPay::Close() {
    GConfigdata::PlayButtonSound();
    gameObject().setActive(false);
}

bool QuickPay::IsOpen() const { return gameObject().activeInHierarchy(); }

void QuickPay::SetCloseAction(std::function<void()> action) {
    // The opener may choose the action before the panel has woken, so the button is looked up here
    // too.
    Bind();
    if (!CloseBtn) return;
    CloseBtn->onClick.clear();
    CloseBtn->onClick.push_back(std::move(action));
}

}  // namespace ardenfall
