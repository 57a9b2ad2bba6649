#pragma once
// The catalog: every asset's address with its file, kind, labels, content hash, size and
// the download bundle it travels with, plus a version hash over all of it. Written at
// build time by ardenfall-catalog, served by the content server, read at start-up.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

enum class AssetKind { Scene, Template, Level, Sprite, Shape, Skeleton, Clip, Text, Data };

std::string_view assetKindName(AssetKind kind);
bool parseAssetKind(std::string_view name, AssetKind& out);

// How the assets of several keys combine. None and UseFirst are the same value: the
// first key that names anything decides.
enum class MergeMode { None = 0, UseFirst = 0, Union = 1, Intersection = 2 };

struct CatalogEntry {
    std::string address;
    std::string file;  // relative to the content folder
    AssetKind kind = AssetKind::Data;
    std::vector<std::string> labels;
    std::string hash;  // SHA-256 hex of the file
    std::int64_t size = 0;
    std::string bundle;  // entries of one bundle download together
};

class CatalogData {
public:
    std::string id = "ardenfall";
    std::string version;  // hash over the entries; equal versions mean equal content
    std::vector<CatalogEntry> entries;  // sorted by address

    // Sorts the entries, rebuilds the lookups and recomputes the version.
    void finalize();

    const CatalogEntry* find(std::string_view address) const;
    // Indices of the entries a key names: an address names itself, a label or a bundle its
    // assets, in address order. Empty when the key names nothing.
    std::vector<int> resolve(std::string_view key) const;
    // The entries of several keys combined by `mode` (keys taken without duplicates).
    std::vector<int> resolve(const std::vector<std::string>& keys, MergeMode mode) const;
    // Every label and bundle name in use.
    std::vector<std::string> keys() const;

    std::string toJson() const;
    // Checks every field; `source` names the file in errors.
    static Result<CatalogData> fromJson(std::string_view text, const std::string& source);

private:
    std::map<std::string, int, std::less<>> byAddress_;
    std::map<std::string, std::vector<int>, std::less<>> byLabel_;
    std::map<std::string, std::vector<int>, std::less<>> byBundle_;
};

}  // namespace platform
