// The shipped skins as the game loads them: every skinnable kind starts on a free skin, the
// prices reach the store, and the names and titles are ones the skin rules understand.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/units/unit_type.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "startup_fixture.h"

namespace {

using namespace ardenfall;
using namespace ardenfall::testing_support;

// Starts the game over the shipped content, waits for the skin shop to load, then walks the skins
// of seven kinds and checks each one against its SkinOffer component. An offer that costs 0 counts
// as free and is checked no further; any other cost makes the skin priced, and its name and title
// must then be ones the rules recognise. Statue skins go by a rule of their own, the first word of
// the title, and are not matched to a unit type.
TEST(ShippedSkins, EachKindHasAFreeSkinAndPricedOnesTheRulesName) {
    StartupContent content;
    content.writeAssets("v1");
    content.stage("v1", "shipped");
    StartupWorld game(content);
    game.options.contentDir = ARDENFALL_CONTENT_DIR;
    game.start();
    auto& shop = SkinShopController::Instance();
    // The statue list is awaited along with the load flag because STATUE is among the kinds walked
    // below.
    ASSERT_TRUE(game.runUntil([&] { return shop.IsLoadEnd() && !shop.statueSkins.empty(); }, 3000));

    for (UnitType kind : {UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::RARUZEZE, UnitType::DORURURU,
                          UnitType::GIANT, UnitType::MINER, UnitType::STATUE}) {
        SCOPED_TRACE(std::string(to_string(kind)));
        const auto* list = shop.GetSkins(kind);
        ASSERT_NE(list, nullptr);
        int free = 0, priced = 0;
        std::set<std::string> names;
        for (const Skin* skin : *list) {
            // insert reports false for a name already in the set. The set is new for each kind, so
            // names must be unique within a kind but may recur in another.
            EXPECT_TRUE(names.insert(skin->Name()).second) << "twice: " << skin->Name();
            EXPECT_EQ(skin->isStatueSkin, kind == UnitType::STATUE) << skin->Name();
            if (kind != UnitType::STATUE) {
                EXPECT_EQ(skin->unitType, ToInt(kind)) << skin->Name();
            }
            const auto* offer = skin->getComponent<SkinOffer>();
            ASSERT_NE(offer, nullptr) << skin->Name();
            EXPECT_FALSE(offer->title.empty()) << skin->Name();
            EXPECT_EQ(shop.Cost(skin), offer->cost);
            if (offer->cost == 0) {
                ++free;
                continue;
            }
            ++priced;
            if (kind == UnitType::STATUE) {
                // rfind with position 0 can match only at the start, so "Golden Lion" passes and
                // "The Golden Lion" does not.
                const bool named = offer->title.rfind("Glacial", 0) == 0 || offer->title.rfind("Golden", 0) == 0 ||
                                   offer->title.rfind("Blazing", 0) == 0 || offer->title.rfind("Voltaic", 0) == 0;
                EXPECT_TRUE(named) << offer->title;
            } else {
                // An order id of 0 and the type DEFAULT are the answers for a name and a title
                // that match no set, so a priced skin may give neither.
                EXPECT_NE(Skin::GetSkinOrderid(skin->Name()), 0) << skin->Name() << " names no skin set";
                EXPECT_NE(SkinOffer::GetSkinType(offer->title), SkinOffer::SkinTypes::DEFAULT) << offer->title;
            }
        }
        EXPECT_GE(free, 1);
        EXPECT_GE(priced, 1);
        EXPECT_EQ(shop.Cost(shop.GetCurrentBaseSkin(kind)), 0) << "starts on a free skin";
    }
    // The gem shop's video reward names this skin.
    EXPECT_NE(shop.FindSkin(UnitType::ARCHER, "archerUndead"), nullptr);
}

}  // namespace
