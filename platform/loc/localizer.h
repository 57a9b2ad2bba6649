#pragma once
// The game's term tables (assets/texts/terms_*.json) and the current interface language.
// A term is a key such as "Normal" or "tip_attack"; each table gives its text in each
// language, by the language's name ("English", "Chinese (Simplified)"). Screens ask for
// the text of a term and subscribe to relocalisation so they redraw their texts when the
// language changes. Main thread only.
//
// Table file form:
//   {"languages": ["English", "Chinese (Simplified)"],
//    "terms": {"Normal": {"English": "Normal", "Chinese (Simplified)": "普通"}, ...}}
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

class Localizer {
public:
    // The process-wide tables the game's screens use.
    static Localizer& global();

    // Adds every terms_*.json of the folder, in name order.
    Status loadFolder(const std::filesystem::path& folder);
    // Replaces every table with the folder's (a start-up after content changed). On failure
    // the tables loaded before stay. The chosen language is kept when the new tables still
    // declare it; subscribers redraw.
    Status reloadFolder(const std::filesystem::path& folder);
    // Adds one table; `source` names it in errors. A term already loaded from another
    // table, a language the table does not declare or a text that is not a string fails
    // the whole table (nothing of it is added).
    Status loadTable(std::string_view json, const std::string& source);

    const std::vector<std::string>& languages() const { return languages_; }
    // The first declared language until one is chosen.
    const std::string& currentLanguage() const { return current_; }
    // False (and nothing changes, logged) for a language no table declares. Relocalises
    // the visible texts when the language changes, or always when `force`.
    bool setCurrentLanguage(const std::string& language, bool force = false);

    bool hasTerm(std::string_view term) const;
    // The term's text in the current language: none for an unknown term, "" when the
    // term has no text in this language.
    std::optional<std::string> translate(std::string_view term) const;
    // `fallback` for an empty or unknown term.
    std::string translate(std::string_view term, const std::string& fallback) const;

    // Relocalisation: every subscriber runs (in subscription order) when the language
    // changes or relocalizeAll() is called.
    int subscribe(std::function<void()> relocalize);
    void unsubscribe(int id);
    void relocalizeAll();

    void clear();

private:
    std::vector<std::string> languages_;
    std::string current_;
    // term → language index → text
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> terms_;
    std::map<std::string, std::string, std::less<>> termSource_;
    std::map<int, std::function<void()>> subscribers_;
    int nextId_ = 1;
};

}  // namespace platform
