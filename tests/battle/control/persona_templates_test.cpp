// The shipped persona templates: one per opponent kind under "tournament/personas/", each
// read whole (every array and the three desperation groups present, kinds and spells that
// exist), and enough named opponents and fillers of each tier left on every difficulty for
// a ladder.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/ai/personality.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/template.h"
#include "tests/battle/control/level_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ShippedAt;
using Tier = Personality::Tier;

// Resolves the kind to its template address and returns the Personality component found there.
// Null means either that the template did not load or that it carries no such component, so
// callers assert on the result before reading it.
const Personality* Persona(Personality::Type type) {
    auto tmpl = ShippedAt(Personality::TemplateAddress(type));
    return tmpl ? tmpl->getComponent<Personality>() : nullptr;
}

// Component types are registered once, before the first test of the suite, because a template can
// only be turned into components whose types are known. The name and portrait tests further down
// read no template and so do without this fixture.
class PersonaTemplates : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Level::registerComponents();
        Personality::registerComponents();
        StatueSkin::registerComponents();
    }
};

// Sends the kind through its number and back, so a value outside the enum is rejected. NONE is
// ruled out separately because a template entry has to name a real unit.
bool KnownKind(UnitType kind) { return UnitTypeFromInt(ToInt(kind)).has_value() && kind != UnitType::NONE; }

TEST_F(PersonaTemplates, EveryOpponentKindHasAWholeTemplate) {
    const std::filesystem::path folder = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/tournament/personas";
    int files = 0;
    // Each comparison adds 1 or 0, so files with another extension in the folder do not count.
    // Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.path().extension() == ".template";
    // This count catches a stray extra template, which the loop below would never ask for. A
    // missing one shows up in both places, and the loop names the kind.
    EXPECT_EQ(files, Personality::kTypeCount - 2) << "one template per opponent kind, none for FILLER or PLAYER";

    // Every value from GRANDMA up to kTypeCount is taken as an opponent, so a kind added in that
    // range needs its own template before this test passes again.
    for (int t = Personality::GRANDMA; t < Personality::kTypeCount; ++t) {
        const auto type = static_cast<Personality::Type>(t);
        SCOPED_TRACE(Personality::TypeName(type));
        const Personality* p = Persona(type);
        ASSERT_NE(p, nullptr);
        // The type stored in the file must agree with the address it was loaded from, which
        // catches a template copied from another opponent with its type left unchanged.
        EXPECT_EQ(p->type, type);
        EXPECT_FALSE(p->name.empty());
        EXPECT_FALSE(p->description.empty());
        EXPECT_GT(p->rating, 0.0f);
        EXPECT_TRUE(p->statue) << "statue template";
        // An opponent with an empty array stays silent at that moment without any error, so the
        // gap would go unnoticed in play.
        for (const auto* lines : {&p->startOfBattle, &p->whenUsingGlobalSpells, &p->aiHasAdvantage,
                                  &p->aiHasJustLostAFairBitOfStatueHealth, &p->aiWon, &p->aiLost})
            EXPECT_FALSE(lines->empty());
        for (const auto* group :
             {&p->desperationSpawnGroup, &p->hardAdditionalDesperationSpawnGroup, &p->insaneAdditionalDesperationSpawnGroup})
            EXPECT_FALSE(group->units.empty()) << "desperation group";
        EXPECT_FALSE(p->unitsAvailable.empty());
        EXPECT_FALSE(p->startingUnits.empty());
        EXPECT_FALSE(p->buildTargets.empty());
        EXPECT_FALSE(p->spawnGroups.empty());
        // Gathers every unit kind the template mentions, from the army, the desperation and spawn
        // groups, the build targets and the overrides, so that a single pass can check them all.
        // Duplicates do no harm.
        std::vector<UnitType> kinds = p->unitsAvailable;
        kinds.insert(kinds.end(), p->startingUnits.begin(), p->startingUnits.end());
        for (const auto* group : {&p->desperationSpawnGroup, &p->hardAdditionalDesperationSpawnGroup,
                                  &p->insaneAdditionalDesperationSpawnGroup})
            kinds.insert(kinds.end(), group->units.begin(), group->units.end());
        for (const SpawnGroup& g : p->spawnGroups) kinds.insert(kinds.end(), g.units.begin(), g.units.end());
        for (const AiBuildTarget& b : p->buildTargets) kinds.push_back(b.unitType);
        for (const UnitOverrides& o : p->customUnits) kinds.push_back(o.unit);
        for (UnitType k : kinds) EXPECT_TRUE(KnownKind(k)) << ToInt(k);
        // An opponent without spells is allowed: the loop then has nothing to check. Each spell
        // that is listed needs a positive gap between casts.
        for (const auto& ability : p->specialAbilities) {
            EXPECT_NE(ability.spell, Item::BASIC_LOOT_BOX);
            EXPECT_GT(ability.timeToWaitBetweenCasts, 0.0f);
        }
        // A skin is optional. Where a skin template is set, it must yield a StatueSkin component,
        // and that component must in turn name the statue to show.
        if (p->StatueSkinTemplate()) {
            ASSERT_NE(p->statueSkin, nullptr) << "the skin template carries a statue skin";
            EXPECT_TRUE(p->statueSkin->statuePrefab);
        }
    }
}

TEST_F(PersonaTemplates, EveryDifficultyLeavesEnoughOfEachTierForALadder) {
    struct Need {
        Tier tier;
        int named;
    };
    // The least a ladder needs: 1 + 2 + 3 + 2 = 8 named opponents, next to the 7 fillers asked for
    // below.
    const Need needs[] = {{Tier::ULTRATOP, 1}, {Tier::TOP, 2}, {Tier::MID, 3}, {Tier::BOTTOM, 2}};
    // Two rounds cover the three difficulties, since the flags on a persona only tell INSANE from
    // the rest.
    for (bool insane : {false, true}) {
        SCOPED_TRACE(insane ? "INSANE" : "NORMAL and HARD");
        std::map<Tier, int> named;
        int fillers = 0;
        for (int t = Personality::GRANDMA; t < Personality::kTypeCount; ++t) {
            const Personality* p = Persona(static_cast<Personality::Type>(t));
            ASSERT_NE(p, nullptr);
            if ((p->onlyOnInsane && !insane) || (p->notOnInsane && insane)) continue;
            // A filler is known by its name starting with FILLER, as in FILLER12, and its tier is
            // not counted. The search is tied to position 0, so the word further inside a name
            // would not match.
            if (Personality::TypeName(p->type).rfind("FILLER", 0) == 0) ++fillers;
            else ++named[p->tier];
        }
        // Looking up a tier that nobody filled creates it with 0, so an empty tier fails the
        // comparison like any other shortage.
        for (const Need& n : needs) EXPECT_GE(named[n.tier], n.named) << static_cast<int>(n.tier);
        EXPECT_GE(fillers, 7);
    }
}

TEST(PersonaNames, IconNamesAndTemplateAddressesFollowTheKind) {
    // The icon name is the kind's name with only its first letter in upper case, so UBERGRANDMA
    // gives Ubergrandma. A number outside the enum, such as 99, gives an empty name.
    const std::pair<Personality::Type, const char*> cases[] = {{Personality::GRANDMA, "Grandma"},
                                                               {Personality::UBERGRANDMA, "Ubergrandma"},
                                                               {Personality::TACTICIAN, "Tactician"},
                                                               {Personality::FILLER12, "Filler12"},
                                                               {static_cast<Personality::Type>(99), ""}};
    for (const auto& [type, icon] : cases) EXPECT_EQ(Personality::GetIconName(type), icon);
    EXPECT_EQ(Personality::TemplateAddress(Personality::PRO), "tournament/personas/Pro");
    Personality::Type parsed = Personality::FILLER;
    // The starting value differs from the expected one, so the check below proves that the look-up
    // wrote its result.
    EXPECT_TRUE(Personality::TypeFromName("HACKER", parsed));
    EXPECT_EQ(parsed, Personality::HACKER);
    // The look-up is case-sensitive, and a failed one leaves the caller's variable untouched: it
    // still holds HACKER from the call before.
    EXPECT_FALSE(Personality::TypeFromName("Hacker", parsed));
    EXPECT_EQ(parsed, Personality::HACKER);
}

TEST_F(PersonaTemplates, ASpellThatIsNoItemFailsTheTemplate) {
    // Only a number that belongs to an item is accepted, and 18 reads as HEAL. The others are
    // numbers past either end, a name in place of a number, and an array in place of an object.
    const std::pair<const char*, bool> cases[] = {{R"({"spell": 18, "maxTimesCanCast": 2})", true},
                                                  {R"({"spell": 99})", false},
                                                  {R"({"spell": -1})", false},
                                                  {R"({"spell": "HEAL"})", false},
                                                  {R"([18])", false}};
    for (const auto& [ability, ok] : cases) {
        // Wraps the ability in the smallest template that holds an opponent, so the ability is the
        // only thing that can differ between the cases.
        const std::string doc = std::string(R"({"name": "P", "components": [{"type": "Personality", "fields": )") +
                                R"({"specialAbilities": [)" + ability + "]}}]}";
        auto parsed = engine::Template::parse(doc, "persona");
        EXPECT_EQ(static_cast<bool>(parsed), ok) << ability;
        if (parsed) {
            const Personality* p = (*parsed)->getComponent<Personality>();
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->specialAbilities.size(), 1u);
            EXPECT_EQ(p->specialAbilities[0].spell, Item::HEAL);
            EXPECT_EQ(p->specialAbilities[0].maxTimesCanCast, 2);
        } else {
            // The message has to name the field, so that whoever edits a template can find the bad
            // entry.
            EXPECT_NE(parsed.error().find("specialAbilities"), std::string::npos) << parsed.error();
        }
    }
}

TEST(PersonaPortraits, EveryOpponentHasItsThreePortraitsNamedForTheLookUp) {
    const std::filesystem::path root = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/shapes/personas";
    struct Set {
        const char* folder;
        const char* suffix;
    };
    // For GRANDMA this asks for Grandma in icons, GrandmaFull in full and Grandma in transparent.
    // The icon name is the base of all three, so changing it means renaming the shapes as well.
    const Set sets[] = {{"icons", ""}, {"full", "Full"}, {"transparent", ""}};
    for (int t = Personality::GRANDMA; t < Personality::kTypeCount; ++t) {
        const std::string icon = Personality::GetIconName(static_cast<Personality::Type>(t));
        for (const Set& set : sets) {
            const std::string sprite = icon + set.suffix;
            std::ifstream in(root / set.folder / (sprite + ".shape.json"));
            ASSERT_TRUE(in) << set.folder << "/" << sprite;
            // With exceptions turned off, malformed JSON comes back as a discarded value, which
            // the next check reports together with the sprite's name.
            const nlohmann::json shape = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(shape.is_discarded()) << sprite;
            EXPECT_EQ(shape.value("name", ""), sprite) << "the sets are searched by name";
            EXPECT_GE(shape["parts"].size(), 4u) << sprite;
        }
    }
}

}  // namespace
}  // namespace ardenfall
