#pragma once
// Compares a rendered picture with its reference PNG: this run's picture is written to the
// temporary folder (named in every failure), and ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the
// reference after a deliberate change (look at it before committing). At most
// `allowedPerMille` thousandths of the pixels may differ by more than 8 levels in a channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "engine/sdl/sdl_png.h"

namespace testing_support {

inline void ExpectLooksLike(const engine::Image& shot, const std::string& reference, const std::string& actualName,
                            int allowedPerMille) {
    const std::string actual = (std::filesystem::temp_directory_path() / actualName).string();
    ASSERT_TRUE(engine::savePng(shot, actual));
    if (std::getenv("ARDENFALL_UPDATE_SCREENSHOTS")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        ASSERT_TRUE(engine::savePng(shot, reference));
    }
    auto expected = engine::loadPng(reference);
    ASSERT_TRUE(expected) << expected.error() << " (this run's picture: " << actual << ")";
    const engine::ImageDifference d = engine::compareImages(shot, *expected, 8);
    EXPECT_LE(d.pixelsOverTolerance, shot.width * shot.height * allowedPerMille / 1000)
        << "this run's picture: " << actual;
}

}  // namespace testing_support
