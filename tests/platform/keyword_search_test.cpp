/*
 * Tests a search for many keywords at once, first on chosen texts and then against a plain loop
 * over std::string::find. Words match as exact bytes, so case and character width count, and
 * offsets and lengths are in bytes. A match names its keyword by its index in the list given to
 * the search.
 */
#include "platform/search/keyword_search.h"

#include <random>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The obvious search, to check the automaton against.
bool naiveContains(const std::vector<std::string>& words, const std::string& text) {
    // Empty words are skipped because find("") succeeds in any text, while the search under test
    // ignores them.
    for (const auto& w : words)
        if (!w.empty() && text.find(w) != std::string::npos) return true;
    return false;
}

TEST(KeywordSearch, FindsChineseAndEnglishWordsExactly) {
    KeywordSearch search(KeywordSearch::splitWords("傻瓜|笨蛋|bad word|fuck|ＡＢＣ"));
    EXPECT_EQ(search.keywordCount(), 5u);
    struct Case {
        const char* text;
        bool banned;
    };
    // The full-width letters have other bytes than ASCII "ABC", so neither form matches the other.
    // A text holding just the start of a keyword is no match either.
    for (const Case& c : {Case{"傻瓜", true}, Case{"你是个笨蛋吗", true}, Case{"a bad word here", true},
                          Case{"FUCK", false}, Case{"badword", false}, Case{"ABC", false}, Case{"xＡＢＣx", true},
                          Case{"傻", false}, Case{"", false}, Case{"***********", false}, Case{"hello 世界", false}}) {
        EXPECT_EQ(search.containsAny(c.text), c.banned) << c.text;
    }
}

TEST(KeywordSearch, ReportsTheWordThatEndsFirstAndOverlapsAreFound) {
    KeywordSearch search({"he", "she", "his", "hers", "ushers"});
    auto match = search.findFirst("ushers");
    ASSERT_TRUE(match);
    // "he" ends at byte 4 as well, covering bytes 2 and 3, so the tie goes to the longer word,
    // which starts at 1.
    EXPECT_EQ(match->keyword, 1u) << "\"she\" ends at byte 4, before \"hers\" and \"ushers\"";
    EXPECT_EQ(match->offset, 1u);
    EXPECT_EQ(match->length, 3u);
    // A word found only through a failure link: "ab" fails into "bc".
    KeywordSearch links({"abd", "bc"});
    // After "ab" the c does not continue "abd", so the search drops to the suffix "b" and
    // completes "bc" at offset 2.
    auto through = links.findFirst("xabcx");
    ASSERT_TRUE(through);
    EXPECT_EQ(through->keyword, 1u);
    EXPECT_EQ(through->offset, 2u);
}

TEST(KeywordSearch, SettingNewKeywordsReplacesTheOldOnes) {
    KeywordSearch search({"old"});
    EXPECT_TRUE(search.containsAny("an old text"));
    search.setKeywords({"***********"});
    EXPECT_FALSE(search.containsAny("an old text"));
    search.setKeywords({});
    EXPECT_FALSE(search.containsAny("anything"));
    search.setKeywords({"", ""});
    EXPECT_FALSE(search.containsAny("empty words never match")) << "an empty word would match every text";
}

TEST(KeywordSearch, SplitDropsEmptyParts) {
    EXPECT_EQ(KeywordSearch::splitWords("a||b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(KeywordSearch::splitWords("").empty());
    EXPECT_EQ(KeywordSearch::splitWords("one word"), (std::vector<std::string>{"one word"}));
}

// Random word lists over a small alphabet (so words overlap and share prefixes a lot),
// more words than the dense rows cover: the automaton agrees with the obvious search.
TEST(KeywordSearch, AgreesWithNaiveSearchOnRandomLists) {
    // A fixed seed makes a failing round come out the same on the next run.
    std::mt19937 random(2024);
    const std::vector<std::string> alphabet = {"a", "b", "c", "中", "文", " "};
    auto randomText = [&](int maxLength) {
        std::string s;
        int n = static_cast<int>(random() % maxLength) + 1;
        // Appends whole characters, so the texts stay valid UTF-8 although the search sees bytes.
        for (int i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 30; ++round) {
        std::vector<std::string> words;
        // The first 25 rounds use 1 to 30 words of up to 5 characters, the last five 6000 words of
        // up to 9.
        int count = round < 25 ? 1 + static_cast<int>(random() % 30) : 6000;
        for (int i = 0; i < count; ++i) words.push_back(randomText(round < 25 ? 5 : 9));
        KeywordSearch search(words);
        for (int t = 0; t < 200; ++t) {
            std::string text = randomText(25);
            ASSERT_EQ(search.containsAny(text), naiveContains(words, text)) << "round " << round << " text " << text;
            if (auto match = search.findFirst(text)) {
                // The random list can hold the same word twice, so the matched text is compared
                // and not an expected index.
                ASSERT_EQ(text.substr(match->offset, match->length), words[match->keyword]);
            }
        }
    }
}

}  // namespace
}  // namespace platform
