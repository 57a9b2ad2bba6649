// The scripted showcase clips of giants, undead, casters and missiles on the shipped stage:
// each clip in REPEAT for three cycles, its record of starts, sounds, closing waits and its
// figures' animations held against one table of what each cycle must do; and outside REPEAT
// each hands back to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "frontend/showcase/missile_clips.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/frontend/showcase_stage.h"

namespace ardenfall {
namespace {

using Name = BaseAnimation::AnimationName;
using Mode = BaseAnimation::AnimationPlayMode;

struct ClipCase {
    Name clip;
    const char* object;
    // Figures (paths below the clip object) whose track-0 animation starts join the record.
    std::vector<const char*> figures;
    // One cycle's steps, in order: starts, the figures' animations, the closing wait.
    std::vector<std::string> steps;
    // The sounds one cycle plays (their order within a frame is the engine's).
    std::vector<std::string> sounds;
    // The length of a cycle in seconds, from one close to the next.
    float minCycle, maxCycle;
    // The first cycle's steps where they differ (the figures' start poses are the scene's).
    std::vector<std::string> first = {};
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.object; }

std::vector<std::string> Times(int n, const std::string& line) { return std::vector<std::string>(static_cast<std::size_t>(n), line); }

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::string kDeath = "sound Death 1.5 flat 100 DUCK1";
const std::string kStun = "sound Death 1.5 flat 200 DUCK2";
const std::string kDrawBow = "sound DrawBow 1 spatial 200 DUCK2";
const std::string kLeather = "sound ImpactLeather 1.5 flat 100 DUCK1";
const std::string kBodyFall = "sound BodyFall 0.5 spatial 80 DEFAULT";
const std::string kSlam1 = "sound giant-activates-earthquake 1.5 flat 0 DEFAULT";
const std::string kSlam2 = "sound giant-wind-up-earthquake 1.5 flat 128 DEFAULT";

// Sound lines: name, volume, spatial or flat, priority, mixer group.
const ClipCase kClips[] = {
    // Club, club, stomp: each knocks both back (the stun sounds twice), and the pair charge
    // again from where they landed; no Init after the stomp ends a cycle.
    {Name::GIANT_ATTACK, "GiantAttack", {"Giant", "Zazevovaro1"},
     {"Zazevovaro1 Zazevovaro-Run", "Giant Giant-Attack", "Zazevovaro1 Generic-Fallback", "Zazevovaro1 Zazevovaro-Run",
      "Giant Giant-Attack2", "Zazevovaro1 Generic-Fallback", "Zazevovaro1 Zazevovaro-Run", "Giant Giant-Stomp",
      "Zazevovaro1 Generic-Fallback", "closed"},
     Join({Times(6, kStun), Times(2, kSlam1), Times(2, kSlam2), {"sound giant-earthquake 1 flat 128 DEFAULT"}}),
     9.0f, 9.8f,
     {"Init", "Giant Giant-Stand", "Zazevovaro1 Zazevovaro-Run", "Giant Giant-Attack", "Zazevovaro1 Generic-Fallback",
      "Zazevovaro1 Zazevovaro-Run", "Giant Giant-Attack2", "Zazevovaro1 Generic-Fallback", "Zazevovaro1 Zazevovaro-Run",
      "Giant Giant-Stomp", "Zazevovaro1 Generic-Fallback", "closed"}},
    // One zombie actor rises twice: where the zazevovaro fell, then where the giant fell; its
    // first swing harms nobody, its second kills the raruzeze. The close waits 2 s.
    {Name::DEAD_TO_SPAWN, "DeadToSpawn", {"Giant", "Zazevovaro", "Zombie", "Raruzeze"},
     {"Init", "Giant Giant-Attack", "Zazevovaro Death1", "Giant Giant-Stand", "Zazevovaro Zazevovaro-Stand1",
      "Zombie Zombie-Rise-Up", "Zombie Zombie-Stand", "Zombie Zombie-Walk", "Raruzeze Raruzeze-Run", "Zombie Zombie-Attack1",
      "Raruzeze Raruzeze-Attack1", "Zombie Zombie-Death1", "Raruzeze Raruzeze-Stand1", "Raruzeze Raruzeze-Run",
      "Raruzeze Raruzeze-Attack1a", "Giant Giant-Death", "Raruzeze Raruzeze-Stand1", "Zombie Zombie-Rise-Up",
      "Zombie Zombie-Stand", "Zombie Zombie-Walk", "Zombie Zombie-Attack1", "Raruzeze Death2", "closed"},
     Join({{kSlam1, kSlam2}, Times(2, kDeath), Times(2, "sound GhoulsRiseDirt 1 flat 128 DEFAULT"),
           Times(2, "sound GhoulsRiseDirt 0.8 spatial 80 DEFAULT"), {"sound GhoulsDeath 1 spatial 80 DEFAULT"},
           {"sound GiantDeath 1.5 flat 200 DUCK2"}, Times(4, "sound Swing 0.6 spatial 80 DEFAULT"), Times(2, kBodyFall)}),
     14.8f, 15.8f,
     {"Init", "Giant Giant-Attack", "Zazevovaro Zazevovaro-Stand1", "Zazevovaro Death1", "Giant Giant-Stand",
      "Zazevovaro Zazevovaro-Stand1", "Zombie Zombie-Rise-Up", "Zombie Zombie-Stand", "Zombie Zombie-Walk",
      "Raruzeze Raruzeze-Run", "Zombie Zombie-Attack1", "Raruzeze Raruzeze-Attack1", "Zombie Zombie-Death1",
      "Raruzeze Raruzeze-Stand1", "Raruzeze Raruzeze-Run", "Raruzeze Raruzeze-Attack1a", "Giant Giant-Death",
      "Raruzeze Raruzeze-Stand1", "Zombie Zombie-Rise-Up", "Zombie Zombie-Stand", "Zombie Zombie-Walk",
      "Zombie Zombie-Attack1", "Raruzeze Death2", "closed"}},
    // Two summons, then two blasts: the first knocks the charger back, the second kills it.
    {Name::DORURURU_SPAWN, "DorururuSpawn", {"Dorururu", "Zazevovaro", "Minion1", "Minion2"},
     {"Init", "Dorururu Dorururu-Spell2", "Minion1 Zazevovaro-Run", "Dorururu Dorururu-Spell2", "Minion1 Zazevovaro-Stand1",
      "Minion2 Zazevovaro-Run", "Zazevovaro Zazevovaro-Run", "Minion2 Zazevovaro-Stand1", "Dorururu Dorururu-Stand",
      "Dorururu Dorururu-Spell1", "Zazevovaro Generic-Fallback", "Dorururu Dorururu-Stand", "Zazevovaro Zazevovaro-Run",
      "Dorururu Dorururu-Spell1", "Zazevovaro Death1", "Dorururu Dorururu-Stand", "closed"},
     Join({Times(2, "sound SpawnMinion 0.5 spatial 200 DUCK2"), Times(2, kDeath), Times(2, "sound Pain 1.5 flat 200 DUCK2"),
           Times(2, "sound Select 0.4 spatial 80 DEFAULT"), Times(2, "sound Swing 0.4 spatial 80 DEFAULT"), {kBodyFall}}),
     11.7f, 12.7f},
    // The first strike knocks both back, the second kills both; each strike sounds at both.
    {Name::VOLTAIC, "Voltaic", {"Raruzeze", "Zazevovaro"},
     {"Init", "Raruzeze Raruzeze-Run", "Zazevovaro Zazevovaro-Run", "Raruzeze Generic-Fallback", "Zazevovaro Generic-Fallback",
      "Raruzeze Raruzeze-Run", "Zazevovaro Zazevovaro-Run", "Raruzeze Death1", "Zazevovaro Death1", "closed"},
     Join({Times(4, "sound quick-lightning 1.5 spatial 50 DUCK2"), Times(2, kStun), {kDeath},
           Times(2, "sound Swing 0.6 spatial 80 DEFAULT"), Times(2, kBodyFall)}),
     10.5f, 11.5f},
    // Two draws: the first arrow hits the back, the second the head; the close waits 5 s.
    {Name::ARCHER_SHOT, "ArcherShot", {"Archer", "Zazevovaro"},
     {"Init", "Archer Rodurivu-Draw", "Zazevovaro Zazevovaro-Stand1", "Archer Rodurivu-Draw", "Zazevovaro Death-Headshot",
      "closed"},
     Join({Times(2, kDrawBow), Times(2, kDeath), {kLeather}}), 10.0f, 10.7f},
    // One parry a cycle, then the 1.5 s wait from the arrow's landing.
    {Name::VESPARO_PARRY, "VesparoParry", {"Archer", "Vesparo"},
     {"Init", "Archer Rodurivu-Draw", "Vesparo Vesparo-Stand1", "Vesparo Vesparo-Parry", "closed"},
     {kDrawBow, "sound ImpactLeather 1 spatial 200 DUCK2", "sound Swing 0.5 spatial 80 DEFAULT"}, 2.3f, 3.0f},
    // As the archer, from the air (the bow is drawn on its own track).
    {Name::NOKTARIS_SHOT, "NoktarisShot", {"Noktaris", "Zazevovaro"},
     {"Init", "Noktaris Noktaris-Flap", "Zazevovaro Zazevovaro-Stand1", "Zazevovaro Death-Headshot", "closed"},
     Join({Times(2, kDrawBow), Times(2, kDeath), {kLeather}}), 10.0f, 10.7f},
    // Two rocks: the first knocks the head, the second kills; no draw sound.
    {Name::ASHEN_GIANT_SHOT, "AshenGiantShot", {"AshenGiant", "Zazevovaro"},
     {"Init", "AshenGiant Ashen-Giant-Throw1", "Zazevovaro Zazevovaro-Stand1", "Zazevovaro Hit-Head-Butt",
      "AshenGiant Ashen-Giant-Throw1", "Zazevovaro Death2", "closed"},
     Join({Times(2, kDeath), {"sound rock_slinger_stone_impact 1.5 flat 100 DUCK1"}}), 12.4f, 13.2f},
    // Three archers: every arrow sounds "Death", the first two also strike leather, the third kills.
    {Name::ZOZODO_SHOT, "ZozodoShot", {"Archer1", "Zazevovaro"},
     {"Init", "Archer1 Rodurivu-Draw", "Zazevovaro Zazevovaro-Stand1", "Zazevovaro Death-Headshot", "closed"},
     Join({{kDrawBow}, Times(3, kDeath), Times(2, kLeather)}), 6.2f, 7.0f},
};

class ScriptedClipTest : public testing::TestWithParam<ClipCase> {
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

    // Plays the clip, recording until `enough` holds or `seconds` have passed; the starts
    // of the cycle's first line are kept in `starts`.
    std::vector<std::string> Run(const ClipCase& c, Mode mode, float seconds, std::vector<float>* closes = nullptr) {
        engine::Object* clipObject = stage->findChild(c.object);
        EXPECT_NE(clipObject, nullptr) << c.object;
        if (!clipObject) return {};
        auto* clip = clipObject->getComponent<DemoAnimation>();
        EXPECT_NE(clip, nullptr);
        std::vector<std::string> record;
        clip->trace = &record;
        std::vector<platform::SkeletonRenderer*> figures;
        for (const char* path : c.figures) {
            engine::Object* o = clipObject->findChild(path);
            EXPECT_NE(o, nullptr) << path;
            figures.push_back(o ? o->getComponent<platform::SkeletonRenderer>() : nullptr);
        }
        // An animation joins the record when it starts: a new name, or the same one set again.
        std::vector<std::string> last(figures.size());
        std::vector<float> lastTime(figures.size(), 0);
        player->playMode = mode;
        player->SetAnimation(c.clip);
        std::size_t seen = 0;
        const float dt = 1.0f / 30.0f;
        for (int frame = 0; frame < seconds * 30 && player->ShownClip() == clip; ++frame) {
            world.step(dt);
            for (std::size_t i = 0; i < figures.size(); ++i) {
                const auto* entry = figures[i] && figures[i]->hasSkeleton() ? figures[i]->state().getCurrent(0) : nullptr;
                const std::string name = entry ? entry->name() : "";
                const float time = entry ? entry->trackTime() : 0;
                if (!name.empty() && (name != last[i] || time < lastTime[i]))
                    record.push_back(std::string(c.figures[i]) + " " + name);
                last[i] = name;
                lastTime[i] = time;
            }
            for (; closes && seen < record.size(); ++seen)
                if (record[seen] == "closed") closes->push_back(world.time().time());
            if (closes && closes->size() >= 3) break;
        }
        clip->trace = nullptr;
        return record;
    }

    engine::World world;
    engine::TemplateLibrary library;
    engine::TemplateRef stageTemplate;
    engine::Object* stage = nullptr;
    BaseAnimation* player = nullptr;
};

TEST_P(ScriptedClipTest, RepeatsItsScriptForThreeCycles) {
    const ClipCase& c = GetParam();
    std::vector<float> closes;
    const std::vector<std::string> record = Run(c, Mode::REPEAT, 120, &closes);
    ASSERT_EQ(closes.size(), 3u) << "three whole cycles";
    // The record cut after each close: one cycle each.
    std::vector<std::vector<std::string>> cycles(1);
    for (const std::string& line : record) {
        cycles.back().push_back(line);
        if (line == "closed") cycles.emplace_back();
    }
    cycles.pop_back();
    ASSERT_EQ(cycles.size(), 3u);
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        std::vector<std::string> steps, sounds;
        for (const std::string& line : cycles[i]) (line.rfind("sound ", 0) == 0 ? sounds : steps).push_back(line);
        const std::vector<std::string>& expected = i == 0 && !c.first.empty() ? c.first : c.steps;
        EXPECT_EQ(steps, expected) << "cycle " << i + 1;
        std::vector<std::string> heard = c.sounds;
        std::sort(heard.begin(), heard.end());
        std::sort(sounds.begin(), sounds.end());
        EXPECT_EQ(sounds, heard) << "cycle " << i + 1;
        if (i > 0) {
            EXPECT_GT(closes[i] - closes[i - 1], c.minCycle) << "cycle " << i + 1;
            EXPECT_LT(closes[i] - closes[i - 1], c.maxCycle) << "cycle " << i + 1;
        }
    }
    if (std::getenv("CLIP_DUMP")) {
        std::string all;
        for (const auto& line : record) all += "\"" + line + "\",\n";
        std::printf("%s: first close %g, then %g, %g\n%s", c.object, double(closes[0]), double(closes[1] - closes[0]),
                    double(closes[2] - closes[1]), all.c_str());
    }
    EXPECT_NE(player->ShownClip(), nullptr) << "REPEAT never hands back";
}

TEST_P(ScriptedClipTest, HandsBackToThePlayerOutsideRepeat) {
    const ClipCase& c = GetParam();
    Run(c, Mode::ONLY_ONE, 60);
    EXPECT_EQ(player->ShownClip(), nullptr);
}

// Outside REPEAT the vesparo parries twice per showing (its counter starts at 1 and the first
// wait raises it), then the clip hands back.
TEST_F(ScriptedClipTest, TheVesparoParriesTwiceOutsideRepeat) {
    const ClipCase& vesparo = *std::find_if(std::begin(kClips), std::end(kClips),
                                            [](const ClipCase& c) { return c.clip == Name::VESPARO_PARRY; });
    const std::vector<std::string> record = Run(vesparo, Mode::ONLY_ONE, 30);
    EXPECT_EQ(std::count(record.begin(), record.end(), "Vesparo Vesparo-Parry"), 2) << testing::PrintToString(record);
    EXPECT_EQ(player->ShownClip(), nullptr);
}

// Every arrow of the volley that arrives sounds "Death"; only the one that completes it kills.
TEST_F(ScriptedClipTest, TheVolleyKillsWithItsLastArrow) {
    const ClipCase& volley = *std::find_if(std::begin(kClips), std::end(kClips),
                                           [](const ClipCase& c) { return c.clip == Name::ZOZODO_SHOT; });
    const std::vector<std::string> record = Run(volley, Mode::ONLY_ONE, 30);
    const auto kill = std::find(record.begin(), record.end(), "Zazevovaro Death-Headshot");
    ASSERT_NE(kill, record.end());
    EXPECT_EQ(std::count(record.begin(), kill, kDeath), 3) << "three archers, three arrows before the fall";
    EXPECT_EQ(std::count(record.begin(), kill, kLeather), 2) << "the first two only strike";
    EXPECT_EQ(std::count(kill, record.end(), kDeath), 0) << "nothing arrives after the last arrow";
}

INSTANTIATE_TEST_SUITE_P(Clips, ScriptedClipTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.object); });

}  // namespace
}  // namespace ardenfall
