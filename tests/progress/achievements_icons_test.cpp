// The achievement icons: fetched once in the background from the catalog label, found by
// type name, awaited by the popup (never for good), and one for every type in the shipped
// content.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/catalog/catalog_builder.h"
#include "progress/achievements_data.h"
#include "startup/aa.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;
namespace fs = std::filesystem;

namespace {

// Every file in the folder gets the label, which has to be the one AchievementsData loads by, or
// the fetch would find no icons.
constexpr const char* kSources = R"({
 "id": "ardenfall",
 "folders": [
  {"folder": "shapes/achievements", "kind": "shape", "address": "Assets/Shapes/achievements/", "labels": ["achievementsicon"], "bundle": "base"}
 ],
 "labels": {}
})";

// Two icons; PHALANX is drawn off centre and larger, as hand-made art may be.
constexpr const char* kSword = R"({"name": "SWORD_JUMP", "parts": [
  {"kind": "circle", "center": [0, 0], "radius": 0.25, "color": "c8382cff"},
  {"kind": "polygon", "points": [[-0.02, -0.1], [0.02, -0.1], [0, 0.15]], "color": "dfe5ecff"}]})";
// The rectangle is 0.8 wide and 0.4 high with its centre at (0.5, 0.3), so it tests both scaling
// and centring.
constexpr const char* kPhalanx = R"({"name": "PHALANX", "parts": [
  {"kind": "polygon", "points": [[0.1, 0.1], [0.9, 0.1], [0.9, 0.5], [0.1, 0.5]], "color": "3ca24cff"}]})";

// Creates the parent folders first, since ofstream does not. The temporary stream closes at the
// end of its statement, so the bytes are written before the catalog build reads them.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a small content tree of two icons in a temporary folder for each test. Opening the
// catalog is a separate step, so a test can first remove staged files or run with no catalog at
// all.
class AchievementIcons : public ::testing::Test {
protected:
    void SetUp() override {
        // AchievementsData and AA keep static state, so whatever an earlier test loaded has to be
        // cleared first.
        AchievementsData::Reset();
        AA::Reset();
        AchievementPopup::registerComponent();
        std::random_device random;
        // The random parts keep test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("ardenfall-icons-" + std::to_string(random()) + std::to_string(random()));
        WriteFile(root / "assets/catalog/sources.json", kSources);
        WriteFile(root / "assets/shapes/achievements/SWORD_JUMP.shape.json", kSword);
        WriteFile(root / "assets/shapes/achievements/PHALANX.shape.json", kPhalanx);
        platform::CatalogBuildInput input{(root / "assets").string(), (root / "assets/catalog/sources.json").string(), ""};
        auto built = platform::buildCatalog(input);
        ASSERT_TRUE(built) << built.error();
        auto staged = platform::stageContent(*built, input, (root / "content").string());
        ASSERT_TRUE(staged) << staged.error();
    }
    void TearDown() override {
        AchievementsData::Reset();
        AA::Reset();
        // AA was given a raw pointer to the catalog, so it is cleared before the catalog is
        // destroyed. The files go last, and the error_code overload keeps a failed removal from
        // throwing.
        AA::SetCatalog(nullptr);
        catalog.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void OpenCatalog() {
        platform::CatalogSettings settings;
        settings.contentDir = (root / "content").string();
        settings.cacheDir = (root / "cache").string();
        catalog = std::make_unique<platform::AssetCatalog>(settings);
        ASSERT_EQ(catalog->openError(), "");
        AA::SetCatalog(catalog.get(), settings.contentDir);
    }
    void Frame() {
        // Advances the game by 0.1 s, then sleeps for real so that the background fetch gets time
        // to finish.
        driver.run(1, kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Frames until the icons are held (5 s at most).
    bool FramesUntilHeld() {
        // Held means that the pointer is set, not that there are icons: a failed load also sets
        // it, to an empty list.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!AchievementsData::achievementsp && std::chrono::steady_clock::now() < until) Frame();
        return AchievementsData::achievementsp != nullptr;
    }
    // The popup started and hidden, as the game keeps it between messages. Starting asks
    // for the icons; they cannot arrive before the next frame.
    AchievementPopup& HiddenPopup() {
        auto& popup = world.createObject("AchievementPopup").addComponent<AchievementPopup>();
        // The title and image belong to the fixture, so popups made one after another write to the
        // same widgets.
        popup.title = &title;
        popup.achievementImage = &icon;
        driver.run(1, kFrame);
        return popup;
    }
    // Tells three outcomes apart: "(none)" for an inactive image, "(plain)" for an active one
    // without a shape, and otherwise the name of the shape drawn.
    static std::string ShownIcon(const engine::ui::Image& image) {
        if (!image.active) return "(none)";
        auto* shape = image.findAs<engine::ui::ShapeImage>("Shape");
        return shape && shape->shape ? shape->shape->name : "(plain)";
    }

    static constexpr float kFrame = 0.1f;
    fs::path root;
    std::unique_ptr<platform::AssetCatalog> catalog;
    engine::World world;
    // Refers to the world, which therefore has to be declared before it.
    engine::HeadlessDriver driver{world};
    engine::ui::Text title;
    engine::ui::Image icon;
};

TEST_F(AchievementIcons, AreFetchedOnceInTheBackgroundAndFoundByName) {
    OpenCatalog();
    EXPECT_EQ(AchievementsData::GetAchievementSp(T::SWORD_JUMP), nullptr) << "nothing asked for yet";
    AchievementsData::Load();
    // The second call comes while the first fetch is still under way and must not disturb it.
    AchievementsData::Load();
    EXPECT_EQ(AchievementsData::achievementsp, nullptr) << "the caller does not wait";
    EXPECT_EQ(AchievementsData::GetAchievementSp(T::SWORD_JUMP), nullptr) << "not arrived yet";
    ASSERT_TRUE(FramesUntilHeld());
    // Keeping a reference to the list also keeps its address in use, so a replacement could not
    // pass the comparison at the end by chance.
    const auto held = AchievementsData::achievementsp;
    ASSERT_EQ(held->size(), 2u);

    struct Case {
        T type;
        const char* name;  // null: no icon
    };
    // ARCHER_CLAN is a real type with no icon in this content, and 999 is outside the enum; both
    // lookups must give null.
    for (const Case& c : {Case{T::SWORD_JUMP, "SWORD_JUMP"}, Case{T::PHALANX, "PHALANX"}, Case{T::ARCHER_CLAN, nullptr},
                          Case{static_cast<T>(999), nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const engine::ui::ShapeSprite* found = AchievementsData::GetAchievementSp(c.type);
        if (!c.name) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, c.name);
        // Whatever box the art was drawn in, the icon fills the unit box, centred.
        const engine::Bounds b = found->mesh.bounds();
        ASSERT_GT(found->mesh.triangleCount(), 0);
        // The longer side must be 1, and min plus max equal to 1 puts the centre at 0.5. PHALANX
        // is scaled by 1 / 0.8 = 1.25 to 1.0 by 0.5, so x runs from 0 to 1 and y from 0.25 to
        // 0.75, which again sums to 1.
        EXPECT_NEAR(std::max(b.max.x - b.min.x, b.max.y - b.min.y), 1.0f, 1e-4f);
        EXPECT_NEAR(b.min.x + b.max.x, 1.0f, 1e-4f);
        EXPECT_NEAR(b.min.y + b.max.y, 1.0f, 1e-4f);
    }
    EXPECT_EQ(AchievementsData::GetAchievementSp(T::PHALANX)->mesh.vertices.front().color,
              engine::Color::fromBytes(0x3c, 0xa2, 0x4c))
        << "the art's own colours";

    // Held: later loads neither fetch again nor replace them.
    AA::UnLoadAssets(AchievementsData::kIconLabel);
    for (int i = 0; i < 3; ++i) {
        AchievementsData::Load();
        Frame();
    }
    EXPECT_EQ(AchievementsData::achievementsp, held);
    // The label was unloaded above, so a new fetch would have left an entry here.
    EXPECT_TRUE(AA::caches().empty()) << "no second fetch";
}

TEST_F(AchievementIcons, AnUnlockBeforeTheIconsArriveWaitsAndThenShowsWithItsIcon) {
    OpenCatalog();
    AchievementPopup& popup = HiddenPopup();
    ASSERT_EQ(AchievementsData::achievementsp, nullptr);
    // Two unlocks check that waiting names are kept in order, and the second has no icon in this
    // content.
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::ARCHER_CLAN);
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_EQ(AchievementPopup::AchievementsToShow, (std::vector<std::string>{"SWORD_JUMP", "ARCHER_CLAN"}));

    ASSERT_TRUE(FramesUntilHeld());
    EXPECT_TRUE(popup.IsShowing()) << "shown when the icons arrive, with no other unlock";
    EXPECT_EQ(popup.shownName, "SWORD_JUMP");
    EXPECT_EQ(title.text, "Sword Jump");
    EXPECT_EQ(ShownIcon(icon), "SWORD_JUMP");
    EXPECT_EQ(icon.color.a, 0.0f) << "the shape, not the rect behind it";

    // The extra half second is five frames, enough for the first message to run out and the queued
    // one to take its place.
    driver.runFor(AchievementPopup::kShowSeconds + 0.5f, kFrame);
    EXPECT_EQ(popup.shownName, "ARCHER_CLAN");
    EXPECT_EQ(ShownIcon(icon), "(none)") << "a type without an icon shows no image";
    driver.runFor(AchievementPopup::kShowSeconds + 0.5f, kFrame);
    EXPECT_FALSE(popup.IsShowing());
    // With the icons held and nothing queued, the unlock shows at once; no frame runs before the
    // check.
    AchievementsData::Unlock(T::PHALANX);
    EXPECT_EQ(ShownIcon(icon), "PHALANX");
}

// A failed fetch is final for the session: the popups go on without images.
TEST_F(AchievementIcons, AFailedLoadDoesNotBlockThePopups) {
    struct Case {
        const char* name;
        bool catalog;
    };
    // The case without a catalog comes first, while none has been opened.
    for (const Case& c : {Case{"no catalog", false}, Case{"a file of the label missing", true}}) {
        SCOPED_TRACE(c.name);
        // The loop stays inside one test, so SetUp does not run between cases and the final result
        // of the first fetch must be cleared here.
        AchievementsData::Reset();
        AA::Reset();
        if (c.catalog) {
            // The file is removed after staging, so the catalog still lists it under the label.
            // One missing file fails the whole label: SWORD_JUMP gets no icon either, although its
            // own file is there.
            for (const auto& f : fs::recursive_directory_iterator(root / "content"))
                if (f.is_regular_file() && f.path().filename() == "PHALANX.shape.json") fs::remove(f.path());
            OpenCatalog();
        }
        AchievementPopup& popup = HiddenPopup();
        AchievementsData::Unlock(T::SWORD_JUMP);
        ASSERT_TRUE(FramesUntilHeld());
        EXPECT_TRUE(AchievementsData::achievementsp->empty());
        EXPECT_EQ(AchievementsData::GetAchievementSp(T::SWORD_JUMP), nullptr);
        EXPECT_TRUE(popup.IsShowing());
        EXPECT_EQ(popup.shownName, "SWORD_JUMP");
        EXPECT_EQ(ShownIcon(icon), "(none)");
        // Removes this popup before the next case makes another one on the same title and image.
        world.destroyImmediate(popup.gameObject());
    }
}

// The shipped content holds exactly one icon for each type, and each draws something.
TEST(AchievementIconContent, EveryTypeHasExactlyOneIcon) {
    // This test has no fixture, so it clears the static state itself, here and again at the end.
    AchievementsData::Reset();
    AA::Reset();
    platform::CatalogSettings settings;
    settings.contentDir = ARDENFALL_CONTENT_DIR;
    platform::AssetCatalog catalog(settings);
    ASSERT_EQ(catalog.openError(), "") << "build the `content` target first";
    AA::SetCatalog(&catalog, settings.contentDir);
    engine::World world;
    engine::HeadlessDriver driver{world};
    AchievementsData::Load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AchievementsData::achievementsp && std::chrono::steady_clock::now() < until) {
        driver.run(1, 0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(AchievementsData::achievementsp, nullptr);
    const auto& icons = *AchievementsData::achievementsp;
    // Relies on the enum counting up from 0 with FINISH_SAGA_200 as its last entry; a type added
    // after it would not be checked.
    constexpr int kTypes = static_cast<int>(T::FINISH_SAGA_200) + 1;
    EXPECT_EQ(icons.size(), static_cast<std::size_t>(kTypes));
    for (int i = 0; i < kTypes; ++i) {
        const std::string name(AchievementsData::TypeName(static_cast<T>(i)));
        SCOPED_TRACE(name);
        // Together with the size check above, one match for each name rules out both duplicates
        // and icons that belong to no type.
        EXPECT_EQ(std::count_if(icons.begin(), icons.end(), [&](const auto& icon) { return icon.name == name; }), 1);
        const engine::ui::ShapeSprite* icon = AchievementsData::GetAchievementSp(static_cast<T>(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_GT(icon->mesh.triangleCount(), 20) << "a badge and a glyph";
    }
    AchievementsData::Reset();
    AA::Reset();
    // The catalog is a local variable, so AA must let go of its pointer before the function
    // returns.
    AA::SetCatalog(nullptr);
}

}  // namespace
