// The store's small pieces: the inert ones do only what they must (a flag cleared, a widget
// hidden, a title shown), the skin item card shows the price, the worn mark and the icon by
// the skin's state, and a pack offered beside the chests shows only when it may be bought.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/user_interface.h"
#include "battle/core/units/skin.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/iap.h"
#include "progress/screens/chest_menu.h"
#include "progress/screens/inert_store_pieces.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/shop_screen.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/skin_shop_controller.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"

namespace ardenfall {
namespace {

// Store components run here on an in-memory world, judged by what they do to the widgets around
// them. Canvas builds named widgets, a test adds components to the same object, and the driver's
// frames let them act before the active flags and texts are read. The skin card takes a shorter
// way: its widgets are wired by hand and Init is called with no frame run. Developer mode, the
// payment switch, the skin store and the billing state are static, so TearDown puts them back for
// the next test.
class StorePieces : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        engine::ui::registerUiComponents();
        RegisterStoreScreens();
        world.makeCurrent();
    }
    void TearDown() override {
        // The pack test installs a lambda that refers to one of its own locals, so the hook must
        // not outlive that test.
        UserInterface::isInDevMode = nullptr;
        QvCallback::_isSupportPay = true;
        SkinShopController::Reset();
        InAppBilling::Reset();
        ShopStores::TearDown();
    }
    // An object with a canvas holding one widget of each name.
    engine::Object& Canvas(const std::vector<std::string>& names) {
        // The world owns the object; the reference is good for as long as the fixture's world
        // keeps it.
        engine::Object& o = world.createObject("Canvas");
        auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
        for (const std::string& n : names) canvas.canvas().add<engine::ui::Widget>(n);
        return o;
    }
    // The callers dereference the result at once, so a path has to name a widget made by Canvas or
    // added under one, and the object must carry a canvas.
    engine::ui::Widget* W(engine::Object& o, const std::string& path) {
        return o.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
    }

    // Declared before the driver, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    engine::World world;
    engine::HeadlessDriver driver{world};
};

TEST_F(StorePieces, TheInertPiecesHideWhatTheyNameAndDoNothingElse) {
    // Raised by hand first, so that finding it lowered after the frames proves that the component
    // cleared it.
    ShowForcedAd::justDoubledGemsSoProbablyShouldNotShowAForcedAd = true;
    // "Untouched" is the control: a piece that hid the whole canvas rather than its own widget
    // would fail on it.
    engine::Object& o = Canvas({"Restore", "GemBonusForWatchingAd", "PocketfolkAd", "VeldcrownAd", "Untouched"});
    o.addComponent<ShowForcedAd>();
    o.addComponent<RestoreTransactionsIOS>();
    o.addComponent<GemBonusForWatchingAdMenu>();
    o.addComponent<PopupAd>();
    o.addComponent<VeldcrownAd>();
    EarnRewardByWatchingAdPanel& earn = o.addComponent<EarnRewardByWatchingAdPanel>();
    driver.run(2);
    EXPECT_FALSE(ShowForcedAd::justDoubledGemsSoProbablyShouldNotShowAForcedAd);
    for (const char* hidden : {"Restore", "GemBonusForWatchingAd", "PocketfolkAd", "VeldcrownAd"})
        EXPECT_FALSE(W(o, hidden)->active) << hidden;
    EXPECT_TRUE(W(o, "Untouched")->active);
    // The pop-up ad stays hidden whatever shows it again.
    W(o, "PocketfolkAd")->active = true;
    // One frame is enough to hide it again, so the hiding has to be repeated while the component
    // runs, not done once at its start.
    driver.run(1);
    EXPECT_FALSE(W(o, "PocketfolkAd")->active);
    EXPECT_FALSE(earn.DisableBecauseSeenRecently());
    EXPECT_EQ(earn.adId, "gemsOnLoss");
}

TEST_F(StorePieces, TheDisableAdsCardShowsItsTitle) {
    engine::Object& o = Canvas({"DisableAdsCard"});
    // The title lands in a child text found by this name; the card is given no pointer to it.
    auto& name = W(o, "DisableAdsCard")->add<engine::ui::Text>("TransactionName");
    DisableAdsCard& card = o.addComponent<DisableAdsCard>();
    // Set after the component is added but before the first frame, so the card must not read its
    // title earlier than that frame.
    card.title = "No more ads";
    driver.run(1);
    EXPECT_EQ(name.text, "No more ads");
}

// A card's widgets, as a layout holds them.
struct ItemCardWidgets {
    engine::ui::Image frame{"Frame"};
    engine::ui::Widget price{"Price"};
    engine::ui::Text cost{"Cost"};
    engine::ui::Widget selected{"Selected"};
    engine::ui::Widget equipped{"Equipped"};
    engine::ui::Widget skeleton{"Skeleton"};
    // The item image is a child created inside the frame, so only a pointer is kept here; the
    // constructor fills it in.
    engine::ui::Image* item = nullptr;
    engine::ui::Button button{"Button"};
    SkinItemCard card;
    // The card gets raw pointers to its sibling members. A copied or moved set would still point
    // into the old one, so each use builds its own in place.
    ItemCardWidgets() {
        item = &frame.add<engine::ui::Image>("Item");
        card.button = &button;
        card.priceArea = &price;
        card.cost = &cost;
        card.selected = &selected;
        card.equipped = &equipped;
        card.item = item;
        card.skeleton = &skeleton;
    }
};

TEST_F(StorePieces, TheSkinItemCardShowsPriceOrTheWornMark) {
    auto skin = [](const std::string& name) {
        auto s = std::make_unique<Skin>();
        s->unitType = ToInt(UnitType::ZAZEVOVARO);
        s->name_ = name;
        return s;
    };
    auto plain = skin("DefaultZazevovaro");
    auto leaf = skin("zazevovaroLeaf");
    leaf->slot_weapon = {"swordLeaf"};
    auto& store = SkinShopController::Instance();
    // The store receives raw pointers; the two unique_ptrs above keep the skins alive for the rest
    // of the test.
    store.skinsByUnit[ToInt(UnitType::ZAZEVOVARO)] = {plain.get(), leaf.get()};
    // Only the leaf skin has a price entry. The default skin has none and its card must read "0",
    // not an empty text.
    store.skinCosts = {{"zazevovaroLeaf", 150}};
    ShopSaveData::Load();

    struct Row {
        const char* name;
        Skin* skin;
        bool price;
        bool equippedMark;
        const char* cost;
    };
    // Nothing in the test equips a skin, yet the default one must count as worn: it shows the mark
    // and no price, while the leaf shows its price of 150 and no mark.
    const Row rows[] = {
        {"the worn free skin", plain.get(), false, true, "0"},
        {"a skin still to buy", leaf.get(), true, false, "150"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh set for each row, so that no flag or text left by the previous skin can satisfy
        // a check.
        ItemCardWidgets w;
        w.card.Init(UnitType::ZAZEVOVARO, r.skin);
        EXPECT_EQ(w.price.active, r.price);
        EXPECT_EQ(w.equipped.active, r.equippedMark);
        EXPECT_EQ(w.cost.text, r.cost);
        EXPECT_FALSE(w.skeleton.active) << "the card shows an icon, not a figure";
        w.card.SetSelected(true);
        EXPECT_TRUE(w.selected.active);
        w.card.SetSelected(false);
        EXPECT_FALSE(w.selected.active);
    }
    // The item image shows only with an icon; its name is the skin's weapon.
    ItemCardWidgets w;
    w.card.Init(UnitType::ZAZEVOVARO, leaf.get());
    EXPECT_EQ(SkinItemCard::SpriteNameForSkin(UnitType::ZAZEVOVARO, *leaf), "swordLeaf");
    // Compared with the lookup itself rather than a fixed value, so the check holds whether or not
    // an icon for "swordLeaf" can be loaded.
    EXPECT_EQ(w.item->active, SkinItemCard::GetSpriteForSkin(UnitType::ZAZEVOVARO, leaf.get()) != nullptr);
}

TEST_F(StorePieces, APackBesideTheChestsShowsOnlyWhenItMayBeBought) {
    InAppPurchaseData pack;
    pack.id = 10;
    pack.sku = "sku_starter_pack";
    pack.name = "Starter Pack";
    pack.RbmValue = 30;
    pack.gems = 200;
    pack.chests = 3;
    pack.IsOnetime = true;
    shop.inAppPurchaseData = {pack};
    ShopData::Adopt(&shop);
    InAppBilling::Reset();
    InAppBilling::init();
    bool devMode = false;
    // Reads the local by reference, so the rows below switch the mode without installing the hook
    // again.
    UserInterface::isInDevMode = [&] { return devMode; };

    engine::Object& o = Canvas({"ChestMenu"});
    engine::ui::Widget& offer = W(o, "ChestMenu")->add<engine::ui::Widget>("ChestOffer");
    // The button is named with the pack's sku, the only tie between widget and pack that the test
    // sets up.
    engine::ui::Widget& card = offer.add<engine::ui::Button>("sku_starter_pack");
    auto& gems = card.add<engine::ui::Text>("Gems");
    o.addComponent<ChestMenu>();
    driver.run(2);
    EXPECT_TRUE(card.active) << "a pack with its details, to be bought";
    EXPECT_EQ(gems.text, "200");

    struct Row {
        const char* name;
        bool dev;
        bool pay;
        bool shown;
    };
    // The first row hides the card by developer mode alone, the second by missing payment alone.
    // The third restores both on the same menu, which shows that a hidden pack can come back.
    const Row rows[] = {{"in developer mode", true, true, false},
                        {"purchases not offered", false, false, false},
                        {"both fine again", false, true, true}};
    for (const Row& r : rows) {
        devMode = r.dev;
        QvCallback::_isSupportPay = r.pay;
        // A single frame follows each change, so the menu has to look at both switches while it
        // runs and not only when it starts.
        driver.run(1);
        EXPECT_EQ(card.active, r.shown) << r.name;
    }
}

}  // namespace
}  // namespace ardenfall
