/*
 * Each lookup tries its XDG variable first and falls back to a folder below the home directory;
 * the paths are only built here, not created.
 */
#include "platform/settings/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path homeDir() {
    // An empty HOME counts as unset; then the password database is asked, with the temporary
    // directory as last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path xdgDir(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        std::filesystem::path path(value);
        if (path.is_absolute()) return path / "ardenfall";
    }
    return homeDir() / fallbackBelowHome / "ardenfall";
}

}  // namespace

std::filesystem::path userDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path userConfigDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
