// The aspect-ratio fitter: the fitted box for each mode, the ratios it refuses, that its
// children land on that box at layout, and that widget data can declare one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/widget_reader.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct FitCase {
    const char* name;
    Rect available;
    AspectMode mode;
    float ratio;
    Rect expected;
};
// GoogleTest finds this by argument lookup and uses it wherever it prints the parameter, so a
// failing case shows its name instead of a dump of the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, GivesTheCentredBoxOfTheRatio) {
    const FitCase& c = GetParam();
    const Rect r = AspectRatioFitter::Fit(c.available, c.mode, c.ratio);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.w, c.expected.w, 1e-3f);
    EXPECT_NEAR(r.h, c.expected.h, 1e-3f);
}

constexpr float kWide = 16.0f / 9.0f;
// NaN makes every ordered comparison false, so a test such as "ratio <= 0" would let it through.
// That is why it has its own case beside zero and the negative ratio.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each expected box keeps the centre of the available one. To envelop 400 x 300 at 16:9, the
// height stays 300 and the width becomes 300 * 16 / 9 = 533.333, so x is (400 - 533.333) / 2 =
// -66.667. An offset of the frame carries over: fitting in {10, 20, 800, 300} gives x = 10 + (800
// - 533.333) / 2 = 143.333. A refused ratio returns the rect unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, Fit,
    ::testing::Values(
        // A 400 x 300 frame around a 16:9 picture: letterboxed, or cropped to cover.
        FitCase{"FitInATallerFrame", {0, 0, 400, 300}, AspectMode::FitInParent, kWide, {0, 37.5f, 400, 225}},
        FitCase{"FitInAWiderFrame", {10, 20, 800, 300}, AspectMode::FitInParent, kWide, {143.333f, 20, 533.333f, 300}},
        FitCase{"EnvelopeATallerFrame", {0, 0, 400, 300}, AspectMode::EnvelopeParent, kWide,
                {-66.667f, 0, 533.333f, 300}},
        FitCase{"EnvelopeAWiderFrame", {0, 0, 800, 300}, AspectMode::EnvelopeParent, kWide, {0, -75, 800, 450}},
        FitCase{"WidthControlsHeight", {0, 0, 400, 300}, AspectMode::WidthControlsHeight, 2.0f, {0, 50, 400, 200}},
        FitCase{"HeightControlsWidth", {0, 0, 400, 300}, AspectMode::HeightControlsWidth, 0.5f, {125, 0, 150, 300}},
        FitCase{"SameRatioKeepsTheRect", {5, 5, 160, 90}, AspectMode::FitInParent, kWide, {5, 5, 160, 90}},
        FitCase{"NoneKeepsTheRect", {0, 0, 400, 300}, AspectMode::None, kWide, {0, 0, 400, 300}},
        FitCase{"ZeroRatioKeepsTheRect", {0, 0, 400, 300}, AspectMode::FitInParent, 0.0f, {0, 0, 400, 300}},
        FitCase{"NegativeRatioKeepsTheRect", {0, 0, 400, 300}, AspectMode::EnvelopeParent, -1.0f, {0, 0, 400, 300}},
        FitCase{"NaNRatioKeepsTheRect", {0, 0, 400, 300}, AspectMode::WidthControlsHeight, kNaN, {0, 0, 400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AspectRatioFitter, PlacesEveryActiveChildOnTheFittedBox) {
    AspectRatioFitter fitter;
    fitter.rect = RectTransform::fixed({0, 0}, {100, 100}, {400, 300}, {0, 0});
    fitter.aspectRatio = kWide;
    auto& picture = fitter.add<RawImage>("Picture");
    // The child starts with a placement and a scale that disagree with the fitted box, so the
    // expectations below hold only if layout overrides them.
    picture.rect = RectTransform::fixed({1, 1}, {-7, 3}, {10, 10});
    picture.rect.localScale = {3, 3};
    auto& hidden = fitter.add<engine::ui::Image>("Hidden");
    hidden.active = false;
    // This is a copy, so the comparison after layout sees any change made to the inactive child.
    const RectTransform before = hidden.rect;
    fitter.layout({0, 0, 1280, 720});

    // The frame is 400 x 300 at (100, 100). At 16:9 the full width gives a height of 225, and half
    // of the 75 left over moves y to 137.5.
    const Rect got = picture.canvasRect();
    EXPECT_NEAR(got.x, 100.0f, 1e-3f);
    EXPECT_NEAR(got.y, 137.5f, 1e-3f);
    EXPECT_NEAR(got.w, 400.0f, 1e-3f);
    EXPECT_NEAR(got.h, 225.0f, 1e-3f);
    EXPECT_EQ(hidden.rect.sizeDelta.x, before.sizeDelta.x);
    EXPECT_EQ(hidden.rect.anchoredPosition.x, before.anchoredPosition.x);

    // A new ratio (the camera's, say) takes effect at the next layout.
    fitter.aspectRatio = 1.0f;
    // A square in a 400 x 300 frame is limited by the height: 300 wide, with x = 100 + (400 - 300)
    // / 2 = 150. The child already sits on the old box, so this also shows that a second layout
    // starts from the frame and not from the last result.
    fitter.layout({0, 0, 1280, 720});
    EXPECT_NEAR(picture.canvasRect().w, 300.0f, 1e-3f);
    EXPECT_NEAR(picture.canvasRect().x, 150.0f, 1e-3f);
}

TEST(AspectRatioFitter, ReadsFromWidgetData) {
    // Registration comes before the read, so that the reader can resolve the type name in the
    // data.
    registerAspectRatioFitter();
    const nlohmann::json list = nlohmann::json::parse(R"([
        {"type": "AspectRatioFitter", "name": "Fitter", "aspectMode": "envelopeParent", "aspectRatio": 2.5,
         "children": [{"type": "Image", "name": "Picture"}]}])");
    FieldContext context;
    auto tree = readWidgetTree(list, context);
    ASSERT_TRUE(tree) << tree.error();
    Widget root;
    // The tree read from JSON is only a description; widgets exist under the root once it is
    // instantiated.
    tree->instantiate(root);
    auto* fitter = root.findAs<AspectRatioFitter>("Fitter");
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->aspectMode, AspectMode::EnvelopeParent);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 2.5f);
    EXPECT_NE(fitter->find("Picture"), nullptr);

    const nlohmann::json wrong = nlohmann::json::parse(R"([{"type": "AspectRatioFitter", "aspectMode": "stretch"}])");
    // An unknown mode name fails the whole read instead of falling back to a default mode.
    EXPECT_FALSE(readWidgetTree(wrong, context));
}

}  // namespace
