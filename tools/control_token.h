#pragma once
// The token that guards a local server's test controls: 128 random bits as hex, written to a
// fresh file only its owner can read, so only the test that started the server can use them.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace ardenfall_tools {

// Makes the token, writes it to `file` and gives it in `token`; an error text, or "" on success.
inline std::string WriteControlToken(const std::string& file, std::string& token) {
    if (sodium_init() < 0) return "no secure random source";
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    ::unlink(file.c_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const std::size_t length = sizeof hex - 1;
    const bool written = fd >= 0 && ::write(fd, hex, length) == static_cast<ssize_t>(length);
    if (fd >= 0) ::close(fd);
    if (!written) return "--control-token-file " + file + ": cannot be written";
    token = hex;
    return {};
}

}  // namespace ardenfall_tools
