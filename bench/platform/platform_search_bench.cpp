// The banned-word check: 10,000 words against a 200-character chat line, automaton built
// once; the obvious search (one find per word) runs beside it as the baseline.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/search/keyword_search.h"

namespace {

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Mostly Chinese words of 2 to 4 characters, some ASCII ones, as the shipped list is.
std::vector<std::string> bannedWords(int count) {
    std::mt19937 random(99);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word;
        int length = 2 + static_cast<int>(random() % 3);
        bool ascii = i % 15 == 0;
        for (int k = 0; k < length + (ascii ? 3 : 0); ++k)
            word += ascii ? utf8(U'a' + random() % 26) : utf8(0x4E00 + random() % 3000);
        words.push_back(word);
    }
    return words;
}

// A chat line of 200 characters from the same characters, containing no banned word.
std::string chatLine(const platform::KeywordSearch& search) {
    std::mt19937 random(7);
    for (;;) {
        std::string line;
        for (int k = 0; k < 200; ++k) line += k % 9 == 0 ? utf8(U' ') : utf8(0x4E00 + random() % 3000);
        if (!search.containsAny(line)) return line;
    }
}

void BM_Search_10000WordsIn200Characters(benchmark::State& state) {
    platform::KeywordSearch search(bannedWords(10000));
    const std::string line = chatLine(search);
    for (auto _ : state) benchmark::DoNotOptimize(search.containsAny(line));
}
BENCHMARK(BM_Search_10000WordsIn200Characters)->Unit(benchmark::kMicrosecond);

void BM_Search_NaiveBaseline10000Words(benchmark::State& state) {
    auto words = bannedWords(10000);
    platform::KeywordSearch search(words);
    const std::string line = chatLine(search);
    for (auto _ : state) {
        bool found = false;
        for (const auto& w : words) found = found || line.find(w) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Search_NaiveBaseline10000Words)->Unit(benchmark::kMicrosecond);

void BM_Search_Build10000WordAutomaton(benchmark::State& state) {
    auto words = bannedWords(10000);
    for (auto _ : state) {
        platform::KeywordSearch search(words);
        benchmark::DoNotOptimize(search.keywordCount());
    }
}
BENCHMARK(BM_Search_Build10000WordAutomaton)->Unit(benchmark::kMillisecond);

}  // namespace
