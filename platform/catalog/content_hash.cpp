/*
 * Computes SHA-256 through libsodium's init, update and final calls, for bytes in memory or for a
 * file read in pieces. Both forms go through ContentHasher.
 */
#include "platform/catalog/content_hash.h"

#include <fstream>

#include <sodium.h>

namespace platform {
namespace {

std::string hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

// Views the class's raw bytes as libsodium's state, which keeps sodium.h out of the header. The
// assertion stops the build if that state outgrows the storage.
crypto_hash_sha256_state& state(unsigned char* storage) {
    static_assert(sizeof(crypto_hash_sha256_state) <= 512, "hash state storage too small");
    return *reinterpret_cast<crypto_hash_sha256_state*>(storage);
}

}  // namespace

ContentHasher::ContentHasher() { crypto_hash_sha256_init(&state(state_)); }

void ContentHasher::add(std::string_view bytes) {
    crypto_hash_sha256_update(&state(state_), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Ends the hash; the hasher must not be used again afterwards.
std::string ContentHasher::finish() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state(state_), digest);
    return hex(digest, sizeof digest);
}

std::string contentHash(std::string_view bytes) {
    ContentHasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

Result<std::string> fileContentHash(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(path + ": cannot open");
    ContentHasher hasher;
    char buffer[1 << 16];
    // The last short read sets the fail state but still has bytes to hash: 70,000 bytes arrive as
    // 65,536 and then 4,464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        hasher.add(std::string_view(buffer, static_cast<size_t>(file.gcount())));
    if (file.bad()) return fail(path + ": read error");
    return hasher.finish();
}

}  // namespace platform
