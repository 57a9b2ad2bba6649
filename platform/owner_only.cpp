/*
 * Creates folders and files closed to other users, and strips group and other rights from existing
 * regular files.
 */
#include "platform/owner_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

Status createOwnerOnlyFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    // Collects missing levels from the bottom up, for mkdir to make in reverse: with /a present,
    // /a/b/c collects /a/b/c and /a/b, and /a/b is made first.
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);) {
        missing.push_back(p);
        std::filesystem::path up = p.parent_path();
        if (up == p) break;
        p = up;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return fail("folder " + it->string() + ": " + std::strerror(errno));
        ::chmod(it->c_str(), 0700);  // whatever the umask
    }
    return {};
}

Status createOwnerOnlyFile(const std::filesystem::path& file) {
    // O_EXCL makes the test and the creation one step.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        return {};
    }
    if (errno != EEXIST) return fail("file " + file.string() + ": " + std::strerror(errno));
    narrowToOwner(file);
    return {};
}

bool narrowToOwner(const std::filesystem::path& file) {
    struct stat info {};
    // lstat sees a link itself, so links are left alone.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) return false;
    // The owner's bits stay as they are: 0644 becomes 0600, 0755 becomes 0700.
    return ::chmod(file.c_str(), info.st_mode & 0700) == 0;
}

}  // namespace platform
