// The built-in text tables and their lookups, as the start-up and the screens use them.
// Each figure is the time of one call (or one build of all tables); the targets are
// 0.5 ms for the build, 2 µs for a missing saga key, 3 µs for a 120-character spawn-group
// miss, 1 µs for the skin lookups and 50 µs for the persona fill.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/loc/localizer.h"
#include "texts/lang_special.h"
#include "texts/lang_special_tables.h"

namespace {

using namespace ardenfall;

void UseChinese() {
  auto& loc = platform::Localizer::global();
  loc.clear();
  (void)loc.loadTable(R"json({"languages": ["English", "Chinese (Simplified)"], "terms": {}})json", "bench");
  (void)loc.setCurrentLanguage("Chinese (Simplified)");
}

void BM_BuildAllTables(benchmark::State& state) {
  std::size_t cells = 0;
  for (auto _ : state) {
    LangSpecialTables t = BuildLangSpecialTables();
    cells = static_cast<std::size_t>(t.skinEnhanceType.rows() * t.skinEnhanceType.columns() +
                                     t.skinClassName.rows() * t.skinClassName.columns() +
                                     t.unitSkinEnhanceType.rows() * t.unitSkinEnhanceType.columns() +
                                     t.sagaLevelTip.rows() * t.sagaLevelTip.columns() +
                                     t.sagaLevelDesc.rows() * t.sagaLevelDesc.columns() +
                                     t.sagaLevelDescEnglish.rows() * t.sagaLevelDescEnglish.columns());
    benchmark::DoNotOptimize(t);
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_BuildAllTables)->Unit(benchmark::kMicrosecond);

void BM_SagaDescriptionMissingKey(benchmark::State& state) {
  UseChinese();
  LangSpecial::GetNeedTransMsgConf();
  const std::string key = "999";
  for (auto _ : state) benchmark::DoNotOptimize(LangSpecial::GetSagaLevelDescTransMsg(key));
  state.counters["rows_scanned"] = LangSpecial::SagaLevelDesc().rows();
}
BENCHMARK(BM_SagaDescriptionMissingKey)->Unit(benchmark::kNanosecond);

void BM_SpawnGroupMiss120Chars(benchmark::State& state) {
  UseChinese();
  std::string msg;
  while (msg.size() < 120) msg += "Nothing of the kind is coming over the ridge ";
  msg.resize(120);
  for (auto _ : state) benchmark::DoNotOptimize(LangSpecial::GetSpawnGroupTransMsg(msg));
  state.counters["message_chars"] = static_cast<double>(msg.size());
}
BENCHMARK(BM_SpawnGroupMiss120Chars)->Unit(benchmark::kNanosecond);

void BM_SkinEnhancements(benchmark::State& state) {
  UseChinese();
  LangSpecial::GetNeedTransMsgConf();
  const std::string skin = "zazevovaroVoltaic";  // the last row: the longest scan
  for (auto _ : state) benchmark::DoNotOptimize(LangSpecial::GetSkinEnhanceTypeDesc(skin));
}
BENCHMARK(BM_SkinEnhancements)->Unit(benchmark::kNanosecond);

void BM_SkinClassName(benchmark::State& state) {
  UseChinese();
  LangSpecial::GetNeedTransMsgConf();
  const std::string title = "Glowing Voltaic Giant";  // the last class word
  for (auto _ : state) benchmark::DoNotOptimize(LangSpecial::GetTranslateOfSkinClass(title));
}
BENCHMARK(BM_SkinClassName)->Unit(benchmark::kNanosecond);

void BM_PersonaFill(benchmark::State& state) {
  LangSpecial::GetNeedTransMsgConf();
  for (auto _ : state) LangSpecial::InitPersonalityTipChineseMsg();
  state.counters["entries"] = static_cast<double>(LangSpecial::PersonalityTipChineseMsg().size());
}
BENCHMARK(BM_PersonaFill)->Unit(benchmark::kMicrosecond);

}  // namespace
