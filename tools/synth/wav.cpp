/*
 * Turns 16-bit mono samples into a complete WAV image in memory, then puts such bytes on disk in
 * one step. The encoder appends header fields and samples through little-endian helpers, so the
 * append order is the file layout. The writer takes any bytes and shares no state with the
 * encoder.
 */
#include "tools/synth/wav.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace synth {
namespace {

// Shifting emits the low byte first on any host: 16 becomes 10 00 00 00 in hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint16_t channels = 1, bits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: the 44-byte header less 8, plus data. 100 samples give
  // 236.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, channels);
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * channels * bits / 8);
  PutU16(out, channels * bits / 8);
  PutU16(out, bits);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

engine::Result<void> WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temp = path + ".part";
  {
    // The block closes the stream, flushing it before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return engine::fail(path + ": cannot write the file");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return engine::fail(path + ": write failed");
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // Reusing ec keeps the cleanup from throwing; its outcome is ignored.
    std::filesystem::remove(temp, ec);
    return engine::fail(path + ": cannot move the finished file into place");
  }
  return {};
}

}  // namespace synth
