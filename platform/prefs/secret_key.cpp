/*
 * Makes, reads and wipes the 32-byte key of the sealed preferences. loadOrCreateKeyFile() sets up
 * libsodium, then either hands an existing file to readKey() or writes a new one with owner-only
 * rights. Both ways end in a SecretKey, and the plain byte buffer on the stack is wiped once the
 * key object has its copy. Failures with the file come back as a Result message that names the
 * file, while a libsodium that won't start throws.
 */
#include "platform/prefs/secret_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "platform/owner_only.h"

namespace platform {

void ensureSodium() {
    // The static runs sodium_init() once, even with several threads arriving together. It returns
    // 1 when the library was already set up, so a negative value alone means failure.
    static const int initialised = sodium_init();
    if (initialised < 0) throw std::runtime_error("libsodium could not be initialised");
}

// Unlike a plain memset before destruction, sodium_memzero isn't optimised away.
SecretKey::~SecretKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

SecretKey SecretKey::generate() {
    ensureSodium();
    Bytes bytes;
    crypto_aead_xchacha20poly1305_ietf_keygen(bytes.data());
    SecretKey key(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return key;
}

namespace {

std::string errnoText() { return std::strerror(errno); }

Result<SecretKey> readKey(const std::filesystem::path& file) {
    // O_NOFOLLOW refuses a symbolic link as the last path part. The checks below use fstat on the
    // open descriptor, so they concern the very file that is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail("key file " + file.string() + ": " + errnoText());
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("key file " + file.string() + ": not a regular file");
    }
    if ((info.st_mode & 077) != 0) {
        engine::logger("prefs")->warn("key file {} was readable by others; narrowed to owner only", file.string());
        ::fchmod(fd, 0600);
    }
    if (info.st_size != static_cast<off_t>(SecretKey::kSize)) {
        ::close(fd);
        return fail("key file " + file.string() + ": holds " + std::to_string(info.st_size) + " bytes, expected " +
                    std::to_string(SecretKey::kSize));
    }
    SecretKey::Bytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // Zero means end of file. Treating it as an error ends the loop when the file shrinks
        // after the size check.
        if (n <= 0) {
            ::close(fd);
            sodium_memzero(bytes.data(), bytes.size());
            return fail("key file " + file.string() + ": short read");
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    SecretKey key(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return key;
}

}  // namespace

Result<SecretKey> loadOrCreateKeyFile(const std::filesystem::path& file) {
    ensureSodium();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return readKey(file);
    if (file.has_parent_path())
        if (Status made = createOwnerOnlyFolders(file.parent_path()); !made.ok())
            return fail("key file " + made.error());
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return readKey(file);  // another process made it first
        return fail("key file " + file.string() + ": " + errnoText());
    }
    ::fchmod(fd, 0600);  // whatever the umask
    SecretKey::Bytes bytes;
    crypto_aead_xchacha20poly1305_ietf_keygen(bytes.data());
    bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        sodium_memzero(bytes.data(), bytes.size());
        // A partial file left here would fail the size check in readKey() on the next run.
        std::filesystem::remove(file, ec);
        return fail("key file " + file.string() + ": could not be written");
    }
    engine::logger("prefs")->info("created key file {}", file.string());
    SecretKey key(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return key;
}

}  // namespace platform
