#pragma once
// Counts every heap allocation of the benchmark binary: the global operator new replaced by
// one that counts and then takes the memory from malloc. Include this header in exactly one
// source file of a binary (it defines the replacement operators).
//
// With ARDENFALL_ALLOC_TRACE=N in the environment, every N-th allocation made while a bench
// holds a TraceWindow open keeps a short backtrace; PrintTopAllocationSites() then names the
// call sites that allocate most (ARDENFALL_ALLOC_TRACE_TOP=K shows K of them). Off by default: the counting path only reads one flag.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace ardenfall::bench_support {

inline std::atomic<long long> allocations{0};

namespace trace {

constexpr int kDepth = 10;
constexpr int kSkipped = 1;  // RecordSample; the operators are dropped when printing
constexpr std::size_t kMaxSamples = 1 << 16;

struct Sample {
    std::array<void*, kDepth> frames{};
    int depth = 0;
};

inline std::atomic<bool> open{false};
inline long long every = 0;
inline long long seen = 0;
// Fixed storage: a trace must not allocate while it records.
inline std::array<Sample, kMaxSamples> samples;
inline std::size_t taken = 0;
inline thread_local bool inside = false;

// Single-threaded like the benches that open a window.
[[gnu::noinline]] inline void RecordSample() {
    if (inside || ++seen % every != 0 || taken >= kMaxSamples) return;
    inside = true;  // backtrace may allocate the first time it unwinds
    void* frames[kDepth + kSkipped];
    const int n = backtrace(frames, kDepth + kSkipped);
    Sample& s = samples[taken++];
    s.depth = std::max(0, n - kSkipped);
    std::copy(frames + kSkipped, frames + kSkipped + s.depth, s.frames.begin());
    inside = false;
}

}  // namespace trace

inline void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (trace::open.load(std::memory_order_relaxed)) trace::RecordSample();
}

// Opens the traced stretch of a bench; does nothing unless ARDENFALL_ALLOC_TRACE is set.
class TraceWindow {
public:
    TraceWindow() {
        const char* env = std::getenv("ARDENFALL_ALLOC_TRACE");
        trace::every = env ? std::atoll(env) : 0;
        if (trace::every <= 0) return;
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before the window opens
        trace::seen = 0;
        trace::taken = 0;
        trace::open.store(true, std::memory_order_relaxed);
    }
    ~TraceWindow() { trace::open.store(false, std::memory_order_relaxed); }
    TraceWindow(const TraceWindow&) = delete;
    TraceWindow& operator=(const TraceWindow&) = delete;
};

namespace trace {

// "function at binary+offset" through addr2line, which reads the symbol table of a PIE.
inline std::string NameOf(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // A return address points after the call: step back into it.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -Cf -e '%s' 0x%zx 2>/dev/null", info.dli_fname, static_cast<std::size_t>(offset));
    std::string name;
    if (FILE* p = popen(command, "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, p)) name = line;
        pclose(p);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (name.empty() || name == "??") name = info.dli_sname ? info.dli_sname : "?";
    if (name.size() > 160) name = name.substr(0, 157) + "...";
    return name;
}

}  // namespace trace

// The call stacks that allocated most among the samples, heaviest first.
inline void PrintTopAllocationSites(std::FILE* out, const std::string& title, int top = 15, int shownFrames = 6) {
    if (trace::every <= 0 || trace::taken == 0) return;
    if (const char* env = std::getenv("ARDENFALL_ALLOC_TRACE_TOP")) top = std::max(1, std::atoi(env));
    std::map<std::vector<void*>, long long> counts;
    std::map<void*, std::string> names;
    const auto name = [&](void* address) -> const std::string& {
        auto it = names.find(address);
        if (it == names.end()) it = names.emplace(address, trace::NameOf(address)).first;
        return it->second;
    };
    for (std::size_t i = 0; i < trace::taken; ++i) {
        const trace::Sample& s = trace::samples[i];
        int first = 0;
        while (first < s.depth && (name(s.frames[first]).starts_with("operator new") ||
                                   name(s.frames[first]).starts_with("ardenfall::bench_support::")))
            ++first;
        const int last = std::min(s.depth, first + shownFrames);
        ++counts[std::vector<void*>(s.frames.begin() + first, s.frames.begin() + last)];
    }
    std::vector<std::pair<long long, std::vector<void*>>> sites;
    for (auto& [stack, n] : counts) sites.emplace_back(n, stack);
    std::stable_sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(out, "%s allocation sites: %zu samples, one in %lld allocations\n", title.c_str(), trace::taken, trace::every);
    for (int i = 0; i < top && i < static_cast<int>(sites.size()); ++i) {
        const auto& [n, stack] = sites[static_cast<std::size_t>(i)];
        std::fprintf(out, "#%d  %lld samples (%.1f%%), ~%lld allocations\n", i + 1, n,
                     100.0 * static_cast<double>(n) / static_cast<double>(trace::taken), n * trace::every);
        for (void* frame : stack) std::fprintf(out, "      %s\n", name(frame).c_str());
    }
}

// The target is no allocation at all after warm-up: any is reported as the benchmark's error,
// with the figures, so that a run that allocates cannot pass for a good one.
inline void FailIfAllocated(benchmark::State& state, long long counted, long long frames) {
    if (counted <= 0) return;
    static char message[160];
    std::snprintf(message, sizeof message, "%lld heap allocations in %lld frames after warm-up (%.3f per frame); the target is 0",
                  counted, frames, frames > 0 ? static_cast<double>(counted) / static_cast<double>(frames) : 0.0);
    std::fprintf(stderr, "%s\n", message);
    state.SkipWithError(message);
}

inline void* Allocate(std::size_t size) {
    CountAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    CountAllocation();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// The one way back for what Allocate and AllocateAligned hand out. Kept out of line: inlined
// into a delete expression, its free() would meet memory the caller got from operator new.
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }

}  // namespace ardenfall::bench_support

void* operator new(std::size_t size) { return ardenfall::bench_support::Allocate(size); }
void* operator new[](std::size_t size) { return ardenfall::bench_support::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return ardenfall::bench_support::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ardenfall::bench_support::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { ardenfall::bench_support::Release(p); }
void operator delete[](void* p) noexcept { ardenfall::bench_support::Release(p); }
void operator delete(void* p, std::size_t) noexcept { ardenfall::bench_support::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { ardenfall::bench_support::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { ardenfall::bench_support::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ardenfall::bench_support::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ardenfall::bench_support::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ardenfall::bench_support::Release(p); }
