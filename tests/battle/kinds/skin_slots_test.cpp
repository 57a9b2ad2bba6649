// A skin's own attachments dress the swordsman and the spearman at their upgrade level; a
// skin without them leaves the upgrades' looks.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Returns the name of what the slot shows now, or "" when the slot is missing or bare.
std::string AttachmentIn(Unit& u, const std::string& slot) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return "(no figure)";
    const platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(slot);
    return s && s->attachment ? s->attachment->name : "";
}

TEST(SkinSlots, TheSkinsLooksWinAtTheUpgradeLevelElseTheUpgradesShow) {
    // The skins live outside the case loop because units hold plain pointers to them. The helm
    // list has two entries and the weapon list one: level 0 expects the first helm, while level 3
    // runs past both lists and expects the last entry of each.
    Skin dressed;
    dressed.name_ = "zazevovaroSavage";
    dressed.slot_helm = {"upgrades/koruveshelm", "upgrades/zazevovarohelm3"};
    dressed.slot_weapon = {"upgrades/koruvessword"};
    // slot_weapon stays empty, so at level 3 the weapon falls back to the upgrade's look while the
    // helm still comes from the skin: the choice is made list by list.
    Skin spear;
    spear.name_ = "raruzezeLava";
    spear.slot_helm = {"upgrades/derarovhelm"};
    spear.slot_bag = {"upgrades/pikemargoldshield"};
    // With no lists at all, this skin serves both kinds as the case where only the upgrades show.
    Skin plain;
    plain.name_ = "zazevovaroLeaf";
    struct Case {
        UnitType kind;
        Skin* skin;
        std::int32_t level;
        const std::string* slot;
        std::string expected;
    };
    const Case cases[] = {
        {UnitType::ZAZEVOVARO, &dressed, 0, &Unit::SLOT_HELMET, "upgrades/koruveshelm"},
        {UnitType::ZAZEVOVARO, &dressed, 3, &Unit::SLOT_HELMET, "upgrades/zazevovarohelm3"},
        {UnitType::ZAZEVOVARO, &dressed, 3, &Unit::SLOT_WEAPON, "upgrades/koruvessword"},
        {UnitType::ZAZEVOVARO, &plain, 2, &Unit::SLOT_HELMET, Zazevovaro::HelmetLook(2)},
        {UnitType::RARUZEZE, &spear, 1, &Raruzeze::SLOT_SHIELD, "upgrades/pikemargoldshield"},
        {UnitType::RARUZEZE, &spear, 3, &Unit::SLOT_HELMET, "upgrades/derarovhelm"},
        {UnitType::RARUZEZE, &spear, 3, &Unit::SLOT_WEAPON, "upgrades/pikemarspear3"},
        {UnitType::RARUZEZE, &plain, 2, &Raruzeze::SLOT_SHIELD, "upgrades/pikemarshield2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.kind)) + " " + c.skin->Name() + " " + *c.slot + " " +
                     std::to_string(c.level));
        UnitBattle battle(BattleMode::Match);
        // The levels go into the friendly side's slot before the spawn, so the unit is created
        // with them in place.
        auto& upgrades = MatchManager::instance().players.Slot(1, 1).upgrades;
        // All the keys get the same level, so a case need not say which upgrade drives its slot.
        for (const char* key : {"zazevovaro_speed", "zazevovaro_sword", "raruzeze_spear", "raruzeze_helmet",
                                "raruzeze_shield"})
            upgrades[key] = c.level;
        Unit& u = battle.SpawnFriendly(c.kind);
        u.currentSkin = c.skin;
        // The skin is assigned after the spawn, so the slots have to be set again before they are
        // read.
        u.SetSlotsFromCampaignData(u.skeletonAnimation, true);
        EXPECT_EQ(AttachmentIn(u, *c.slot), c.expected);
    }
}

}  // namespace
