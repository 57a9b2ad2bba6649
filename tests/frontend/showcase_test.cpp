// The unit showcase player and its clip base: which clip plays next in each mode, the stop
// that sticks, the watch, the sound events, the name-ordered clip list, and clips whose
// delayed steps never outlive a stop or a restart. Also the armory's upgrade box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "frontend/armory/upgrade_box.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "platform/skeleton/animation.h"

namespace ardenfall {
namespace {

using Name = BaseAnimation::AnimationName;
using Mode = BaseAnimation::AnimationPlayMode;

// A clip that counts its starts and, like the scripted clips, schedules a delayed step.
class CountingClip : public DemoAnimation {
public:
    // Counts how often the clip was started; every Init, whether from the player or from a
    // restart, raises it.
    int inits = 0;
    // Points at the fixture's one counter, which all clips of a test share, so a late step of any
    // clip shows up there. While it is null the step still runs but counts nothing.
    int *delayedRuns = nullptr;
    void Init() override {
        ++inits;
        InvokeStep("Late", 1.0f, [this] {
            if (delayedRuns) ++*delayedRuns;
        });
    }
};

// Each test builds its stage through Player and then reads the result through Shown. The clips in
// `clips` belong to the world, and the vector holds plain pointers to them.
class ShowcaseTest : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world.makeCurrent();
    }
    void TearDown() override { engine::ResetAll(); }

    // A player with clips of the given names (an object each unless `withObject` says no),
    // the play list the same entries in the same order.
    BaseAnimation& Player(const std::vector<Name>& names, const std::vector<bool>& withObject = {}) {
        engine::Object& stage = world.createObject("Showcase");
        // The stage stays inactive while it is put together. Each clip is parented to it before
        // its component is added, so no clip is live in the hierarchy before both lists are filled
        // and the stage is switched on at the end.
        stage.setActive(false);
        auto& player = stage.addComponent<BaseAnimation>();
        player.background = &world.createObject("Background");
        player.background->transform().setParent(&stage.transform());
        for (std::size_t i = 0; i < names.size(); ++i) {
            engine::Object* o = nullptr;
            if (withObject.empty() || withObject[i]) {
                o = &world.createObject("Clip" + std::to_string(i));
                o->transform().setParent(&stage.transform());
                auto& clip = o->addComponent<CountingClip>();
                clip.baseAnimation = &player;
                clip.delayedRuns = &delayedRuns;
                o->setActive(false);
                clips.push_back(&clip);
            } else {
                // A null keeps `clips` in step with `names`, so the index Shown returns is also
                // the index in the player's lists.
                clips.push_back(nullptr);
            }
            player.animtions.push_back({names[i], o});
            player.PlayAnimationList.push_back({names[i], o});
        }
        stage.setActive(true);
        return player;
    }
    // The index of the one clip shown, -1 for none.
    int Shown() const {
        int shown = -1;
        // Goes through every clip instead of stopping at the first active one, so that a second
        // clip left showing fails the test.
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (clips[i] && clips[i]->gameObject().activeSelf()) {
                EXPECT_EQ(shown, -1) << "one clip at a time";
                shown = static_cast<int>(i);
            }
        return shown;
    }
    void Seconds(float s) {
        // Steps of 0.1 s summed in floats, so the time passed may be off by a step. Callers keep
        // their checks at least 0.2 s away from the moment a step comes due.
        for (float t = 0; t < s; t += 0.1f) world.step(0.1f);
    }

    engine::World world;
    std::vector<CountingClip*> clips;
    int delayedRuns = 0;
};

TEST_F(ShowcaseTest, ThePlayListStartsAfterItsFirstEntryAndWraps) {
    // The list moves on before it plays: listid 0 starts with entry 1, -1 starts with entry 0, and
    // 2, the last entry, wraps to 0. In LIST mode each EndPlay then advances by one, which gives
    // the other three plays.
    const struct {
        std::int32_t listid;
        std::vector<int> plays;
    } cases[] = {{0, {1, 2, 0, 1}}, {-1, {0, 1, 2, 0}}, {2, {0, 1, 2, 0}}};
    for (const auto& c : cases) {
        // The previous case's stage stays in the world with its last clip still active. Without
        // the clear, Shown would count that clip as well and the new clips' indexes would start at
        // 3.
        clips.clear();
        BaseAnimation& p = Player({Name::GIANT_ATTACK, Name::ARCHER_SHOT, Name::CRAWLER});
        p.listid = c.listid;
        p.playMode = Mode::LIST;
        p.ListNextAnimation();
        std::vector<int> plays{Shown()};
        for (int i = 0; i < 3; ++i) {
            p.EndPlay();
            plays.push_back(Shown());
        }
        EXPECT_EQ(plays, c.plays) << "from listid " << c.listid;
        EXPECT_TRUE(p.background->activeSelf());
    }
}

TEST_F(ShowcaseTest, AOneEntryListRepeatsAndAnEmptyOnePlaysNothing) {
    BaseAnimation& one = Player({Name::ARCHER_SHOT});
    one.playMode = Mode::LIST;
    one.ListNextAnimation();
    // With one entry the next one is the same one, so each EndPlay starts it afresh: one start
    // from ListNextAnimation and three from here make the 4 inits.
    for (int i = 0; i < 3; ++i) one.EndPlay();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(clips[0]->inits, 4);

    clips.clear();
    BaseAnimation& none = Player({});
    none.ListNextAnimation();
    EXPECT_TRUE(none.background->activeSelf()) << "the backdrop stays with nothing on it";
    EXPECT_EQ(Shown(), -1);
}

TEST_F(ShowcaseTest, AStopSticksThroughALaterEndOfClip) {
    BaseAnimation& p = Player({Name::GIANT_ATTACK, Name::ARCHER_SHOT});
    p.playMode = Mode::ORDER;
    p.SetAnimation(Name::ARCHER_SHOT);
    EXPECT_EQ(Shown(), 1);
    p.StopAnimation();
    EXPECT_EQ(p.playMode, Mode::NONE);
    // An end of clip that arrives after the stop. In ORDER it would have brought on another clip,
    // but the stop has set the mode to NONE, so nothing comes back.
    p.EndPlay();
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(p.background->activeSelf());
    // REPEAT leaves the restart to the clip: after its closing wait it starts over.
    p.playMode = Mode::REPEAT;
    p.SetAnimation(Name::GIANT_ATTACK);
    p.EndPlay();
    EXPECT_EQ(Shown(), 0);
    clips[0]->changeTime = DemoAnimation::Now();
    // Stands in for a scripted clip's closing wait, counted from `changeTime`. At about 4.5 s the
    // clip must still be on its first start, which also shows that EndPlay did not restart it; at
    // about 5.5 s it must have started again.
    clips[0]->state = [c = clips[0]] { c->WaitInit(); };
    Seconds(4.5f);
    EXPECT_EQ(clips[0]->inits, 1);
    Seconds(1.0f);
    EXPECT_EQ(clips[0]->inits, 2) << "restarted once its 5 s were up";
}

TEST_F(ShowcaseTest, SetAnimationOfNoneOrOfAnAbsentName) {
    BaseAnimation& p = Player({Name::GIANT_ATTACK, Name::ARCHER_SHOT});
    p.SetAnimation(Name::ARCHER_SHOT);
    EXPECT_EQ(p.playid, 1);
    p.SetAnimation(Name::NONE);
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(p.background->activeSelf());
    // A name that isn't in the list differs from NONE: no clip shows in either case, but here the
    // background comes up.
    p.SetAnimation(Name::ZOZODO_SHOT);
    EXPECT_EQ(Shown(), -1);
    EXPECT_TRUE(p.background->activeSelf());
}

TEST_F(ShowcaseTest, TheWatchStopsOnceAndDisarms) {
    BaseAnimation& p = Player({Name::GIANT_ATTACK});
    engine::Object& watched = world.createObject("Preview");
    p.checkGo = &watched;
    p.isCheck = true;
    p.SetAnimation(Name::GIANT_ATTACK);
    world.step(0.1f);
    EXPECT_EQ(Shown(), 0) << "the watched object is up";
    watched.setActive(false);
    world.step(0.1f);
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(p.isCheck);
    // The watched object is still inactive here, so an armed watch would stop this clip on the
    // next step.
    p.SetAnimation(Name::GIANT_ATTACK);
    world.step(0.1f);
    EXPECT_EQ(Shown(), 0) << "disarmed: it does not stop again";
}

TEST_F(ShowcaseTest, NextAndRandomDrawOverTheWholeListAndSkipEntriesWithoutObjects) {
    BaseAnimation& p = Player({Name::GIANT_ATTACK, Name::DEAD_TO_SPAWN, Name::ARCHER_SHOT, Name::CRAWLER},
                              {true, false, true, true});
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        p.NextAnimation();
        order.push_back(Shown());
    }
    // Entry 1 has no object, so the first advance lands on 2. Then come 3, the wrap to 0, and 2
    // again, passing over 1.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 2}));
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 200; ++i) {
        p.RandomAnimation();
        // Has to be an ASSERT: it leaves the test before a -1 is cast to an unsigned index into
        // `seen`.
        ASSERT_NE(Shown(), -1) << "a draw of an entry without an object moves on";
        ++seen[static_cast<std::size_t>(Shown())];
    }
    EXPECT_EQ(seen[1], 0);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[3], 0) << "the last entry is drawn too";
}

TEST_F(ShowcaseTest, TheClipListIsInNameOrder) {
    using L = BaseAnimation::AnimationList;
    // The order is that of the AnimationName values, not the alphabet: GIANT_ATTACK comes before
    // ARCHER_SHOT. An empty list counts as ordered.
    EXPECT_TRUE(BaseAnimation::InNameOrder({}));
    EXPECT_TRUE(BaseAnimation::InNameOrder({L{Name::GIANT_ATTACK}, L{Name::ARCHER_SHOT}, L{Name::ZOZODO_SHOT}}));
    EXPECT_FALSE(BaseAnimation::InNameOrder({L{Name::ARCHER_SHOT}, L{Name::GIANT_ATTACK}}));
}

TEST_F(ShowcaseTest, AStopOrARestartCancelsTheClipsDelayedSteps) {
    BaseAnimation& p = Player({Name::GIANT_ATTACK, Name::ARCHER_SHOT});
    p.SetAnimation(Name::GIANT_ATTACK);
    p.StopAnimation();
    Seconds(2);
    EXPECT_EQ(delayedRuns, 0) << "stopped";
    p.SetAnimation(Name::GIANT_ATTACK);
    Seconds(0.5f);
    clips[0]->Restart();
    // 1.2 s after the first start but only 0.7 s after the restart: the first run's step would be
    // due by now, the new one not yet. The next 0.5 s take the new run past its 1 s.
    Seconds(0.7f);
    EXPECT_EQ(delayedRuns, 0) << "the first run's step went with the restart";
    Seconds(0.5f);
    EXPECT_EQ(delayedRuns, 1) << "the new run's own step";
    p.SetAnimation(Name::ARCHER_SHOT);
    Seconds(0.5f);
    p.SetAnimation(Name::GIANT_ATTACK);
    // Long enough for both clips' steps to come due. Had the archer's survived, the shared counter
    // would read 3.
    Seconds(2);
    EXPECT_EQ(delayedRuns, 2) << "the archer was put away before its step: only the giant's new one runs";
}

TEST_F(ShowcaseTest, SoundEventsPlayTheirSoundAndASwooshTwice) {
    using P = DemoAnimation::SoundPlay;
    auto event = [](std::string name, std::string text, float value) {
        platform::AnimationEvent e;
        e.name = std::move(name);
        e.stringValue = std::move(text);
        e.floatValue = value;
        return e;
    };
    // A swoosh of 0.8 plays at 0.6 with priority 200 and at 0.8 with priority 80, its trailing
    // line break dropped. A value of 0 means full volume, and some names map to another sound, as
    // Grunt2 does to GiantThump. An empty text, or an event not called "Sound", plays nothing.
    const struct {
        platform::AnimationEvent e;
        std::vector<P> plays;
    } cases[] = {
        {event("Sound", "Sword-Swoosh\r\n", 0.8f), {P{"Sword-Swoosh", 0.8f * 0.75f, true, 200}, P{"Sword-Swoosh", 0.8f, true, 80}}},
        {event("Sound", "Grunt2", 0), {P{"GiantThump", 1, true, 80}}},
        {event("Sound", "Sound-Stomp", 0.5f), {P{"GiantThump", 0.5f, true, 80}}},
        {event("Sound", "ArrowHit", 0), {P{"ArrowHit", 1, true, 80}}},
        {event("Sound", "", 1), {}},
        {event("Hit", "Sword-Swoosh", 1), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DemoAnimation::SoundPlaysOf(c.e), c.plays) << c.e.name << " " << c.e.stringValue;
}

TEST_F(ShowcaseTest, AnUpgradeBoxTurnsCompleteWithTheAnimationOnlyWhenAsked) {
    for (bool skip : {true, false}) {
        // A new box for each pass, since the first pass leaves its objects already switched and
        // would hide a second call that does nothing.
        engine::Object& box = world.createObject("Box");
        engine::Object& plain = world.createObject("Plain");
        engine::Object& complete = world.createObject("Complete");
        plain.transform().setParent(&box.transform());
        complete.transform().setParent(&box.transform());
        complete.setActive(false);
        auto& animator = complete.addComponent<engine::Animator>();
        animator.states = {{"Idle", "", 1, ""}, {"Full", "", 1, ""}};
        // The only transition into "Full" needs the kFullyUpgraded trigger, so the animator's
        // state tells whether SetUpgraded fired it.
        animator.transitions = {{"", UpgradeBox::kFullyUpgraded, "Full"}};
        auto& upgrade = box.addComponent<UpgradeBox>();
        upgrade.disableOnceUpgraded = {&plain};
        upgrade.enableOnceUpgraded = {&complete};
        upgrade.SetUpgraded(skip);
        EXPECT_FALSE(plain.activeSelf());
        EXPECT_TRUE(complete.activeSelf());
        // Both passes switch the objects; only the one with `skip` false may reach "Full". No
        // world step lies between, so the state must have changed within the call.
        EXPECT_EQ(animator.currentState() == "Full", !skip) << (skip ? "skipped" : "played");
    }
}

}  // namespace
}  // namespace ardenfall
