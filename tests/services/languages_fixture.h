#pragma once
// The interface languages the channel layer switches between, loaded once per process.
#include <gtest/gtest.h>

#include "platform/loc/localizer.h"

namespace services_test {

inline void LoadLanguages() {
    auto& loc = platform::Localizer::global();
    if (loc.languages().size() >= 3) return;
    loc.clear();
    const char* table = R"json({"languages": ["English", "Chinese (Simplified)", "Chinese (Traditional)"],
        "terms": {"Normal": {"English": "Normal", "Chinese (Simplified)": "\u666e\u901a"}}})json";
    ASSERT_TRUE(loc.loadTable(table, "services test").ok());
}

}  // namespace services_test
