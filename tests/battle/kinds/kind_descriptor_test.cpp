// The kinds' descriptors as their registrations fill them: each template name is a shipped
// unit template and each shipped unit template belongs to a kind, no animation is timed two
// ways, the aiming kinds and the arrow crowd are the settled sets, and the special moves a
// frame command reaches each kind by.
#include "battle/core/units/kind_descriptor.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/frame_command.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_type.h"
#include "battle/kinds/miner/miner_ai.h"
#include "battle/kinds/raruzeze/raruzeze_ai.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

using T = UnitType;

std::vector<UnitType> EveryKind() {
    std::vector<UnitType> all;
    for (int v = 0; v < kUnitTypeContiguousCount; ++v) all.push_back(static_cast<UnitType>(v));
    all.push_back(T::NONE);
    all.push_back(T::CASTLE_ARCHER);
    return all;
}

std::set<UnitType> KindsWith(KindTrait trait) {
    std::set<UnitType> kinds;
    for (UnitType k : EveryKind())
        if (Kinds::Has(k, trait)) kinds.insert(k);
    return kinds;
}

TEST(KindDescriptors, TemplateNamesAndShippedUnitTemplatesMatchOneToOne) {
    const std::filesystem::path folder = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/units";
    std::set<std::string> named;
    for (const auto& [kind, d] : Kinds::All()) {
        if (d.templateName.empty()) continue;
        named.insert(d.templateName);
        EXPECT_TRUE(std::filesystem::exists(folder / (d.templateName + ".template")))
            << to_string(kind) << " names " << d.templateName;
    }
    // The barricade is a structure of the level, made from its own template by name.
    named.insert("Barricade");
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".template") continue;
        EXPECT_TRUE(named.count(file.path().stem().string())) << file.path().filename() << " belongs to no kind";
    }
    EXPECT_EQ(Kinds::Of(T::CASTLE_ARCHER).templateName, Kinds::Of(T::ARCHER).templateName);
    EXPECT_EQ(Kinds::Of(T::FESTER_DEAD).templateName, "") << "no figure of its own: the sword stand-in";
}

TEST(KindDescriptors, NoAnimationIsTimedTwoWays) {
    std::map<std::string, float> seen;
    for (const auto& [kind, d] : Kinds::All()) {
        for (const HitTime& h : d.hitTimes) {
            const auto [it, fresh] = seen.emplace(h.animation, h.seconds);
            EXPECT_TRUE(fresh) << h.animation << " timed again by " << to_string(kind);
        }
    }
    // The kinds that time every blow alike, whatever animation they play.
    EXPECT_EQ(Kinds::HitTimeQ12("Earth-Attack1", T::ELEMENT_FIRE), 4915);
    EXPECT_EQ(Kinds::HitTimeQ12("Earth-Attack1", T::ELEMENT_AIR), 8192);
    // Kinds share figures: a timed animation holds for any kind that plays it.
    EXPECT_EQ(Kinds::HitTimeQ12("Earth-Attack1", T::ZAZEVOVARO), Kinds::HitTimeQ12("Earth-Attack1", T::ELEMENT_EARTH));
    EXPECT_EQ(Kinds::HitTimeQ12("no such animation", T::ELEMENT_EARTH), 0);
}

// One set of aiming kinds for the bow panel, the aim path and the frame-command reader: a
// steered unit whose panel sends aim commands must be one the reader aims. FESTER_DEAD has no
// figure or bow of its own, so it is none of them.
TEST(KindDescriptors, TheAimingKindsAreTheBowsAndTheCatapultAndEachHasTheBowPanel) {
    const std::set<UnitType> aiming{T::ARCHER, T::ARCHER_ELITE, T::ARCHER_GOLDEN, T::NOKTARIS,
                                    T::ARCHIS, T::ZOZODO,       T::ASHEN_GIANT};
    EXPECT_EQ(KindsWith(KindTrait::Aims), aiming);
    EXPECT_EQ(KindsWith(KindTrait::LeadsVolley),
              (std::set<UnitType>{T::ARCHER, T::ARCHER_ELITE, T::ARCHER_GOLDEN, T::ARCHIS, T::ZOZODO}));
    for (UnitType k : EveryKind()) {
        EXPECT_EQ(Kinds::Of(k).panel == ControlPanel::Bow, aiming.count(k) == 1) << to_string(k);
    }
    // The crowd that makes stuck arrows fade sooner counts the plain bowmen and the flyer
    // only: the bow generals and the catapult are not part of it.
    EXPECT_EQ(KindsWith(KindTrait::ArrowCrowd),
              (std::set<UnitType>{T::ARCHER, T::ARCHER_ELITE, T::ARCHER_GOLDEN, T::NOKTARIS}));
}

TEST(KindDescriptors, SpecialMovesReachTheKindsThatMakeThem) {
    using M = SpecialMove;
    const std::map<UnitType, std::vector<SpecialMove>> moves{
        {T::ZAZEVOVARO, {M::JumpAttack}},
        {T::KORUVES, {M::JumpAttack}},
        {T::RARUZEZE, {M::HeadButt, M::ThrowSpear}},
        {T::RARUZEZE_GOLD, {M::HeadButt, M::ThrowSpear}},
        {T::RARUZEZE_DERAROV, {M::HeadButt, M::ThrowSpear}},
        {T::DERAROV, {M::HeadButt, M::ThrowSpear}},
        {T::SPEAROS, {M::HeadButt, M::ThrowSpear}},
        {T::GIANT, {M::CastStun}},
        {T::GIANT_LEADER, {M::CastStun}},
        {T::VESPARO, {M::Slash}},
        {T::ZOZODO, {M::Roll, M::ZozodoTarget}},
    };
    for (UnitType k : EveryKind()) {
        const auto it = moves.find(k);
        EXPECT_EQ(Kinds::Of(k).specialMoves, it == moves.end() ? std::vector<SpecialMove>{} : it->second)
            << to_string(k);
    }
}

TEST(KindDescriptors, TheBuildRulesReadTraitsOfTheRightKinds) {
    EXPECT_EQ(KindsWith(KindTrait::KeepsFormationWhenQueued),
              (std::set<UnitType>{T::ZOMBIE, T::ZOMBIE_TANK, T::ZOMBIE_THROWER, T::ZOMBIE_RISER_CRAWLER, T::ZOMBIE_TUL,
                                  T::ZOMBIE_LEADER, T::ZOMBIE_TANK_LEADER, T::ZOMBIE_STONE_GIANT}));
    EXPECT_EQ(KindsWith(KindTrait::RisesAtEnemy), (std::set<UnitType>{T::ZOMBIE_RISER}));
    EXPECT_EQ(KindsWith(KindTrait::Worker), (std::set<UnitType>{T::MINER}));
    EXPECT_EQ(KindsWith(KindTrait::Structure), (std::set<UnitType>{T::STATUE}));
    EXPECT_EQ(KindsWith(KindTrait::MilitaryOnlyWithoutTower), (std::set<UnitType>{T::KING}));
    EXPECT_EQ(KindsWith(KindTrait::CostRisesPerBuild), (std::set<UnitType>{T::CRAWLER}));
    EXPECT_EQ(KindsWith(KindTrait::BowGeneral), (std::set<UnitType>{T::ARCHIS, T::ZOZODO}));
}

// Every kind's name in a Chinese interface comes from its own registration; a kind left out
// reads as the undead default. The castle's own archer has a name of its own.
TEST(KindDescriptors, EveryNamedKindKeepsItsChineseName) {
    const std::map<UnitType, std::string> names{
        {T::MINION, "仆从"},
        {T::ZAZEVOVARO, "剑士"},
        {T::RARUZEZE, "矛士"},
        {T::DORURURU, "法师"},
        {T::GIANT, "巨人"},
        {T::MINER, "矿工"},
        {T::STATUE, "雕像"},
        {T::ZAZEVOVARO_GENERAL, "剑士统领"},
        {T::GIANT_BOSS, "银甲巨人"},
        {T::GIANT_LEADER, "巨灵大帝"},
        {T::RARUZEZE_GOLD, "黄金矛士"},
        {T::RARUZEZE_ELITE, "精英矛士"},
        {T::ARCHER_ELITE, "精英弓箭手"},
        {T::ZOMBIE_RISER, "地灵僵尸"},
        {T::ZOMBIE_TANK, "矛士僵尸"},
        {T::ZOMBIE_THROWER, "掷毒僵尸"},
        {T::ZOMBIE_RUNNER, "快跳僵尸"},
        {T::ZOMBIE_TUL, "图尔骑士"},
        {T::LUSEMI, "卢瑟米"},
        {T::ZOMBIE_LEADER, "巨灵僵尸"},
        {T::ZOMBIE_TANK_LEADER, "矛僵首领"},
        {T::RARUZEZE_DERAROV, "矛士德拉罗夫"},
        {T::ZAZEVOVARO_ENDLESS_GHOULS, "无尽僵尸剑士"},
        {T::ZOMBIE_TUL_GIANT, "图尔骑士巨人"},
        {T::ZOMBIE_STONE_GIANT, "盔甲巨人僵尸"},
        {T::KING, "国王"},
        {T::ARCHER_GOLDEN, "黄金弓箭手"},
        {T::Tower, "中心塔"},
        {T::VESPARO, "忍者"},
        {T::NOKTARIS, "诺克塔"},
        {T::BOMBER, "炸弹人"},
        {T::BRAMMOKAN, "强悍骑士"},
        {T::RIPPRIDER, "开膛骑士"},
        {T::ARCHIS, "阿奇斯"},
        {T::ZOZODO, "佐佐多"},
        {T::KORUVES, "科鲁维斯"},
        {T::DERAROV, "德拉罗夫"},
        {T::SPEAROS, "斯皮尔斯"},
        {T::THERA, "希拉"},
        {T::CRAWLER, "爬行者"},
        {T::ASHEN_GIANT, "奴隶巨人"},
        {T::VELSHARA, "维尔莎拉"},
        {T::ELEMENT_FIRE, "火元素"},
        {T::ELEMENT_AIR, "风元素"},
        {T::ELEMENT_FIRE_STORM, "火焰领主"},
        {T::ARCHER, "弓箭手"},
    };
    for (UnitType k : EveryKind()) {
        const auto it = names.find(k);
        EXPECT_EQ(UnitLockData::GetRoleName(k, false, true), it == names.end() ? "僵尸" : it->second) << to_string(k);
    }
    EXPECT_EQ(UnitLockData::GetRoleName(T::ARCHER, true, true), "城堡弓箭手");
    EXPECT_EQ(UnitLockData::GetRoleName(T::ARCHER_ELITE, true, true), "精英弓箭手") << "only the plain archer guards a castle";
}


// The AI a kind describes is the one each of its units fights under, offline and in a match:
// every spear kind under the spear AI (the elite one too) and the miner under the mine worker.
TEST(KindDescriptors, EachKindsUnitsFightUnderTheAiItDescribes) {
    struct Case {
        UnitType kind;
        bool spear;
    };
    const Case cases[] = {{T::RARUZEZE, true},         {T::RARUZEZE_GOLD, true}, {T::RARUZEZE_ELITE, true},
                          {T::RARUZEZE_DERAROV, true}, {T::DERAROV, true},       {T::SPEAROS, true},
                          {T::MINER, false}};
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(to_string(c.kind)) + (mode == BattleMode::Match ? " match" : " offline"));
            ASSERT_NE(Kinds::Of(c.kind).makeAi, nullptr);
            UnitBattle battle(mode);
            Unit& u = battle.SpawnFriendly(c.kind);
            ASSERT_NE(u.ai, nullptr);
            EXPECT_EQ(dynamic_cast<RaruzezeAi*>(u.ai.get()) != nullptr, c.spear);
            EXPECT_EQ(dynamic_cast<MinerAi*>(u.ai.get()) != nullptr, !c.spear);
        }
    }
    // A unit of another class gets nothing from a kind's factory.
    UnitBattle battle;
    Unit& sword = battle.SpawnFriendly(T::ZAZEVOVARO);
    EXPECT_EQ(Kinds::Of(T::RARUZEZE).makeAi(sword), nullptr);
    EXPECT_EQ(Kinds::Of(T::MINER).makeAi(sword), nullptr);
}

}  // namespace
