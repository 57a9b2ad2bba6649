// Texture annotator: a caption rendered onto a texture through the scaffold's off-screen
// camera, read back into the same texture, also while the game's time stands still, and
// only from a drawn frame.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/texture2d.h"
#include "startup/texture_annotator.h"
#include "startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::StartupContent;
using testing_support::StartupWorld;

// Each test gets its own content folder and game world. Nothing exists until stage() has run, so
// every case calls it first.
class TextureAnnotatorTest : public ::testing::Test {
protected:
    // With `withScaffold` false the template is deleted between writing the sources and staging
    // them, so the shipped content never holds it. The ASSERT below only leaves this helper, not
    // the calling test.
    void stage(bool withScaffold = true) {
        content.writeAssets("src");
        if (!withScaffold) std::filesystem::remove(content.root() / "src/templates/TextAnnotator.template");
        content.stage("src", "shipped");
        game = std::make_unique<StartupWorld>(content);
        game->start();
        // Annotate in the menu: the scaffold belongs to the scene it was made in.
        ASSERT_TRUE(game->runUntil([&] { return game->activeScene() == "MainMenu"; }));
    }
    // The texture is made on the game's device, so `game` must already be set by stage(). Every
    // pixel starts pure red, which lets the tests count any other colour as drawn over.
    std::shared_ptr<engine::Texture2D> redShot(int w, int h) {
        return std::make_shared<engine::Texture2D>(game->device, engine::Image(w, h, engine::Color{1, 0, 0, 1}));
    }
    // A predicate that stays false makes this step the given number of frames, which is how the
    // tests simply let time pass.
    bool run(const std::function<bool()>& done, int frames) { return game->runUntil(done, frames); }
    std::size_t scaffolds() { return game->world.findObjectsOfType<TextAnnotatorScaffold>().size(); }

    // Declared before `game`, which is built from it: members are destroyed in reverse order, so
    // the world goes first.
    StartupContent content;
    std::unique_ptr<StartupWorld> game;
};

TEST_F(TextureAnnotatorTest, TheCaptionIsRenderedIntoTheSameTextureAtItsOwnSize) {
    stage();
    auto shot = redShot(160, 90);
    std::shared_ptr<engine::Texture2D> got;
    auto annotation = AnnotateTextureWithTextImpl::Annotate(shot, "Victory!!!", [&](auto t) { got = t; });
    ASSERT_TRUE(run([&] { return got != nullptr; }, 200));
    EXPECT_EQ(got, shot);
    EXPECT_EQ(got->width(), 160);
    EXPECT_EQ(got->height(), 90);
    // The screenshot fills the frame; the caption band darkens its lower part and the
    // caption's glyphs are drawn over it.
    EXPECT_EQ(got->pixels().colorAt(80, 10), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(got->pixels().colorAt(2, 2), (engine::Color{1, 0, 0, 1}));
    int changed = 0;
    // Rows 60 to 89 are the lower third, 30 * 160 = 4800 pixels. More than 1600 of them, a third,
    // must have lost the pure red.
    for (int y = 60; y < 90; ++y)
        for (int x = 0; x < 160; ++x) changed += got->pixels().colorAt(x, y) != engine::Color{1, 0, 0, 1} ? 1 : 0;
    EXPECT_GT(changed, 160 * 10);
    // The device copy was updated too, and the scaffold is gone.
    run([] { return false; }, 2);
    EXPECT_EQ(scaffolds(), 0u);
}

TEST_F(TextureAnnotatorTest, TheResultComesAfterATenthOfARealSecondAlsoAtTimeScaleZero) {
    stage();
    auto shot = redShot(64, 36);
    int calls = 0;
    AnnotateTextureWithTextImpl::Annotate(shot, "Victory!!!", [&](auto) { ++calls; });
    // The scaffold's appearance is the starting point for counting frames; time is stopped only
    // after it.
    ASSERT_TRUE(run([&] { return scaffolds() == 1; }, 200));
    game->world.time().setTimeScale(0);
    // Five frames are still short of the tenth of a second; the three after them bring the total
    // to 8/60, about 0.133 s. With the time scale at 0, a wait on scaled time would never end.
    for (int i = 0; i < 5; ++i) game->frame(1.0f / 60);  // 0.083 s
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 3; ++i) game->frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    // Half a second more shows that the callback comes once and is not repeated.
    for (int i = 0; i < 30; ++i) game->frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureAnnotatorTest, FramesSteppedWithoutDrawingHoldTheReadBackUntilOneIsDrawn) {
    stage();
    auto shot = redShot(64, 36);
    int calls = 0;
    AnnotateTextureWithTextImpl::Annotate(shot, "Victory!!!", [&](auto) { ++calls; });
    ASSERT_TRUE(run([&] { return scaffolds() == 1; }, 200));
    game->render->setDrawing(false);
    for (int i = 0; i < 30; ++i) game->frame(1.0f / 60);  // half a second, none of it drawn
    EXPECT_EQ(calls, 0);
    // Row 30 of 36 lies in the caption band, so red here means that nothing was written back
    // early.
    EXPECT_EQ(shot->pixels().colorAt(32, 30), (engine::Color{1, 0, 0, 1}));
    game->render->setDrawing(true);
    // The wait has long run out by now, so a single drawn frame is enough to finish the job.
    game->frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    int changed = 0;
    // The lower third again: 12 rows of 64 are 768 pixels, and more than 192 must have changed.
    for (int y = 24; y < 36; ++y)
        for (int x = 0; x < 64; ++x) changed += shot->pixels().colorAt(x, y) != engine::Color{1, 0, 0, 1} ? 1 : 0;
    EXPECT_GT(changed, 64 * 3) << "the caption band was not read back";
}

TEST_F(TextureAnnotatorTest, WithoutTheScaffoldNothingIsCalledBackAndTheTextureStays) {
    stage(false);
    auto shot = redShot(32, 32);
    int calls = 0;
    AnnotateTextureWithTextImpl::Annotate(shot, "Victory!!!", [&](auto) { ++calls; });
    // No scaffold will appear to wait for, so a fixed 60 frames, far beyond the normal delay,
    // stand in for "never".
    run([] { return false; }, 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shot->pixels().colorAt(16, 30), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(scaffolds(), 0u);
}

TEST_F(TextureAnnotatorTest, ATextureGoneBeforeTheReadBackIsNotCalledBackAndTheScaffoldIsCleared) {
    stage();
    auto shot = redShot(32, 32);
    int calls = 0;
    AnnotateTextureWithTextImpl::Annotate(shot, "Victory!!!", [&](auto) { ++calls; });
    ASSERT_TRUE(run([&] { return scaffolds() == 1; }, 200));
    // Drops the test's own reference while the annotation is pending. The callback can stay
    // uncalled only if the annotator does not keep the texture alive itself.
    shot.reset();
    run([] { return false; }, 20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scaffolds(), 0u);
}

TEST_F(TextureAnnotatorTest, TheTesterCaptionsACopyOfItsSample) {
    stage();
    engine::Object& o = game->world.createObject("Tester");
    // The object stays inactive while its fields are filled in, so the tester does not start
    // without its image and sample.
    o.setActive(false);
    auto& shown = o.addComponent<engine::SpriteRenderer>();
    auto& tester = o.addComponent<TextAnnotatorTester>();
    tester.image = &shown;
    tester.sampleTexture = redShot(80, 45);
    o.setActive(true);
    ASSERT_TRUE(run([&] { return tester.shown != nullptr; }, 5));
    EXPECT_NE(tester.shown, tester.sampleTexture);
    EXPECT_EQ(shown.texture(), tester.shown->id());
    // Having no scaffold could also be true before one is made, so the wait asks for a changed
    // pixel in the caption band as well.
    ASSERT_TRUE(run([&] { return scaffolds() == 0 && tester.shown->pixels().colorAt(40, 40) != engine::Color{1, 0, 0, 1}; },
                    200));
    EXPECT_EQ(tester.sampleTexture->pixels().colorAt(40, 40), (engine::Color{1, 0, 0, 1}));  // the sample stays
    // Textures go before the device they live on.
    tester.sampleTexture.reset();
    tester.shown.reset();
}

}  // namespace
}  // namespace ardenfall
