#pragma once
// The player's files (saved progress, logs, analytics, the key) are the owner's alone: new
// ones are made readable by the owner only, folders made for them are closed to others,
// and an existing file left open to others is narrowed. A folder that was there before is
// never changed: a data folder set to /tmp or the home folder keeps its mode.
#include <filesystem>

#include "platform/result.h"

namespace platform {

// Makes `folder` and its missing parents; each one made here gets mode 0700.
Status createOwnerOnlyFolders(const std::filesystem::path& folder);
// Creates `file` empty with mode 0600 when it does not exist; an existing file is narrowed.
Status createOwnerOnlyFile(const std::filesystem::path& file);
// Narrows an existing regular file that group or others may use to 0600; true when it did.
// A missing file stays missing.
bool narrowToOwner(const std::filesystem::path& file);

}  // namespace platform
