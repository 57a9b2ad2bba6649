#pragma once

// The list of the game's clips (assets/sounds/clips.json): for each clip its name, the batch
// label the sound player loads it with, and its parameter file. The menu theme has an address
// instead of a label.
//
//   [{"name": "Death_1", "label": "sounds1", "params": "params/death.json"},
//    {"name": "EnteringTheStronghold", "address": "Assets/Resources_moved/music/EnteringTheStronghold.mp3",
//     "params": "params/menu_theme.json"}]
//
// A labelled clip's name is its group, an underscore and its variant number; the number picks the
// variation of the parameters ("variant" overrides it when two groups share one file).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"

namespace synth {

struct ClipEntry {
  std::string name;
  std::string label;    // "preload", "sounds1", "sounds2" or "sounds3"; empty for music
  std::string address;  // catalog address of a music clip; empty for labelled clips
  std::string params;   // relative to the list's folder
  int variant = 1;
};

// The sound player's grouping rule: everything before the last underscore, or the whole name.
std::string GroupName(const std::string& clipName);

engine::Result<std::vector<ClipEntry>> ParseClipList(const nlohmann::json& json, const std::string& file);
engine::Result<std::vector<ClipEntry>> LoadClipList(const std::string& path);

struct RenderSummary {
  size_t clips = 0;
  double seconds = 0.0;
};

// Renders every clip to <outDir>/<name>.wav and writes <outDir>/clips.json, the rendered index:
// [{"name", "group", "label" (labelled clips) | "address" (music), "file", "sample_rate",
//   "samples", "loop"}]; "file" is relative to outDir. The asset catalog reads this index.
// WAV files in outDir that are no longer listed are removed.
engine::Result<RenderSummary> RenderClipList(const std::vector<ClipEntry>& clips, const std::string& listDir,
                                     const std::string& outDir);

}  // namespace synth
