// The showcase clips as the unlock panel shows them: the shipped stage, one clip in REPEAT
// for three cycles, its record of starts, sounds and closing waits and its figures'
// animations held against one table of what each cycle must do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/frontend/showcase_stage.h"

namespace ardenfall {
namespace {

using Name = BaseAnimation::AnimationName;
using Mode = BaseAnimation::AnimationPlayMode;


struct ClipCase {
    Name clip;
    const char* object;  // the clip's object on the stage
    // Figures (paths below the clip object) whose track-0 animation changes join the record.
    std::vector<const char*> figures;
    // One cycle's record, in order; its first line starts the cycle.
    std::vector<std::string> cycle;
    // The length of a cycle in seconds, from one start to the next.
    float minCycle, maxCycle;
};

const ClipCase kClips[] = {
    // The rider casts at 1.5 s of its 2 s summon; after the cast's 5 s it casts again
    // without re-placing: the first cycle alone starts with the clip's Init.
    {Name::TUL_GIANT_SPAWN_ZOMBIE, "TulGiantSpawnZombie", {"Rider", "Zombie2"},
     {"summon", "Rider Giant-Rider-Summon", "sound GhoulsRiseDirt 0.8 spatial 80 DEFAULT", "cast", "sound GhoulsRiseDirt 1 flat 128 DEFAULT",
      "Zombie2 Zombie-Rise-Up", "Rider Giant-Rider-Stand", "Zombie2 Zombie-Stand", "closed"},
     6.5f, 6.6f},
    {Name::ZOMBIE_RISER, "ZombieRiser", {"Zombie"},
     {"Init", "sound GhoulsRiseDirt 1 flat 128 DEFAULT", "Zombie Zombie-Rise-Up", "Zombie Zombie-Stand", "closed"},
     5.0f, 5.2f},
};

class ShowcaseClipTest : public testing::TestWithParam<ClipCase> {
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

    engine::World world;
    engine::TemplateLibrary library;
    engine::TemplateRef stageTemplate;
    engine::Object* stage = nullptr;
    BaseAnimation* player = nullptr;
};

TEST_P(ShowcaseClipTest, RepeatsItsScriptForThreeCycles) {
    const ClipCase& c = GetParam();
    engine::Object* clipObject = stage->findChild(c.object);
    ASSERT_NE(clipObject, nullptr);
    auto* clip = clipObject->getComponent<DemoAnimation>();
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> record;
    std::vector<float> starts;
    clip->trace = &record;
    std::vector<platform::SkeletonRenderer*> figures;
    std::vector<std::string> last(c.figures.size());
    for (const char* path : c.figures) {
        engine::Object* o = clipObject->findChild(path);
        ASSERT_NE(o, nullptr) << path;
        figures.push_back(o->getComponent<platform::SkeletonRenderer>());
        ASSERT_NE(figures.back(), nullptr) << path;
    }

    player->playMode = Mode::REPEAT;
    player->SetAnimation(c.clip);
    EXPECT_EQ(player->ShownClip(), clip);
    const float dt = 1.0f / 30.0f;
    std::size_t seen = 0;
    for (; seen < record.size(); ++seen)
        if (record[seen] == c.cycle.front()) starts.push_back(world.time().time());
    for (int frame = 0; frame < 30 * 60 && starts.size() < 4; ++frame) {
        world.step(dt);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const auto* entry = figures[i]->hasSkeleton() ? figures[i]->state().getCurrent(0) : nullptr;
            const std::string name = entry ? entry->name() : "";
            if (name != last[i] && !name.empty()) record.push_back(std::string(c.figures[i]) + " " + name);
            last[i] = name;
        }
        for (; seen < record.size(); ++seen)
            if (record[seen] == c.cycle.front()) starts.push_back(world.time().time());
    }
    ASSERT_GE(starts.size(), 4u) << "three whole cycles; seen: " << testing::PrintToString(record);
    std::vector<std::string> expected;
    if (c.cycle.front() != "Init") expected.push_back("Init");
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), c.cycle.begin(), c.cycle.end());
    expected.push_back(c.cycle.front());
    record.resize(std::min(record.size(), expected.size()));
    EXPECT_EQ(record, expected);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GT(starts[i] - starts[i - 1], c.minCycle) << "cycle " << i;
        EXPECT_LT(starts[i] - starts[i - 1], c.maxCycle) << "cycle " << i;
    }
    EXPECT_EQ(player->ShownClip(), clip);
}

TEST_P(ShowcaseClipTest, HandsBackToThePlayerOutsideRepeat) {
    const ClipCase& c = GetParam();
    auto* clip = stage->findChild(c.object)->getComponent<DemoAnimation>();
    player->playMode = Mode::ONLY_ONE;
    player->SetAnimation(c.clip);
    for (int frame = 0; frame < 30 * 30 && player->ShownClip() == clip; ++frame) world.step(1.0f / 30.0f);
    EXPECT_EQ(player->ShownClip(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clips, ShowcaseClipTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.object); });

}  // namespace
}  // namespace ardenfall
