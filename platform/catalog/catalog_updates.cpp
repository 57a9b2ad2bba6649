// Content updates: compare with the server's catalog, install a newer one, and fetch the
// files it needs into the cache. A file is only ever used under its content hash, after
// the bytes were checked, so a half-finished or damaged download is never read.
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/catalog/catalog_core.h"
#include "platform/catalog/content_hash.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Percent-encodes a path for a URL byte by byte and keeps '/' so that folders survive. A space
// (0x20) becomes "%20", and a UTF-8 letter made of the bytes C3 A9 becomes "%C3%A9".
std::string escapePath(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// Stores the step before posting the queue entry, so the entry finds it. If wait() runs the step
// first, the entry has nothing left to do; its copy of op keeps the operation alive until then.
template <class Op>
void deliverToMain(const std::shared_ptr<Op>& op, std::function<void()> apply) {
    op->deliver(std::move(apply));
    engine::MainThreadQueue::instance().post([op] { op->runDelivered(); });
}

}  // namespace

// Without a content server this succeeds at once with no ids. Otherwise a worker fetches and
// parses the catalog, and the main thread compares versions and keeps a differing catalog in
// fetched_ for updateCatalogs(). Nothing is installed here.
std::shared_ptr<CatalogCheck> CatalogCore::checkForCatalogUpdates() {
    auto op = std::make_shared<CatalogCheck>();
    if (settings.contentServer.empty()) {
        op->complete("");
        return op;
    }
    const std::string url = settings.contentServer + "/catalog.json";
    // Holds the core weakly, so a pending check does not keep it alive; the main-thread step locks
    // it again and fails the operation if it has gone.
    workers.post([weak = weak_from_this(), op, url, fetch = fetcher.get(), timeout = settings.timeoutMs] {
        auto text = fetch->fetchText(url, timeout);
        auto parsed = text ? CatalogData::fromJson(*text, url) : Result<CatalogData>(fail(text.error()));
        deliverToMain(op, [weak, op, parsed = std::move(parsed)]() mutable {
            auto core = weak.lock();
            if (!core) return op->complete("the catalog was closed");
            if (!parsed) {
                engine::logger("catalog")->warn("update check failed: {}", parsed.error());
                return op->complete(parsed.error());
            }
            // Tests for a different version, not a higher one. The id is copied out before the
            // parsed catalog is moved into fetched_.
            if (parsed->version != core->current.version) {
                op->ids_.push_back(parsed->id);
                std::lock_guard lock(core->fetchedMutex_);
                core->fetched_ = std::make_shared<CatalogData>(std::move(parsed).value());
            }
            op->complete("");
        });
    });
    return op;
}

// Installs the catalog that an earlier check left in fetched_; it does no network work and is
// complete when it returns. An empty id list succeeds without installing anything, while ids that
// don't include the fetched catalog fail.
std::shared_ptr<CatalogUpdate> CatalogCore::updateCatalogs(const std::vector<std::string>& ids) {
    auto op = std::make_shared<CatalogUpdate>();
    std::shared_ptr<CatalogData> next;
    {
        std::lock_guard lock(fetchedMutex_);
        next = fetched_;
    }
    if (!next || std::find(ids.begin(), ids.end(), next->id) == ids.end()) {
        op->complete(ids.empty() ? std::string() : "no newer catalog was found by a check for these ids");
        return op;
    }
    // Must be worked out before current is replaced, since it compares the two catalogs. The set
    // reports a bundle once however many of its entries changed; an entry without a bundle is
    // reported by its address. Entries that exist only in the old catalog are not reported.
    std::set<std::string> keys;
    for (const CatalogEntry& entry : next->entries) {
        const CatalogEntry* old = current.find(entry.address);
        if (!old || old->hash != entry.hash) keys.insert(entry.bundle.empty() ? entry.address : entry.bundle);
    }
    if (settings.cacheDir.empty()) {
        op->complete("no cache folder to install the catalog in");
        return op;
    }
    // Written to disk before memory changes: if the write fails, current and fetched_ stay as they
    // were and the update can be tried again.
    if (Status written = writeFileAtomically(settings.cacheDir + "/catalog.json", next->toJson()); !written) {
        op->complete(written.error());
        return op;
    }
    // Replaces the entries, so CatalogEntry pointers obtained from dependencies() must not be kept
    // across this call.
    current = *next;
    {
        std::lock_guard lock(fetchedMutex_);
        fetched_.reset();
    }
    op->updated_.push_back({current.id, {keys.begin(), keys.end()}});
    op->complete("");
    return op;
}

// Widens the entries chosen by the keys to everything in the same bundles. If the keys resolve to
// entry 4 in a bundle shared with entries 1 and 7, the result is 1, 4, 7; an entry without a
// bundle brings in only itself. The result is in catalog order without repeats, and its pointers
// refer into current.
std::vector<const CatalogEntry*> CatalogCore::dependencies(const std::vector<std::string>& keys, MergeMode mode) const {
    std::set<std::string> bundles;
    std::set<int> chosen;
    for (int index : current.resolve(keys, mode)) {
        chosen.insert(index);
        if (!current.entries[index].bundle.empty()) bundles.insert(current.entries[index].bundle);
    }
    std::vector<const CatalogEntry*> out;
    for (size_t i = 0; i < current.entries.size(); ++i) {
        const CatalogEntry& e = current.entries[i];
        if (chosen.count(static_cast<int>(i)) || (!e.bundle.empty() && bundles.count(e.bundle))) out.push_back(&e);
    }
    return out;
}

std::shared_ptr<DownloadSize> CatalogCore::getDownloadSize(const std::vector<std::string>& keys) {
    auto op = std::make_shared<DownloadSize>();
    for (const CatalogEntry* e : dependencies(keys, MergeMode::Union))
        if (localPath(*e).empty()) op->bytes_ += e->size;
    op->complete("");
    return op;
}

// Picks the missing files on the calling thread, then fetches, checks and installs them one after
// another in a single worker job. A failed file doesn't stop the rest: its error is noted and
// files already installed stay in place.
std::shared_ptr<Download> CatalogCore::downloadDependencies(const std::vector<std::string>& keys, MergeMode mode) {
    auto op = std::make_shared<Download>();
    std::vector<CatalogEntry> needed;
    std::set<std::string> hashes;  // two addresses may share one file
    for (const CatalogEntry* e : dependencies(keys, mode))
        if (localPath(*e).empty() && hashes.insert(e->hash).second) {
            // Copied, because the worker may still be reading the entries after current has been
            // replaced. total_ is also final before the job is posted, so the worker can read it
            // without a lock.
            needed.push_back(*e);
            op->total_ += e->size;
        }
    // Comes before the settings check, so content that is already present succeeds even with no
    // server or cache folder.
    if (needed.empty()) {
        op->complete("");
        return op;
    }
    if (settings.contentServer.empty() || settings.cacheDir.empty()) {
        op->complete("content is missing and there is no content server or cache folder to fetch it");
        return op;
    }
    workers.post([op, needed = std::move(needed), server = settings.contentServer, cache = settings.cacheDir,
                  fetch = fetcher.get(), timeout = settings.timeoutMs] {
        std::error_code ec;
        fs::create_directories(cache + "/partial", ec);
        fs::create_directories(cache + "/files", ec);
        std::int64_t done = 0;
        std::string errors;
        auto note = [&errors](const std::string& e) { errors += (errors.empty() ? "" : "; ") + e; };
        for (const CatalogEntry& entry : needed) {
            const std::string part = cache + "/partial/" + entry.hash + ".part";
            // Resumes after the bytes an earlier attempt left: a 400-byte partial of a 1000-byte
            // file asks for the rest from offset 400. A partial longer than the entry, or one
            // whose size can't be read, is removed and started again.
            std::int64_t offset = fs::exists(part, ec) ? static_cast<std::int64_t>(fs::file_size(part, ec)) : 0;
            if (ec || offset > entry.size) {
                fs::remove(part, ec);
                offset = 0;
            }
            const std::string url = server + "/files/" + escapePath(entry.file);
            auto fetched = fetch->fetchFile(
                url, part, offset,
                [&](std::int64_t now) {
                    // The callback's value already includes resumed bytes. With 1000 bytes done,
                    // 500 of the current file and 4000 in total, progress is 0.375. The cap leaves
                    // 1 to complete(), and the test avoids dividing by zero when the entries have
                    // no size.
                    if (op->total_ > 0)
                        op->setProgress(std::min(0.999f, static_cast<float>(done + now) / static_cast<float>(op->total_)));
                },
                timeout);
            if (!fetched) {
                note(entry.address + ": " + fetched.error());  // the partial file stays for a resume
                continue;
            }
            // Hashes the whole partial file, including bytes kept from earlier attempts. On a
            // mismatch it is deleted, because resuming would only append to bad data.
            auto hash = fileContentHash(part);
            if (!hash || *hash != entry.hash) {
                fs::remove(part, ec);
                note(entry.address + ": content does not match its hash, download discarded");
                continue;
            }
            // The file gets its final name only after the hash matched, so an interrupted transfer
            // leaves nothing under files.
            fs::rename(part, cache + "/files/" + entry.hash, ec);
            if (ec) {
                note(entry.address + ": cannot install: " + ec.message());
                continue;
            }
            done += entry.size;
        }
        deliverToMain(op, [op, errors] {
            if (!errors.empty()) engine::logger("catalog")->error("download failed: {}", errors);
            op->complete(errors);
        });
    });
    return op;
}

}  // namespace platform
