/*
 * Turns the host's answer, a text of "#"-separated fields, into a stored history and then into
 * panel text. FormatVersioninfo calls GetNewVersionInfo, which reads the stored history, lets
 * Merge decide whether the answer adds an entry, and writes the store only if it does; Render
 * marks up the result. Merge and Render work on their arguments alone, without host or store.
 */
#include "services/version_info.h"

#include <algorithm>
#include <vector>

#include "platform/prefs/game_prefs.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

// The pieces are views into `text`, which must outlive them. Empty pieces are kept, and an empty
// text gives one empty piece, not none.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// Characters as a player counts them, so that a five-character Chinese note is short too.
std::size_t characters(std::string_view utf8) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "优化" is six bytes but
    // counts 2.
    std::size_t n = 0;
    for (const unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// At most `bytes` bytes, never ending inside a character.
std::string cutUtf8(const std::string& text, std::size_t bytes) {
    // text[end] is the first byte dropped. If it continues a character, the cut moves back to that
    // character's start.
    std::size_t end = std::min(bytes, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The host's words are shown as written: a "<" of theirs must not open markup of ours.
void appendPlain(std::string& out, std::string_view field) {
    for (const char c : field) {
        if (c == '<') out.append("‹");
        else if (c == '>') out.append("›");
        else out.push_back(c);
    }
}

}  // namespace

std::string VersionInfo::Merge(std::string_view answer, std::string_view stored, std::string& version, bool& changed) {
    changed = false;
    version.clear();
    // A "|" inside the host's text would split its entry in two once stored.
    std::string clean(answer);
    std::replace(clean.begin(), clean.end(), '|', '/');
    if (clean.size() > kMaxEntryBytes) clean = cutUtf8(clean, kMaxEntryBytes);
    const auto fields = split(clean, '#');
    // No version, as in "" or "#note": `version` stays empty, and GetNewVersionInfo then shows
    // nothing, even with a history stored.
    if (fields.empty() || fields[0].empty()) return "";
    version = std::string(fields[0]);
    // Only the first note is measured: "1.2#ok" is stored as "1.2" plus kDefaultNotes.
    const std::string entry = (fields.size() < 2 || characters(fields[1]) <= 5) ? version + kDefaultNotes : clean;
    const auto old = stored.empty() ? std::vector<std::string_view>{} : split(stored, '|');
    std::string history;
    if (!old.empty() && characters(old[0]) > 3) {
        if (old[0].find(version) != std::string_view::npos) return std::string(stored);
        history = entry;
        const std::size_t n = old.size();
        // Six old entries: the new one, old[0] to old[3] and old[5] stay, old[4] goes. The oldest
        // entry thus survives every trim.
        for (std::size_t i = 0; i < std::min<std::size_t>(n, kMaxEntries - 2); ++i) history.append("|").append(old[i]);
        if (n > kMaxEntries - 2) history.append("|").append(old[n - 1]);
    } else {
        history = entry + "|" + kFirstRelease;
    }
    changed = true;
    return history;
}

std::string VersionInfo::GetNewVersionInfo() {
    if (QvCallback::IsDebug() || QvCallback::IsWeixin() || QvCallback::IsBT()) return "";
    const std::string answer = QvCallback::HostVersionInfo();
    // Without a store the history is still built and shown, just not kept.
    auto* prefs = GamePrefs::store();
    const std::string stored = prefs && prefs->hasKey(kStoreKey) ? prefs->getString(kStoreKey) : std::string();
    std::string version;
    bool changed = false;
    std::string history = Merge(answer, stored, version, changed);
    if (version.empty()) return "";
    QvCallback::CurVersionid = version;
    if (changed && prefs) {
        prefs->setString(kStoreKey, history);
        (void)GamePrefs::saveAll();
    }
    return history;
}

std::string VersionInfo::Render(std::string_view history) {
    if (history.empty()) return kEmpty;
    std::string out;
    for (const auto entry : split(history, '|')) {
        bool first = true;
        for (const auto field : split(entry, '#')) {
            out.append(first ? "<color=#0000FF><size=20>V" : "<color=#FF0000>\t\t·</color>");
            appendPlain(out, field);
            out.append(first ? ":</size></color>\n" : "\n");
            first = false;
        }
    }
    return out;
}

std::string VersionInfo::FormatVersioninfo() { return Render(GetNewVersionInfo()); }

}  // namespace ardenfall
