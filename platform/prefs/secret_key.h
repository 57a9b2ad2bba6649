#pragma once
// The key that seals the encrypted preferences, kept in its own file (created on first
// run, readable by the owner only). The key bytes are wiped when the object goes away
// and never logged.
#include <array>
#include <filesystem>

#include "platform/result.h"

namespace platform {

class SecretKey {
public:
    static constexpr std::size_t kSize = 32;  // XChaCha20-Poly1305 key length
    using Bytes = std::array<unsigned char, kSize>;

    explicit SecretKey(const Bytes& bytes) : bytes_(bytes) {}
    SecretKey(const SecretKey&) = default;
    SecretKey& operator=(const SecretKey&) = default;
    ~SecretKey();

    const unsigned char* data() const { return bytes_.data(); }

    // A fresh random key.
    static SecretKey generate();

private:
    Bytes bytes_{};
};

// Reads the key file, or creates it with a new random key and mode 0600 when it is
// missing. A key file open to others is narrowed to 0600 and logged; one of the wrong
// size is an error (the caller decides whether to go on without the sealed store).
Result<SecretKey> loadOrCreateKeyFile(const std::filesystem::path& file);

// libsodium must be initialised before any use; safe to call often and from any thread.
void ensureSodium();

}  // namespace platform
