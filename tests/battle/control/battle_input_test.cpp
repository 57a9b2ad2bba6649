// The battle input: which unit a tap picks, swipes and double taps through the frame's
// pointers, the single-unit stance step of the panel, and the selection in a match (by the
// unit's id, so a death earlier in the list does not shift it to another unit).
#include "battle/control/battle_input.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_camera.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_component.h"
#include "platform/prefs/game_prefs.h"
#include "tests/platform/temp_dir.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::UnitBattle;

// ---------------------------------------------------------------- picking rule

struct PickCase {
    const char* name;
    // Candidates in list order: where each stands relative to the tap, and what it is.
    struct Candidate {
        float dx, dy;
        // The defaults describe a live, ordinary unit, so rows spell out just the exceptions.
        bool dead = false;
        bool statue = false;
    };
    std::vector<Candidate> candidates;
    int expected;  // index into candidates; -1 none
};

class PickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTest, NearestPickableWithinReachEarlierOnATie) {
    UnitBattle battle;
    const PickCase& c = GetParam();
    // Placed away from the origin, so that confusing a unit's position with its offset from the
    // tap would give a wrong pick.
    const engine::Vec2 tap{3.0f, -3.0f};
    std::vector<Unit*> list;
    for (const auto& k : c.candidates) {
        engine::Object& o = battle.world.createObject("candidate");
        Unit* u = k.statue ? &o.addComponent<Statue>() : &o.addComponent<Unit>();
        // Zero health is what makes a candidate dead here. The unit stays in the list, so the
        // picking itself has to skip it.
        u->health = k.dead ? 0.0f : 100.0f;
        o.transform().setPosition({tap.x + k.dx, tap.y + k.dy, 0.0f});
        list.push_back(u);
    }
    Unit* picked = battle_input::NearestCandidate(list, tap);
    if (c.expected < 0) {
        EXPECT_EQ(picked, nullptr);
    } else {
        EXPECT_EQ(picked, list[static_cast<std::size_t>(c.expected)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, PickTest,
    ::testing::Values(PickCase{"NearerWinsOverEarlier", {{1.5f, 0.0f}, {0.0f, 1.0f}}, 1},
                      PickCase{"TieKeepsTheEarlier", {{1.0f, 0.0f}, {-1.0f, 0.0f}}, 0},
                      PickCase{"TieKeepsTheEarlierEitherOrder", {{0.0f, -1.2f}, {0.0f, 1.2f}, {1.2f, 0.0f}}, 0},
                      PickCase{"JustInsideReach", {{1.2f, 1.55f}}, 0},
                      PickCase{"ReachIsExclusive", {{2.0f, 0.0f}}, -1},
                      PickCase{"DiagonalBeyondReach", {{1.5f, 1.5f}}, -1},
                      PickCase{"DeadNearerIsSkipped", {{0.1f, 0.0f, true}, {1.0f, 0.0f}}, 1},
                      PickCase{"StatueNearerIsSkipped", {{0.0f, 0.1f, false, true}, {0.0f, 1.9f}}, 1},
                      PickCase{"OnlyADeadUnitAndAStatue", {{0.0f, 0.0f, true}, {0.5f, 0.0f, false, true}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BattleInputRules, SwipeSpeedDoubleTapAndPanelBounds) {
    // Speed in world units per second, both directions.
    EXPECT_FALSE(battle_input::IsSwipe(4.9f / 60.0f, 1.0f / 60.0f));
    // The limit lies at 5 units per second: 5.1/60 of a unit in 1/60 s is 5.1 and counts, while
    // the 4.9 above does not.
    EXPECT_TRUE(battle_input::IsSwipe(5.1f / 60.0f, 1.0f / 60.0f));
    // Moving left at 10 units per second; the size of the speed decides, not its sign.
    EXPECT_TRUE(battle_input::IsSwipe(-0.2f, 0.02f));
    EXPECT_FALSE(battle_input::IsSwipe(0.3f, 0.0f));  // no time: not measured
    EXPECT_FALSE(battle_input::IsSwipe(0.0f, 0.1f));

    EXPECT_TRUE(battle_input::IsDoubleTap(10.5f, 10.0f));
    EXPECT_TRUE(battle_input::IsDoubleTap(10.59f, 10.0f));
    EXPECT_FALSE(battle_input::IsDoubleTap(10.75f, 10.0f));
    // Exactly 0.6 s is already too long, so the limit is exclusive.
    EXPECT_FALSE(battle_input::IsDoubleTap(0.6f, 0.0f));
    // Ten frames or so of summed time can fall a hair short of 0.6 s. The rule must refuse that
    // too, which needs a small margin, yet one below 0.01 s because 0.59 s is accepted above.
    EXPECT_FALSE(battle_input::IsDoubleTap(10.0f + 0.59999f, 10.0f));  // 0.6 s as the clock sums it

    const engine::Vec2 panel{2.0f, 1.0f};
    // The point is 1.7 across and 0.7 up from the panel's centre and still inside. The two below
    // miss by one axis each: 1.8 to the side, and 0.85 down.
    EXPECT_TRUE(battle_input::IsOnStancePanel({3.7f, 1.7f}, panel));
    EXPECT_FALSE(battle_input::IsOnStancePanel({3.8f, 1.0f}, panel));
    EXPECT_FALSE(battle_input::IsOnStancePanel({2.0f, 0.15f}, panel));
}

// ---------------------------------------------------------------- through the frame's pointers

// A battle with engine input and the battle camera (no screen edges: it stays at x 0); the
// pointer is placed by world point, converted by that camera.
class InputBattle : public UnitBattle {
public:
    explicit InputBattle(BattleMode mode = BattleMode::Offline) : UnitBattle(mode) {
        // The current input is a global pointer to this object's member, so the destructor has to
        // clear it.
        engine::Input::setCurrent(&input);
        world.addFrameHooks(&input);
        engine::Object& o = world.createObject("Main Camera");
        o.transform().setPosition({0.0f, -0.9f, -10.0f});
        camera = &o.addComponent<engine::Camera>();
        camera->orthographicSize = 4.2f;
        // Follows the position and size set above, so that the conversion in Screen uses them from
        // the first tap.
        camera->syncPosition();
        o.addComponent<GameCamera>();
        // One frame passes before a test places a pointer, so the camera and its controller have
        // been through an update.
        Frame();
    }
    // The input is a member of this class and is destroyed before the base class with its world.
    // The hook and the global pointer must therefore go first, or the world would keep the address
    // of a dead object.
    ~InputBattle() {
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }

    engine::Vec2 Screen(engine::Vec2 at) const { return camera->worldToScreenBottomLeft(at); }
    // A point slightly off the drawn origin, about 0.36 away. That is well within reach, so a tap
    // need not hit the origin exactly.
    static engine::Vec2 Over(const Unit& u) { return battle_input::DrawnOrigin(u) + engine::Vec2{0.3f, 0.2f}; }

    // A finger down and up on consecutive frames.
    void Tap(engine::Vec2 at, float dt = 1.0f / 60.0f) {
        // Press and release are given to separate frames so that each is seen on its own; the
        // length of a tap is thus two frames of `dt`, which the double tap timing relies on.
        input.touchDown(0, Screen(at));
        Frame(dt);
        input.touchUp(0, Screen(at));
        Frame(dt);
    }
    // A finger moving evenly in x at `speed` world units per second for ten frames, then up.
    void Drag(engine::Vec2 to, float speed) {
        const float dt = 1.0f / 60.0f;
        const engine::Vec2 step{speed * dt, 0.0f};
        // Starts ten steps before the goal, so the finger is lifted exactly over it. At 6 units
        // per second a step is 0.1 and the drag begins 1.0 to the left; a negative speed begins on
        // the right.
        engine::Vec2 at = to - engine::Vec2{step.x * 10.0f, 0.0f};
        input.touchDown(0, Screen(at));
        Frame(dt);
        for (int i = 0; i < 10; ++i) {
            at = at + step;
            input.touchMoved(0, Screen(at));
            Frame(dt);
        }
        input.touchUp(0, Screen(at));
        Frame(dt);
    }
    // A still unit of the friendly side (its own update switched off, so it stays put).
    Unit& Still(UnitType kind, float x, int player = 1) {
        Unit& u = SpawnFriendly(kind, {x, -3.5f, 0.0f}, player);
        u.setEnabled(false);
        return u;
    }

    engine::Input input;
    engine::Camera* camera = nullptr;
};

// What stands under the tap. Of the five, only the local player's own live unit may be selected.
enum class Under { OwnUnit, PartnersUnit, EnemyUnit, DeadOwnUnit, OwnStatue };

struct TapCase {
    const char* name;
    Under under;
    bool selects;
};

class TapSelectTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapSelectTest, OnlyTheLocalPlayersLiveUnitsAreCandidates) {
    InputBattle b;
    const TapCase& c = GetParam();
    Unit* target = nullptr;
    switch (c.under) {
        case Under::OwnUnit: target = &b.Still(UnitType::ZAZEVOVARO, -4.0f); break;
        // The same side but player 2, so belonging to the team is not enough to be selectable.
        case Under::PartnersUnit: target = &b.Still(UnitType::ZAZEVOVARO, -4.0f, 2); break;
        case Under::EnemyUnit:
            target = &b.SpawnEnemy(UnitType::ZAZEVOVARO, {-4.0f, -3.5f, 0.0f});
            target->setEnabled(false);
            break;
        case Under::DeadOwnUnit:
            target = &b.Still(UnitType::ZAZEVOVARO, -4.0f);
            // Dead by health alone; it has not been removed from the team's lists.
            target->health = 0.0f;
            break;
        case Under::OwnStatue: {
            engine::Object& o = b.world.createObject("statue");
            o.transform().setPosition({-4.0f, -3.5f, 0.0f});
            Statue& s = o.addComponent<Statue>();
            s.setEnabled(false);
            s.health = 100.0f;
            s.team = b.friendly.get();
            // The statue is entered by hand in both unit lists. Otherwise it would never be a
            // candidate, and the row would pass without testing that statues are refused.
            b.friendly->units.push_back(&s);
            b.friendly->unitsTeam1.push_back(&s);
            target = &s;
            break;
        }
    }
    // An own unit out of reach shows the tap was read, not ignored.
    Unit& far = b.Still(UnitType::ZAZEVOVARO, 6.0f);
    b.Tap(InputBattle::Over(*target));
    EXPECT_EQ(b.ui->UnitSelected(), c.selects ? target : nullptr);
    if (c.selects) {
        EXPECT_FALSE(target->shouldTeamController()) << "the player steers the selected unit";
        return;
    }
    // Ten units from the first target and so outside the reach of the first tap. As nothing is
    // selected yet, a single tap is enough to pick it.
    b.Tap(InputBattle::Over(far));
    EXPECT_EQ(b.ui->UnitSelected(), &far);
}

INSTANTIATE_TEST_SUITE_P(Under, TapSelectTest,
                         ::testing::Values(TapCase{"OwnUnit", Under::OwnUnit, true},
                                           TapCase{"PartnersUnit", Under::PartnersUnit, false},
                                           TapCase{"EnemyUnit", Under::EnemyUnit, false},
                                           TapCase{"DeadOwnUnit", Under::DeadOwnUnit, false},
                                           TapCase{"OwnStatue", Under::OwnStatue, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BattleInput, AMouseClickSelectsAndTheStarGoesOverTheUnit) {
    InputBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    engine::Object& star = b.world.createObject("star");
    star.setActive(false);
    b.ui->star = &star;
    // The button event carries no position, so the pointer has to be moved over the unit before
    // the press.
    b.input.mouseMoved(b.Screen(InputBattle::Over(u)));
    b.input.mouseButton(engine::MouseButton::Left, true);
    b.Frame();
    // The mouse selects on the frame of the press, before the button is let go.
    EXPECT_EQ(b.ui->UnitSelected(), &u);
    b.input.mouseButton(engine::MouseButton::Left, false);
    // Gives the star time to reach its place above the unit.
    b.Frames(30);
    EXPECT_TRUE(star.activeSelf());
    const engine::Vec3 p = star.transform().position();
    // The bar hides at full health: the star goes over the head.
    ASSERT_TRUE(!u.healthBar || !u.healthBar->gameObject().activeInHierarchy());
    EXPECT_NEAR(p.x, u.transform().position().x, 0.01f);
    EXPECT_NEAR(p.y, u.transform().position().y + 1.9f, 0.01f);
    // A shown bar carries the star half a unit above it.
    if (u.healthBar) {
        u.healthBar->gameObject().setActive(true);
        b.Frames(30);
        const engine::Vec3 bar = u.healthBar->transform().position();
        EXPECT_NEAR(star.transform().position().x, bar.x, 0.01f);
        EXPECT_NEAR(star.transform().position().y, bar.y + 0.5f, 0.01f);
    }
    // Let go: the star hides.
    b.ui->DeselectUnit();
    b.Frame();
    EXPECT_FALSE(star.activeSelf());
}

TEST(BattleInput, AClickOnTheStancePanelIsThePanels) {
    InputBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    engine::Object& panel = b.world.createObject("panel");
    // The panel's centre is 1 unit to the right of the tap, within its half width, so the same
    // point lies on both the panel and the unit.
    panel.transform().setPosition({InputBattle::Over(u).x + 1.0f, InputBattle::Over(u).y, 0.0f});
    b.ui->UnitsController = &panel;
    b.ui->lastUnitStanceType = UnitType::ZAZEVOVARO;  // the per-kind panel is up
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), nullptr);
    // With no kind set the panel is not up, and the tap that it swallowed before now reaches the
    // unit.
    b.ui->lastUnitStanceType = UnitType::NONE;
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), &u);
}

struct SwipeCase {
    float speed;  // world units per second in x
    bool selects;
};

class SwipeTest : public ::testing::TestWithParam<SwipeCase> {};

// The speed limit is approached from both directions: 4 units per second still selects on release
// and 6 does not, to the left as to the right.
TEST_P(SwipeTest, AFastSwipeSelectsNothingOnReleaseAndTheNextTapDoes) {
    InputBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    b.Drag(InputBattle::Over(u), GetParam().speed);
    EXPECT_EQ(b.ui->UnitSelected(), GetParam().selects ? &u : nullptr) << "speed " << GetParam().speed;
    // Clears what the slow drags selected. The tap after it then starts from no selection in all
    // rows, where one tap is enough; with another unit selected it would need a double tap.
    b.ui->DeselectUnit();
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), &u) << "the swipe is forgotten after its release";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SwipeTest,
                         ::testing::Values(SwipeCase{2.0f, true}, SwipeCase{4.0f, true}, SwipeCase{-4.0f, true},
                                           SwipeCase{6.0f, false}, SwipeCase{-6.0f, false}, SwipeCase{20.0f, false}));

TEST(BattleInput, TapsWhileSelectionOrCameraAreSwitchedOffSelectNothing) {
    InputBattle b;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    // The two switches are turned off one at a time, so each must block the tap by itself. The
    // last tap, with both on, shows that the unit could be selected all along.
    b.ui->isUnitSelectionEnabled = false;
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), nullptr);
    b.ui->isUnitSelectionEnabled = true;
    b.ui->isCameraMovementEnabled = false;
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), nullptr);
    b.ui->isCameraMovementEnabled = true;
    b.Tap(InputBattle::Over(u));
    EXPECT_EQ(b.ui->UnitSelected(), &u);
}

struct DoubleTapCase {
    // Counted from one release to the next, so the two frames of the second tap are included.
    int framesBetweenReleases;  // of 0.1 s
    bool moves;
};

class DoubleTapTest : public ::testing::TestWithParam<DoubleTapCase> {};

TEST_P(DoubleTapTest, TwoReleasesWithinSixTenthsMoveTheSelection) {
    InputBattle b;
    Unit& first = b.Still(UnitType::ZAZEVOVARO, -6.0f);
    Unit& second = b.Still(UnitType::ZAZEVOVARO, 0.0f);
    const float dt = 0.1f;
    b.Tap(InputBattle::Over(first), dt);
    ASSERT_EQ(b.ui->UnitSelected(), &first);
    // One second, longer than the 0.6 s window, so the release that selected the first unit cannot
    // pair with the next one.
    b.Frames(10, dt);
    // The first release on the other unit only starts the double tap.
    b.Tap(InputBattle::Over(second), dt);
    EXPECT_EQ(b.ui->UnitSelected(), &first);
    // The second tap itself adds a press frame and a release frame, hence the 2 taken off. For 5,
    // three idle frames and two of the tap put the releases 0.5 s apart, which moves the
    // selection; 6 gives the 0.6 s that no longer does.
    b.Frames(GetParam().framesBetweenReleases - 2, dt);
    b.Tap(InputBattle::Over(second), dt);
    EXPECT_EQ(b.ui->UnitSelected(), GetParam().moves ? &second : &first)
        << GetParam().framesBetweenReleases << " frames of 0.1 s between the releases";
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTapTest,
                         ::testing::Values(DoubleTapCase{3, true}, DoubleTapCase{5, true}, DoubleTapCase{6, false},
                                           DoubleTapCase{9, false}));

// ---------------------------------------------------------------- the single-unit stance step

TEST(BattleInput, SingleUnitStanceStepHandsTheUnitBackToTheAiAndFollowsTheTowerRule) {
    InputBattle b;
    engine::Object& towerObject = b.world.createObject("tower");
    towerObject.transform().setPosition({3.0f, -3.5f, 0.0f});
    Tower& tower = towerObject.addComponent<Tower>();
    tower.setEnabled(false);
    // Where the step sends the unit: the side's defend position, its castle, the tower, or
    // nowhere, in which case the stored position must not change.
    enum Where { DEFEND_POS, CASTLE, TOWER, UNCHANGED };
    using S = Team::Stance;
    struct Case {
        S stance;
        bool isCenter, hasTower;
        std::int32_t button;  // 1 forward, the back button passes any other value
        S expectStance;
        bool expectCenter;
        Where where;
    };
    // A tower adds a halfway stop, marked by isCenter. Going forward from DEFEND with the tower at
    // x 3 gives ATTACK with isCenter set and position 3; the next forward step clears isCenter and
    // sends the unit on. Going back from ATTACK stops at the tower as DEFEND in the same way.
    // Without a tower the stop is skipped. Forward from a full ATTACK changes nothing.
    const Case cases[] = {
        {S::GARRISON, false, false, 1, S::DEFEND, false, DEFEND_POS},
        {S::GARRISON, false, true, -1, S::GARRISON, false, UNCHANGED},
        {S::DEFEND, false, false, 1, S::ATTACK, false, CASTLE},
        {S::DEFEND, false, true, 1, S::ATTACK, true, TOWER},
        {S::DEFEND, true, true, 1, S::ATTACK, false, CASTLE},
        {S::DEFEND, false, false, 0, S::GARRISON, false, CASTLE},
        {S::DEFEND, true, true, 0, S::DEFEND, false, DEFEND_POS},
        {S::ATTACK, false, true, 1, S::ATTACK, false, UNCHANGED},
        {S::ATTACK, true, true, 1, S::ATTACK, false, CASTLE},
        {S::ATTACK, false, true, -1, S::DEFEND, true, TOWER},
        {S::ATTACK, false, false, -1, S::DEFEND, false, DEFEND_POS},
        {S::ATTACK, true, true, 2, S::DEFEND, false, DEFEND_POS},
    };
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -3.0f);
    const float castleX = b.friendly->castle->transform().position().x;
    for (const Case& c : cases) {
        b.friendly->tower = c.hasTower ? &tower : nullptr;
        // Selected anew for each case, because the step under test hands the unit back to the
        // side's AI.
        b.ui->UnitSelected(&u);
        ASSERT_FALSE(u.shouldTeamController());
        u.stance = c.stance;
        u.isCenter = c.isCenter;
        u.isAlone = false;
        // A marker that no expected destination uses, so the rows that must not move the unit are
        // told apart from those that set a position.
        u.lastPosition(-99.0f);
        b.ui->UpdateTeamUnitStance(c.button);
        const auto at = ::testing::Message() << "stance " << static_cast<int>(c.stance) << " centre " << c.isCenter
                                             << " tower " << c.hasTower << " button " << c.button;
        const float expectX = c.where == DEFEND_POS ? b.friendly->GetDefendPositionX()
                              : c.where == CASTLE   ? castleX
                              : c.where == TOWER    ? 3.0f
                                                    : -99.0f;
        EXPECT_EQ(u.stance, c.expectStance) << at;
        EXPECT_EQ(u.isCenter, c.expectCenter) << at;
        EXPECT_FLOAT_EQ(u.lastPosition(), expectX) << at;
        EXPECT_TRUE(u.isAlone) << at;
        EXPECT_TRUE(u.shouldTeamController()) << at << ": the side's AI drives it again";
    }
    b.friendly->tower = nullptr;
}

// ---------------------------------------------------------------- interface size

TEST(BattleInput, InterfaceSizeIsSmallUntilTheBigOneIsChosenAndIsSaved) {
    // Declared first and so destroyed last, after the store that keeps its file in this directory.
    platform_test::TempDir home;
    const auto file = home.path() / "prefs.db";
    auto store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
    // GamePrefs is handed a plain pointer while the test keeps ownership, so it has to be told
    // whenever the store is replaced or goes away.
    GamePrefs::setStore(store.get());
    UnitBattle b;
    engine::Object& controls = b.world.createObject("controls");
    engine::ui::CanvasComponent& canvas = controls.addComponent<engine::ui::CanvasComponent>();
    b.ui->controlCanvas = &controls;
    // Remembered to show that a change of size touches the reference width alone.
    const float height = canvas.canvas().referenceResolution.y;

    EXPECT_TRUE(UserInterface::GetUISize());
    b.ui->UpdateUISize();
    EXPECT_FLOAT_EQ(canvas.canvas().referenceResolution.x, 20.0f);
    // False chooses the big interface, which narrows the reference width from 20 to 15.
    b.ui->SetUISize(false);
    EXPECT_FALSE(UserInterface::GetUISize());
    EXPECT_FLOAT_EQ(canvas.canvas().referenceResolution.x, 15.0f);
    EXPECT_FLOAT_EQ(canvas.canvas().referenceResolution.y, height);

    // The choice outlives the store.
    store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
    // Assigning the new store destroyed the old one, so the pointer held by GamePrefs must be
    // renewed before the next read.
    GamePrefs::setStore(store.get());
    // The fallback of -1 tells a saved 0 apart from a value that was never written.
    EXPECT_EQ(store->getInt("uiSize", -1), 0);
    EXPECT_FALSE(UserInterface::GetUISize());
    b.ui->SetUISize(true);
    EXPECT_FLOAT_EQ(canvas.canvas().referenceResolution.x, 20.0f);
    // Detached before the store is destroyed at the end of the test, so that no global pointer to
    // it remains.
    GamePrefs::setStore(nullptr);
}

// ---------------------------------------------------------------- in a match

struct MatchTapCase {
    const char* name;
    int killed;            // list place killed between the tap and the command's frame; -1 none
    bool timeController;   // the room holds selections back
    int expected;          // list place (at the tap) of the selected unit; -1 none
};

class MatchTapTest : public ::testing::TestWithParam<MatchTapCase> {};

// In a match a tap does not select at once: it becomes a command that takes effect in a later
// logic frame. The test changes the list in the gap between the two and then checks which unit the
// command reaches.
TEST_P(MatchTapTest, TheTappedUnitIsSelectedByIdWhenTheCommandComesBack) {
    InputBattle b(BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    const MatchTapCase& c = GetParam();
    std::vector<Unit*> units;
    // Spaced 4 apart, twice the reach of a tap, so the tap on place 4 has one possible target.
    for (int i = 0; i < 6; ++i) units.push_back(&b.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f + 4.0f * i, -3.5f, 0.0f}));
    b.LogicFrames(1);
    if (c.timeController) {
        // Both the gold and the time are set to put the room's time control in force; both are
        // cleared again below because the manager is a singleton.
        mm.timeControllerGold = 10;
        mm.timeControllerTime = 600;
    }
    b.input.mouseMoved(b.Screen(InputBattle::Over(*units[4])));
    b.input.mouseButton(engine::MouseButton::Left, true);
    b.Frame();
    b.input.mouseButton(engine::MouseButton::Left, false);
    // Nothing changes before the command's logic frame.
    EXPECT_EQ(b.friendly->unitSelected, nullptr);
    // Killing place 1 moves the tapped unit from place 4 to place 3. A command that named the
    // place would now select the unit that stood at 5, while one that names the id still finds the
    // right one.
    if (c.killed >= 0) units[static_cast<std::size_t>(c.killed)]->Kill(false, 1.0f, false, nullptr);
    b.LogicFrames(3);
    mm.timeControllerGold = 0;
    mm.timeControllerTime = 0;
    // `units` is the test's own copy in the original order, so its indices still mean the places
    // at the time of the tap, whatever has died since.
    EXPECT_EQ(b.friendly->unitSelected, c.expected < 0 ? nullptr : units[static_cast<std::size_t>(c.expected)]);
    // The interface and the team must agree on the selection, including when there is none.
    EXPECT_EQ(b.ui->UnitSelected(), b.friendly->unitSelected);
    if (c.expected < 0) return;
    // Its death lets the selection go, through the match as well.
    units[static_cast<std::size_t>(c.expected)]->Kill(false, 1.0f, false, nullptr);
    // The ordinary frame comes first so that the interface can notice the death; the logic frames
    // after it carry the release through the match.
    b.Frame();
    b.LogicFrames(3);
    EXPECT_EQ(b.friendly->unitSelected, nullptr);
}

INSTANTIATE_TEST_SUITE_P(LoopBack, MatchTapTest,
                         ::testing::Values(MatchTapCase{"NothingInBetween", -1, false, 4},
                                           MatchTapCase{"AnEarlierUnitDiesInBetween", 1, false, 4},
                                           MatchTapCase{"TheTappedUnitDiesInBetween", 4, false, -1},
                                           MatchTapCase{"TimeControllerHoldsItBack", -1, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
