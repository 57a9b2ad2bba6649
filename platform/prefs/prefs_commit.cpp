/*
 * Hands the pending changes of both stores to one PrefsDatabase::commit and marks both saved only
 * once it has succeeded; without a sealed store it is a plain save.
 */
#include "platform/prefs/prefs_commit.h"

#include "engine/core/log.h"

namespace platform {

Status saveTogether(PreferencesStore& plain, EncryptedStore* sealed) {
    if (!sealed) return plain.save();
    // This compares the database objects, so two objects opened on the same file are refused as
    // well.
    if (plain.sharedDatabase() != sealed->sharedDatabase())
        return fail("saving preferences together: the plain and the sealed store use different files (" +
                    plain.database().file().string() + ", " + sealed->database().file().string() + ")");
    PrefsDatabase& database = plain.database();
    if (!plain.hasUnsavedChanges() && !sealed->hasUnsavedChanges())
        return database.available() ? Status{} : fail("preferences unavailable: " + database.openError());
    if (database.commitsHeld()) {
        database.noteHeldSave();
        return {};
    }
    const PrefsTableChanges plainPart = plain.pendingChanges();
    const PrefsTableChanges sealedPart = sealed->pendingChanges();
    const PrefsTableChanges asidePart = sealed->pendingAsideChanges();
    // An empty aside part is left out because commit() runs ensureTable() for each part and would
    // create its table for nothing.
    Status committed = asidePart.changes.empty() ? database.commit({&plainPart, &sealedPart})
                                                 : database.commit({&plainPart, &sealedPart, &asidePart});
    if (!committed.ok()) {
        engine::logger("prefs")->error("preferences save failed, changes kept in memory: {}", committed.error());
        return committed;
    }
    plain.markSaved();
    sealed->markSaved();
    return {};
}

}  // namespace platform
