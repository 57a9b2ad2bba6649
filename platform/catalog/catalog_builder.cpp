/*
 * Builds the content catalog from a source list and copies the listed files into a folder ready to
 * ship. buildCatalog() collects files through folder rules, adds the sounds named by clips.json,
 * then gives each entry its hash, size and extra labels and refuses duplicate addresses.
 * stageContent() takes that catalog with the same input, finds each file again, copies it and
 * writes catalog.json last. Problems are returned as texts that name the file or the place in the
 * list.
 */
#include "platform/catalog/catalog_builder.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/catalog/catalog_core.h"
#include "platform/catalog/content_hash.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One entry of the list's "folders": files below folder get this kind, these labels and this
// bundle. The address is a plain prefix with no slash added, so it must end in one where one is
// wanted.
struct FolderRule {
    std::string folder;
    AssetKind kind = AssetKind::Data;
    std::string address;
    std::vector<std::string> labels;
    std::string bundle;
};

Result<json> readJson(const std::string& path) {
    auto text = readWholeFile(path);
    if (!text) return fail(text.error());
    // Parsing without exceptions yields a discarded value for bad JSON, which becomes an error
    // naming the path.
    json tree = json::parse(*text, nullptr, false);
    if (tree.is_discarded()) return fail(path + ": not valid JSON");
    return tree;
}

// The at text says where in the list the value stands and only serves the error messages. An empty
// list is valid.
Result<std::vector<std::string>> textList(const json& value, const std::string& at) {
    if (!value.is_array()) return fail(at + ": expected a list of texts");
    std::vector<std::string> out;
    for (const auto& v : value) {
        if (!v.is_string()) return fail(at + ": expected a list of texts");
        out.push_back(v);
    }
    return out;
}

// Where a built file lives in the staged folder and the catalog: its source path, plus
// where to copy it from.
struct Source {
    CatalogEntry entry;
    std::string from;
};

// Turns the folder rules into sources, one per file. The whole rule list is checked before any
// folder is walked, so a bad rule fails the build even if its folder does not exist.
Result<std::vector<Source>> scan(const CatalogBuildInput& input, json& list) {
    std::vector<FolderRule> rules;
    if (!list.is_object() || !list.contains("folders") || !list["folders"].is_array())
        return fail(input.sourceList + ": /folders: expected a list");
    for (size_t i = 0; i < list["folders"].size(); ++i) {
        const json& r = list["folders"][i];
        const std::string at = input.sourceList + ": /folders/" + std::to_string(i);
        FolderRule rule;
        if (!r.is_object() || !r.contains("folder") || !r["folder"].is_string() || !r.contains("address") ||
            !r["address"].is_string() || !r.contains("kind") || !r["kind"].is_string())
            return fail(at + ": needs \"folder\", \"kind\" and \"address\" texts");
        rule.folder = r["folder"];
        rule.address = r["address"];
        if (!parseAssetKind(r["kind"].get<std::string>(), rule.kind)) return fail(at + "/kind: unknown kind");
        if (r.contains("labels")) {
            auto labels = textList(r["labels"], at + "/labels");
            if (!labels) return fail(labels.error());
            rule.labels = *labels;
        }
        rule.bundle = r.value("bundle", std::string("base"));
        rules.push_back(std::move(rule));
    }
    // The most specific folder decides.
    std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.folder.size() > b.folder.size(); });
    std::vector<Source> out;
    for (const FolderRule& rule : rules) {
        const fs::path root = fs::path(input.assetsDir) / rule.folder;
        std::error_code ec;
        // A rule whose folder is missing adds nothing and is not an error.
        if (!fs::is_directory(root, ec)) continue;
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            if (!item.is_regular_file()) continue;
            // Generic form uses forward slashes on every platform, so the catalog's paths do not
            // depend on where it was built.
            const std::string rel = fs::relative(item.path(), fs::path(input.assetsDir)).generic_string();
            // Notes for people (README.md) and hidden files are not game content.
            if (item.path().filename().string()[0] == '.' || item.path().extension() == ".md") continue;
            // A nested folder's path is longer than its parent's, so its rule has already run:
            // with rules for "UI/Icons" (8 characters) and "UI" (2), a file in UI/Icons is taken
            // by the first and skipped by the second.
            const bool taken = std::any_of(out.begin(), out.end(), [&](const Source& s) { return s.entry.file == rel; });
            if (taken) continue;
            Source source;
            source.from = item.path().string();
            source.entry.file = rel;
            source.entry.kind = rule.kind;
            source.entry.labels = rule.labels;
            source.entry.bundle = rule.bundle;
            // The address follows the path below the rule's folder, while entry.file follows the
            // path below assetsDir. With folder "UI" and address "Assets/Menu/", the file
            // UI/icons/a.png gets the address "Assets/Menu/icons/a.png" and keeps "UI/icons/a.png"
            // as its file.
            source.entry.address = rule.address + fs::relative(item.path(), root).generic_string();
            out.push_back(std::move(source));
        }
    }
    return out;
}

// Appends one source per clip in clips.json. Having no sounds folder or no index is a success that
// adds nothing, but a broken index fails the build.
Status addSounds(const CatalogBuildInput& input, const json& list, std::vector<Source>& out) {
    if (input.soundsDir.empty()) return {};
    const std::string indexPath = input.soundsDir + "/clips.json";
    if (!fs::exists(indexPath)) return {};
    auto index = readJson(indexPath);
    if (!index) return fail(index.error());
    if (!index->is_array()) return fail(indexPath + ": expected a list");
    // value() needs an object; scan() has already refused a list that is not one, so it must run
    // first.
    const json sounds = list.value("sounds", json::object());
    const std::string prefix = sounds.value("address", std::string("Assets/Sounds/"));
    const std::string bundlePrefix = sounds.value("bundle", std::string("sounds_assets_assets_"));
    const std::string musicBundle = sounds.value("musicBundle", std::string("music_assets_assets"));
    for (size_t i = 0; i < index->size(); ++i) {
        const json& clip = (*index)[i];
        const std::string at = indexPath + ": /" + std::to_string(i);
        if (!clip.is_object() || !clip.contains("file") || !clip["file"].is_string())
            return fail(at + "/file: expected a text");
        const std::string file = clip["file"];
        Source source;
        source.from = (fs::path(input.soundsDir) / file).string();
        source.entry.file = "sounds/" + fs::path(file).filename().string();
        source.entry.kind = AssetKind::Clip;
        // A field of the wrong type reads as empty and so counts as absent.
        auto text = [&clip](const char* key) {
            return clip.contains(key) && clip[key].is_string() ? clip[key].get<std::string>() : std::string();
        };
        const std::string label = text("label");
        source.entry.address = text("address");
        source.entry.bundle = text("bundle");
        // A label can supply whatever is missing: with the defaults, click.ogg labelled "ui" gets
        // the address "Assets/Sounds/click.ogg" and the bundle "sounds_assets_assets_ui". Without
        // a label, the clip must bring its own address and falls into the music bundle unless it
        // names another.
        if (!label.empty()) {
            source.entry.labels.push_back(label);
            if (source.entry.address.empty()) source.entry.address = prefix + fs::path(file).filename().string();
            if (source.entry.bundle.empty()) source.entry.bundle = bundlePrefix + label;
        } else if (!source.entry.address.empty()) {
            if (source.entry.bundle.empty()) source.entry.bundle = musicBundle;
        } else {
            return fail(at + ": needs a label or an address");
        }
        out.push_back(std::move(source));
    }
    return {};
}

}  // namespace

Result<CatalogData> buildCatalog(const CatalogBuildInput& input) {
    auto list = readJson(input.sourceList);
    if (!list) return fail(list.error());
    auto sources = scan(input, *list);
    if (!sources) return fail(sources.error());
    if (Status sounds = addSounds(input, *list, *sources); !sounds) return fail(sounds.error());
    // Extra labels are keyed by full address. Each is erased once its asset is found, so whatever
    // remains after the loop names an address that no asset has.
    std::map<std::string, std::vector<std::string>> extraLabels;
    if (list->contains("labels")) {
        if (!(*list)["labels"].is_object()) return fail(input.sourceList + ": /labels: expected an object");
        for (const auto& [address, labels] : (*list)["labels"].items()) {
            auto names = textList(labels, input.sourceList + ": /labels/" + address);
            if (!names) return fail(names.error());
            extraLabels[address] = *names;
        }
    }
    CatalogData catalog;
    catalog.id = list->value("id", std::string("ardenfall"));
    for (Source& source : *sources) {
        // Hash and size describe the source file as it is now. It must not change before
        // stageContent() copies it, or the staged bytes no longer match the catalog.
        auto hash = fileContentHash(source.from);
        if (!hash) return fail(hash.error());
        source.entry.hash = *hash;
        source.entry.size = static_cast<std::int64_t>(fs::file_size(source.from));
        if (auto it = extraLabels.find(source.entry.address); it != extraLabels.end()) {
            source.entry.labels.insert(source.entry.labels.end(), it->second.begin(), it->second.end());
            extraLabels.erase(it);
        }
        // Addresses must be unique across folder rules and sounds alike, since assets are loaded
        // by address. The error names both files.
        for (const CatalogEntry& e : catalog.entries)
            if (e.address == source.entry.address)
                return fail(source.from + ": address \"" + e.address + "\" is already used by " + e.file);
        catalog.entries.push_back(source.entry);
    }
    // A mistyped address would otherwise lose its labels silently. The map is sorted, so the first
    // leftover in text order is the one reported.
    if (!extraLabels.empty())
        return fail(input.sourceList + ": /labels: no asset at address \"" + extraLabels.begin()->first + "\"");
    catalog.finalize();
    return catalog;
}

// Copies over files from an earlier run, but does not remove those the catalog no longer lists.
Status stageContent(const CatalogData& catalog, const CatalogBuildInput& input, const std::string& outDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const CatalogEntry& e : catalog.entries) {
        // The "sounds/" part of a clip's path exists only in the catalog and the staged folder, so
        // the clip is looked up in soundsDir by file name: "sounds/click.ogg" comes from
        // soundsDir/click.ogg.
        const fs::path from = e.kind == AssetKind::Clip && !input.soundsDir.empty()
                                  ? fs::path(input.soundsDir) / fs::path(e.file).filename()
                                  : fs::path(input.assetsDir) / e.file;
        const fs::path to = fs::path(outDir) / e.file;
        // A failure here is not tested by itself; the copy below then fails for want of the folder
        // and reports it.
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) return fail(to.string() + ": cannot copy from " + from.string() + ": " + ec.message());
    }
    // Written after all copies succeeded, so a failed run does not leave a new catalog that names
    // files which were never copied.
    return writeFileAtomically(outDir + "/catalog.json", catalog.toJson());
}

}  // namespace platform
