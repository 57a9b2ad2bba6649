#include "platform/prefs/encrypted_store.h"

#include <sodium.h>

#include <cassert>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {
const std::string kTable = "sealed";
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
            engine::logger("prefs")->error("sealed preference \"{}\" does not open ({}); treated as absent", name,
                                           plain.error());
        }
    }
}

std::string EncryptedStore::seal(const std::string& key, const std::string& plain) const {
    std::string out(kNonce + plain.size() + kTag, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &written, bytes(plain), plain.size(), bytes(key),
                                               key.size(), nullptr, nonce, key_.data());
    out.resize(kNonce + written);
    return out;
}

Result<std::string> EncryptedStore::open(const std::string& key, const std::string& sealed) const {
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
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void EncryptedStore::deleteKey(const std::string& key) {
    values_.erase(key);
    dirty_.insert(key);
}

void EncryptedStore::deleteAll() {
    values_.clear();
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

void EncryptedStore::markSaved() {
    dirty_.clear();
    clearAll_ = false;
}

Status EncryptedStore::save() {
    if (!hasUnsavedChanges())
        return database_->available() ? Status{} : fail("preferences unavailable: " + database_->openError());
    const PrefsTableChanges part = pendingChanges();
    Status committed = database_->commit({&part});
    if (!committed.ok()) {
        engine::logger("prefs")->error("sealed preferences save failed, changes kept in memory: {}",
                                       committed.error());
        return committed;
    }
    markSaved();
    return {};
}

}  // namespace platform
