/*
 * Reads format, channels, sample rate and length from the headers of WAV, OGG and MP3 data without
 * decoding any sound. inspectSoundBytes picks the parser by the first bytes, not by the file
 * extension, and describeClipFile turns the result into an AudioClip. Errors come back as a Result
 * naming the file, and a length that cannot be told keeps its default.
 */
#include "engine/audio/sound_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// Builds the number byte by byte, so neither the machine's byte order nor alignment matters: 44 AC
// 00 00 in hex gives 44100. The caller must make sure the bytes exist.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

// Walks the chunks after the 12-byte RIFF header until it meets the sample data, skipping chunks
// it does not know.
Result<SoundFileInfo> inspectWav(std::span<const uint8_t> b, const std::string& name) {
    auto corrupt = [&](const std::string& why) { return fail("sound file " + name + " is corrupt: " + why); };
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return corrupt("RIFF without WAVE");
    SoundFileInfo info;
    info.format = SoundFormat::Wav;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        // Held in 64 bits so that adding a huge 32-bit size to the offset cannot wrap around and
        // pass the bounds check.
        uint64_t size = le32(chunk + 4);
        if (at + 8 + size > b.size()) {
            // Some writers leave the data size unset at the end; anything else is cut short.
            if (std::memcmp(chunk, "data", 4) != 0) return corrupt("chunk runs past the end of the file");
            // Count what is really there, so the length follows from the file's size.
            size = b.size() - at - 8;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return corrupt("format chunk too short");
            // Offsets count from the chunk's start, with 8 bytes of id and size before the
            // content.
            info.channels = le16(chunk + 10);
            info.frequency = int(le32(chunk + 12));
            byteRate = le32(chunk + 16);
            if (info.channels < 1 || info.channels > 8 || info.frequency <= 0 || byteRate == 0)
                return corrupt("impossible channel count or rate");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return corrupt("sample data before the format");
            // The format check above guarantees a byte rate that is not zero. 352800 bytes at
            // 176400 per second give 2 seconds.
            info.length = float(double(size) / double(byteRate));
            return info;
        }
        // RIFF pads chunks to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return corrupt("no sample data");
}

Result<SoundFileInfo> inspectOgg(std::span<const uint8_t> b, const std::string& name) {
    SoundFileInfo info;
    info.format = SoundFormat::Ogg;
    // First page: the stream's identification header gives channels and rate (Opus
    // counts its granules at 48 kHz whatever it was recorded at).
    static const uint8_t kVorbis[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    static const uint8_t kOpus[] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'};
    const uint8_t* end = b.data() + b.size();
    // The identification header sits at the start of the stream, so the search need not run
    // through the whole file.
    const uint8_t* limit = b.data() + std::min<size_t>(b.size(), 512);
    const uint8_t* id = std::search(b.data(), limit, std::begin(kVorbis), std::end(kVorbis));
    // The match begins at the packet's type byte; the sample rate ends 16 bytes in, hence the
    // bounds check.
    if (id != limit && id + 16 <= end) {
        info.channels = id[11];
        info.frequency = int(le32(id + 12));
    } else if (const uint8_t* op = std::search(b.data(), limit, std::begin(kOpus), std::end(kOpus));
               op != limit && op + 19 <= end) {
        info.channels = op[9];
        info.frequency = 48000;
    }
    // Last page: its granule position is the sample count.
    if (b.size() >= 27 && info.frequency > 0) {
        // Searches backwards for the last page, starting 27 bytes from the end because a page
        // header is at least that long. The offset is unsigned, so the loop has to leave at 0
        // before counting down.
        for (size_t at = b.size() - 27;; --at) {
            if (std::memcmp(b.data() + at, "OggS", 4) == 0) {
                uint64_t granule = le64(b.data() + at + 6);
                // All bits set means no packet ends on that page, so the length stays unknown.
                // Otherwise 96000 samples at 48000 Hz give 2 seconds.
                if (granule != ~uint64_t(0)) info.length = float(double(granule) / info.frequency);
                break;
            }
            if (at == 0) break;
        }
    }
    if (info.frequency <= 0) return fail("sound file " + name + " is corrupt: OGG without a Vorbis or Opus stream");
    return info;
}

// MPEG-1 Layer III bit rates in kbit/s; constant-rate length estimate from the first frame.
Result<SoundFileInfo> inspectMp3(std::span<const uint8_t> b, const std::string& name) {
    SoundFileInfo info;
    info.format = SoundFormat::Mp3;
    size_t at = 0;
    // Jumps over the ID3 tag, whose size uses 7 bits per byte: 0, 0, 2, 1 means 257, so the search
    // starts at 267.
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0)
        at = 10 + (size_t(b[6] & 0x7f) << 21 | size_t(b[7] & 0x7f) << 14 | size_t(b[8] & 0x7f) << 7 | size_t(b[9] & 0x7f));
    static const int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kFrequencies[] = {44100, 48000, 32000, 0};
    for (; at + 4 <= b.size(); ++at) {
        // A frame starts with eleven set bits. Stray bytes can look the same, so the fields below
        // must also be valid before the match counts.
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) continue;
        int version = (b[at + 1] >> 3) & 3, layer = (b[at + 1] >> 1) & 3;
        int rateIndex = b[at + 2] >> 4, freqIndex = (b[at + 2] >> 2) & 3;
        // Drops reserved values and the two rate indices whose table entry is 0, which would
        // otherwise be a divisor below.
        if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || freqIndex == 3) continue;
        info.channels = ((b[at + 3] >> 6) == 3) ? 1 : 2;
        // In the header's coding, version 3 is MPEG-1 and layer 1 is Layer III, the pair the rate
        // table covers.
        if (version == 3 && layer == 1) {
            // Other MPEG versions decode fine; only their length is left unknown.
            info.frequency = kFrequencies[freqIndex];
            // 160000 bytes at 128 kbit/s are 1280000 bits, so 10 seconds. Counting from the first
            // frame leaves the tag out.
            info.length = float(double(b.size() - at) * 8.0 / (kRates[rateIndex] * 1000.0));
        }
        return info;
    }
    return fail("sound file " + name + " is corrupt: no MPEG audio frame");
}

}  // namespace

Result<SoundFileInfo> inspectSoundBytes(std::span<const uint8_t> b, const std::string& name) {
    // Guarantees the four bytes that the signature tests read.
    if (b.size() < 4) return fail("sound file " + name + " is empty or truncated");
    if (std::memcmp(b.data(), "RIFF", 4) == 0) return inspectWav(b, name);
    if (std::memcmp(b.data(), "OggS", 4) == 0) return inspectOgg(b, name);
    if (std::memcmp(b.data(), "ID3", 3) == 0 || (b[0] == 0xff && (b[1] & 0xe0) == 0xe0)) return inspectMp3(b, name);
    return fail("sound file " + name + " is not WAV, OGG or MP3");
}

Result<SoundFileInfo> inspectSoundFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("sound file " + path + " not found or unreadable");
    // The whole file is read because the OGG length is found at its end.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return inspectSoundBytes(bytes, path);
}

// Takes either slash and removes just the last extension: "music/theme.v2.ogg" gives "theme.v2". A
// name whose one dot comes first, such as ".ogg", stays whole.
std::string clipNameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

Result<std::shared_ptr<AudioClip>> describeClipFile(const std::string& path) {
    auto info = inspectSoundFile(path);
    if (!info) return fail(info.error());
    auto clip = std::make_shared<AudioClip>();
    clip->name = clipNameOf(path);
    clip->path = path;
    clip->format = info->format;
    clip->length = info->length;
    clip->frequency = info->frequency;
    clip->channels = info->channels;
    return clip;
}

}  // namespace engine
