// The gem shop's purchase cards: the texts each shows (name, gems or "2X", chests, price, the
// deal's countdown, discount and full price only on the deal's product, the double badge),
// and a tap that buys through the real store server, with the waiting overlay while it runs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/deal_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/screens/deal_panels.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/shop_screen.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"
#include "tests/progress/store_fixture.h"

namespace {

using namespace ardenfall;
using store_test::PumpUntil;
using store_test::StoreServerProcess;

// Builds one shop product for the tests. An off price of 0 means the product has no reduced price;
// the fields not set here keep their defaults until Products() changes them.
InAppPurchaseData Product(std::int32_t id, std::string sku, float price, float off, std::int32_t gems) {
    InAppPurchaseData p;
    p.id = id;
    // Must come before the move below, which leaves sku without its text. The tests count on this
    // "<sku> name" pattern when they check a card's name.
    p.name = sku + " name";
    p.sku = std::move(sku);
    p.RbmValue = price;
    p.OffRbmValue = off;
    p.gems = gems;
    return p;
}

// The one product table for the client and, through Catalogue(), for the server. It covers three
// kinds: gems that allow a first double, a one-time pack with chests, and plain gems with an off
// price. Each call builds a new list, so a change to one copy does not reach the others.
std::vector<InAppPurchaseData> Products() {
    auto gems = Product(1, "sku_gems_60", 6, 0, 60);
    gems.AllowFirstDouble = true;
    auto pack = Product(8, "sku_disable_ads_pack", 12, 6, 300);
    pack.IsOnetime = true;
    pack.chests = 2;
    return {gems, pack, Product(2, "sku_gems_330", 30, 18, 330)};
}

// Derives the server's list from Products(), so that ids, skus and prices agree on both sides of a
// purchase. Gems and chests are not sent along.
std::vector<StoreServerProcess::Product> Catalogue() {
    std::vector<StoreServerProcess::Product> list;
    for (const auto& p : Products()) list.push_back({p.id, p.sku, p.RbmValue, p.OffRbmValue, p.IsOnetime});
    return list;
}

// Reads a file under the source tree whole. One that cannot be opened gives an empty text and no
// error here, so the failure shows up only where the text is parsed.
std::string ReadFile(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A card's widgets, made by hand as the layout makes them.
struct CardWidgets {
    // Owns all the widgets below. The pointers refer to its children, so they hold only as long as
    // this object lives, and a copy would still point into the first one.
    engine::ui::Widget root{"card"};
    engine::ui::Text* price;
    engine::ui::Text* name;
    engine::ui::Text* gems;
    engine::ui::Text* chests;
    engine::ui::Widget* countdown;
    engine::ui::Image* bar;
    engine::ui::Text* left;
    engine::ui::Text* off;
    engine::ui::Text* full;
    engine::ui::Widget* badge;
    PurchaseGemsCard card;
    explicit CardWidgets(const std::string& sku) {
        price = &root.add<engine::ui::Text>("Price");
        name = &root.add<engine::ui::Text>("Name");
        gems = &root.add<engine::ui::Text>("Gems");
        chests = &root.add<engine::ui::Text>("Chests");
        countdown = &root.add<engine::ui::Widget>("Countdown");
        // Starts hidden, as does the full price, so a test that finds them active knows that Init
        // switched them on for the deal.
        countdown->active = false;
        bar = &countdown->add<engine::ui::Image>("Bar");
        left = &countdown->add<engine::ui::Text>("Text");
        off = &countdown->add<engine::ui::Text>("Off");
        full = &root.add<engine::ui::Text>("FullPrice");
        full->active = false;
        badge = &root.add<engine::ui::Widget>("Double");
        // The values are matched by position, so their order has to follow the fields of
        // PurchaseGemsCard. The countdown widget is not among them, yet the test expects the card
        // to show and hide it.
        card = {sku, &root, price, name, gems, chests, bar, left, off, full, badge, true};
    }
};

// Runs the shop against a store server in its own process, while billing and deals share one clock
// that the test moves by hand. SetUp starts the server before the client is given its url;
// TearDown ends it before its directory is deleted.
class GemCards : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        shop.inAppPurchaseData = Products();
        ShopData::Adopt(&shop);
        // The channel is global and would leak into later tests, so it is kept here and put back
        // in TearDown.
        savedChannel = QvCallback::Channel;
        QvCallback::Channel = "test";
        // Deleted before the server starts, so that it begins without purchases from an earlier
        // run. The directory is named by process id, and tests in one process therefore use the
        // same one.
        std::filesystem::remove(server.state());
        ASSERT_TRUE(server.Start());
        InAppBilling::Reset();
        DealData::Reset();
        // Set after the reset above; the restart in the pro pack test likewise gives the url again
        // after its reset.
        InAppBilling::settings.serverUrl = server.url();
        // Both clocks read the fixture's field at each call, so assigning to clock moves billing
        // and deals together.
        InAppBilling::now = [this] { return clock; };
        DealData::now = [this] { return clock; };
        // A constant draw takes chance out of the deal, so each run gets the same one.
        DealData::draw = [] { return 0.0f; };
        engine::ui::registerUiComponents();
        RegisterStoreScreens();
        world.makeCurrent();
        ShopSaveData::Load();
    }
    void TearDown() override {
        // The tap test's source holds a reference to a local counter. It is cleared here and not
        // in the test, because a failed ASSERT leaves the test body early but TearDown still runs.
        WaitingForPurchaseScreen::templateSource = nullptr;
        InAppBilling::Reset();
        DealData::Reset();
        QvCallback::Channel = savedChannel;
        server.Kill();
        std::filesystem::remove_all(dir);
        ShopStores::TearDown();
    }

    // Declared before server, whose initializer uses it; members are built in the order of
    // declaration.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gemcards_" + std::to_string(::getpid()));
    StoreServerProcess server{dir, Catalogue()};
    engine::DateTime clock{2026, 12, 30, 10, 0, 0};
    std::string savedChannel;
    engine::World world;
    engine::HeadlessDriver driver{world};
};

TEST_F(GemCards, EachCardShowsItsProductAndOnlyTheDealsCardItsCountdown) {
    InAppBilling::init();
    DealData::CreateDealforce();
    const std::string dealSku = InAppBilling::GetCurOffSku();
    ASSERT_FALSE(dealSku.empty());
    // Puts the clock 280 seconds before the deal ends, so the deal is still running and the
    // countdown has a known text. The expected "05 min 40 sec" shows a minute figure one above the
    // 4 whole minutes left.
    clock = DealData::FromSeconds(DealData::GetCurrentDeal()->dateExpires.secondsSinceEpoch() - (4 * 60 + 40));
    for (const auto& p : Products()) {
        SCOPED_TRACE(p.sku);
        CardWidgets w(p.sku);
        w.card.Init(true);
        EXPECT_EQ(w.name->text, p.sku + " name");
        // The ads pack holds 300 gems, but its card shows "2X" in their place; the other cards
        // show their plain number.
        EXPECT_EQ(w.gems->text, p.sku == "sku_disable_ads_pack" ? "2X" : std::to_string(p.gems));
        EXPECT_EQ(w.chests->text, std::to_string(p.chests));
        const bool onDeal = p.sku == dealSku && InAppBilling::IsDealing();
        EXPECT_EQ(w.price->text, InAppBilling::GetPurchasePriceStr(p.sku, true));
        EXPECT_EQ(w.countdown->active, onDeal);
        EXPECT_EQ(w.full->active, onDeal);
        if (onDeal) {
            EXPECT_EQ(w.left->text, "05 min 40 sec remain");
            // The discount follows from the two prices: 30 down to 18 is 12 off, or 40%, and 12
            // down to 6 is 50%. Both are spelled out so that the check holds whichever product the
            // deal picks.
            EXPECT_EQ(w.off->text, p.sku == "sku_gems_330" ? "40%OFF" : "50%OFF");
            EXPECT_EQ(w.full->text, InAppBilling::GetPurchasePriceStr(p.sku, false));
            // Strictly between the ends, as the deal has begun but has not run out; the exact
            // share depends on the deal's length.
            EXPECT_GT(w.bar->fillAmount, 0.0f);
            EXPECT_LT(w.bar->fillAmount, 1.0f);
        }
        EXPECT_EQ(w.badge->active, InAppBilling::CanDouble(p.sku));
    }
}

TEST_F(GemCards, ATapBuysThroughTheStoreServerAndTheGemsOutliveARestart) {
    InAppBilling::init();
    int overlays = 0;
    WaitingForPurchaseScreen::templateSource = [&overlays] {
        ++overlays;
        auto parsed =
            engine::Template::parse(ReadFile("assets/templates/WaitingForPurchaseScreen.template"), "w.template");
        // A template that fails to parse becomes a null source, and the overlay check after the
        // first tap then fails.
        return parsed ? *parsed : nullptr;
    };
    // The gem shop of the game's own scene.
    nlohmann::json scene = nlohmann::json::parse(ReadFile("assets/scenes/Shop.scene"));
    // Keeps only the "Shop" object of the scene, so the rest of it neither loads nor runs in this
    // test.
    nlohmann::json screen = nlohmann::json::array();
    for (const auto& object : scene["objects"])
        if (object.value("name", "") == "Shop") screen.push_back(object);
    scene["objects"] = screen;
    ASSERT_TRUE(world.scenes().loadSceneFromJson(scene, "scenes/Shop.scene", engine::LoadSceneMode::Single));
    driver.run(2);
    ASSERT_NE(Shop::instance, nullptr);
    engine::ui::Widget& root = Shop::instance->getComponent<engine::ui::CanvasComponent>()->canvas();
    EXPECT_FALSE(root.find("GemShop/Cards/sku_gems_4000")->active) << "a product the store does not sell is hidden";
    auto* button = root.findAs<engine::ui::Button>("GemShop/Cards/sku_gems_60");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->findAs<engine::ui::Text>("Gems")->text, "60");
    std::vector<PurchaseOutcome> outcomes;
    InAppBilling::PurchaseEnded.add([&](PurchaseOutcome o, const std::string&) { outcomes.push_back(o); });
    // Calls the handlers of the button directly, over a copy of the list, so that a handler may
    // change onClick without upsetting the loop.
    for (auto& f : std::vector(button->onClick)) f();
    EXPECT_EQ(overlays, 1);
    EXPECT_NE(WaitingForPurchaseScreen::_instance, nullptr) << "the overlay shows while the store decides";
    for (auto& f : std::vector(button->onClick)) f();
    EXPECT_EQ(overlays, 1) << "no second payment, no second overlay, while one runs";
    // The answer comes from another process, so the test pumps until no request is open and the
    // purchase has ended; either condition alone could hold too early.
    ASSERT_TRUE(PumpUntil([] { return InAppBilling::RequestsInFlight() == 0 && !InAppBilling::IsPurchaseing(); }));
    driver.run(2);
    // Exactly one outcome for two taps: the second one neither bought nor reported anything.
    ASSERT_EQ(outcomes, std::vector<PurchaseOutcome>{PurchaseOutcome::GRANTED});
    EXPECT_EQ(WaitingForPurchaseScreen::_instance, nullptr) << "gone when the payment ended";
    const std::int32_t gems = GemController::Gems();
    // Only a lower bound, since this product allows a first double.
    EXPECT_GE(gems, 60);
    // Drops what is in memory and loads the records again, so the next check reads what was saved
    // and not what the purchase left behind.
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), gems);
}

TEST_F(GemCards, TheProPackAndAnOfferBuyThroughTheStoreServerAndOutliveARestart) {
    InAppBilling::init();
    std::vector<PurchaseOutcome> outcomes;
    InAppBilling::PurchaseEnded.add([&](PurchaseOutcome o, const std::string&) { outcomes.push_back(o); });
    // Waits for the store, then runs two frames so the screens can react. A failed ASSERT in here
    // leaves only the lambda, so each call is followed by a check of the outcomes.
    auto settle = [&] {
        ASSERT_TRUE(PumpUntil([] { return InAppBilling::RequestsInFlight() == 0 && !InAppBilling::IsPurchaseing(); }));
        driver.run(2);
    };

    // The full-screen pro pack: bought, and the panel steps aside while the store decides.
    engine::Object& pack = world.createObject("ProPack");
    auto& panel = pack.addComponent<FullScreenProPackDealPanel>();
    ASSERT_TRUE(FullScreenProPackDealPanel::CanShowDeal());
    ASSERT_TRUE(panel.BuyProPack());
    EXPECT_FALSE(pack.activeSelf());
    settle();
    ASSERT_EQ(outcomes, std::vector<PurchaseOutcome>{PurchaseOutcome::GRANTED});
    const std::int32_t afterPack = GemController::Gems();
    EXPECT_GE(afterPack, 300);

    // The offer panel: the pack is owned now, so the draw passes over it to the gems.
    engine::Object& o = world.createObject("Offers");
    // Kept inactive while its cards and skus are filled in, so the panel first comes to life with
    // everything in place.
    o.setActive(false);
    auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget& list = canvas.canvas().add<engine::ui::Widget>("Offers");
    // Card0 and Card1 stand for the two skus set below, in the same order.
    for (int i = 0; i < 2; ++i) list.add<engine::ui::Button>("Card" + std::to_string(i)).add<engine::ui::Text>("Price");
    Offers& offers = o.addComponent<Offers>();
    offers.skus = {"sku_disable_ads_pack", "sku_gems_330"};
    int draws = 0;
    // Counts up instead of drawing by chance: with n = 2 the calls give 0, then 1. Index 0 is the
    // pack already bought, index 1 the gems.
    Offers::draw = [&draws](std::int32_t n) { return draws++ % n; };
    o.setActive(true);
    driver.run(1);
    EXPECT_EQ(offers.showidx, 1) << "a one-time pack already bought is not offered";
    ASSERT_TRUE(offers.Purchase());
    settle();
    // The draw refers to the local counter, so it must be gone before the test returns.
    Offers::draw = nullptr;
    EXPECT_EQ(outcomes.back(), PurchaseOutcome::GRANTED);
    // An exact sum this time: 330 gems on top of what the pack left.
    EXPECT_EQ(GemController::Gems(), afterPack + 330);

    Restart();
    ShopSaveData::Load();
    // Billing starts over too, so ownership of the pack cannot come from the state of the first
    // session. The url has to be in place before init.
    InAppBilling::Reset();
    InAppBilling::settings.serverUrl = server.url();
    InAppBilling::init();
    EXPECT_EQ(GemController::Gems(), afterPack + 330);
    EXPECT_TRUE(InAppBilling::HasInfinityPack) << "the pack is owned after a restart";
    EXPECT_FALSE(FullScreenProPackDealPanel::CanShowDeal());
}

}  // namespace
