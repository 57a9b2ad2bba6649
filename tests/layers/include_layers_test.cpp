// Every #include "..." of the sources goes down the layer table in cmake/layers.txt; so does
// every SDL header. A new folder must be given its place in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The layer table in memory, with the two questions the checks ask of it: may this file include
// that path, and may it include SDL. A folder's rank is the position of its line counted from the
// bottom, so a smaller rank is a lower layer and folders on one line are equals. Mistakes in the
// text are gathered in errors and parsing goes on, so a caller must look at errors before it
// relies on the answers.
struct LayerTable {
    std::map<std::string, int> rank;                          // folder -> line number among layers
    std::vector<std::pair<std::string, std::string>> allows;  // path prefix -> folder it may include
    std::set<std::string> sdlFolders;
    std::vector<std::string> errors;

    // Reads one line at a time. The first word decides its kind: "allow" and "sdl" are keywords,
    // and anything else makes the line a layer of folders.
    static LayerTable Parse(std::istream& in) {
        LayerTable t;
        std::string line;
        int layer = 0;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            // The comment is cut before the words are split, so "allow high/x/cache low # comment"
            // still counts three words.
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string s; words >> s;) w.push_back(s);
            if (w.empty()) continue;
            if (w[0] == "allow") {
                if (w.size() != 3) t.errors.push_back("line " + std::to_string(lineNo) + ": allow <path> <folder>");
                else t.allows.emplace_back(w[1], w[2]);
            } else if (w[0] == "sdl") {
                // Skips the keyword itself. Several sdl lines add up to one set.
                t.sdlFolders.insert(w.begin() + 1, w.end());
            } else {
                // A folder listed twice keeps its first rank. For "a" and then "b a", a stays at
                // 0, b gets 1 and one error is recorded.
                for (const auto& f : w) {
                    if (!t.rank.emplace(f, layer).second)
                        t.errors.push_back("line " + std::to_string(lineNo) + ": " + f + " listed twice");
                }
                // Reached by layer lines alone, so blank, allow and sdl lines do not shift the
                // ranks, while lineNo counts them all for the messages.
                ++layer;
            }
        }
        return t;
    }

    // The longest listed folder that starts the path.
    std::optional<std::string> FolderOf(const std::string& path) const {
        // The '/' after the prefix must be there, so "lowland/x.h" is not in "low". With both
        // "mid" and "mid/a" listed, "mid/a/m.h" belongs to "mid/a", whatever order the map gives
        // them in.
        std::optional<std::string> best;
        for (const auto& [f, r] : rank) {
            if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/' &&
                (!best || f.size() > best->size()))
                best = f;
        }
        return best;
    }

    // Both paths are matched as written from the source root: file is relative to it, and to is
    // the text between the quotes of the include.
    bool Allows(const std::string& file, const std::string& to) const {
        const auto from = FolderOf(file);
        const auto dst = FolderOf(to);
        if (!from || !dst) return true;  // outside the layered sources (system, generated)
        // Equal ranks pass, which is what lets mid/a and mid/b on one line include each other.
        if (rank.at(*dst) <= rank.at(*from)) return true;
        // An upward include needs a pair whose path starts the file's path and whose folder equals
        // the target's listed folder. "allow mid/a/fx high" passes mid/a/fx/e.cpp to high/h.h, but
        // not mid/b/fx/e.cpp.
        return std::any_of(allows.begin(), allows.end(), [&](const auto& a) {
            return file.compare(0, a.first.size(), a.first) == 0 && *dst == a.second;
        });
    }

    // Asks for the file's own longest folder. A sub-folder that has its own place in the table
    // therefore needs its own sdl entry, and a file outside the table gets no.
    bool AllowsSdl(const std::string& file) const {
        const auto from = FolderOf(file);
        return from && sdlFolders.count(*from);
    }
};

// What a line includes: "x" for #include "x", "<x" for #include <x>, empty for anything else.
std::string IncludedBy(const std::string& line) {
    // Steps over blanks before and after the '#', as the preprocessor does. A line that starts
    // with "//" fails at the first test.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos) return {};
    // The '<' stays in the result because Violations uses it to tell the two forms apart. Without
    // a '>' the rest of the line is taken.
    if (line[i] == '<') return line.substr(i, line.find('>', i) - i);
    if (line[i] != '"') return {};
    const std::size_t end = line.find('"', i + 1);
    // A quote that is not closed counts as no include.
    return end == std::string::npos ? std::string{} : line.substr(i + 1, end - i - 1);
}

// "path:line: text" for every include the table does not allow.
std::vector<std::string> Violations(const LayerTable& table, const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& [folder, r] : table.rank) {
        // The directory iterator throws on a missing folder. The small trees of the checker test
        // hold just one of the listed folders at a time.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (table.FolderOf(file) != folder) continue;  // a sub-folder listed on its own visits itself
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string included = IncludedBy(line);
                if (included.empty()) continue;
                // An angle include matters only when it starts with "<SDL"; other system headers
                // pass. A quoted one is judged by rank and allowed pairs.
                const bool ok = included[0] == '<' ? included.rfind("<SDL", 0) != 0 || table.AllowsSdl(file)
                                                   : table.Allows(file, included);
                if (!ok) out.push_back(file + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    // Directory order is unspecified; sorting keeps the failure message the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

LayerTable ShippedTable() {
    std::ifstream in(fs::path(ARDENFALL_SOURCE_DIR) / "cmake" / "layers.txt");
    return LayerTable::Parse(in);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesGoesDownTheTable) {
    const LayerTable table = ShippedTable();
    ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
    // A table file that cannot be opened parses to an empty table without errors, and Violations
    // would then find nothing to report.
    ASSERT_FALSE(table.rank.empty());
    const auto bad = Violations(table, ARDENFALL_SOURCE_DIR);
    EXPECT_TRUE(bad.empty()) << bad.size() << " includes go up the layers of cmake/layers.txt:\n" << Joined(bad);
}

TEST(IncludeLayers, EverySourceFolderHasItsPlace) {
    const LayerTable table = ShippedTable();
    const fs::path root = ARDENFALL_SOURCE_DIR;
    // Folders that are not layered code: the tests and benchmarks may use every layer.
    const std::set<std::string> unlayered{"tests", "bench", "fuzz", "build", "assets", "scripts", "cmake", ".git",
                                          ".ci"};
    std::vector<std::string> missing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        // The first part of the path. For a file directly in the root this is its whole name, and
        // no folder can match it, so it is reported as missing.
        const std::string top = rel.substr(0, rel.find('/'));
        // The prefix tests also leave out folders such as "build-debug" and any hidden one.
        if (unlayered.count(top) || top.rfind("build", 0) == 0 || top.rfind('.', 0) == 0) continue;
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        if (!table.FolderOf(rel)) missing.push_back(rel);
    }
    EXPECT_TRUE(missing.empty()) << "sources outside every layer of cmake/layers.txt:\n" << Joined(missing);
}

// The checker on a small tree: each case is one file with one include.
TEST(IncludeLayers, CheckerFindsWhatTheTableForbids) {
    // Ranks here are low 0, mid/a and mid/b 1, high 2.
    std::istringstream text(
        "low\n"
        "mid/a mid/b\n"
        "high\n"
        "allow high/x/cache low # comment\n"
        "allow mid/a/fx high\n"
        "sdl high\n");
    const LayerTable table = LayerTable::Parse(text);
    ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);

    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"high/h.cpp", "#include \"low/l.h\"", true},       // down
        {"mid/a/m.cpp", "#include \"mid/b/n.h\"", true},    // one line: both ways
        {"low/l.cpp", "#include \"mid/a/m.h\"", false},     // up
        {"mid/a/m.cpp", "#include \"high/h.h\"", false},    // up
        {"mid/a/fx/e.cpp", "#include \"high/h.h\"", true},  // an allowed pair
        {"mid/b/fx/e.cpp", "#include \"high/h.h\"", false}, // the pair names its own path only
        {"low/l.cpp", "#include \"other/o.h\"", true},      // outside the layers
        {"low/l.cpp", "  #  include \"high/h.h\"", false},  // spacing does not hide it
        {"low/l.cpp", "#include <SDL2/SDL.h>", false},
        {"high/h.cpp", "#include <SDL2/SDL.h>", true},
        {"low/l.cpp", "// #include \"high/h.h\"", true},    // a comment
    };
    // The process id keeps test processes that run at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("layers_test_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // The file of the case before must go, or its violation would be counted again.
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // Violations reads it.
        std::ofstream(root / c.file) << "// x\n" << c.include << "\n";
        const auto bad = Violations(table, root);
        EXPECT_EQ(bad.empty(), c.allowed) << c.file << " with " << c.include << "\n" << Joined(bad);
    }
    fs::remove_all(root);
}

// Each text holds one mistake: a folder listed on two lines, and an allow line with two words
// where three are needed.
TEST(IncludeLayers, TableMistakesAreReported) {
    std::istringstream twice("a\nb a\n");
    EXPECT_EQ(LayerTable::Parse(twice).errors.size(), 1u);
    std::istringstream badAllow("a\nallow a\n");
    EXPECT_EQ(LayerTable::Parse(badAllow).errors.size(), 1u);
}

}  // namespace
