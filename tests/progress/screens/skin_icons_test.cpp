// Which attachment stands for a skin's icon, by kind, in the skin shop and on the skin item
// card (they differ only for the giant), and the showcase's captions.
#include <string>

#include <gtest/gtest.h>

#include "battle/core/units/skin.h"
#include "frontend/showcase/base_animation.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/screens/skin_shop.h"

namespace ardenfall {
namespace {

// Checks the pure lookups behind the skin screens, with skins built by hand and no world, scene or
// store. Most cases pass a unit kind and a skin to the static functions of SkinShop and
// SkinItemCard and compare the returned names. The rest check the showcase captions by clip number
// and language, and the bonus lines found by a skin's name.
Skin Dressed() {
    Skin s;
    s.name_ = "test";
    // Helm and weapon get two names each, so that taking the last entry can be told apart from
    // taking the first.
    s.slot_helm = {"helm1", "helm2"};
    s.slot_weapon = {"weapon1", "weapon2"};
    s.slot_arrow = {"arrow1"};
    s.slot_bag = {"bag1"};
    s.slot_quiver = {"quiver1"};
    return s;
}

TEST(SkinIcons, EachKindTakesTheLastNameOfItsList) {
    struct Row {
        UnitType type;
        const char* shop;
        const char* itemCard;
    };
    // Every list is filled, so each row shows which list its kind prefers. For the giant the shop
    // reads the weapons and gives "weapon2", while the item card starts with the helms and gives
    // "helm2".
    const Row rows[] = {{UnitType::ZAZEVOVARO, "weapon2", "weapon2"}, {UnitType::MINER, "weapon2", "weapon2"},
                        {UnitType::GIANT, "weapon2", "helm2"},        {UnitType::RARUZEZE, "arrow1", "arrow1"},
                        {UnitType::DORURURU, "helm2", "helm2"},       {UnitType::ARCHER, "helm2", "helm2"},
                        {UnitType::STATUE, "helm2", "helm2"}};
    const Skin s = Dressed();
    for (const Row& r : rows) {
        EXPECT_EQ(SkinShop::SpriteNameForSkin(r.type, s), r.shop) << to_string(r.type);
        EXPECT_EQ(SkinItemCard::SpriteNameForSkin(r.type, s), r.itemCard) << to_string(r.type);
    }
}

TEST(SkinIcons, TheChainTakesTheFirstListWithEntriesAndNoneWithoutAny) {
    Skin s;
    s.name_ = "quiver only";
    // With only the quiver filled, kinds that prefer another list have to fall through to it, and
    // still take its last name, "q2".
    s.slot_quiver = {"q1", "q2"};
    EXPECT_EQ(SkinShop::SpriteNameForSkin(UnitType::ARCHER, s), "q2");
    EXPECT_EQ(SkinItemCard::SpriteNameForSkin(UnitType::GIANT, s), "q2");
    EXPECT_EQ(SkinShop::SpriteNameForSkin(UnitType::GIANT, s), "") << "the shop's giant reads its weapon alone";
    // Without a name there is no sprite to look up, so the result is null and callers have to
    // expect that.
    EXPECT_EQ(SkinShop::GetSpriteForSkin(UnitType::GIANT, &s), nullptr);
    Skin bare;
    bare.name_ = "bare";
    for (UnitType t : {UnitType::ARCHER, UnitType::MINER, UnitType::RARUZEZE, UnitType::DORURURU})
        EXPECT_EQ(SkinShop::SpriteNameForSkin(t, bare), "") << to_string(t);
}

TEST(SkinShowcase, OnlyTheVoltaicAndUndeadClipsChangeTheCaption) {
    using N = BaseAnimation::AnimationName;
    // The second argument picks the language: true gives the Chinese caption, false the English
    // one.
    EXPECT_EQ(SkinShop::CaptionForClip(static_cast<int>(N::VOLTAIC), true), "电流皮肤");
    EXPECT_EQ(SkinShop::CaptionForClip(static_cast<int>(N::DEAD_TO_SPAWN), true), "不死皮肤");
    EXPECT_EQ(SkinShop::CaptionForClip(static_cast<int>(N::VOLTAIC), false), "Voltaic skin");
    for (N other : {N::GIANT_ATTACK, N::CRAWLER, N::DORURURU_SPAWN})
        EXPECT_EQ(SkinShop::CaptionForClip(static_cast<int>(other), true), "") << static_cast<int>(other);
}

TEST(SkinBonuses, TheLinesComeFromTheSkinsRowInTheEnhancementTable) {
    struct Row {
        const char* skin;
        std::vector<std::string> lines;
    };
    // The lines are compared in order. A name missing from the table gives the same single
    // "Classic" line as the default archer, so the list is not empty for an unknown skin.
    const Row rows[] = {
        {"archerFur", {"Stun Reduction", "Bonus Damage to Ghouls", "User control Run and Attack Spreed increase"}},
        {"archerLava", {"Damage Reflect", "User control Burn Danage"}},
        {"archerDefault", {"Classic"}},
        {"no such skin", {"Classic"}},
    };
    for (const Row& r : rows) {
        // Only the name is set, so the row is found by name alone and the attachment lists play no
        // part.
        Skin s;
        s.name_ = r.skin;
        EXPECT_EQ(SkinShop::SkinBonusLines(s), r.lines) << r.skin;
    }
}

}  // namespace
}  // namespace ardenfall
