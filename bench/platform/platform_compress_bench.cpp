// Compressing a replay-sized JSON text to gzip + Base64, and back.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/compress/text_compression.h"

namespace {

// Builds a synthetic replay text and times packing it and unpacking it in separate benchmarks. The
// unpacking one prepares its packed input before the loop, so only the way back is measured.
std::string replayJson(std::size_t bytes) {
    std::string text = "{\"frames\":[";
    for (int frame = 0; text.size() < bytes; ++frame)
        text += "{\"frame\":" + std::to_string(frame) + ",\"cmds\":[{\"HandType\":" + std::to_string(frame % 8) +
                ",\"UnitType\":" + std::to_string(frame % 68) + ",\"Team\":1,\"teamPlayerId\":1,\"playerid\":\"p" +
                std::to_string(frame % 3) + "\"}]},";
    // Each frame ends in a comma, and the last one becomes the closing bracket. This needs at
    // least one frame, so the requested size must exceed the 11 characters of the opening text.
    text.back() = ']';
    return text + "}";
}

void BM_Compress_GzipBase64Of100KiBJson(benchmark::State& state) {
    const std::string text = replayJson(100 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(platform::compressToText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Compress_GzipBase64Of100KiBJson)->Unit(benchmark::kMillisecond);

void BM_Compress_DecompressBack100KiBJson(benchmark::State& state) {
    const std::string packed = platform::compressToText(replayJson(100 * 1024));
    for (auto _ : state) benchmark::DoNotOptimize(platform::decompressFromText(packed));
}
BENCHMARK(BM_Compress_DecompressBack100KiBJson)->Unit(benchmark::kMillisecond);

}  // namespace
