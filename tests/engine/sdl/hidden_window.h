#pragma once
// One hidden window with SDL's software renderer for a whole test suite (same pixels on
// every machine); opening a window per test would cost more than most tests.
#include <gtest/gtest.h>

#include <utility>

#include "engine/sdl/sdl_window.h"

namespace testing_support {

class HiddenSoftwareWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::WindowSettings s;
        s.softwareRenderer = true;
        s.hidden = true;
        auto w = engine::SdlWindow::open(s);
        ASSERT_TRUE(w) << w.error();
        window_ = std::move(w).value().release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    static inline engine::SdlWindow* window_ = nullptr;
};

}  // namespace testing_support
