#include "platform/loc/localizer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const char* kTable = R"js({"languages":["English","Chinese (Simplified)"],
  "terms":{"Normal":{"English":"Normal","Chinese (Simplified)":"普通"},
           "Hard":{"English":"Hard"}}})js";

TEST(Localizer, TranslatesTermsInTheCurrentLanguageWithFallbacks) {
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    EXPECT_EQ(loc.currentLanguage(), "English");
    EXPECT_EQ(loc.translate("Normal").value_or("?"), "Normal");
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(loc.translate("Normal").value_or("?"), "普通");
    EXPECT_EQ(loc.translate("Hard").value_or("?"), "") << "a known term without text in this language is empty";
    EXPECT_FALSE(loc.translate("Insane").has_value());
    EXPECT_EQ(loc.translate("Insane", "Insane"), "Insane");
    EXPECT_EQ(loc.translate("", "fallback"), "fallback");
    EXPECT_TRUE(loc.hasTerm("Hard"));
}

TEST(Localizer, LanguageChangeRelocalisesSubscribersOnce) {
    Localizer loc;
    ASSERT_TRUE(loc.loadTable(kTable, "test").ok());
    std::vector<std::string> shown;
    int id = loc.subscribe([&] { shown.push_back(loc.translate("Normal", "?")); });
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));  // no change, no redraw
    EXPECT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)", /*force=*/true));
    EXPECT_FALSE(loc.setCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.currentLanguage(), "Chinese (Simplified)");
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
    loc.subscribe([&] {
        ++calls;
        loc.unsubscribe(second);
    });
    second = loc.subscribe([&] { ++calls; });
    loc.relocalizeAll();
    EXPECT_EQ(calls, 1);
}

TEST(Localizer, BrokenTablesAreRefusedWhole) {
    struct Case {
        const char* json;
        const char* message;
    };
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
        EXPECT_FALSE(loc.translate(term).value_or("").empty()) << term;
        loc.setCurrentLanguage("Chinese (Simplified)");
        EXPECT_FALSE(loc.translate(term).value_or("").empty()) << term;
    }
}

}  // namespace
}  // namespace platform
