/*
 * Fills the process-wide localiser with a small three-language table before each test and gives
 * derived suites Use to switch between those languages.
 */
#pragma once
// Sets the interface language for a test and restores an empty localiser afterwards.
#include <gtest/gtest.h>

#include <string>

#include "platform/loc/localizer.h"

namespace ardenfall {

class TextsLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& loc = platform::Localizer::global();
    loc.clear();
    // Traditional Chinese is listed but has no texts, and ten months have no term, which lets
    // tests reach the fallbacks.
    const char* table = R"json({"languages": ["English", "Chinese (Simplified)", "Chinese (Traditional)"],
        "terms": {"January": {"English": "January", "Chinese (Simplified)": "一月"},
                  "MayMonth": {"English": "May", "Chinese (Simplified)": "五月"}}})json";
    ASSERT_TRUE(loc.loadTable(table, "texts test").ok());
  }
  void TearDown() override { platform::Localizer::global().clear(); }

  static void Use(const std::string& language) {
    // A failed assertion returns from this function only; the calling test runs on, already marked
    // as failed.
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage(language)) << language;
  }
};

}  // namespace ardenfall
