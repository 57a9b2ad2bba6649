/*
 * Keeps string preferences sealed with libsodium in a database table and decrypted in memory. The
 * constructor loads and opens the rows; reads and writes then touch only memory, with changed keys
 * noted in dirty_, until save() seals and commits them. A row that does not open reads as absent,
 * but its bytes stay in rejectedRows_ and move to a second table before a write or delete replaces
 * them. The commit comes first and markSaved() second, so a failed save keeps its changes pending.
 */
#include "platform/prefs/encrypted_store.h"

#include <sodium.h>

#include <cassert>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {
const std::string kTable = "sealed";
const std::string kAsideTable = "sealed_aside";
constexpr int kAsideSlots = 10;
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
}  // namespace

EncryptedStore::EncryptedStore(std::shared_ptr<PrefsDatabase> database, SecretKey key)
    : database_(std::move(database)), key_(std::move(key)) {
    assert(database_);
    ensureSodium();
    if (!database_->available()) return;
    auto rows = database_->load(kTable);
    if (!rows.ok()) {
        engine::logger("prefs")->error("sealed preferences could not be read, starting empty: {}", rows.error());
        return;
    }
    for (const auto& [name, stored] : rows.value()) {
        const auto* sealed = std::get_if<std::string>(&stored);
        Result<std::string> plain = sealed ? open(name, *sealed) : Result<std::string>(fail("not a sealed value"));
        if (plain.ok()) {
            values_[name] = std::move(plain.value());
        } else {
            ++rejected_;
            // A row of another type leaves an empty string here, which keepAside() still finds by
            // its key.
            rejectedRows_[name] = sealed ? *sealed : std::string();
            engine::logger("prefs")->error("sealed preference \"{}\" does not open ({}); treated as absent", name,
                                           plain.error());
        }
    }
    auto kept = database_->load(kAsideTable);
    if (!kept.ok()) {
        engine::logger("prefs")->error("sealed values kept aside could not be read: {}", kept.error());
        return;
    }
    for (const auto& [name, stored] : kept.value())
        if (const auto* bytes = std::get_if<std::string>(&stored)) aside_[name] = *bytes;
}

// Moves the stored bytes of a rejected row, or a freshly sealed copy of a readable value, to an
// aside name; returns an empty name when the key has neither.
std::string EncryptedStore::keepAside(const std::string& key) {
    std::string kept;
    if (auto it = rejectedRows_.find(key); it != rejectedRows_.end()) {
        kept = it->second;
        rejectedRows_.erase(it);
    } else if (auto v = values_.find(key); v != values_.end()) {
        // Sealed under the original key, not the aside name, because openKeptAside() strips the
        // suffix before opening.
        kept = seal(key, v->second);
    } else {
        return "";
    }
    std::string name = key + "_broken";
    // With all ten names taken the loop ends on _broken9 and its old content is replaced.
    for (int n = 1; n < kAsideSlots && aside_.count(name); ++n) name = key + "_broken" + std::to_string(n);
    aside_[name] = std::move(kept);
    asideDirty_.insert(name);
    values_.erase(key);
    // A dirty key without a value becomes a deletion in pendingChanges(), unless setString()
    // stores a new value first.
    dirty_.insert(key);
    return name;
}

std::vector<std::string> EncryptedStore::keptAside() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : aside_) names.push_back(name);
    return names;
}

Result<std::string> EncryptedStore::openKeptAside(const std::string& name) const {
    auto it = aside_.find(name);
    if (it == aside_.end()) return fail("nothing kept aside as \"" + name + "\"");
    // The last _broken is cut, so save_broken2 opens as save and a_broken_broken as a_broken.
    const std::size_t cut = name.rfind("_broken");
    return open(cut == std::string::npos ? name : name.substr(0, cut), it->second);
}

PrefsTableChanges EncryptedStore::pendingAsideChanges() const {
    PrefsTableChanges part;
    part.table = kAsideTable;
    part.asBlobs = true;
    for (const std::string& name : asideDirty_) {
        part.owned.emplace_back(aside_.at(name));
        // The change points into part.owned, so the part must live until its commit is over.
        part.changes.push_back({name, &part.owned.back()});
    }
    return part;
}

// The result is nonce, ciphertext, tag: three characters take 24 + 3 + 16 = 43 bytes. The key name
// is authenticated too, so a value copied under another name does not open.
std::string EncryptedStore::seal(const std::string& key, const std::string& plain) const {
    std::string out(kNonce + plain.size() + kTag, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not repeat under one key, so each sealing draws a new one.
    randombytes_buf(nonce, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &written, bytes(plain), plain.size(), bytes(key),
                                               key.size(), nullptr, nonce, key_.data());
    out.resize(kNonce + written);
    return out;
}

Result<std::string> EncryptedStore::open(const std::string& key, const std::string& sealed) const {
    // Also keeps the unsigned subtraction below from wrapping: 40 bytes hold an empty text, 39 are
    // refused.
    if (sealed.size() < kNonce + kTag) return fail("sealed value too short");
    std::string plain(sealed.size() - kNonce - kTag, '\0');
    unsigned long long written = 0;
    const unsigned char* nonce = bytes(sealed);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr,
                                                   nonce + kNonce, sealed.size() - kNonce, bytes(key), key.size(),
                                                   nonce, key_.data()) != 0)
        return fail("authentication failed");
    plain.resize(written);
    return plain;
}

bool EncryptedStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::string EncryptedStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void EncryptedStore::setString(const std::string& key, std::string value) {
    // The rejected bytes move aside first; the next save would otherwise overwrite the row.
    if (wasRejected(key)) keepAside(key);
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void EncryptedStore::deleteKey(const std::string& key) {
    if (wasRejected(key)) keepAside(key);
    values_.erase(key);
    dirty_.insert(key);
}

void EncryptedStore::deleteAll() {
    // Walks a copy, since keepAside() erases from rejectedRows_.
    for (const auto& [name, bytes] : std::map<std::string, std::string>(rejectedRows_)) keepAside(name);
    values_.clear();
    // Clearing the table covers the single deletions; asideDirty_ stays, so the copies just made
    // are still saved.
    dirty_.clear();
    clearAll_ = true;
}

PrefsTableChanges EncryptedStore::pendingChanges() const {
    PrefsTableChanges part;
    part.table = kTable;
    part.clearFirst = clearAll_;
    part.asBlobs = true;
    part.changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            part.changes.push_back({key, nullptr});
        } else {
            part.owned.emplace_back(seal(key, it->second));
            part.changes.push_back({key, &part.owned.back()});
        }
    }
    return part;
}

// Call only after a successful commit, or pending changes are forgotten.
void EncryptedStore::markSaved() {
    dirty_.clear();
    asideDirty_.clear();
    clearAll_ = false;
}

Status EncryptedStore::save() {
    if (!hasUnsavedChanges())
        return database_->available() ? Status{} : fail("preferences unavailable: " + database_->openError());
    // While commits are held this reports success with the changes still pending; nothing is
    // marked saved.
    if (database_->commitsHeld()) {
        database_->noteHeldSave();
        return {};
    }
    const PrefsTableChanges part = pendingChanges();
    const PrefsTableChanges aside = pendingAsideChanges();
    // Both tables go into one commit call, as a row's removal and its aside copy belong together.
    Status committed = aside.changes.empty() ? database_->commit({&part}) : database_->commit({&part, &aside});
    if (!committed.ok()) {
        engine::logger("prefs")->error("sealed preferences save failed, changes kept in memory: {}",
                                       committed.error());
        return committed;
    }
    markSaved();
    return {};
}

}  // namespace platform
