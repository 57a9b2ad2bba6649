// The shipped unit skins dress the kinds they are for: every attachment a skin names is in
// its kind's figure and shows after the unit takes the skin, and the skins' bonuses reach
// the unit's health and price.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Owns one loaded skin. Holding it by unique_ptr keeps the Skin at the same address when the
// vector grows, so raw pointers from skin.get() stay good for as long as the vector lives.
struct ShippedSkin {
    std::string name;
    std::unique_ptr<Skin> skin;
};

// The skin records of the shipped templates, read as the skin store would fill them.
std::vector<ShippedSkin> LoadShippedSkins() {
    std::vector<ShippedSkin> out;
    const std::filesystem::path dir = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/skins";
    // The iteration order of a directory is unspecified, so the tests pick skins by name or kind
    // and never by index.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        // parse throws on an unreadable or malformed file, so a broken template fails the test
        // instead of being left out.
        const auto doc = nlohmann::json::parse(in);
        for (const auto& c : doc["components"]) {
            if (c["type"] != "Skin") continue;
            auto skin = std::make_unique<Skin>();
            skin->name_ = doc["name"];
            const auto& f = c["fields"];
            skin->unitType = f.value("unitType", 100);
            skin->hasExtraHealth = f.value("hasExtraHealth", false);
            skin->hasBuildCostDecrease = f.value("hasBuildCostDecrease", false);
            // Only the first pair is spelled out: it fixes the element type the braced ones
            // convert to. A list absent from the record is left as the Skin constructor made it.
            for (auto [key, list] : {std::pair{"slot_helm", &Skin::slot_helm}, {"slot_weapon", &Skin::slot_weapon},
                                     {"slot_bag", &Skin::slot_bag}, {"slot_quiver", &Skin::slot_quiver}})
                if (f.contains(key)) (*skin).*list = f[key].get<std::vector<std::string>>();
            // Braced initialisers run left to right, so the name is copied before skin is moved
            // from. Swapping the two members of ShippedSkin would read name_ through a null
            // pointer.
            out.push_back({skin->name_, std::move(skin)});
        }
    }
    return out;
}

// A missing slot and an empty one both give "", while a unit without a skeleton gives a text of
// its own, so a failure tells the two apart.
std::string AttachmentIn(Unit& u, const std::string& slot) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return "(no figure)";
    const platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(slot);
    return s && s->attachment ? s->attachment->name : "";
}

TEST(ShippedSkinLooks, EveryNamedAttachmentShowsOnItsKind) {
    const std::vector<ShippedSkin> skins = LoadShippedSkins();
    // The count is exact: adding or removing a skin record means changing it here too.
    ASSERT_EQ(skins.size(), 48u);
    // Where each kind wears each of a skin's lists.
    const std::map<UnitType, std::vector<std::pair<std::vector<std::string> Skin::*, const std::string*>>> worn = {
        {UnitType::ZAZEVOVARO, {{&Skin::slot_helm, &Unit::SLOT_HELMET}, {&Skin::slot_weapon, &Unit::SLOT_WEAPON}}},
        {UnitType::RARUZEZE,
         {{&Skin::slot_helm, &Unit::SLOT_HELMET}, {&Skin::slot_weapon, &Unit::SLOT_WEAPON},
          {&Skin::slot_bag, &Raruzeze::SLOT_SHIELD}}},
        {UnitType::ARCHER, {{&Skin::slot_quiver, &Unit::SLOT_QUIVER}}},
        {UnitType::GIANT, {{&Skin::slot_helm, &Unit::SLOT_HELMET}, {&Skin::slot_weapon, &Unit::SLOT_WEAPON}}},
        {UnitType::DORURURU, {{&Skin::slot_helm, &Unit::SLOT_HELMET}, {&Skin::slot_weapon, &Unit::SLOT_WEAPON}}},
        {UnitType::MINER, {{&Skin::slot_bag, &Unit::SLOT_BAG}, {&Skin::slot_weapon, &Unit::SLOT_WEAPON}}},
    };
    int dressed = 0;
    for (const ShippedSkin& s : skins) {
        const auto kind = static_cast<UnitType>(s.skin->unitType);
        const auto it = worn.find(kind);
        // Kinds without an entry in worn are passed over silently, as are empty lists below; the
        // count at the end guards against skipping too much.
        if (it == worn.end()) continue;
        SCOPED_TRACE(s.name);
        for (const auto& [list, slot] : it->second) {
            const auto& looks = (*s.skin).*list;
            if (looks.empty()) continue;
            // A new battle for each list, so no attachment from an earlier skin can satisfy the
            // check.
            UnitBattle battle(BattleMode::Offline);
            Unit& u = battle.SpawnFriendly(kind);
            u.currentSkin = s.skin.get();
            u.SetSlotsFromCampaignData(u.skeletonAnimation, false);
            // No upgrade levels are set in this test, so the first entry of the list is the one
            // expected to show.
            EXPECT_EQ(AttachmentIn(u, *slot), looks.front()) << *slot;
            ++dressed;
        }
    }
    // This counts lists, not skins: one with both a helm and a weapon adds 2. Six kinds times
    // seven makes the floor 42.
    EXPECT_GE(dressed, 6 * 7) << "each paid skin of the dressed kinds shows at least one piece";
}

TEST(ShippedSkinLooks, BonusesReachTheUnit) {
    const std::vector<ShippedSkin> skins = LoadShippedSkins();
    // The pointer still belongs to skins. An unknown name gives nullptr, which the assertion below
    // catches before anything is dereferenced.
    auto find = [&](const std::string& name) -> Skin* {
        for (const ShippedSkin& s : skins)
            if (s.name == name) return s.skin.get();
        return nullptr;
    };
    Skin* plain = find("DefaultZazevovaro");
    Skin* sturdy = find("zazevovaroPurple");
    Skin* cheap = find("zazevovaroLeaf");
    ASSERT_TRUE(plain && sturdy && cheap);
    EXPECT_TRUE(sturdy->hasExtraHealth);
    EXPECT_TRUE(cheap->hasBuildCostDecrease);

    // Declared after skins, so it is destroyed first and the unit never outlives the skin it
    // points to.
    UnitBattle battle(BattleMode::Offline);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    u.currentSkin = plain;
    const float health = u.MaxHealth();
    EXPECT_FLOAT_EQ(u.AdjustCostForLeafSkin(100.0f), 100.0f);
    // The same unit changes skins without a new spawn, so MaxHealth has to follow currentSkin at
    // the time of the call.
    u.currentSkin = sturdy;
    EXPECT_GT(u.MaxHealth(), health);
    u.currentSkin = cheap;
    // The leaf skin takes a tenth off, 100 to 90, where the plain skin left the price at 100.
    EXPECT_FLOAT_EQ(u.AdjustCostForLeafSkin(100.0f), 90.0f);
}

// Each statue skin stands on the field as its own statue: its template is shipped and is
// a statue.
TEST(ShippedSkinLooks, EveryStatueSkinBringsItsStatue) {
    const std::filesystem::path root = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates";
    int statues = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "statueskins")) {
        std::ifstream in(entry.path());
        const auto doc = nlohmann::json::parse(in);
        SCOPED_TRACE(doc["name"].get<std::string>());
        for (const auto& c : doc["components"]) {
            // The contains check must come before the read: operator[] on a const json with a
            // missing key is undefined behaviour.
            if (c["type"] != "StatueSkin" || !c["fields"].contains("statuePrefab")) continue;
            std::string address = c["fields"]["statuePrefab"];
            const std::string prefix = "Assets/Resources_moved/";
            // rfind with position 0 can match only at the start, so this is a prefix test. It has
            // to hold before substr cuts the prefix off to get a path under root.
            ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
            std::ifstream statueFile(root / address.substr(prefix.size()));
            ASSERT_TRUE(statueFile.good()) << address;
            const auto statue = nlohmann::json::parse(statueFile);
            bool isStatue = false;
            // One MainStatue among the components is enough, at any position.
            for (const auto& sc : statue["components"]) isStatue = isStatue || sc["type"] == "MainStatue";
            EXPECT_TRUE(isStatue) << address;
            ++statues;
        }
    }
    // Skins without a statuePrefab are skipped, so this floor keeps the test from passing with
    // nothing checked.
    EXPECT_GE(statues, 3);
}

}  // namespace
