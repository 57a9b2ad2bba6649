// The saga menu's cards over the missions' clock: the state of every card by week, the dates of
// future cards, the week panel of a future card, the crown of the mission just won, the scroll
// arrows, and the way in from the main menu's mode panel and back.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "frontend/dev_mode.h"
#include "frontend/main_menu.h"
#include "frontend/play_menu.h"
#include "frontend/stand_in_scene.h"
#include "modes/screens/saga/missions_scroll.h"
#include "progress/iap.h"
#include "tests/modes/sagamenu_fixture.h"

namespace ardenfall {
namespace {

using saga_test::kDay;

// Holds the saga's cards, map and scroll arrows to a clock that the test sets. Tests that need the
// menu fix the week first, open it through OpenMenu, then read back panels, texts and positions;
// the clock must be set before, as a built menu does not read it again. The position rules are
// static functions and are tested without opening a menu. Card indexes count from 0 and mission
// numbers from 1, so Win(9, ...) concerns MissionCards[8]. A menu reference is good only until its
// scene is left.
class SagaMenuCards : public saga_test::SagaMenuScreen {};

// The four looks a card can have. ThisWeek is a playable card with an extra panel on top, not a
// look of its own.
enum class Face { Older, Playable, ThisWeek, Future };

// Turns the four panel flags into one face and accepts only the combinations a card may show. Any
// other mix adds a failure naming the card; the Older returned after it only gives the caller a
// value.
Face FaceOf(const MissionCard& card) {
    const bool lock = card.lockPanel->activeSelf();
    const bool older = card.previousLockPanel->activeSelf();
    const bool playable = card.playablePanel->activeSelf();
    const bool week = card.thisWeekPanel->activeSelf();
    if (lock && !older && !playable && !week) return Face::Future;
    if (older && !lock && !playable && !week) return Face::Older;
    // The week panel counts only together with the playable one, so a week panel shown alone falls
    // through to the failure below.
    if (playable && !lock && !older) return week ? Face::ThisWeek : Face::Playable;
    ADD_FAILURE() << "card " << card.lvl << " shows a mix of faces";
    return Face::Older;
}

TEST_F(SagaMenuCards, EachCardShowsItsWeeksState) {
    struct Range {
        int from, to;
        Face face;
    };
    // The ranges of a case cover all 400 indexes without a gap. With c as the week's index, c and
    // c+1 are this week's pair, c-2 and c-1 are still playable, and lower ones are older. For c =
    // 10 that gives 10-11, 8-9 and 0-7. For c = 401 the playable pair would be 399 and 400, and
    // only 399 exists.
    struct Case {
        const char* name;
        std::function<void()> clock;
        int c;
        std::vector<Range> faces;
    };
    const std::vector<Case> cases = {
        {"week of missions 11 and 12",
         [] { ClockAtWeek(10); },
         10,
         {{0, 7, Face::Older}, {8, 9, Face::Playable}, {10, 11, Face::ThisWeek}, {12, 399, Face::Future}}},
        {"before the start",
         [] { ClockAt(AddDays(Missions().GetUnlockTime(0), -1)); },
         0,
         {{0, 1, Face::ThisWeek}, {2, 399, Face::Future}}},
        {"after the last week",
         [] { ClockAt(AddDays(Missions().GetUnlockTime(399), 8)); },
         401,
         {{0, 398, Face::Older}, {399, 399, Face::Playable}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.clock();
        SagaMenu& menu = OpenMenu();
        ASSERT_EQ(menu.MissionCards.size(), 400u);
        // The index is 0 even a day before the start, so the first pair already shows as this
        // week's; past the end it runs on to 401 and is not held at the last card.
        EXPECT_EQ(Missions().SessionState().CurWeeklevelIdx, c.c);
        for (const Range& r : c.faces)
            for (int i = r.from; i <= r.to; ++i) {
                const MissionCard& card = *menu.MissionCards[static_cast<std::size_t>(i)];
                // A fatal check, so a shifted range stops at its first wrong card and does not
                // report hundreds.
                ASSERT_EQ(FaceOf(card), r.face) << "card " << i;
                EXPECT_EQ(card.levelTitle->text, std::to_string(i + 1));
                if (r.face != Face::Future) {
                    EXPECT_EQ(card.date->text, "") << "card " << i;
                }
            }
        // The open cards: the playable ones (older ones stay shut without gems or the pack).
        std::size_t open = 0;
        // Adds up the open ranges of the table: 2 + 2 = 4 in week 10, 2 before the start and 1
        // after the last week.
        for (const Range& r : c.faces)
            if (r.face == Face::Playable || r.face == Face::ThisWeek)
                open += static_cast<std::size_t>(r.to - r.from + 1);
        EXPECT_EQ(menu.activeCards.size(), open);
    }
}

TEST_F(SagaMenuCards, AFutureCardShowsItsOpeningDateAndFourPmWithinTwoDays) {
    struct Case {
        // A negative value moves the clock later: -6 days puts it six days and an hour after the
        // opening.
        std::int64_t early;  // before an hour after week 10's opening
        std::string card12;
    };
    // Mission 13 opens in the 7th week (Thursday 14 January 2027 for the default start).
    const std::string date = saga_text::LongDate(Missions().GetUnlockTime(12));
    // Three December plus six weeks (42 days) is 14 January. Pinning the date here keeps the texts
    // below from agreeing with a wrong calendar.
    ASSERT_EQ(date, "Thursday, January 14, 2027");
    // Card 12 opens seven days after week 10 does. With early = 0 it is still 6 days and 23 hours
    // away and reads "Unlocked ..."; six days later 23 hours remain, so the text changes to the
    // date with the hour.
    for (const Case& c : {Case{0, "Unlocked " + date}, Case{-6 * kDay, date + " 4pm"}}) {
        SCOPED_TRACE(c.card12);
        ClockAtWeek(10, c.early);
        SagaMenu& menu = OpenMenu();
        EXPECT_EQ(menu.MissionCards[12]->date->text, c.card12);
        // Card 14 opens a week after card 12, so even the later clock leaves it more than two days
        // away and its text stays in the long form.
        EXPECT_EQ(menu.MissionCards[14]->date->text, "Unlocked " + saga_text::LongDate(Missions().GetUnlockTime(14)));
    }
}

TEST_F(SagaMenuCards, AFutureCardTappedShowsItsWeekPanelBesideIt) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    ASSERT_FALSE(menu.futureWeekPanel->activeSelf());
    // Index 13 is the second mission of its pair: 13 / 2 = 6 in whole numbers, plus 1 gives week
    // 7, the same week and date as card 12.
    menu.MissionCards[13]->Click();
    EXPECT_TRUE(menu.futureWeekPanel->activeSelf());
    EXPECT_TRUE(menu.MissionCards[13]->futureWeekPanel->activeSelf());
    EXPECT_EQ(menu.futureWeekText->text, "WEEK 7");
    EXPECT_EQ(menu.futureWeekTextDate->text, "January 14");
    EXPECT_FALSE(menu.missionStartPanel->IsOpen()) << "a future mission does not open the start panel";
    const engine::Vec3 a = menu.MissionCards[13]->transform().position();
    const engine::Vec3 b = menu.MissionCards[14]->transform().position();
    const engine::Vec3 at = menu.futureWeekPanel->transform().position();
    // The panel stands at the middle between the card and the next one, pushed 0.3 units at right
    // angles to the line joining them. The side depends on the sign of the middle's x, and zero
    // counts as negative. For a = (2, 0) and b = (5, 4) the middle is (3.5, 2), the distance 5,
    // and y = 2 + 0.3 * (2 - 5) / 5 = 1.82.
    EXPECT_NEAR(
        at.y,
        (a.y + b.y) / 2 + 0.3f * (((a.x + b.x) / 2 > 0) ? 1 : -1) * (a.x - b.x) / std::hypot(a.x - b.x, a.y - b.y),
        0.001f);

    // The last card has no next one: the panel stands as far past it as the one before lies short.
    menu.MissionCards[399]->Click();
    // 399 / 2 = 199 in whole numbers, plus 1 is week 200, the last one.
    EXPECT_EQ(menu.futureWeekText->text, "WEEK 200");
    const engine::Vec3 last = menu.MissionCards[399]->transform().position();
    const engine::Vec3 prev = menu.MissionCards[398]->transform().position();
    const engine::Vec3 shown = menu.futureWeekPanel->transform().position();
    // The wide tolerance takes in the sideways push, which moves y by at most 0.3.
    EXPECT_NEAR(shown.y, last.y + (last.y - prev.y) / 2, 0.5f);
    EXPECT_TRUE(std::isfinite(shown.x));
    EXPECT_LE(std::fabs(shown.x), menu.mapWidth);
}

TEST_F(SagaMenuCards, TheFutureWeekPanelStaysOnTheMap) {
    // Cards far to one side: the panel is clamped inside the map's width.
    struct Case {
        engine::Vec3 a, b;
        float x;
    };
    // The first two middles lie at x = 12 and -12 and must come back as 10 and -10. In the third
    // case both points are the same, so the line between them has no length and no direction; the
    // result must still be the point itself, not a NaN from dividing by zero.
    for (const Case& c : {Case{{12, 0, 0}, {12, 1, 0}, 10.0f}, Case{{-12, 0, 0}, {-12, 1, 0}, -10.0f},
                          Case{{3, 0, 0}, {3, 0, 0}, 3.0f}}) {
        EXPECT_FLOAT_EQ(SagaMenu::FutureWeekPanelPosition(c.a, c.b, 10.0f).x, c.x);
    }
}

TEST_F(SagaMenuCards, TheCrownOfTheMissionJustWonAnimatesOnceWithItsDifficulty) {
    ClockAtWeek(10);
    MissionsController& m = Missions();
    Win(9, CampaignData::DIFFICULTY::NORMAL);
    // The second win is on a higher difficulty, so the crown to animate is the hard one and not
    // the normal one from the line above.
    Win(9, CampaignData::DIFFICULTY::HARD);
    {
        SagaMenu& menu = OpenMenu();
        MissionCard* card = menu.MissionCards[8];
        ASSERT_EQ(menu.unlockCrownCard, card);
        EXPECT_NEAR(menu.ListY(), m.GetSagaMissionpos(8).y, 1.0f) << "the list scrolls to the crown's card";
        EXPECT_EQ(card->ShownCrown(), "") << "the crown waits for its animation";
        // 120 frames is not a hard limit: RunUntil goes on past its frame count until 30 seconds
        // of real time have passed, so a slow machine does not fail the wait.
        ASSERT_TRUE(RunUntil([&] { return card->ShownCrown() == "Hard"; }, 120));
        // -1 means that no crown is waiting. The animation has to clear the mark, or the next
        // visit would scroll to card 8 and play it again.
        EXPECT_EQ(m.LevelLastCompletedWithAnUnlockedCrown(), -1);
    }
    // The menu and card of the block above belong to the scene being left, so the next block looks
    // them up afresh.
    ASSERT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
    ASSERT_TRUE(ReachScene("MainMenu"));
    {
        SagaMenu& menu = OpenMenu();
        EXPECT_EQ(menu.unlockCrownCard, nullptr);
        EXPECT_EQ(menu.MissionCards[8]->ShownCrown(), "Hard") << "a second visit shows the crown at once";
        EXPECT_NEAR(menu.ListY(), m.GetSagaMissionpos(10).y, 1.0f) << "and the list is at this week";
    }
}

TEST_F(SagaMenuCards, TheArrowsPointBackToTheCurrentWeek) {
    // A week far enough up the map that 1500 units below it is still on the map.
    ClockAtWeek(20);
    SagaMenu& menu = OpenMenu();
    engine::ui::Widget* up = menu.autoScrollToMissionButton;
    // Despite the ending of its name, this is the button shown for type 2, when the list is past
    // the current week; the other one is shown for type 1, when the list is short of it.
    engine::ui::Widget* down = menu.autoScrollToMissionButtonUp;
    struct Case {
        float listY;
        int type;
    };
    const float week = Missions().GetSagaMissionpos(20).y;
    for (const Case& c : {Case{week, 0}, Case{week - 1500, 1}, Case{week + 1500, 2}, Case{40000, 2}}) {
        SCOPED_TRACE(c.listY);
        menu.SetListY(c.listY);
        // The buttons are compared after a frame has run, so that the menu can react to the new
        // position.
        driver->run(1);
        EXPECT_EQ(menu.GetScroolType(), c.type);
        EXPECT_EQ(up->active, c.type == 1);
        EXPECT_EQ(down->active, c.type == 2);
    }
    // An arrow glides the list back; a drag stops it.
    Press(up);
    // The last case left the list at 40000, so the glide starts from there. Press calls the click
    // handlers directly and does not look at whether the button is shown.
    ASSERT_TRUE(menu.isAutoScrolling);
    ASSERT_TRUE(RunUntil([&] { return !menu.isAutoScrolling; }, 600));
    EXPECT_EQ(menu.GetScroolType(), 0);
    EXPECT_FALSE(up->active || down->active);
}

TEST_F(SagaMenuCards, TheMapUnderTheListShowsTheStretchOfRoadTheListIsAt) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    MissionsScroll* map = MissionsScroll::instance;
    ASSERT_NE(map, nullptr) << "the menu's scene carries the map";
    // Starts below any position the map can report, so the first pass has something to beat. The
    // indexes must stay in rising order, because each pass expects the map further along than the
    // one before.
    float last = -1;
    for (const std::int32_t i : {10, 200, 390}) {
        SCOPED_TRACE(i);
        menu.SetListY(Missions().GetSagaMissionpos(i).y);
        driver->run(2);
        // The list's card stands on the map's screen, past the bottom edge and below the top.
        const float ratio = map->GetRatioOfWorldZUpScreen(SagaMapCardPosition(i).z);
        EXPECT_GT(ratio, 0.0f);
        EXPECT_LT(ratio, 1.0f);
        EXPECT_GT(map->NormalizedPosition(), last);
        last = map->NormalizedPosition();
    }
}

// Every pair of the 400 cards, neighbours and the rows that meet where the path turns: no
// card lies over another.
TEST(SagaMenuMap, NoTwoMissionCardsOverlap) {
    const auto& all = MissionsController::SaguMissionPos();
    int overlaps = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::Vec2 a = SagaMenu::CardPosition(all[i]);
        // Starting at i + 1 takes each pair once and never compares a card with itself: 400 * 399
        // / 2 = 79800 pairs.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const engine::Vec2 b = SagaMenu::CardPosition(all[j]);
            // Two boxes of equal size overlap only if they are closer than a width across and also
            // closer than a height up. Cards that exactly touch are allowed.
            if (std::abs(a.x - b.x) < SagaMenu::kCardWidth && std::abs(a.y - b.y) < SagaMenu::kCardHeight) {
                // The count goes on for every overlap, but only the first ten are written out.
                if (++overlaps <= 10) ADD_FAILURE() << "cards " << i << " and " << j << " overlap";
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
}

// The menu lays its cards where the overlap rule above measures them.
TEST_F(SagaMenuCards, TheMenuLaysEachCardAtItsMapPosition) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    ASSERT_EQ(menu.MissionCards.size(), 400u);
    for (const std::size_t i : {0u, 1u, 13u, 200u, 399u}) {
        SCOPED_TRACE(i);
        // The local position leaves out the offsets of the parents, so where the list is scrolled
        // to does not enter the comparison.
        const engine::Vec3 at = menu.MissionCards[i]->transform().localPosition();
        const engine::Vec2 expected = SagaMenu::CardPosition(MissionsController::SaguMissionPos()[i]);
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
    }
}

TEST_F(SagaMenuCards, ListPositionsFollowTheTwoScrollContexts) {
    struct Case {
        int index;
        float rate;
    };
    // The saga's map positions: card 0 at y -530.5, 50 at 8372, 100 (the last of the first
    // context) at 18306.8, 101 at 18539.5 (still below the second's start), 399 at 77505 (past
    // the second's end: its rate is held at 1).
    for (const Case& c : {Case{0, 169.5f / 19000 - 0.01f}, Case{50, 9072.0f / 19000 - 0.01f},
                          Case{100, 19006.8f / 19000 - 0.01f}, Case{101, 0.01f}, Case{399, 1.0f}}) {
        SCOPED_TRACE(c.index);
        // In the first context the rate is (y + 700) / 19000 - 0.01. Card 0 gives 169.5 / 19000 -
        // 0.01, about -0.001, so a slightly negative rate is expected and not cut to 0; card 50
        // gives about 0.467 and card 100 about 0.990. Card 101 belongs to the second context and
        // gets that one's lowest rate, 0.01.
        EXPECT_NEAR(SagaMenu::GetRateY(c.index), c.rate, 1e-4f);
    }
}

TEST_F(SagaMenuCards, AnOlderCardOpensTheShutFaceUnlessInDeveloperMode) {
    ClockAtWeek(10);
    struct Case {
        bool devMode;
        bool shut;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.devMode);
        // Set before the menu is opened, so both the cards and the panel are built and opened
        // under the flag.
        DevModeAccessMenu::SetIsInDevMode(c.devMode);
        SagaMenu& menu = OpenMenu();
        MissionsStartPanel& panel = *menu.missionStartPanel;
        menu.MissionCards[3]->Click();
        ASSERT_TRUE(panel.IsOpen());
        EXPECT_EQ(panel.title->text, "Mission 4");
        // Exactly one of the two faces may show: the gem lock for a player, the start buttons in
        // developer mode.
        EXPECT_EQ(panel.gemsLockedPanel->active, c.shut);
        EXPECT_EQ(panel.unlockedPanel->active, !c.shut);
        ASSERT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
        ASSERT_TRUE(ReachScene("MainMenu"));
    }
    DevModeAccessMenu::SetIsInDevMode(false);
}

TEST_F(SagaMenuCards, TheCardsNearThisWeekPopInOneAfterAnotherAndTheGroundIsMeasured) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    // The cards within -15..30 world units of the open cards' middle wait hidden, then come.
    float middle = 0;
    // Dividing each term by 4 makes the sum the mean height of the four open cards, 8 to 11.
    for (std::size_t i = 8; i <= 11; ++i) middle += menu.MissionCards[i]->transform().position().y / 4;
    std::vector<MissionCard*> near, far;
    for (MissionCard* card : menu.MissionCards) {
        const float d = card->transform().position().y - middle;
        (d > -15 && d < 30 ? near : far).push_back(card);
    }
    ASSERT_GT(near.size(), 4u);
    for (MissionCard* card : far) ASSERT_TRUE(On(card->panel)) << card->lvl;
    // Opening took a few frames (under the first delay of 0.25 s): none has come yet.
    for (MissionCard* card : near) EXPECT_FALSE(On(card->panel)) << card->lvl;
    // 24 frames: past the first delay of 0.25 s but far from the end of the sequence.
    RunSeconds(0.4f);
    EXPECT_TRUE(On(near.front()->panel)) << "the first comes after the first delay";
    EXPECT_FALSE(On(near.back()->panel)) << "the last comes near the end of the two seconds";
    RunSeconds(2.0f);
    for (MissionCard* card : near) EXPECT_TRUE(On(card->panel)) << card->lvl;

    const engine::Bounds ground = menu.background->worldBounds();
    // The shader values must be the very numbers of the measured bounds, so they are compared
    // without a tolerance.
    EXPECT_EQ(menu.background->properties.getFloat("_TopWorldCoordinate"), ground.max.y);
    EXPECT_EQ(menu.background->properties.getFloat("_BottomWorldCoordinate"), ground.min.y);
    EXPECT_EQ(menu.overlay->properties.getFloat("_TopWorldCoordinate"), ground.max.y);
    EXPECT_GT(ground.max.y, menu.MissionCards.back()->transform().position().y) << "the ground reaches the last card";
}

TEST_F(SagaMenuCards, TheWaitingMissionsCountAndTheLockMarksFollowTheSaga) {
    ClockAtWeek(10);
    engine::Object& holder = engine::Object::create("Marks");
    engine::Object& shown = engine::Object::create("ShownWhenLocked");
    engine::Object& hidden = engine::Object::create("HiddenWhenLocked");
    // The lock is given names and not objects; both named objects sit under the one that carries
    // it.
    shown.transform().setParent(&holder.transform());
    hidden.transform().setParent(&holder.transform());
    auto& text = engine::Object::create("Count").addComponent<engine::TextRenderer>();
    auto& count = text.gameObject().addComponent<MissionsToPlayAttention>();
    count.text = &text;
    // A marker text: while the saga is locked the count must leave it as it is.
    text.text = "-";
    struct Case {
        bool pack;
        std::vector<int> won;  // mission numbers
        bool locked;
        std::string count;
    };
    // Missions 9 to 12 are playable this week; a fresh profile has no campaign progress.
    for (const Case& c : {Case{false, {}, true, "-"}, Case{true, {}, false, "4"}, Case{true, {9}, false, "3"},
                          Case{true, {9, 10, 11, 12}, false, "0"}}) {
        SCOPED_TRACE(c.count);
        InAppBilling::HasInfinityPack = c.pack;
        // Wins add up from case to case, as the profile is not reset: mission 9 is won in the
        // third case and again in the fourth, and still counts once, so 4 falls to 3 and then to
        // 0.
        for (int n : c.won) Win(n, CampaignData::DIFFICULTY::NORMAL);
        // A new lock for each case, added after the pack flag and the wins are set, so it works
        // from the state of this case.
        auto& lock = holder.addComponent<SagaModeLock>();
        lock.showWhenLocked = {"ShownWhenLocked"};
        lock.hideWhenLocked = {"HiddenWhenLocked"};
        driver->run(2);
        EXPECT_EQ(lock.isLocked, c.locked);
        EXPECT_EQ(shown.activeSelf(), c.locked);
        if (c.locked) {
            EXPECT_FALSE(hidden.activeSelf());
        }
        EXPECT_EQ(text.text, c.count);
        // Removed at once, so the next case does not have two locks switching the same objects.
        engine::Object::destroyImmediate(&lock);
        driver->run(1);
    }
    InAppBilling::HasInfinityPack = false;
}

TEST_F(SagaMenuCards, TheModePanelsSagaButtonOpensTheMenuAndBackReturnsToIt) {
    ASSERT_FALSE(StandInScene::IsStandInName("SagaMenu"));
    ASSERT_TRUE(IsSceneInCatalog("SagaMenu"));
    prefs->setInt(PlayMenu::kEntriesKey, 3);
    // Without the pack the saga counts as locked on a fresh profile.
    InAppBilling::HasInfinityPack = true;
    auto menus = world->findObjectsOfType<PlayMenu>(true);
    ASSERT_EQ(menus.size(), 1u);
    menus[0]->SagaButton();
    ASSERT_TRUE(ReachScene("SagaMenu"));
    auto sagas = world->findObjectsOfType<SagaMenu>();
    ASSERT_EQ(sagas.size(), 1u);
    EXPECT_EQ(sagas[0]->MissionCards.size(), 400u);
    Press(Root(*sagas[0]).find("TopBar/BackButton"));
    ASSERT_TRUE(ReachScene("MainMenu"));
    // Either sign will do: the request to open the play menu is still set, or the menu has already
    // been opened.
    EXPECT_TRUE(MainMenu::StartWithPlayMenuOpen || !world->findObjectsOfType<PlayMenu>().empty());
    InAppBilling::HasInfinityPack = false;
}

}  // namespace
}  // namespace ardenfall
