// The game's clip set: every sound group the game code asks for is there, in a batch that is
// loaded before the game first needs it, and the menu theme sits at the address the menu loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/synth/clip_list.h"
#include "tools/synth/clip_params.h"
#include "tools/synth/render.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kRoot = ARDENFALL_SOURCE_DIR;
const std::string kSounds = kRoot + "/assets/sounds";

// Batches in the order the sound player loads them: "preload" when it is created, "sounds1" on the
// main menu's first frames, "sounds2" after a first finished battle, "sounds3" after three.
int LabelOrder(const std::string& label) {
  static const std::map<std::string, int> order = {{"preload", 0}, {"sounds1", 1}, {"sounds2", 2}, {"sounds3", 3}};
  auto it = order.find(label);
  return it == order.end() ? 99 : it->second;
}

class SoundClips : public ::testing::Test {
 protected:
  void SetUp() override {
    auto list = synth::LoadClipList(kSounds + "/clips.json");
    ASSERT_TRUE(list.ok()) << list.error();
    clips_ = list.value();
    for (const auto& c : clips_) {
      if (c.label.empty()) continue;
      auto [it, fresh] = groups_.emplace(synth::GroupName(c.name), c.label);
      EXPECT_TRUE(fresh || it->second == c.label) << c.name << ": one group, one batch";
    }
  }
  std::vector<synth::ClipEntry> clips_;
  std::map<std::string, std::string> groups_;  // group → label
};

struct Wanted {
  const char* group;
  const char* latest;  // the last batch it may arrive in
};

// Names the game plays by group: interface sounds in menus, unit defaults, battle and mode events.
const Wanted kWanted[] = {
    {"BUTTON_Spring_Press_mono", "preload"}, {"Error", "preload"}, {"BuyItem", "preload"},
    {"ShopBuy", "preload"}, {"pop", "preload"}, {"open-spells", "sounds1"}, {"close-spells", "sounds1"},
    {"Get_a_Star", "preload"}, {"Star_Lands", "preload"}, {"ArmoryUpgrade", "preload"},
    {"ArmoryUpgradeMax", "preload"}, {"Open_Chest_key_turn", "preload"}, {"win-crown-missions", "preload"},
    {"Eliminated", "preload"}, {"arrowHitMetal", "preload"},
    {"build", "sounds1"}, {"UnitBuild-Cancel", "sounds1"}, {"UnitSelected", "sounds1"}, {"Attack", "sounds1"},
    {"Defend", "sounds1"}, {"ManTheFort", "sounds1"}, {"Spawn", "sounds1"}, {"Death", "sounds1"},
    {"Pain", "sounds1"}, {"ImpactGeneric", "sounds1"}, {"ImpactFlesh", "sounds1"}, {"ImpactStone", "sounds1"},
    {"ImpactShield", "sounds1"}, {"ImpactLeather", "sounds1"}, {"StrikeGeneric", "sounds1"},
    {"StrikeShield", "sounds1"}, {"BlockGeneric", "sounds1"}, {"Swoosh", "sounds1"}, {"DrawBow", "sounds1"},
    {"ShootBow", "sounds1"}, {"ArrowImpact", "sounds1"}, {"PickAxe", "sounds1"}, {"CashGold", "sounds1"},
    {"StatueDestroy", "sounds1"}, {"BarricadeDestroy", "sounds1"}, {"Thunder", "sounds1"},
    {"ArrowVolley", "sounds2"}, {"Rage", "sounds2"}, {"RaruzezeMadness", "sounds2"}, {"lightningspell", "sounds2"},
    {"quick-lightning", "sounds2"}, {"backgroundthunder", "sounds2"}, {"shootingfireSound", "sounds2"},
    {"meteorSound", "sounds2"}, {"lavaRainSound", "sounds2"}, {"mediumExplosion", "sounds2"},
    {"GiantThump", "sounds2"}, {"FootstepGiant", "sounds2"}, {"FootstepBossGiant", "sounds2"},
    {"GiantDeath", "sounds2"}, {"giant-earthquake", "sounds2"}, {"giant-activates-earthquake", "sounds2"},
    {"giant-wind-up-earthquake", "sounds2"}, {"SpawnMinion", "sounds2"}, {"SummonElite", "sounds2"},
    {"VFX_Spirit_Spawn", "sounds2"}, {"ElementFit", "sounds2"}, {"GoldenRaruzeze", "sounds2"},
    {"MinerGoldRush", "sounds2"}, {"StatueTurret", "sounds2"}, {"rock_slinger_stone_impact", "sounds2"},
    {"smallDragonRoarSound", "sounds3"}, {"GhoulsRiseDirt", "sounds3"}, {"GhoulsWalking", "sounds3"},
    {"GhoulsDeath", "sounds3"}, {"GiantBossLaugh", "sounds3"}, {"GiantBossDeath", "sounds3"},
    {"GiantStatueBreak", "sounds3"}, {"GiantStatueBreak2", "sounds3"}, {"EndExplosion", "sounds3"},
    {"EndSequence1", "sounds3"}, {"EndSequence2", "sounds3"}, {"EndSequence3", "sounds3"},
    {"EndSequence4", "sounds3"},
    // Our own unit templates' weapon, spell and result sounds.
    {"StrikeSword", "sounds1"}, {"StrikeSpear", "sounds1"}, {"StrikeClub", "sounds1"}, {"StrikeArrow", "sounds1"},
    {"Victory", "sounds1"}, {"Defeat", "sounds1"}, {"FireSpell", "sounds2"}, {"FreezeSpell", "sounds2"},
    {"HealSpell", "sounds2"}, {"PoisonSpell", "sounds2"}};

TEST_F(SoundClips, EveryGroupTheGamePlaysIsThereInTime) {
  for (const Wanted& w : kWanted) {
    auto it = groups_.find(w.group);
    ASSERT_NE(it, groups_.end()) << "no clip for \"" << w.group << "\"";
    EXPECT_LE(LabelOrder(it->second), LabelOrder(w.latest)) << w.group << " arrives too late in " << it->second;
  }
}

// Skeleton animations name sounds in their "Sound" events; each must be a group we render.
TEST_F(SoundClips, EverySoundEventOfTheSkeletonsHasClips) {
  const fs::path dir = kRoot + "/assets/skeletons";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::set<std::string> named;
  std::function<void(const json&)> walk = [&](const json& j) {
    if (j.is_object()) {
      bool isSound = j.contains("name") && j["name"].is_string() && j["name"].get<std::string>() == "Sound";
      if (isSound && j.contains("string") && j["string"].is_string()) {
        named.insert(j["string"].get<std::string>());
      }
      for (const auto& [key, value] : j.items()) walk(value);
    } else if (j.is_array()) {
      for (const auto& value : j) walk(value);
    }
  };
  int skeletons = 0;
  for (const auto& file : fs::directory_iterator(dir)) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    json j = json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << file.path();
    ASSERT_TRUE(j.contains("animations")) << file.path();
    walk(j["animations"]);
    ++skeletons;
  }
  // Every shipped figure is read, and their animations do name sounds: a change in how events
  // are written would otherwise leave nothing to check.
  EXPECT_GE(skeletons, 5);
  EXPECT_GE(named.size(), 4u) << "the skeletons' sound events were not found";
  for (std::string name : named) {
    std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
    // Footsteps are replaced by the giants' own steps; grunts and stomps by "GiantThump".
    if (name.empty() || name == "Step" || name == "FootstepGrass" || name.find("Grunt") != std::string::npos ||
        name.find("Sound-Stomp") != std::string::npos) {
      continue;
    }
    EXPECT_TRUE(groups_.count(name)) << "skeleton event sound \"" << name << "\" has no clip";
  }
}

TEST_F(SoundClips, MusicIsLoopsAtTheirAddresses) {
  // The menu theme, the battle music, the endless night's, the giant's and the sunset
  // battles' two; each a seamless loop of half a minute or so.
  const std::map<std::string, std::string> expected = {
      {"EnteringTheStronghold", "Assets/Resources_moved/music/EnteringTheStronghold.mp3"},
      {"BattleTheme", "Assets/Resources_moved/music/BattleTheme.mp3"},
      {"NightTheme", "Assets/Resources_moved/music/NightTheme.mp3"},
      {"GiantBossTheme", "Assets/Resources_moved/music/GiantBossTheme.mp3"},
      {"AmbushGathering", "Assets/Resources_moved/music/AmbushGathering.mp3"},
      {"SunsetTheme", "Assets/Resources_moved/music/SunsetTheme.mp3"}};
  std::map<std::string, synth::ClipEntry> music;
  for (const auto& c : clips_) {
    if (!c.address.empty()) music.emplace(c.name, c);
  }
  ASSERT_EQ(music.size(), expected.size());
  for (const auto& [name, address] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(music.count(name));
    EXPECT_EQ(music.at(name).address, address);
    auto params = synth::LoadClipParams(kSounds + "/" + music.at(name).params);
    ASSERT_TRUE(params.ok()) << params.error();
    EXPECT_TRUE(params.value().loop);
    EXPECT_GE(params.value().duration, 20.0);
    EXPECT_LE(params.value().duration, 40.0);
  }
}

// Variants exist so repeats do not sound identical: no two clips of a group may be the same.
TEST_F(SoundClips, VariantsOfAGroupDiffer) {
  std::map<std::string, synth::ClipParams> params;
  std::map<std::string, std::vector<std::vector<std::int16_t>>> rendered;
  for (const auto& c : clips_) {
    if (c.label.empty()) continue;
    if (!params.count(c.params)) {
      auto p = synth::LoadClipParams(kSounds + "/" + c.params);
      ASSERT_TRUE(p.ok()) << p.error();
      params.emplace(c.params, p.value());
    }
    auto pcm = synth::ToPcm16(synth::RenderClip(params.at(c.params), c.variant));
    auto& group = rendered[synth::GroupName(c.name)];
    for (const auto& other : group) EXPECT_NE(other, pcm) << c.name << " repeats another variant";
    group.push_back(std::move(pcm));
  }
}

TEST_F(SoundClips, EveryParameterFileIsUsed) {
  std::set<std::string> used;
  for (const auto& c : clips_) used.insert(c.params);
  for (const auto& file : fs::recursive_directory_iterator(kSounds + "/params")) {
    if (file.path().extension() != ".json") continue;
    std::string relative = fs::relative(file.path(), kSounds).generic_string();
    EXPECT_TRUE(used.count(relative)) << relative << " is not listed in clips.json";
  }
}

}  // namespace
