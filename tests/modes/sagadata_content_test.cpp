// The saga's texts and its content: the countdown and objective lines of a mission, the month
// banners, the mission list's paging and the offer labels, and the 400 mission templates and
// the calendar asset read back as the game reads them.
#include <cstdint>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "modes/saga/missions_assets.h"
#include "modes/saga/missions_controller.h"
#include "modes/saga/saga_level.h"
#include "modes/saga/saga_map_helpers.h"
#include "progress/global_record.h"

namespace ardenfall {
namespace {

using LT = Level::LEVEL_TYPE;

// Three ranges, told apart by wording and spacing. Above 120 s the minutes are rounded and
// followed by two spaces: 150 / 60 = 2.5 gives "3  mins+", 145 / 60 = 2.42 gives "2  mins+".
// Exactly 120 s already falls in the middle range, with one space, and 60 s in the last one, which
// counts seconds. The match is exact, so a changed space fails here.
TEST(SagaLevelTexts, TheDefenceCountdownShowsMinutesThenWholeMinutesThenSeconds) {
    struct Case {
        float remaining;
        bool moon, chinese;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {150.0f, false, false, "3  mins+ until sunset"},  // 2.5 rounds away from zero
             {145.0f, false, false, "2  mins+ until sunset"},
             {121.0f, true, false, "2  mins+ until sunrise"},
             {120.0f, false, false, "2 mins+ until sunset"},
             {61.0f, false, false, "1 mins+ until sunset"},
             {60.0f, false, false, "60 secs until sunset"},
             {12.4f, true, false, "12 secs until sunrise"},
             {0.2f, false, false, "0 secs until sunset"},
             {150.0f, false, true, "离日落还有:3  mins+"},
             {30.0f, true, true, "离日出还有:30 secs"},
         })
        EXPECT_EQ(SagaLevel::DefenceCountdownText(c.remaining, c.moon, c.chinese), c.text) << c.remaining;
    // The attack text rounds to the nearest second, 14.6 to 15, and a remainder just below zero,
    // as when a frame oversteps the end, prints 0 without a minus sign.
    EXPECT_EQ(SagaLevel::AttackCountdownText(14.6f, false), "15 secs remaining");
    EXPECT_EQ(SagaLevel::AttackCountdownText(-0.3f, false), "0 secs remaining");
    EXPECT_EQ(SagaLevel::AttackCountdownText(9.0f, true), "还剩: 9 secs");
}

TEST(SagaLevelTexts, TheObjectiveFollowsTheKindTheSunAndTheAttackAtSunset) {
    struct Case {
        LT type;
        bool moon, atSunset;
        const char* text;
    };
    // A defence has a different text for each of the four flag combinations. A standard mission
    // ignores both flags: its row sets them and still expects the plain statue text. Letter case
    // counts too, "At Sunrise" against "at Sunset".
    for (const Case& c : std::vector<Case>{
             {LT::ATTACK, false, false, "Destroy The Enemy Statue Before Sunset"},
             {LT::ATTACK, true, true, "Destroy The Enemy Statue Before Sunrise"},
             {LT::DEFENCE, true, true, "Survive the Attack At Sunrise"},
             {LT::DEFENCE, true, false, "Survive the Night"},
             {LT::DEFENCE, false, true, "Survive the Attack at Sunset"},
             {LT::DEFENCE, false, false, "Survive until Sunset"},
             {LT::STANDARD, true, true, "Destroy The Enemy Statue"},
             {LT::LAST_MAN_STANDING, false, false, "Destroy The Enemy Statue"},
         }) {
        SagaLevel level;
        level.levelType = c.type;
        level.isMoonInsteadOfSun = c.moon;
        level.attackAtSunset = c.atSunset;
        EXPECT_EQ(level.Objective(), c.text);
        EXPECT_EQ(level.GetGameType(), GameType::SAGA);
    }
}

// --- the map helpers

TEST(SagaMapHelpers, MonthBannersRunFromTheStartMonthToTheDesignedEndAndHideTheRest) {
    // August to the following March: banners 0..7 shown.
    const engine::DateTime start{2021, 8, 6, 0, 0, 0};
    const engine::DateTime end{2022, 3, 20, 0, 0, 0};
    std::vector<std::string> shown;
    // Asks for two banners more than the span holds. August to March is eight months, both end
    // months included, so indices 8 and 9 must give no text and add nothing to the list.
    for (std::int32_t i = 0; i < 10; ++i)
        if (auto text = MonthBanners::BannerText(start, end, i)) shown.push_back(*text);
    EXPECT_EQ(shown, (std::vector<std::string>{"AUGUST 2021", "SEPTEMBER 2021", "OCTOBER 2021", "NOVEMBER 2021",
                                               "DECEMBER 2021", "JANUARY 2022", "FEBRUARY 2022", "MARCH 2022"}));

    // On widgets, over the saga's own data: 400 weeks and a day from 6 August 2021 end in April 2029.
    MissionsData data;
    data.startDate = "6 August 2021";
    data.numLevels = 400;
    // Both vectors get their full size here because the banners keep raw pointers to their
    // elements; growing either one later would leave those pointers dangling.
    std::vector<engine::ui::Widget> widgets(100);
    std::vector<engine::ui::Text> texts(100);
    MonthBanners banners;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        // Alternating start states test both directions: widget 1 starts hidden and has to be
        // shown, widget 94 starts shown and has to be hidden.
        widgets[i].active = i % 2 == 0;  // hidden ones are set up too
        banners.banners.push_back({&widgets[i], &texts[i]});
    }
    banners.SetMonthinfo(data);
    EXPECT_EQ(data.GetDateDesignedTo().year, 2029);
    EXPECT_EQ(data.GetDateDesignedTo().month, 4);
    // Counts both end months: 8 * 12 - 4 + 1 = 93. Banners 0 to 92 are therefore shown, the last
    // being April 2029, and 93 to 99 are hidden.
    const std::int32_t months = (2029 - 2021) * 12 + (4 - 8) + 1;
    for (std::int32_t i = 0; i < 100; ++i) EXPECT_EQ(widgets[i].active, i < months) << i;
    EXPECT_EQ(texts[0].text, "AUGUST 2021");
    EXPECT_EQ(texts[months - 1].text, "APRIL 2029");
}

// The list's content has two known heights. At the first, a positive y swaps to the second and
// lands near the top of the range, 0.999; at the second, a y of zero or less swaps back and lands
// at 0.001. Any other height is left alone, whichever way it is scrolled.
TEST(SagaMapHelpers, TheMissionListSwapsBetweenItsTwoHeightsAtItsEnds) {
    struct Case {
        float height, y;
        bool changes;
        float newHeight, newPosition;
    };
    const auto next = static_cast<float>(sagaScrollChange::_NextY);
    const auto pre = static_cast<float>(sagaScrollChange::_PreY);
    for (const Case& c : std::vector<Case>{{next, 10.0f, true, pre, 0.999f},
                                           {next, 0.0f, false, next, 0.5f},
                                           {pre, 0.0f, true, next, 0.001f},
                                           {pre, -40.0f, true, next, 0.001f},
                                           {pre, 5.0f, false, pre, 0.5f},
                                           {1234.0f, 10.0f, false, 1234.0f, 0.5f},
                                           {1234.0f, -10.0f, false, 1234.0f, 0.5f}}) {
        engine::ui::ScrollView view;
        view.rect.sizeDelta = {600.0f, 1000.0f};
        view.content().rect.sizeDelta = {0.0f, 100000.0f};
        view.setNormalizedPosition({0.0f, 0.5f});
        sagaScrollChange paging;
        paging.scrollRect = &view;
        paging.content = &view.content();
        // The case's height and offset are written straight into the rect after the view has been
        // set up, so the handler meets exactly these values and not ones derived from the 0.5 set
        // above.
        view.content().rect.sizeDelta = {0.0f, c.height};
        view.content().rect.anchoredPosition = {0.0f, c.y};
        // Read after the rect was overwritten, since that can move the normalized position. Rows
        // without a swap are compared with this value; their newPosition is not used.
        const float before = view.normalizedPosition().y;
        EXPECT_EQ(paging.OnScrollRectChange({0.0f, 0.0f}), c.changes) << c.height << " at " << c.y;
        EXPECT_FLOAT_EQ(view.content().rect.sizeDelta.y, c.newHeight) << c.height << " at " << c.y;
        if (c.changes) {
            EXPECT_NEAR(view.normalizedPosition().y, c.newPosition, 1e-4f) << c.height << " at " << c.y;
        } else {
            EXPECT_FLOAT_EQ(view.normalizedPosition().y, before);
        }
    }
}

TEST(SagaMapHelpers, TheOfferLabelsTakeTheirEnglishTextsAndMissingOnesAreSkipped) {
    std::array<engine::ui::Text, 8> labels;
    transsagumission offer;
    for (std::size_t i = 0; i < 4; ++i) offer.dealtip[i] = &labels[i];
    // The button labels start at slot 4, so labels 5 and 6 below are the second and third button
    // texts. Label 7 is handed to no field and has to stay empty.
    for (std::size_t i = 0; i < 3; ++i) offer.buttondealtip[i] = &labels[4 + i];
    offer.TransTip();
    EXPECT_EQ(labels[0].text, "Unlock All previous weeks");
    EXPECT_EQ(labels[3].text, "Unlimited Tournament Entries");
    EXPECT_EQ(labels[5].text, "INFINITY FAN PACK");
    EXPECT_EQ(labels[6].text, "UNLOCK");
    EXPECT_EQ(labels[7].text, "") << "no reference, no text";
}

// --- the content

std::filesystem::path Templates() { return std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets" / "templates"; }

// A file that cannot be opened yields an empty string, not an error, so a bad path shows up later,
// when the text is used.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every template of the assets folder by its address, as the game finds them.
engine::TemplateLibrary& Library() {
    // Built on the first call and shared by the tests of this process, so the folder is read once.
    // Components are registered before any template text is added. The reference stays valid until
    // the program ends, which lets callers capture it.
    static engine::TemplateLibrary library = [] {
        registerGameComponents();
        engine::TemplateLibrary lib;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Templates())) {
            if (e.path().extension() != ".template") continue;
            // The address is the path below the templates folder without its extension, with
            // forward slashes on every platform: levels/saga/3.template becomes "levels/saga/3".
            std::string address = std::filesystem::relative(e.path(), Templates()).replace_extension().generic_string();
            lib.addText(address, ReadFile(e.path()));
        }
        return lib;
    }();
    return library;
}

TEST(SagaContent, FourHundredMissionsReadBackAsSagaLevelsOfTheirKinds) {
    engine::TemplateLibrary& lib = Library();
    std::set<LT> kinds;
    std::int32_t gifts = 0, armory = 0, moons = 0;
    for (std::int32_t n = 1; n <= 400; ++n) {
        auto found = lib.get("levels/saga/" + std::to_string(n));
        // The checks that later lines depend on are ASSERTs and stop the test, because the value,
        // the component and the first reward are dereferenced below. The others are EXPECTs, so
        // one run reports every mission that breaks them.
        ASSERT_TRUE(found.ok()) << n << ": " << found.error();
        const auto* level = found.value()->root().getComponent<SagaLevel>();
        ASSERT_NE(level, nullptr) << n;
        EXPECT_EQ(found.value()->root().name(), std::to_string(n));
        EXPECT_FALSE(level->title.empty()) << n;
        ASSERT_FALSE(level->rewards.empty()) << n;
        EXPECT_GT(level->rewards.front().amount, 0) << n;
        EXPECT_GE(level->timeForSunToSet, 100.0f) << n;
        kinds.insert(level->levelType);
        if (!level->itemsToGiftOnFirstPlay.empty()) ++gifts;
        if (level->upgradePoints > 0) ++armory;
        if (level->isMoonInsteadOfSun) ++moons;
        // The plain statue text is what a standard mission shows, so a timed mission that has it
        // lost its own wording.
        if (level->levelType == LT::DEFENCE || level->levelType == LT::ATTACK) {
            EXPECT_NE(level->Objective(), "Destroy The Enemy Statue") << n;
        }
    }
    // The set must match exactly: a mission of another kind, such as LAST_MAN_STANDING, fails here
    // just as a missing kind does. The counts below are lower limits, so content can change
    // without editing them.
    EXPECT_EQ(kinds, (std::set<LT>{LT::STANDARD, LT::DEFENCE, LT::ATTACK}));
    EXPECT_GT(gifts, 50);
    EXPECT_GT(armory, 50);
    EXPECT_GT(moons, 50);
    EXPECT_FALSE(lib.get("levels/saga/401").ok());
    // The sun and the moon a mission puts up.
    EXPECT_TRUE(lib.get("levelbackgrounds/Sun").ok());
    EXPECT_TRUE(lib.get("levelbackgrounds/MoonSaga").ok());
}

TEST(SagaContent, TheCalendarAssetAndTheLevelInfoComeFromTheTemplates) {
    engine::TemplateLibrary& lib = Library();
    MissionsData data;
    ASSERT_TRUE(ReadMissionsData(lib.get(MissionsData::kTemplate).value(), data));
    EXPECT_EQ(data.NumLevels(), 400);
    EXPECT_EQ(data.GetStartDate(), (engine::DateTime{2026, 12, 4, 0, 0, 0}));
    // A null template is refused with false, and the data read above has to survive the attempt,
    // since the steps below go on using it.
    EXPECT_FALSE(ReadMissionsData(nullptr, data));

    // Turns a failed lookup into a null pointer, which is how the "nowhere" case below reaches the
    // data as a missing template. The source is static, so it is cleared again after use.
    MissionsController::templateSource = [&](const std::string& address) -> std::shared_ptr<const engine::Template> {
        auto found = lib.get(address);
        return found.ok() ? found.value() : nullptr;
    };
    // The index counts from 0 and the level name from 1, so entry 2 holds mission "3". With 400
    // levels the last valid index is 399, and 400 is refused below.
    ASSERT_TRUE(data.SetSagaLevelInfo(2, "3"));
    const MissionLevelDataCache& cache = data.Levels()[2];
    auto level3 = lib.get("levels/saga/3").value()->root().getComponent<SagaLevel>();
    EXPECT_EQ(cache.levelName, "3");
    EXPECT_EQ(cache.title, level3->title);
    EXPECT_EQ(cache.objective, level3->Objective());
    EXPECT_EQ(cache.upgradePoints, level3->upgradePoints);
    EXPECT_EQ(cache.rewards.size(), level3->rewards.size());
    EXPECT_FALSE(data.SetSagaLevelInfo(400, "401")) << "past the last level";
    EXPECT_FALSE(data.SetSagaLevelInfo(5, "nowhere")) << "a missing template";
    // A false return does not mean the entry is untouched: the name is stored even when its
    // template is missing, while the title stays empty.
    EXPECT_EQ(data.Levels()[5].levelName, "nowhere");
    EXPECT_TRUE(data.Levels()[5].title.empty());
    MissionsController::templateSource = nullptr;

    // The game's registration installs the saga's hooks: the global record's start date and
    // the network flag of the official date.
    ASSERT_TRUE(GlobalData::sagaBeginDate);
    EXPECT_EQ(GlobalData::sagaBeginDate(3), "6 August 2021");
    // A pinned clock lets the answer for 0 be compared with a fixed date: 18 December is 14 days
    // after the asset's start and 12 days before this clock.
    MissionsController::clock = [] { return engine::DateTime{2026, 12, 30, 10, 0, 0}; };
    EXPECT_EQ(GlobalData::sagaBeginDate(0), "18 December 2026");
    MissionsController::clock = nullptr;
    EXPECT_TRUE(MissionsController::networkUsable);
}

TEST(SagaContent, TheMissionFilesAreWhatTheirToolWrites) {
    const std::string tool = std::string(ARDENFALL_SOURCE_DIR) + "/tools/saga_levels/make_saga_levels.py --check";
    // Needs python3 on the path. An exit status of 0 means the check passed; stderr is merged into
    // the output so the tool's complaints appear in the test log.
    EXPECT_EQ(std::system(("python3 " + tool + " 2>&1").c_str()), 0);
    // The map's level positions too.
    const std::string src = ARDENFALL_SOURCE_DIR;
    // The generator's output is piped into cmp, which compares it byte for byte with the source
    // file. The pipeline's status is that of cmp, so any difference, even in whitespace, fails the
    // test.
    const std::string path = "python3 " + src + "/tools/saga_levels/make_saga_path.py | cmp -s - " + src +
                             "/modes/saga/saga_mission_pos.cpp";
    EXPECT_EQ(std::system(path.c_str()), 0);
}

}  // namespace
}  // namespace ardenfall
