/*
 * Packs and unpacks gzip data in memory with zlib. Compression reuses a deflate state per thread
 * and level, so it takes no lock and throws on failure. Decompression builds a fresh inflate state
 * for each call, works block by block under a size limit and returns failures as a Result.
 */
#include "platform/compress/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {
constexpr int kGzipWindow = 15 + 16;  // 32 KiB window, gzip header and trailer
}

namespace {

// A deflate state costs a quarter of a megabyte to set up; snapshots are compressed while a
// match runs, so each thread keeps one per level and resets it between texts.
class Deflater {
public:
    explicit Deflater(int level) {
        if (deflateInit2(&stream_, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib deflateInit2 failed");
    }
    ~Deflater() { deflateEnd(&stream_); }
    // zlib's internal state points back to its z_stream, so a copied or moved object would break
    // it.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string Compress(std::string_view bytes) {
        // Also clears whatever a failed earlier call left behind.
        deflateReset(&stream_);
        // With room for the worst case, a single deflate call with Z_FINISH can take all the
        // input; any result but Z_STREAM_END is therefore an error.
        const std::size_t bound = deflateBound(&stream_, static_cast<uLong>(bytes.size()));
        if (buffer_.size() < bound) buffer_.resize(bound);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = static_cast<uInt>(bytes.size());
        stream_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
        stream_.avail_out = static_cast<uInt>(bound);
        const int rc = deflate(&stream_, Z_FINISH);
        if (rc != Z_STREAM_END) throw std::runtime_error("zlib deflate did not finish");
        std::string out(buffer_.data(), stream_.total_out);
        // A one-off huge text does not keep its buffer for the life of the thread.
        if (buffer_.size() > kKeptBufferBytes) std::string().swap(buffer_);
        return out;
    }

private:
    static constexpr std::size_t kKeptBufferBytes = 4u * 1024u * 1024u;
    z_stream stream_{};
    std::string buffer_;
};

}  // namespace

std::string gzipCompress(std::string_view bytes, int level) {
    if (level < -1 || level > 9) throw std::invalid_argument("gzip: compression level " + std::to_string(level));
    // Levels -1 (zlib's default) to 9 map to slots 0 to 10. A slot is filled on first use and
    // freed when its thread ends.
    thread_local std::unique_ptr<Deflater> deflaters[11];
    auto& d = deflaters[level + 1];
    if (!d) d = std::make_unique<Deflater>(level);
    return d->Compress(bytes);
}

namespace {
std::atomic<std::size_t> configuredMaxDecompressedBytes{kDefaultMaxDecompressedBytes};
}

// Relaxed order is enough, because the limit is a lone number that publishes no other data.
std::size_t maxDecompressedBytes() { return configuredMaxDecompressedBytes.load(std::memory_order_relaxed); }
void setMaxDecompressedBytes(std::size_t maxBytes) {
    configuredMaxDecompressedBytes.store(maxBytes, std::memory_order_relaxed);
}

// Accepts exactly one complete gzip stream. zlib reports the end only after the trailer's checksum
// and length have matched, so damaged content fails too.
Result<std::string> gzipDecompress(std::string_view gzip, std::size_t maxBytes) {
    // A 10-byte header and an 8-byte trailer are the least a gzip stream can have.
    if (gzip.size() < 18) return fail("gzip: " + std::to_string(gzip.size()) + " bytes is too short for a gzip stream");
    if (static_cast<unsigned char>(gzip[0]) != 0x1f || static_cast<unsigned char>(gzip[1]) != 0x8b)
        return fail("gzip: missing the gzip signature");
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) return fail("gzip: zlib inflateInit2 failed");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    stream.avail_in = static_cast<uInt>(gzip.size());
    std::string out;
    char block[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string why = rc == Z_BUF_ERROR ? "the stream is truncated" : (stream.msg ? stream.msg : "corrupt data");
            inflateEnd(&stream);
            return fail("gzip: " + why);
        }
        std::size_t produced = sizeof block - stream.avail_out;
        // Checked before appending, so out never grows past maxBytes. With a limit of 20,000, the
        // first full block of 16,384 is kept and a second one fails; a result of exactly 20,000
        // passes.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            return fail("gzip: decompressed size exceeds the limit of " + std::to_string(maxBytes) + " bytes");
        }
        out.append(block, produced);
        // No output and no input left means the stream stopped before its end.
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            return fail("gzip: the stream is truncated");
        }
    }
    std::size_t trailing = stream.avail_in;
    inflateEnd(&stream);
    // Leftover input is refused, and that includes a second gzip member joined to the first.
    if (trailing != 0) return fail("gzip: " + std::to_string(trailing) + " bytes after the end of the stream");
    return out;
}

}  // namespace platform
