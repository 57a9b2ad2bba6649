#pragma once
// Does a text contain any word of a list? An Aho–Corasick automaton over the UTF-8
// bytes of the words, built once per list, answers in one pass over the text however
// many words there are (the banned-word list holds thousands). Matching is exact,
// character by character: no case or width folding. Byte-level matching of valid UTF-8
// is character-level matching, since no character's bytes occur inside another's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeywordSearch {
public:
    struct Match {
        std::size_t offset;  // byte offset of the word in the text
        std::size_t length;  // byte length
        std::size_t keyword;  // index in the list given to setKeywords
    };

    KeywordSearch() { setKeywords({}); }
    explicit KeywordSearch(const std::vector<std::string>& keywords) { setKeywords(keywords); }

    // Replaces the word list. Empty words are ignored (they would match everything).
    void setKeywords(const std::vector<std::string>& keywords);

    bool containsAny(std::string_view text) const { return findFirst(text).has_value(); }
    // The word that ends first in the text (the longest one when several end there).
    std::optional<Match> findFirst(std::string_view text) const;

    std::size_t keywordCount() const { return keywordCount_; }

    // "a|b|c" → {"a", "b", "c"}; empty parts are dropped.
    static std::vector<std::string> splitWords(std::string_view text, char separator = '|');

private:
    std::uint32_t next(std::uint32_t state, unsigned char byte) const;

    // Per state: its outgoing edges as a range of the edge arrays (sorted by byte), the
    // failure state, and the word ending here or at a suffix state (-1 for none).
    std::vector<std::uint32_t> edgeBegin_;
    std::vector<std::uint16_t> edgeCount_;
    std::vector<std::uint32_t> fail_;
    std::vector<std::int32_t> output_;
    std::vector<unsigned char> edgeByte_;
    std::vector<std::uint32_t> edgeTarget_;
    // Full transition rows for the states near the root, where the text spends most of
    // its time; deeper states fall back on their failure links.
    std::vector<std::uint32_t> dense_;  // denseRows_ × 256
    std::uint32_t denseRows_ = 0;       // states [0, denseRows_) have rows
    std::vector<std::uint32_t> keywordLength_;
    std::size_t keywordCount_ = 0;
};

}  // namespace platform
