// The showcase's clips of charges, close combat, commanders and elementals as the unlock panel
// shows them: the shipped stage, one clip in REPEAT for three cycles, its record of steps,
// sounds, closing waits and its figures' animations and showings held against one table.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/command_clips.h"
#include "frontend/showcase/charge_clips.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/frontend/showcase_stage.h"

namespace ardenfall {
namespace {

using Name = BaseAnimation::AnimationName;
using Mode = BaseAnimation::AnimationPlayMode;

constexpr float kDt = 1.0f / 30.0f;

struct ClipRun {
    Name clip;
    const char* object;
    // Figures (paths below the clip object) whose track-0 animation and showing join the record.
    std::vector<const char*> figures;
    // The cycles' records in turn (a clip that alternates has two), after `first`; each
    // starts with "Init".
    std::vector<std::vector<std::string>> cycles;
    // The first showing's record where it differs (figures still in their own start pose,
    // actors not yet hidden by a last cycle); empty: as the first of `cycles`.
    std::vector<std::string> first;
    // The length of a cycle in seconds, from one start to the next.
    float minCycle, maxCycle;
};

class ShowcaseFightClips : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world.makeCurrent();
        testing_support::UseShowcaseSkeletons();
        auto loaded = testing_support::LoadShowcaseStage(library);
        ASSERT_TRUE(loaded) << loaded.error();
        stageTemplate = *loaded;
        stage = &world.instantiate(*stageTemplate);
        player = stage->getComponent<BaseAnimation>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        platform::SkeletonRenderer::setDataSource(nullptr);
        engine::ResetAll();
    }

    // Records what the figures do: a changed track-0 animation, a hiding or a showing.
    struct Watch {
        std::vector<std::string> names;
        std::vector<platform::SkeletonRenderer*> figures;
        std::vector<std::string> last;
        std::vector<float> lastTime;
        std::vector<bool> lastDone;
        std::vector<bool> shown;
        void Frame(std::vector<std::string>& record) {
            for (std::size_t i = 0; i < figures.size(); ++i) {
                const bool now = figures[i]->gameObject().activeSelf();
                if (now != shown[i]) record.push_back(names[i] + (now ? " shown" : " hidden"));
                shown[i] = now;
                // Another animation, or the same one again after it had played to its end.
                const auto* entry = figures[i]->hasSkeleton() ? figures[i]->state().getCurrent(0) : nullptr;
                const std::string name = entry ? entry->name() : "";
                if (entry && (name != last[i] || (entry->trackTime() < lastTime[i] && lastDone[i])))
                    record.push_back(names[i] + " " + name);
                last[i] = name;
                lastTime[i] = entry ? entry->trackTime() : 0;
                lastDone[i] = entry && entry->isComplete();
            }
        }
    };
    Watch WatchFigures(engine::Object& clipObject, const std::vector<const char*>& paths) {
        Watch w;
        for (const char* path : paths) {
            engine::Object* o = clipObject.findChild(path);
            EXPECT_NE(o, nullptr) << path;
            if (!o) continue;
            w.names.push_back(path);
            w.figures.push_back(o->getComponent<platform::SkeletonRenderer>());
            w.last.emplace_back();
            w.lastTime.push_back(0);
            w.lastDone.push_back(false);
            w.shown.push_back(o->activeSelf());
        }
        return w;
    }

    engine::World world;
    engine::TemplateLibrary library;
    engine::TemplateRef stageTemplate;
    engine::Object* stage = nullptr;
    BaseAnimation* player = nullptr;
};

// Sounds the table names often.
const std::string kDeath = "sound Death 1.5 flat 100 DUCK1";
const std::string kDeathFlat = "sound Death 1 flat 128 DEFAULT";
const std::string kSwing = "sound Swing 0.6 spatial 80 DEFAULT";
const std::string kBodyFall = "sound BodyFall 0.5 spatial 80 DEFAULT";

const ClipRun kRuns[] = {
#include "tests/frontend/showcase_fight_clips_table.inc"
};

class FightClipRuns : public ShowcaseFightClips, public testing::WithParamInterface<ClipRun> {};

TEST_P(FightClipRuns, RepeatsItsScriptForThreeCycles) {
    const ClipRun& c = GetParam();
    engine::Object* clipObject = stage->findChild(c.object);
    ASSERT_NE(clipObject, nullptr);
    auto* clip = clipObject->getComponent<DemoAnimation>();
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> record;
    std::vector<float> starts;
    clip->trace = &record;
    Watch watch = WatchFigures(*clipObject, c.figures);

    player->playMode = Mode::REPEAT;
    player->SetAnimation(c.clip);
    EXPECT_EQ(player->ShownClip(), clip);
    std::size_t seen = 0;
    for (int frame = 0; frame < 30 * 90 && starts.size() < 4; ++frame) {
        world.step(kDt);
        watch.Frame(record);
        for (; seen < record.size(); ++seen)
            if (record[seen] == "Init") starts.push_back(world.time().time());
    }
    ASSERT_GE(starts.size(), 4u) << "three whole cycles; seen: " << testing::PrintToString(record);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t later = c.first.empty() ? i : i - 1;
        const auto& cycle = i == 0 && !c.first.empty() ? c.first : c.cycles[later % c.cycles.size()];
        expected.insert(expected.end(), cycle.begin(), cycle.end());
    }
    expected.push_back("Init");
    // Up to the fourth start: what the figures do in its frame belongs to the next cycle.
    std::size_t cut = 0;
    for (int inits = 0; cut < record.size(); ++cut)
        if (record[cut] == "Init" && ++inits == 4) break;
    record.resize(cut + 1);
    EXPECT_EQ(record, expected);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GT(starts[i] - starts[i - 1], c.minCycle) << "cycle " << i;
        EXPECT_LT(starts[i] - starts[i - 1], c.maxCycle) << "cycle " << i;
    }
    EXPECT_EQ(player->ShownClip(), clip);
}

TEST_P(FightClipRuns, HandsBackToThePlayerOutsideRepeat) {
    const ClipRun& c = GetParam();
    auto* clip = stage->findChild(c.object)->getComponent<DemoAnimation>();
    player->playMode = Mode::ONLY_ONE;
    player->SetAnimation(c.clip);
    EXPECT_EQ(player->ShownClip(), clip);
    for (int frame = 0; frame < 30 * 30 && player->ShownClip() == clip; ++frame) world.step(kDt);
    EXPECT_EQ(player->ShownClip(), nullptr);
}

// Runs the player until `done` holds or `seconds` have passed.
template <class F>
void RunUntil(engine::World& world, float seconds, F done) {
    for (int frame = 0; frame < static_cast<int>(seconds / kDt) && !done(); ++frame) world.step(kDt);
}

TEST_F(ShowcaseFightClips, AWallStrikeWithNoZazevovaroLeftIsIgnored) {
    auto* clip = stage->findChild("DerarovCommand")->getComponent<DerarovCommand>();
    ASSERT_NE(clip, nullptr);
    player->playMode = Mode::REPEAT;
    player->SetAnimation(Name::DERAROV_COMMAND);
    RunUntil(world, 20, [&] { return clip->attackTimes == DerarovCommand::kKills; });
    ASSERT_EQ(clip->attackTimes, DerarovCommand::kKills);
    ASSERT_EQ(clip->zazevovaros.size(), 4u);
    const float closing = clip->changeTime;
    // Strikes that come after the last fall: nobody falls, the count and the closing stay.
    for (int extra = 0; extra < 3; ++extra) clip->Strike();
    EXPECT_EQ(clip->attackTimes, DerarovCommand::kKills);
    EXPECT_EQ(clip->changeTime, closing);
    world.step(kDt);
    EXPECT_EQ(player->ShownClip(), clip);
}

TEST_F(ShowcaseFightClips, TheFireStormAlternatesAcrossStopsOfTheShowcase) {
    auto* clip = stage->findChild("ElementFireStorm")->getComponent<ElementFireStromShow>();
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> record;
    clip->trace = &record;
    const auto showing = [&] {
        record.clear();
        player->playMode = Mode::REPEAT;
        player->SetAnimation(Name::ELEMENT_FIRE_STORM);
        RunUntil(world, 4, [] { return false; });
        player->StopAnimation();
        RunUntil(world, 1, [] { return false; });
        for (const std::string& r : record)
            if (r == "fire rain" || r == "blast") return r;
        return std::string("nothing");
    };
    EXPECT_EQ(showing(), "fire rain");
    EXPECT_EQ(showing(), "blast");
    EXPECT_EQ(showing(), "fire rain");
}

TEST_F(ShowcaseFightClips, TheBrammokansFinishingAttackIsDrawnAtEachShowing) {
    auto* bramm = stage->findChild("BrammCharge/Bramm")->getComponent<platform::SkeletonRenderer>();
    std::set<std::string> attacks;
    player->playMode = Mode::REPEAT;
    for (int showing = 0; showing < 30; ++showing) {
        player->SetAnimation(Name::BRAMM_CHARGE);
        std::string drawn;
        RunUntil(world, 10, [&] {
            const auto* e = bramm->hasSkeleton() ? bramm->state().getCurrent(0) : nullptr;
            if (e && e->name().rfind("Bramm-Attack", 0) == 0) drawn = e->name();
            return !drawn.empty();
        });
        ASSERT_FALSE(drawn.empty()) << "showing " << showing;
        attacks.insert(drawn);
    }
    EXPECT_EQ(attacks, (std::set<std::string>{"Bramm-Attack1", "Bramm-Attack2", "Bramm-Attack3"}));
}

// The spell clips' closing wait is a delayed call measured from a `changeTime` they never set.
// Due before the clock is 5 s past it, the wait goes on instead of leaving the clip standing
// on its last frame for good.
TEST_F(ShowcaseFightClips, AnEarlyClosingWaitStillClosesTheSpellClips) {
    const struct {
        Name clip;
        const char* object;
    } cases[] = {{Name::VELSHARA, "Velshara"}, {Name::ELEMENT_AIR_ATTACK, "ElementAirAttack"},
                 {Name::ELEMENT_FIRE_ATTACK, "ElementFireAttack"}, {Name::KORUVES_COMMAND, "KoruvesCommand"}};
    for (const auto& c : cases) {
        auto* clip = stage->findChild(c.object)->getComponent<DemoAnimation>();
        std::vector<std::string> record;
        clip->trace = &record;
        player->playMode = Mode::ONLY_ONE;
        player->SetAnimation(c.clip);
        // As a scene that sets it would: the closing comes due 30 s from now.
        clip->changeTime = world.time().time() + 25;
        RunUntil(world, 20, [] { return false; });
        EXPECT_EQ(player->ShownClip(), clip) << c.object << ": not yet due";
        RunUntil(world, 20, [&] { return player->ShownClip() != clip; });
        EXPECT_EQ(player->ShownClip(), nullptr) << c.object << ": closed once due";
        EXPECT_GE(world.time().time(), clip->changeTime + 5) << c.object;
        clip->trace = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, FightClipRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<ClipRun>& info) { return std::string(info.param.object); });

}  // namespace
}  // namespace ardenfall
