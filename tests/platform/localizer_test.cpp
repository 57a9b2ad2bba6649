/*
 * Tests the Localizer with a small table in memory and with the text files the game ships. A table
 * lists its languages and gives each term its text per language; the first language listed becomes
 * the current one when none was chosen. Changing the language or reloading a folder calls the
 * subscribers, which read their texts again. Loading is all or nothing: a refused table or folder
 * leaves the earlier texts, the language and the subscribers alone.
 */
#include "platform/loc/localizer.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/core/log.h"

namespace platform {
namespace {

// "Hard" has no Chinese text on purpose, which gives the tests a term that is known but
// untranslated.
const char* kTable = R"js({"languages":["English","Chinese (Simplified)"],
  "terms":{"Normal":{"English":"Normal","Chinese (Simplified)":"普通"},
           "Hard":{"English":"Hard"}}})js";

TEST(Localizer, TranslatesTermsInTheCurrentLanguageWithFallbacks) {
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    EXPECT_EQ(loc.currentLanguage(), "English");
    // The "?" default keeps an unknown term apart from a known one whose text is empty.
    EXPECT_EQ(loc.translate("Normal").value_or("?"), "Normal");
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(loc.translate("Normal").value_or("?"), "普通");
    EXPECT_EQ(loc.translate("Hard").value_or("?"), "") << "a known term without text in this language is empty";
    EXPECT_FALSE(loc.translate("Insane").has_value());
    EXPECT_EQ(loc.translate("Insane", "Insane"), "Insane");
    // An empty term counts as unknown, so the given fallback is returned.
    EXPECT_EQ(loc.translate("", "fallback"), "fallback");
    EXPECT_TRUE(loc.hasTerm("Hard"));
}

TEST(Localizer, LanguageChangeRelocalisesSubscribersOnce) {
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    std::vector<std::string> shown;
    // Translates inside the callback, so the recorded text also shows that the new language was in
    // place before subscribers were called.
    int id = loc.subscribe([&] { shown.push_back(loc.translate("Normal", "?")); });
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));  // no change, no redraw
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)", /*force=*/true));
    EXPECT_FALSE(loc.setCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.currentLanguage(), "Chinese (Simplified)");
    // Of the four calls, the first change and the forced one each add an entry; the repeated
    // language and the refused one add none.
    EXPECT_EQ(shown, (std::vector<std::string>{"普通", "普通"}));
    loc.unsubscribe(id);
    loc.setCurrentLanguage("English");
    EXPECT_EQ(shown.size(), 2u);
}

TEST(Localizer, SubscriberMayUnsubscribeWhileRelocalising) {
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    int calls = 0;
    int second = 0;
    // Captures second by reference because its id is assigned after this subscription is made.
    loc.subscribe([&] {
        ++calls;
        loc.unsubscribe(second);
    });
    second = loc.subscribe([&] { ++calls; });
    loc.relocalizeAll();
    // The first subscriber removes the second before its turn, so a removal has to take effect
    // within the running round. A round over a copied list would count 2.
    EXPECT_EQ(calls, 1);
}

TEST(Localizer, BrokenTablesAreRefusedWhole) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each case breaks a different rule. In the last one the table is well formed, but its term
    // was already loaded from "first".
    for (const Case& c : {Case{"{", "malformed JSON"}, Case{R"({"terms":{}})", "\"languages\""},
                          Case{R"({"languages":["English"],"terms":[]})", "\"terms\""},
                          Case{R"({"languages":["English"],"terms":{"X":{"French":"x"}}})", "undeclared language \"French\""},
                          Case{R"({"languages":["English"],"terms":{"X":{"English":3}}})", "not a text"},
                          Case{R"({"languages":["English"],"terms":{"Normal":{"English":"again"}}})", "already in first"}}) {
        Localizer loc;
        ASSERT_TRUE(loc.loadTable(kTable, "first").ok());
        Status s = loc.loadTable(c.json, "second");
        ASSERT_FALSE(s.ok()) << c.json;
        EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
        // The name passed with the table must be in the error, so that a bad file among several
        // can be found.
        EXPECT_NE(s.error().find("second"), std::string::npos);
        EXPECT_EQ(loc.translate("Normal", "?"), "Normal") << "the good table is untouched";
        EXPECT_FALSE(loc.hasTerm("X"));
    }
}

TEST(Localizer, ShippedTablesLoadAndCoverBothLanguages) {
    Localizer loc;
    Status loaded = loc.loadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loc.languages(), (std::vector<std::string>{"English", "Chinese (Simplified)"}));
    for (const char* term : {"Normal", "Hard", "Insane", "tip_attack", "tip_defend"}) {
        loc.setCurrentLanguage("English");
        // An unknown term and one with empty text both fail here.
        EXPECT_FALSE(loc.translate(term).value_or("").empty()) << term;
        loc.setCurrentLanguage("Chinese (Simplified)");
        EXPECT_FALSE(loc.translate(term).value_or("").empty()) << term;
    }
}

// Each start loads the shipped tables afresh: a second load must replace, not collide with
// the first, keep the player's language, and leave the old tables when the folder is bad.
TEST(Localizer, ReloadingAFolderReplacesTheTablesAndKeepsTheChosenLanguage) {
    const std::filesystem::path shipped = std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts";
    Localizer loc;
    // On an empty Localizer a reload serves as the first load.
    ASSERT_TRUE(loc.reloadFolder(shipped).ok());
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    int redraws = 0;
    loc.subscribe([&] { ++redraws; });
    Status again = loc.reloadFolder(shipped);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(loc.currentLanguage(), "Chinese (Simplified)");
    EXPECT_EQ(loc.translate("Normal", "?"), "普通");
    // The language stayed the same, yet the subscriber ran once, since the texts behind it were
    // replaced.
    EXPECT_EQ(redraws, 1);

    Status missing = loc.reloadFolder(shipped / "nowhere");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("nowhere"), std::string::npos) << missing.error();
    EXPECT_EQ(loc.translate("Normal", "?"), "普通") << "a failed reload keeps what was loaded";
    EXPECT_EQ(redraws, 1);

    Localizer other;
    // Klingon is the one language of this table and so the current one, which the shipped tables
    // then do not have.
    ASSERT_TRUE(other.loadTable(R"({"languages":["Klingon"],"terms":{"Normal":{"Klingon":"x"}}})", "k").ok());
    ASSERT_TRUE(other.reloadFolder(shipped).ok());
    EXPECT_EQ(other.currentLanguage(), "English") << "a language the new tables lack falls back to their first";
    EXPECT_EQ(other.languages(), (std::vector<std::string>{"English", "Chinese (Simplified)"}));
}

TEST(Localizer, ARefusedLanguageChangeIsLoggedWithTheLanguagesThereAre) {
    // Keeps the last 8 messages in memory, so the test can read them back without a file.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    engine::logger("loc")->sinks().push_back(sink);
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    EXPECT_FALSE(loc.setCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.currentLanguage(), "English");
    // The logger is shared by the process, so the sink comes off again before the assertion below
    // can end the test early.
    engine::logger("loc")->sinks().pop_back();
    const auto lines = sink->last_formatted();
    // Exactly one line: the successful load must not have logged anything to this sink.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Klingon\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("English, Chinese (Simplified)"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace platform
