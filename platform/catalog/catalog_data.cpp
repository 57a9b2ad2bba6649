/*
 * Holds the catalog's entries in memory, answers key lookups and converts to and from JSON.
 * finalize() ties it together: it sorts the entries, builds the lookup maps of indices into them
 * and hashes them into the version. It must run after any change to the entries, since lookups,
 * merging and the version all depend on its result. fromJson() checks the fields, calls finalize()
 * itself and compares the version it gets with the one in the file.
 */
#include "platform/catalog/catalog_data.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/catalog/content_hash.h"
#include "platform/json/json.h"

namespace platform {
namespace {

// Used in both directions. The names are stored in catalog files and hashed into the version, so
// renaming one makes existing catalogs fail to load.
constexpr std::pair<AssetKind, std::string_view> kKindNames[] = {
    {AssetKind::Scene, "scene"},   {AssetKind::Template, "template"}, {AssetKind::Level, "level"},
    {AssetKind::Sprite, "sprite"}, {AssetKind::Shape, "shape"},       {AssetKind::Skeleton, "skeleton"},
    {AssetKind::Clip, "clip"},     {AssetKind::Text, "text"},         {AssetKind::Data, "data"},
};

// Upper-case digits are refused, so a hash has one spelling and can be compared as text.
// CatalogCore::localPath() also uses it as a file name.
bool isHex64(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Catalog files come from a server: a file name must stay inside the content folder.
bool isSafeRelativePath(const std::string& path) {
    // Refuses absolute paths, Windows separators and drive letters, which the split on '/' below
    // would not notice.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound includes the end of the text so that a trailing slash is caught: for "a/" the
    // second round starts at 2, finds an empty part and refuses the path. For "a/b" the last part
    // ends at 3, start becomes 4 and the loop stops.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string_view assetKindName(AssetKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "data";
}

// Leaves out unchanged when the name is unknown.
bool parseAssetKind(std::string_view name, AssetKind& out) {
    for (const auto& [k, n] : kKindNames)
        if (n == name) {
            out = k;
            return true;
        }
    return false;
}

void CatalogData::finalize() {
    // Sorting comes first because the maps below store positions in this list.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
    byAddress_.clear();
    byLabel_.clear();
    byBundle_.clear();
    std::string digest;
    for (size_t i = 0; i < entries.size(); ++i) {
        CatalogEntry& e = entries[i];
        std::sort(e.labels.begin(), e.labels.end());
        // Order and repeats of labels in the source must not alter the version, and a repeated
        // label would list the entry twice in byLabel_.
        e.labels.erase(std::unique(e.labels.begin(), e.labels.end()), e.labels.end());
        byAddress_[e.address] = static_cast<int>(i);
        // Entries are visited in ascending order, so each index list comes out sorted, as the set
        // operations in resolve() require.
        for (const std::string& label : e.labels) byLabel_[label].push_back(static_cast<int>(i));
        if (!e.bundle.empty()) byBundle_[e.bundle].push_back(static_cast<int>(i));
        // The separators keep neighbouring fields apart: address "ab" with file "c" must not hash
        // like "a" with "bc". The id is not part of the digest, so two catalogs that differ only
        // in id have the same version.
        digest += e.address + '\n' + e.file + '\n' + std::string(assetKindName(e.kind)) + '\n' + e.hash + '\n' +
                  std::to_string(e.size) + '\n' + e.bundle + '\n';
        for (const std::string& label : e.labels) digest += label + ',';
        digest += '\n';
    }
    version = contentHash(digest);
}

// The pointer leads into entries, so it is valid only until that list is changed or the catalog is
// assigned over. Returns null for an unknown address.
const CatalogEntry* CatalogData::find(std::string_view address) const {
    const auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries[it->second];
}

// An address wins over a label and a label over a bundle. The lists are not combined, so a label
// with the same name as an address can't be reached by it.
std::vector<int> CatalogData::resolve(std::string_view key) const {
    if (const auto it = byAddress_.find(key); it != byAddress_.end()) return {it->second};
    if (const auto it = byLabel_.find(key); it != byLabel_.end()) return it->second;
    if (const auto it = byBundle_.find(key); it != byBundle_.end()) return it->second;
    return {};
}

std::vector<int> CatalogData::resolve(const std::vector<std::string>& keys, MergeMode mode) const {
    std::vector<std::string> unique;
    for (const std::string& key : keys)
        if (std::find(unique.begin(), unique.end(), key) == unique.end()) unique.push_back(key);
    std::vector<int> result;
    bool first = true;
    for (const std::string& key : unique) {
        std::vector<int> found = resolve(key);
        switch (mode) {
            case MergeMode::UseFirst:
                // Keys that name nothing are passed over; if none names anything, the empty result
                // is returned at the end.
                if (!found.empty()) return found;
                break;
            case MergeMode::Union: {
                std::vector<int> merged;
                // Both lists are sorted, so an entry named by two keys appears once: {0, 2} and
                // {1, 2} give {0, 1, 2}.
                std::set_union(result.begin(), result.end(), found.begin(), found.end(), std::back_inserter(merged));
                result = std::move(merged);
                break;
            }
            case MergeMode::Intersection: {
                // The first key has to seed the result, since intersecting with the initial empty
                // list would always give nothing. A key without entries counts too and empties the
                // intersection.
                if (first) {
                    result = std::move(found);
                } else {
                    std::vector<int> merged;
                    std::set_intersection(result.begin(), result.end(), found.begin(), found.end(),
                                          std::back_inserter(merged));
                    result = std::move(merged);
                }
                break;
            }
        }
        first = false;
    }
    return result;
}

std::vector<std::string> CatalogData::keys() const {
    // A name used both as a label and as a bundle is listed once, and the names come out sorted.
    // Addresses are not included.
    std::set<std::string> all;
    for (const auto& [label, _] : byLabel_) all.insert(label);
    for (const CatalogEntry& e : entries)
        if (!e.bundle.empty()) all.insert(e.bundle);
    return {all.begin(), all.end()};
}

std::string CatalogData::toJson() const {
    nlohmann::json out;
    out["id"] = id;
    // Written as it stands, so finalize() must have run since the last change, or fromJson() will
    // refuse the text.
    out["version"] = version;
    nlohmann::json list = nlohmann::json::array();
    for (const CatalogEntry& e : entries) {
        list.push_back({{"address", e.address}, {"file", e.file}, {"kind", assetKindName(e.kind)}, {"labels", e.labels},
                        {"hash", e.hash}, {"size", e.size}, {"bundle", e.bundle}});
    }
    out["entries"] = std::move(list);
    return out.dump(1);
}

Result<CatalogData> CatalogData::fromJson(std::string_view text, const std::string& source) {
    std::string why;
    const nlohmann::json root = parseRecordJson<nlohmann::json>(text, &why);
    if (!why.empty()) return fail(source + ": not valid JSON (" + why + ")");
    if (!root.is_object()) return fail(source + ": expected an object");
    CatalogData data;
    if (!root.contains("id") || !root["id"].is_string()) return fail(source + ": /id: expected a text");
    data.id = root["id"];
    if (!root.contains("entries") || !root["entries"].is_array()) return fail(source + ": /entries: expected a list");
    // Duplicates are refused because byAddress_ holds one index per address, and the other entry
    // could not be found by its address.
    std::set<std::string> seen;
    for (size_t i = 0; i < root["entries"].size(); ++i) {
        const nlohmann::json& e = root["entries"][i];
        const std::string at = source + ": /entries/" + std::to_string(i);
        if (!e.is_object()) return fail(at + ": expected an object");
        CatalogEntry entry;
        for (const char* field : {"address", "file", "kind", "hash", "bundle"})
            if (!e.contains(field) || !e[field].is_string()) return fail(at + "/" + field + ": expected a text");
        entry.address = e["address"];
        entry.file = e["file"];
        entry.hash = e["hash"];
        entry.bundle = e["bundle"];
        if (entry.address.empty()) return fail(at + "/address: empty");
        if (!seen.insert(entry.address).second) return fail(at + "/address: duplicate \"" + entry.address + "\"");
        if (!isSafeRelativePath(entry.file)) return fail(at + "/file: not a plain relative path");
        if (!isHex64(entry.hash)) return fail(at + "/hash: expected 64 hex digits");
        if (!parseAssetKind(e["kind"].get<std::string>(), entry.kind)) return fail(at + "/kind: unknown kind");
        // A size written as 12.0 is refused too, as JSON parsing treats it as a floating-point
        // number.
        if (!e.contains("size") || !e["size"].is_number_integer() || e["size"].get<std::int64_t>() < 0)
            return fail(at + "/size: expected a whole number of bytes");
        entry.size = e["size"];
        if (!e.contains("labels") || !e["labels"].is_array()) return fail(at + "/labels: expected a list");
        for (const auto& label : e["labels"]) {
            if (!label.is_string()) return fail(at + "/labels: expected texts");
            entry.labels.push_back(label);
        }
        data.entries.push_back(std::move(entry));
    }
    data.finalize();
    // finalize() has sorted the entries by now, so their order in the file doesn't matter. A
    // catalog without a version is accepted and gets the computed one.
    if (root.contains("version") && root["version"] != data.version)
        return fail(source + ": /version: does not match the entries (damaged catalog)");
    return data;
}

}  // namespace platform
