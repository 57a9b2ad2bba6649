// The unlock popup and the waiting-rewards badge, driven by a headless world.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "platform/loc/localizer.h"
#include "progress/achievements_data.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;

namespace {

class AchievementPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchievementsData::Reset();
        AchievementPopup::registerComponent();
        ShowAchievementNum::registerComponent();
    }
    void TearDown() override { AchievementsData::Reset(); }

    // The popup as the template makes it, started on the first frame.
    AchievementPopup& MakePopup() {
        auto& popup = world.createObject("AchievementPopup").addComponent<AchievementPopup>();
        popup.title = &titleText;
        driver.run(1, kFrame);
        return popup;
    }
    // What the popup shows over `seconds` of frames, each name once, in order.
    std::vector<std::string> Shown(AchievementPopup& popup, float seconds) {
        std::vector<std::string> shown;
        for (float t = 0; t < seconds; t += kFrame) {
            if (popup.IsShowing() && (shown.empty() || shown.back() != popup.shownName)) shown.push_back(popup.shownName);
            driver.run(1, kFrame);
        }
        return shown;
    }

    static constexpr float kFrame = 0.1f;
    engine::World world;
    engine::HeadlessDriver driver{world};
    engine::ui::Text titleText;
};

TEST_F(AchievementPopupTest, UnlocksShowOneAfterAnotherInOrderWithoutRepeats) {
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::PHALANX);
    AchievementPopup::AddShowAchievement("SWORD_JUMP");  // still waiting: not queued again
    AchievementsData::Unlock(T::ARCHER_CLAN);
    AchievementPopup& popup = MakePopup();
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_EQ(titleText.text, "Sword Jump");  // no term tables: the English title
    EXPECT_EQ(Shown(popup, 30), (std::vector<std::string>{"SWORD_JUMP", "PHALANX", "ARCHER_CLAN"}));
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_TRUE(AchievementPopup::AchievementsToShow.empty());

    // A later unlock shows at once; one during it waits for its end.
    AchievementsData::Unlock(T::DROP_OFF_GOLD);
    EXPECT_TRUE(popup.IsShowing());
    AchievementsData::Unlock(T::EIGHT_MINERS);
    EXPECT_EQ(popup.shownName, "DROP_OFF_GOLD");
    EXPECT_EQ(Shown(popup, 15), (std::vector<std::string>{"DROP_OFF_GOLD", "EIGHT_MINERS"}));
}

// The popup belongs to this device's screen: it ends after 7 real seconds whatever the game
// clock does (paused, slowed, or a match that stops stepping).
TEST_F(AchievementPopupTest, EachMessageLastsSevenRealSeconds) {
    for (const float scale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        AchievementsData::Reset();
        world.time().setTimeScale(scale);
        AchievementPopup& popup = MakePopup();
        AchievementPopup::AddShowAchievement("SWORD_JUMP");
        AchievementPopup::AddShowAchievement("PHALANX");
        driver.runFor(6.8f, kFrame);
        EXPECT_EQ(popup.shownName, "SWORD_JUMP");
        driver.runFor(0.4f, kFrame);
        EXPECT_EQ(popup.shownName, "PHALANX");
        driver.runFor(7.2f, kFrame);
        EXPECT_FALSE(popup.IsShowing());
        world.destroyImmediate(popup.gameObject());
    }
}

// The game's template: the popup finds its widgets and, once started, hides until a name waits.
TEST_F(AchievementPopupTest, TemplateBindsItsWidgets) {
    engine::ui::registerUiComponents();
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/AchievementPopup.template");
    std::stringstream text;
    text << in.rdbuf();
    engine::TemplateLibrary library;
    const std::string address = std::string(AchievementPopup::kTemplate) + ".template";
    library.addText(address, text.str());
    auto made = library.get(address);
    ASSERT_TRUE(made) << made.error();
    engine::Object& object = engine::Object::instantiate(**made);
    auto* popup = object.getComponent<AchievementPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->title, nullptr);
    EXPECT_NE(popup->description, nullptr);
    EXPECT_NE(popup->achievementImage, nullptr);
    driver.run(1, kFrame);
    EXPECT_FALSE(popup->IsShowing());
    AchievementsData::Unlock(T::THROW_A_SPEAR);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->title->text, "Throw A Spear");
    EXPECT_EQ(popup->description->text, "Throw a spear while controlling a spearman");
}

// The popup and the screen show every achievement by its two terms, in each language.
TEST(AchievementTerms, EveryAchievementHasATitleAndADescriptionInEveryLanguage) {
    platform::Localizer loc;
    const auto loaded = loc.loadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    for (const std::string& language : loc.languages()) {
        ASSERT_TRUE(loc.setCurrentLanguage(language));
        for (int i = 0; i <= static_cast<int>(T::FINISH_SAGA_200); ++i) {
            const std::string name(AchievementsData::TypeName(static_cast<T>(i)));
            for (const char* suffix : {"_TITLE", "_DESCRIPTION"})
                EXPECT_FALSE(loc.translate(name + suffix).value_or("").empty()) << language << " " << name << suffix;
        }
    }
}

TEST_F(AchievementPopupTest, ASecondPopupGivesWay) {
    AchievementPopup& first = MakePopup();
    world.createObject("another").addComponent<AchievementPopup>();
    driver.run(2, kFrame);
    EXPECT_EQ(AchievementPopup::instance, &first);
    EXPECT_EQ(world.findObjectsOfType<AchievementPopup>(true).size(), 1u);
}

TEST_F(AchievementPopupTest, BadgeCountsWaitingRewardsAndHidesAtNone) {
    engine::ui::Text num;
    auto makeBadge = [&] {
        auto& badge = world.createObject("badge").addComponent<ShowAchievementNum>();
        badge.numtext = &num;
        driver.run(1, kFrame);
        return &badge;
    };
    EXPECT_FALSE(makeBadge()->gameObject().activeSelf());  // a fresh player: nothing waits

    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::PHALANX);
    ShowAchievementNum* badge = makeBadge();
    EXPECT_TRUE(badge->gameObject().activeSelf());
    EXPECT_EQ(num.text, "2");
    AchievementsData::Claim("PHALANX");
    driver.run(1, kFrame);
    EXPECT_EQ(num.text, "1");
    AchievementsData::Claim("SWORD_JUMP");
    driver.run(1, kFrame);
    EXPECT_FALSE(badge->gameObject().activeSelf());
}

}  // namespace
