/*
 * Holds the game's texts as rows, one per term, with a column for each language at that language's
 * position in languages_. Loading a folder feeds its files one by one into a table loader that
 * checks a whole table before merging it. A lookup finds the term's row and takes the current
 * language's column. Switching language or reloading the folder runs the subscribers so they can
 * fetch their texts again. A language can be chosen only after a table declaring it is loaded.
 */
#include "platform/loc/localizer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "platform/json/json.h"

namespace platform {

Localizer& Localizer::global() {
    static Localizer localizer;
    return localizer;
}

// Subscribers stay registered and are not called.
void Localizer::clear() {
    languages_.clear();
    current_.clear();
    terms_.clear();
    termSource_.clear();
}

Status Localizer::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so ec is tested after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("terms_", 0) == 0 && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (ec) return fail("term tables: cannot list " + folder.string() + ": " + ec.message());
    if (files.empty()) return fail("term tables: no terms_*.json in " + folder.string());
    // Directory order is unspecified. Sorting fixes the order of the languages, and with it the
    // default one, and which file a duplicate term is reported against.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) return fail("term tables: cannot read " + file.string());
        // Tables merged before the failing one stay loaded.
        if (Status s = loadTable(text.str(), file.filename().string()); !s.ok()) return s;
    }
    return {};
}

Status Localizer::reloadFolder(const std::filesystem::path& folder) {
    // Loading into a separate object leaves the present texts untouched on failure. It also avoids
    // the duplicate check, which would refuse each term that is already loaded here.
    Localizer fresh;
    if (Status s = fresh.loadFolder(folder); !s.ok()) return s;
    if (fresh.languages_.empty()) return fail("term tables: " + folder.string() + " declares no language");
    const std::string chosen = current_;
    languages_ = std::move(fresh.languages_);
    terms_ = std::move(fresh.terms_);
    termSource_ = std::move(fresh.termSource_);
    const bool kept = std::find(languages_.begin(), languages_.end(), chosen) != languages_.end();
    // front() is valid because an empty language list was refused above. With B chosen, a reload
    // that brings only A and C falls back to A.
    current_ = kept ? chosen : languages_.front();
    // Runs last, so that callbacks see the new tables and language together.
    relocalizeAll();
    return {};
}

// Works on local copies until every check has passed, so a refused table changes nothing.
Status Localizer::loadTable(std::string_view json, const std::string& source) {
    Result<Json> parsed = parseJson(json);
    if (!parsed.ok()) return fail("term table " + source + ": " + parsed.error());
    const Json& table = parsed.value();
    auto bad = [&](const std::string& why) { return fail("term table " + source + ": " + why); };
    if (!table.is_object() || !table.contains("languages") || !table["languages"].is_array())
        return bad("needs a \"languages\" list");
    if (!table.contains("terms") || !table["terms"].is_object()) return bad("needs a \"terms\" object");

    // New languages go at the end so that stored rows keep their columns: A, B plus a table
    // declaring B, C gives A, B, C.
    std::vector<std::string> languages = languages_;
    for (const Json& language : table["languages"]) {
        if (!language.is_string() || language.get<std::string>().empty()) return bad("language names must be texts");
        if (std::find(languages.begin(), languages.end(), language.get<std::string>()) == languages.end())
            languages.push_back(language.get<std::string>());
    }
    std::vector<std::string> declared;
    for (const Json& language : table["languages"]) declared.push_back(language.get<std::string>());

    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> added;
    for (auto it = table["terms"].begin(); it != table["terms"].end(); ++it) {
        const std::string& term = it.key();
        if (term.empty()) return bad("a term may not be empty");
        if (auto known = termSource_.find(term); known != termSource_.end())
            return bad("term \"" + term + "\" is already in " + known->second);
        if (!it.value().is_object()) return bad("term \"" + term + "\" needs an object of texts by language");
        // A language the term has no text for keeps an empty optional in its column.
        std::vector<std::optional<std::string>> texts(languages.size());
        for (auto text = it.value().begin(); text != it.value().end(); ++text) {
            // The test is against this table's own list, so a language known only from another
            // table is refused too.
            if (std::find(declared.begin(), declared.end(), text.key()) == declared.end())
                return bad("term \"" + term + "\" has a text in undeclared language \"" + text.key() + "\"");
            if (!text.value().is_string()) return bad("term \"" + term + "\": the " + text.key() + " text is not a text");
            auto index = std::find(languages.begin(), languages.end(), text.key()) - languages.begin();
            texts[static_cast<std::size_t>(index)] = text.value().get<std::string>();
        }
        added.emplace(term, std::move(texts));
    }

    languages_ = std::move(languages);
    // Older rows grow to the new width with empty optionals. translate() indexes rows without a
    // bounds check and relies on every row being as wide as languages_.
    for (auto& [term, texts] : terms_) texts.resize(languages_.size());
    for (auto& [term, texts] : added) {
        termSource_.emplace(term, source);
        terms_.emplace(term, std::move(texts));
    }
    // The first table to bring a language sets the default; later tables leave the choice alone.
    if (current_.empty() && !languages_.empty()) current_ = languages_.front();
    return {};
}

bool Localizer::setCurrentLanguage(const std::string& language, bool force) {
    if (std::find(languages_.begin(), languages_.end(), language) == languages_.end()) {
        std::string known;
        for (const std::string& name : languages_) known += (known.empty() ? "" : ", ") + name;
        engine::logger("loc")->warn("no term table has the language \"{}\" (loaded: {}); the texts stay in \"{}\"",
                                    language, known.empty() ? "none" : known, current_);
        return false;
    }
    bool changed = language != current_;
    current_ = language;
    // With force, the subscribers run even when the language stays the same.
    if (changed || force) relocalizeAll();
    return true;
}

bool Localizer::hasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }

// Only an unknown term gives nullopt. A known term without a text in the current language gives
// "", so the overload with a fallback returns "" for it, not the fallback.
std::optional<std::string> Localizer::translate(std::string_view term) const {
    auto it = terms_.find(term);
    if (it == terms_.end()) return std::nullopt;
    auto language = std::find(languages_.begin(), languages_.end(), current_);
    if (language == languages_.end()) return std::string();
    const auto& text = it->second[static_cast<std::size_t>(language - languages_.begin())];
    return text.value_or(std::string());
}

std::string Localizer::translate(std::string_view term, const std::string& fallback) const {
    if (term.empty()) return fallback;
    auto text = translate(term);
    return text ? *text : fallback;
}

// The callback is kept until unsubscribe() gets the returned id, so whatever it captures by
// reference must live until then.
int Localizer::subscribe(std::function<void()> relocalize) {
    int id = nextId_++;
    subscribers_.emplace(id, std::move(relocalize));
    return id;
}

void Localizer::unsubscribe(int id) { subscribers_.erase(id); }

void Localizer::relocalizeAll() {
    // A subscriber may unsubscribe itself or others while texts are redrawn.
    std::vector<int> ids;
    for (const auto& [id, callback] : subscribers_) ids.push_back(id);
    for (int id : ids) {
        // Looked up again for each id, as an earlier callback may have removed it. Subscribers
        // added during the pass are not called in it.
        auto it = subscribers_.find(id);
        if (it != subscribers_.end()) {
            // The copy keeps the callable alive if it unsubscribes itself while running.
            auto callback = it->second;
            callback();
        }
    }
}

}  // namespace platform
