#pragma once
// What a whole-match benchmark reports beside its throughput: the units alive on the field
// (average over the logic frames and peak), the machine's load while it ran, and, since one
// match swings with the machine, several runs summed up as median and spread (min, max).
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

namespace ardenfall::bench_support {

class UnitsAlive {
public:
    void Sample(std::size_t units) {
        sum_ += static_cast<double>(units);
        ++frames_;
        peak_ = std::max(peak_, units);
    }
    double Average() const { return frames_ ? sum_ / static_cast<double>(frames_) : 0.0; }
    double Peak() const { return static_cast<double>(peak_); }
    long long Frames() const { return frames_; }

private:
    double sum_ = 0.0;
    long long frames_ = 0;
    std::size_t peak_ = 0;
};

// The one-minute load average: a figure taken on a busy machine says so.
inline double MachineLoad() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

inline void ReportUnitsAndLoad(benchmark::State& state, const UnitsAlive& units) {
    state.counters["units_alive_avg"] = units.Average();
    state.counters["units_alive_peak"] = units.Peak();
    state.counters["machine_load"] = MachineLoad();
}

// A one-iteration match run `Runs` times, for Benchmark::Apply: the report gives each
// counter's median, min and max beside the mean.
template <int Runs = 5>
void RepeatedMatch(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(Runs)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace ardenfall::bench_support
