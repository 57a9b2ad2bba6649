#pragma once
// The SQLite file behind the preferences stores. Each store keeps its values in its own
// table of the one database and commits its changes in one transaction (WAL journal),
// so a crash mid-save leaves the last committed save intact.
//
// A file that is not a database is moved aside under a timestamped name and a fresh one
// is started. When no file can be opened at all (read-only folder, missing disk) the
// database is "unavailable": stores still work from memory and every save reports why.
// Main thread only.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/prefs_value.h"
#include "platform/result.h"

struct sqlite3;

namespace platform {

struct PrefsChange {
    std::string key;
    const PrefsValue* value = nullptr;  // none = delete the key; must outlive commit()
};

// One table's part of a commit. `owned` keeps values made only for the commit (sealed
// forms) alive; changes may point into it.
struct PrefsTableChanges {
    std::string table;
    bool clearFirst = false;
    bool asBlobs = false;
    std::vector<PrefsChange> changes;
    std::deque<PrefsValue> owned;
};

class PrefsDatabase {
public:
    // Never fails: see available() and openError().
    static std::shared_ptr<PrefsDatabase> open(const std::filesystem::path& file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool available() const { return db_ != nullptr; }
    // Opened from a write-protected file: values load, saves fail.
    bool readOnly() const { return readOnly_; }
    const std::string& openError() const { return openError_; }
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved at open; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // Every row of `table`. Text columns read as strings, blobs as byte strings.
    Result<std::map<std::string, PrefsValue>> load(const std::string& table);

    // Applies `changes` (after deleting every row first when `clearFirst`) in one
    // transaction; strings go in as blobs when `asBlobs`. On failure nothing is applied.
    Status commit(const std::string& table, bool clearFirst, const std::vector<PrefsChange>& changes,
                  bool asBlobs = false);
    // Applies the changes of several tables in ONE transaction: all land or none does.
    Status commit(const std::vector<const PrefsTableChanges*>& tables);

    // While a hold stands, the stores on this database stage their changes and answer a
    // save with success without committing; whoever holds commits them all at the end
    // (GamePrefs::OneCommit), so one operation that saves several records lands at once.
    void holdCommits() { ++holds_; }
    bool commitsHeld() const { return holds_ > 0; }
    void noteHeldSave() { heldSaveAsked_ = true; }
    // Ends one hold; true when it was the last and a save was asked for meanwhile.
    bool releaseCommits();

    // Runs after every commit that landed, with the tables' names ("prefs+sealed"); tests
    // count commits or stop the process there.
    static inline std::function<void(const std::string& tables)> afterCommit;

private:
    explicit PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    Status openFile();
    Status ensureTable(const std::string& table);
    Status exec(const char* sql);
    Status applyTable(const PrefsTableChanges& part);
    std::string lastError() const;

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::string openError_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    int holds_ = 0;
    bool heldSaveAsked_ = false;
    std::vector<std::string> tables_;
    // Tables this run made in a file that held none of ours before it.
    std::vector<std::string> createdHere_;
};

}  // namespace platform
