#pragma once
// One save for what must land together: the plain preferences and the sealed ones in a
// single transaction, so a crash or a failed write never leaves gems saved without the
// record they pay for (or the other way round).
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/preferences_store.h"
#include "platform/result.h"

namespace platform {

// Commits the unsaved changes of `plain` and of `sealed` (may be null) in ONE transaction
// of their shared database. On failure nothing lands and both stores keep their changes for
// the next save. Stores on two different databases are refused, nothing saved.
Status saveTogether(PreferencesStore& plain, EncryptedStore* sealed);

}  // namespace platform
