#include "tools/synth/clip_list.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/synth/clip_params.h"
#include "tools/synth/render.h"
#include "tools/synth/wav.h"

namespace synth {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::set<std::string> kLabels = {"preload", "sounds1", "sounds2", "sounds3"};

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Parameter paths come from a data file: keep them inside the sounds folder.
bool IsSafeRelativePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(p)) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

std::string StringField(const json& obj, const char* key, const std::string& where, std::string* error) {
  if (!obj.contains(key)) return {};
  if (!obj.at(key).is_string()) {
    *error = where + "." + key + ": expected text";
    return {};
  }
  return obj.at(key).get<std::string>();
}

}  // namespace

std::string GroupName(const std::string& clipName) {
  auto pos = clipName.rfind('_');
  return pos == std::string::npos ? clipName : clipName.substr(0, pos);
}

engine::Result<std::vector<ClipEntry>> ParseClipList(const json& j, const std::string& file) {
  if (!j.is_array()) return engine::fail(file + ": expected a list of clips");
  std::vector<ClipEntry> clips;
  std::set<std::string> names;
  for (size_t i = 0; i < j.size(); ++i) {
    std::string where = file + ": [" + std::to_string(i) + "]";
    const json& e = j[i];
    if (!e.is_object()) return engine::fail(where + ": expected an object");
    for (auto it = e.begin(); it != e.end(); ++it) {
      static const std::set<std::string> known = {"name", "label", "address", "params", "variant"};
      if (!known.count(it.key())) return engine::fail(where + "." + it.key() + ": unknown field");
    }
    std::string error;
    ClipEntry c;
    c.name = StringField(e, "name", where, &error);
    c.label = StringField(e, "label", where, &error);
    c.address = StringField(e, "address", where, &error);
    c.params = StringField(e, "params", where, &error);
    if (!error.empty()) return engine::fail(error);
    if (c.name.empty()) return engine::fail(where + ".name: missing");
    where = file + ": " + c.name;
    for (char ch : c.name) {
      if (!IsNameChar(ch)) return engine::fail(where + ".name: only letters, digits, '_' and '-'");
    }
    if (!names.insert(c.name).second) return engine::fail(where + ".name: listed twice");
    if (!IsSafeRelativePath(c.params)) return engine::fail(where + ".params: expected a path inside the sounds folder");

    if (c.address.empty() == c.label.empty()) return engine::fail(where + ": needs either a label or an address");
    if (!c.label.empty()) {
      if (!kLabels.count(c.label)) return engine::fail(where + ".label: expected preload, sounds1, sounds2 or sounds3");
      auto pos = c.name.rfind('_');
      std::string suffix = pos == std::string::npos ? "" : c.name.substr(pos + 1);
      bool digits = !suffix.empty() && suffix.size() <= 3 &&
                    suffix.find_first_not_of("0123456789") == std::string::npos;
      // Without a numbered suffix the sound player would file the clip under the wrong group.
      if (pos == 0 || !digits) return engine::fail(where + ".name: expected <group>_<variant number>");
      c.variant = std::stoi(suffix);
      if (c.variant < 1) return engine::fail(where + ".name: variant numbers start at 1");
    }
    if (e.contains("variant")) {
      if (!e.at("variant").is_number_integer() || e.at("variant").get<int>() < 1 || e.at("variant").get<int>() > 999) {
        return engine::fail(where + ".variant: expected a whole number 1 .. 999");
      }
      c.variant = e.at("variant").get<int>();
    }
    clips.push_back(std::move(c));
  }
  return clips;
}

engine::Result<std::vector<ClipEntry>> LoadClipList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::fail(path + ": cannot open the file");
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) return engine::fail(path + ": not valid JSON");
  return ParseClipList(j, path);
}

engine::Result<RenderSummary> RenderClipList(const std::vector<ClipEntry>& clips, const std::string& listDir,
                                     const std::string& outDir) {
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) return engine::fail(outDir + ": cannot create the folder");

  std::map<std::string, ClipParams> paramsByFile;  // several variants share one file
  json index = json::array();
  RenderSummary summary;
  std::set<std::string> written;
  for (const ClipEntry& c : clips) {
    auto found = paramsByFile.find(c.params);
    if (found == paramsByFile.end()) {
      auto loaded = LoadClipParams((fs::path(listDir) / c.params).string());
      if (!loaded.ok()) return engine::fail(loaded.error() + " (for clip " + c.name + ")");
      found = paramsByFile.emplace(c.params, std::move(loaded.value())).first;
    }
    const ClipParams& params = found->second;
    std::vector<std::int16_t> pcm = ToPcm16(RenderClip(params, c.variant));
    std::string file = c.name + ".wav";
    auto written_ok = WriteFileAtomically((fs::path(outDir) / file).string(), EncodeWav(pcm, params.sampleRate));
    if (!written_ok.ok()) return engine::fail(written_ok.error());
    written.insert(file);

    json entry = {{"name", c.name}, {"group", GroupName(c.name)}, {"file", file},
                  {"sample_rate", params.sampleRate}, {"samples", pcm.size()}, {"loop", params.loop}};
    if (!c.address.empty()) entry["address"] = c.address;
    if (!c.label.empty()) entry["label"] = c.label;
    index.push_back(std::move(entry));
    ++summary.clips;
    summary.seconds += static_cast<double>(pcm.size()) / params.sampleRate;
  }

  for (const auto& item : fs::directory_iterator(outDir, ec)) {
    if (item.path().extension() == ".wav" && !written.count(item.path().filename().string())) {
      fs::remove(item.path(), ec);
    }
  }
  std::string text = index.dump(1) + "\n";
  auto ok = WriteFileAtomically((fs::path(outDir) / "clips.json").string(),
                                std::vector<std::uint8_t>(text.begin(), text.end()));
  if (!ok.ok()) return engine::fail(ok.error());
  return summary;
}

}  // namespace synth
