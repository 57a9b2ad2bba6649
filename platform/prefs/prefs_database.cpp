/*
 * Keeps key and value rows in the tables of one SQLite file. open() checks the file, moves a
 * damaged one aside and, if nothing can be opened, still returns an object, on which load() and
 * commit() fail with openError_. load() reads a whole table; commit() writes the changes of
 * several tables in one transaction through applyTable(). Both create tables on first use with
 * ensureTable(), except on a read-only file, which can be loaded but not committed to. commit()
 * does not look at the hold count itself, so the stores ask commitsHeld() before calling it.
 */
#include "platform/prefs/prefs_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "platform/owner_only.h"

namespace platform {
namespace {

// Table names are ours, never outside input; keep them to plain identifiers anyway.
[[maybe_unused]] bool isPlainIdentifier(const std::string& name) {
    // Names are joined into the SQL text, since a bound parameter cannot stand for a table name.
    // Only lower-case letters and underscores pass: "prefs" does, "prefs2" does not.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '_';
    });
}

std::string timestamp() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    // The text has whole seconds, so two calls in one second give the same name; open() adds a
    // counter for that case.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        rc_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    // Finalizing a null statement does nothing, so one that failed to prepare needs no special
    // case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool prepared() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

}  // namespace

std::shared_ptr<PrefsDatabase> PrefsDatabase::open(const std::filesystem::path& file) {
    std::shared_ptr<PrefsDatabase> database(new PrefsDatabase(file));
    auto log = engine::logger("prefs");
    Status opened = database->openFile();
    // A file that does not exist after the failed attempt has nothing to keep, so that case goes
    // straight to working from memory.
    if (!opened.ok() && std::filesystem::exists(file)) {
        // Garbage or a damaged file: keep it for inspection and start afresh.
        std::filesystem::path aside = file;
        aside += ".broken-" + timestamp();
        // The name is rebuilt from the original path each round, so counters do not pile up: after
        // the plain timestamp come "-1", then "-2", until a free name is found.
        for (int n = 1; std::filesystem::exists(aside); ++n) {
            aside = file;
            aside += ".broken-" + timestamp() + "-" + std::to_string(n);
        }
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (!ec) {
            // SQLite finds these files by the database's name, so leftovers of the moved file
            // would be taken for the fresh one's. A missing one is no error.
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path side = file;
                side += suffix;
                std::filesystem::remove(side, ec);
            }
            log->error("preferences file {} is damaged ({}); moved it to {} and started a fresh one",
                       file.string(), opened.error(), aside.string());
            database->movedAside_ = aside;
            opened = database->openFile();
        } else {
            log->error("preferences file {} is damaged ({}) and could not be moved aside: {}",
                       file.string(), opened.error(), ec.message());
        }
    }
    if (!opened.ok()) {
        database->openError_ = opened.error();
        log->error("preferences work from memory only: {}", opened.error());
    }
    return database;
}

PrefsDatabase::~PrefsDatabase() {
    if (db_) sqlite3_close_v2(db_);
}

// SQLite keeps only the error of the latest call on the connection, so read this before making
// another.
std::string PrefsDatabase::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

Status PrefsDatabase::exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    // The message belongs to SQLite and is copied before it is freed; it can be null, and then the
    // text for the code stands in.
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return fail(text);
}

Status PrefsDatabase::openFile() {
    // Saved progress is the player's alone: the file, its journal (SQLite gives the "-wal" and
    // "-shm" files the database's mode) and the folders made for it.
    if (file_.has_parent_path()) (void)createOwnerOnlyFolders(file_.parent_path());
    (void)createOwnerOnlyFile(file_);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_;
        side += suffix;
        narrowToOwner(side);
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a connection, which holds the error text and must
        // be closed. It is null only when memory ran out, and closing null does nothing.
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return fail("cannot open " + file_.string() + ": " + text);
    }
    db_ = db;
    // A lock held by another connection is waited for up to 100 ms before the call fails as busy.
    sqlite3_busy_timeout(db_, 100);
    // The check and journal statements are still alive when this runs; sqlite3_close_v2 allows
    // that and frees the connection once the last is finalized. Callers pass lastError() as an
    // argument, so its text is copied before the close.
    auto failWith = [&](const std::string& what, const std::string& why) -> Status {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return fail(file_.string() + ": " + what + ": " + why);
    };
    // Reading the schema is what detects a file that is not a database.
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.prepared()) return failWith("check", lastError());
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW) return failWith("check", lastError());
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        // A sound file gives the single row "ok"; otherwise the first row describes a problem and
        // becomes the reason.
        if (!verdict || std::string(verdict) != "ok")
            return failWith("check", verdict ? verdict : "no verdict");
    }
    // SQLite may open a write-protected file read-only although read-write was asked, and still
    // report success. Returning here also skips the journal change, which has to write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Keep what was saved readable; saves report the reason.
        readOnly_ = true;
        tables_.clear();
        return {};
    }
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (!wal.prepared() || sqlite3_step(wal.get()) != SQLITE_ROW)
            return failWith("journal", lastError());
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (!mode || std::string(mode) != "wal") return failWith("journal", "WAL mode refused");
    }
    // NORMAL in WAL mode: a committed save survives the process being killed; only a
    // power loss may roll back the newest saves, never leaving a half-written one.
    if (Status s = exec("PRAGMA synchronous=NORMAL"); !s.ok()) return failWith("synchronous", s.error());
    tables_.clear();
    return {};
}

Status PrefsDatabase::ensureTable(const std::string& table) {
    assert(isPlainIdentifier(table));
    // Each table is probed and created once per open connection; later loads and commits stop
    // here.
    if (std::find(tables_.begin(), tables_.end(), table) != tables_.end()) return {};
    // A file that already holds tables this run did not make is not new: a table missing
    // from it was dropped (by hand, or a damaged file), and every value in it is gone.
    bool missing = false, present = false;
    {
        Statement probe(db_, "SELECT name FROM sqlite_schema WHERE type='table'");
        bool others = false;
        while (probe.prepared() && sqlite3_step(probe.get()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(probe.get(), 0));
            const std::string found = name ? name : "";
            if (found == table) present = true;
            else if (found.rfind("sqlite_", 0) == 0) continue;
            else if (std::find(createdHere_.begin(), createdHere_.end(), found) == createdHere_.end()) others = true;
        }
        // On a fresh file the first table finds no others, and the second finds only the first,
        // which is in createdHere_, so neither counts as missing. If the first came from an
        // earlier run, a second that is absent is reported.
        missing = !present && others;
    }
    // The value column has no declared type, so SQLite keeps each value in the kind it was bound
    // with; load() relies on this to tell integers, floats and texts apart.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    if (Status s = exec(sql.c_str()); !s.ok()) return fail("preferences table " + table + ": " + s.error());
    if (missing) {
        engine::logger("prefs")->error(
            "preferences file {} holds other tables but not \"{}\" (dropped, or the file is damaged); its values "
            "start empty",
            file_.string(), table);
    } else if (!present) {
        createdHere_.push_back(table);
    }
    tables_.push_back(table);
    return {};
}

Result<std::map<std::string, PrefsValue>> PrefsDatabase::load(const std::string& table) {
    if (!db_) return fail("preferences unavailable: " + openError_);
    // A read-only file cannot be given the table, so an absent one reads as an empty map instead
    // of an error.
    if (readOnly_) {
        Statement probe(db_, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name='" + table + "'");
        if (!probe.prepared()) return fail("reading " + table + ": " + lastError());
        if (sqlite3_step(probe.get()) != SQLITE_ROW) return std::map<std::string, PrefsValue>{};
    } else if (Status s = ensureTable(table); !s.ok()) {
        return fail(s.error());
    }
    Statement select(db_, "SELECT key, value FROM " + table);
    if (!select.prepared()) return fail("reading " + table + ": " + lastError());
    std::map<std::string, PrefsValue> rows;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The byte count, not a closing zero, sets the length, so a key with zero bytes inside
        // stays whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER:
                rows[key] = static_cast<std::int32_t>(sqlite3_column_int64(row, 1));
                break;
            case SQLITE_FLOAT:
                // applyTable() widened a float to a double, which is exact, so narrowing it gives
                // the same float back.
                rows[key] = static_cast<float>(sqlite3_column_double(row, 1));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                rows[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
                break;
            }
            case SQLITE_BLOB: {
                // SQLite returns null for an empty blob; the "" with length 0 turns it into an
                // empty string.
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, 1));
                rows[key] = std::string(blob ? blob : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
                break;
            }
            default:
                break;  // NULL: treat as absent
        }
    }
    // The loop also ends on an error. The rows read so far are then dropped, so half a table is
    // not mistaken for all of it.
    if (rc != SQLITE_DONE) return fail("reading " + table + ": " + lastError());
    return rows;
}

Status PrefsDatabase::commit(const std::string& table, bool clearFirst, const std::vector<PrefsChange>& changes,
                             bool asBlobs) {
    PrefsTableChanges part;
    part.table = table;
    part.clearFirst = clearFirst;
    part.asBlobs = asBlobs;
    part.changes = changes;
    return commit({&part});
}

Status PrefsDatabase::applyTable(const PrefsTableChanges& part) {
    const std::string& table = part.table;
    // Runs inside the transaction commit() has opened, so the clear and the writes after it land
    // or roll back together.
    if (part.clearFirst) {
        std::string sql = "DELETE FROM " + table;
        if (Status s = exec(sql.c_str()); !s.ok()) return s;
    }
    Statement upsert(db_, "INSERT INTO " + table +
                                 " (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove(db_, "DELETE FROM " + table + " WHERE key = ?1");
    if (!upsert.prepared() || !remove.prepared()) return fail(lastError());
    for (const PrefsChange& change : part.changes) {
        sqlite3_stmt* stmt = change.value ? upsert.get() : remove.get();
        // The two statements serve all changes of the part, and one that has been stepped must be
        // reset before it accepts new bindings.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so the key and
        // the value must stay unchanged until the step below is over.
        sqlite3_bind_text(stmt, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (change.value) {
            if (const auto* i = std::get_if<std::int32_t>(&*change.value)) {
                sqlite3_bind_int64(stmt, 2, *i);
            } else if (const auto* f = std::get_if<float>(&*change.value)) {
                sqlite3_bind_double(stmt, 2, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*change.value);
                if (part.asBlobs)
                    sqlite3_bind_blob64(stmt, 2, s.data(), s.size(), SQLITE_STATIC);
                else
                    sqlite3_bind_text64(stmt, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        // Removing a key that has no row also ends in SQLITE_DONE, so deleting a value that was
        // never saved is no failure.
        if (sqlite3_step(stmt) != SQLITE_DONE) return fail("key \"" + change.key + "\": " + lastError());
    }
    return {};
}

Status PrefsDatabase::commit(const std::vector<const PrefsTableChanges*>& tables) {
    std::string names;
    for (const PrefsTableChanges* part : tables) {
        assert(part);
        names += (names.empty() ? "" : "+") + part->table;
    }
    if (!db_) return fail("preferences unavailable: " + openError_);
    if (readOnly_) return fail("saving " + names + ": " + file_.string() + " is read-only");
    // Tables are made before the transaction begins. Inside it, a rollback would undo them while
    // tables_ still listed them as present.
    for (const PrefsTableChanges* part : tables)
        if (Status s = ensureTable(part->table); !s.ok()) return s;
    // IMMEDIATE takes the write lock now, so a busy database fails here, before any row has
    // changed.
    if (Status s = exec("BEGIN IMMEDIATE"); !s.ok()) return fail("saving " + names + ": " + s.error());
    auto rollback = [&](const std::string& table, const std::string& why) -> Status {
        (void)exec("ROLLBACK");  // may already be rolled back by SQLite
        return fail("saving " + table + ": " + why);
    };
    for (const PrefsTableChanges* part : tables)
        if (Status s = applyTable(*part); !s.ok()) return rollback(part->table, s.error());
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so it is
    // rolled back too.
    if (Status s = exec("COMMIT"); !s.ok()) return rollback(names, s.error());
    if (afterCommit) afterCommit(names);
    return {};
}

bool PrefsDatabase::releaseCommits() {
    assert(holds_ > 0);
    if (holds_ > 0) --holds_;
    // With two nested holds the inner release goes from 2 to 1 and answers false; the outer one
    // reaches 0 and answers true if a save was asked for meanwhile. The caller must then do the
    // save, as the request is forgotten here.
    if (holds_ > 0 || !heldSaveAsked_) return false;
    heldSaveAsked_ = false;
    return true;
}

}  // namespace platform
