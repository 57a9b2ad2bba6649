// Loadouts come from other devices. Whatever the bytes, reading must not crash, must keep
// the record inside the limits, and must give the same record every time (lockstep).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "battle/core/match/loadout_io.h"

namespace {

using ardenfall::PlayerData;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const PlayerData& a, const PlayerData& b) {
  return a.skins == b.skins && a.upgrades == b.upgrades && a.types == b.types && a.name == b.name &&
         a.score == b.score && a.statueType == b.statueType && a.headImg == b.headImg &&
         a.headFrameImg == b.headFrameImg;
}

void CheckLimits(const PlayerData& p, const ardenfall::LoadoutLimits& limits) {
  Check(p.skins.size() <= limits.maxEntries && p.upgrades.size() <= limits.maxEntries &&
        p.types.size() <= limits.maxEntries);
  for (const auto& [key, level] : p.upgrades) {
    Check(!key.empty() && key.size() <= limits.maxStringBytes);
    Check(level >= 0 && level <= limits.maxUpgradeLevel);
  }
  for (const auto& [kind, name] : p.skins) {
    Check(ardenfall::IsValidUnitType(ardenfall::ToInt(kind)) && name.size() <= limits.maxStringBytes);
  }
  for (auto kind : p.types) Check(ardenfall::IsValidUnitType(ardenfall::ToInt(kind)));
  for (const auto* text : {&p.name, &p.headImg, &p.headFrameImg}) {
    Check(!text->has_value() || (*text)->size() <= limits.maxStringBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every bad input logs a line; at fuzzing speed that is only noise.
  static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ardenfall::LoadoutReadOptions options;
  options.limits.maxTextBytes = 4096;

  PlayerData first, second;
  const auto read = ardenfall::ReadLoadoutText(text, first, options);
  ardenfall::ReadLoadoutText(text, second, options);
  Check(Same(first, second));
  CheckLimits(first, options.limits);

  // The replay path reads the kept object to the same record.
  PlayerData replayed;
  const auto again = ardenfall::ReadLoadoutObject(read.object, replayed, options);
  Check(Same(first, replayed));
  Check(again.switchesSkinsOff == read.switchesSkinsOff || read.rejected);
  return 0;
}
