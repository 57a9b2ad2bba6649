/*
 * Finds the first listed word in a text by walking a state machine one byte at a time.
 * setKeywords() builds a trie, renumbers it breadth first into flat arrays, then adds failure
 * links and full rows for the low-numbered states. next() is the single step function: findFirst()
 * uses it to scan, and setKeywords() uses it on the half-built tables, which works because
 * shallower states are finished first.
 */
#include "platform/search/keyword_search.h"

#include <algorithm>
#include <cassert>
#include <map>

namespace platform {
namespace {
constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kMaxDenseRows = 4096;  // 4 MiB of rows at most
}  // namespace

std::vector<std::string> KeywordSearch::splitWords(std::string_view text, char separator) {
    std::vector<std::string> words;
    std::size_t from = 0;
    // The last part has no separator after it, so the end of the text stands in for one. For
    // "a||b" the parts start at 0, 2 and 3; the one at 2 is empty and is skipped.
    while (from <= text.size()) {
        std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) at = text.size();
        if (at > from) words.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    return words;
}

void KeywordSearch::setKeywords(const std::vector<std::string>& keywords) {
    // Build the trie with ordered child maps, then flatten it breadth first so that
    // states near the root get the low numbers (and the dense rows).
    struct BuildNode {
        std::map<unsigned char, std::uint32_t> children;
        std::int32_t keyword = -1;
    };
    std::vector<BuildNode> trie(1);
    keywordLength_.assign(keywords.size(), 0);
    keywordCount_ = 0;
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const std::string& word = keywords[k];
        if (word.empty()) continue;
        ++keywordCount_;
        keywordLength_[k] = static_cast<std::uint32_t>(word.size());
        std::uint32_t node = kRoot;
        for (unsigned char byte : word) {
            auto it = trie[node].children.find(byte);
            if (it == trie[node].children.end()) {
                trie.push_back({});
                std::uint32_t created = static_cast<std::uint32_t>(trie.size() - 1);
                // push_back may have moved the nodes, so trie[node] is looked up again here.
                trie[node].children.emplace(byte, created);
                node = created;
            } else {
                node = it->second;
            }
        }
        // The first occurrence keeps its index (a duplicate adds nothing).
        if (trie[node].keyword < 0) trie[node].keyword = static_cast<std::int32_t>(k);
    }

    const std::size_t count = trie.size();
    std::vector<std::uint32_t> order;  // breadth-first order of build nodes
    std::vector<std::uint32_t> renumber(count);
    order.reserve(count);
    order.push_back(kRoot);
    // The list grows while it is walked, which makes it the breadth-first queue as well.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (const auto& [byte, child] : trie[order[i]].children) order.push_back(child);
    // order maps new number to build node; renumber is the inverse, used to translate the edge
    // targets.
    for (std::size_t i = 0; i < count; ++i) renumber[order[i]] = static_cast<std::uint32_t>(i);

    edgeBegin_.assign(count, 0);
    edgeCount_.assign(count, 0);
    fail_.assign(count, kRoot);
    output_.assign(count, -1);
    edgeByte_.clear();
    edgeTarget_.clear();
    edgeByte_.reserve(count);
    edgeTarget_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const BuildNode& node = trie[order[i]];
        edgeBegin_[i] = static_cast<std::uint32_t>(edgeByte_.size());
        // A state can have 256 edges, one more than a byte can count.
        edgeCount_[i] = static_cast<std::uint16_t>(node.children.size());
        for (const auto& [byte, child] : node.children) {
            edgeByte_.push_back(byte);
            edgeTarget_.push_back(renumber[child]);
        }
        output_[i] = node.keyword;
    }
    trie.clear();

    // Failure links in breadth-first order (states are already numbered that way).
    denseRows_ = 0;
    // With denseRows_ back at 0, next() can't read rows of the previous list.
    dense_.clear();
    for (std::uint32_t state = 0; state < count; ++state) {
        for (std::uint32_t e = edgeBegin_[state]; e < edgeBegin_[state] + edgeCount_[state]; ++e) {
            std::uint32_t child = edgeTarget_[e];
            if (state == kRoot) {
                // Asking next() here would return the child itself, and a state that fails to
                // itself would loop for ever.
                fail_[child] = kRoot;
            } else {
                fail_[child] = next(fail_[state], edgeByte_[e]);
            }
            // Takes over a word that ends at a suffix. With "abcd" and "bc", the state for "abc"
            // has no word of its own and gets "bc" from its failure state. The state's own word is
            // longer, so it has priority.
            if (output_[child] < 0) output_[child] = output_[fail_[child]];
        }
        // Rows for the first states: computed now that every shallower link exists.
        if (state < kMaxDenseRows && denseRows_ == state) {
            // denseRows_ still equals state, so next() uses this state's edges first and then the
            // finished row of its failure state.
            dense_.resize((state + 1) * 256);
            for (int byte = 0; byte < 256; ++byte)
                dense_[state * 256 + byte] = next(state, static_cast<unsigned char>(byte));
            denseRows_ = state + 1;
        }
    }
}

std::uint32_t KeywordSearch::next(std::uint32_t state, unsigned char byte) const {
    for (;;) {
        if (state < denseRows_) return dense_[state * 256 + byte];
        const unsigned char* begin = edgeByte_.data() + edgeBegin_[state];
        const unsigned char* end = begin + edgeCount_[state];
        // Both searches rely on the edges being sorted, which the ordered child map provides.
        // lower_bound may stop at a larger byte, hence the comparison that follows.
        const unsigned char* it = edgeCount_[state] <= 8 ? std::find(begin, end, byte) : std::lower_bound(begin, end, byte);
        if (it != end && *it == byte) return edgeTarget_[edgeBegin_[state] + static_cast<std::uint32_t>(it - begin)];
        // Failure links lead to ever shallower states, so the loop ends here at the latest.
        if (state == kRoot) return kRoot;
        state = fail_[state];
    }
}

std::optional<KeywordSearch::Match> KeywordSearch::findFirst(std::string_view text) const {
    if (keywordCount_ == 0) return std::nullopt;
    std::uint32_t state = kRoot;
    for (std::size_t i = 0; i < text.size(); ++i) {
        state = next(state, static_cast<unsigned char>(text[i]));
        if (output_[state] >= 0) {
            auto keyword = static_cast<std::size_t>(output_[state]);
            std::size_t length = keywordLength_[keyword];
            // i is the word's last byte. For "bc" in "xabcd" it is 3, so the offset is 3 + 1 - 2 =
            // 2.
            return Match{i + 1 - length, length, keyword};
        }
    }
    return std::nullopt;
}

}  // namespace platform
