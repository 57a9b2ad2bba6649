// The version panel's text: a new host answer merged into a stored history of six entries
// and the result rendered, as the main menu's login step does it (budget 50 µs per merge and
// render); the render of the same history alone is measured beside it as the baseline.
#include <string>

#include <benchmark/benchmark.h>

#include "services/version_info.h"

namespace {

using ardenfall::VersionInfo;

std::string SixEntries() {
    std::string history;
    for (int v = 6; v >= 1; --v) {
        if (!history.empty()) history += '|';
        history += "2026." + std::to_string(v) +
                   ".0#新的模式：无尽之夜与夺塔之战#战役地图上的新关卡与奖励#修正伙伴们反馈的Bug";
    }
    return history;
}

const std::string kAnswer = "2026.7.0#新的英雄:以圣骑士图尔为首#全新的魔法#优化关卡";

void BM_VersionNotesMergeAndRender(benchmark::State& state) {
    const std::string stored = SixEntries();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string version;
        bool changed = false;
        const std::string merged = VersionInfo::Merge(kAnswer, stored, version, changed);
        const std::string text = VersionInfo::Render(merged);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["entries"] = 6;
    state.counters["rendered_bytes"] = static_cast<double>(bytes);
    state.counters["budget_us"] = 50;
    state.SetLabel("time is per merge + render of a 6-entry history");
}
BENCHMARK(BM_VersionNotesMergeAndRender)->Unit(benchmark::kMicrosecond);

void BM_VersionNotesRenderOnly(benchmark::State& state) {
    const std::string stored = SixEntries();
    for (auto _ : state) {
        const std::string text = VersionInfo::Render(stored);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["entries"] = 6;
    state.SetLabel("baseline: render of the stored 6-entry history");
}
BENCHMARK(BM_VersionNotesRenderOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
