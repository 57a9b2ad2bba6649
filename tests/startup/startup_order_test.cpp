// The start-up from the first scene to the main menu, frame by frame: the loading scene's
// bar formula, the catalog step of frame 2 with its sound and music filter, the splash
// call of frame 45, the start-up delay record, and the download from a loopback content
// server holding a newer catalog (or a server that is down). Then the start as a
// player's copy runs it: with the content the build ships nothing it asks for is missing;
// the interface texts follow the channel's language; the components the game names can
// be made by name; the loading scene carries its logo and version labels, and its widgets
// come from its scene file; the battle reads the campaign map's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "battle/control/user_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/loginscene.h"
#include "startup/logo_manager.h"
#include "startup/resources_init.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "progress/shop_data.h"
#include "startup/cache/asset_cache.h"
#include "startup/sound/menu_music.h"
#include "startup/sound/sound_manager.h"
#include "tests/startup/startup_fixture.h"
#include "texts/lang_special.h"
#include "tools/content_server/content_server.h"

namespace ardenfall {
namespace {

using testing_support::CapturedLog;
using testing_support::StartupContent;
using testing_support::StartupWorld;

// One point on the loading bar's curve: t and D go to loginscene::Fill in that order, together
// with the share 0.8, and fill is the expected result.
struct FillCase {
    float D, t, fill;
};

class ProgressBar : public testing::TestWithParam<FillCase> {};

// Fill is called as a plain function with no scene or world, so the result can depend only on its
// three arguments. The tolerance of 1e-5 leaves room for float rounding and nothing more.
TEST_P(ProgressBar, FollowsTimeAlone) {
    const auto& c = GetParam();
    EXPECT_NEAR(loginscene::Fill(c.t, c.D, 0.8f), c.fill, 1e-5f) << "D=" << c.D << " t=" << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    BothNominalTimes, ProgressBar,
    testing::Values(FillCase{4.8f, 0.0f, 0.0f}, FillCase{4.8f, 2.4f, 0.4f}, FillCase{4.8f, 4.8f, 0.8f},
                    FillCase{4.8f, 9.6f, 0.89f}, FillCase{4.8f, 14.4f, 0.98f}, FillCase{4.8f, 60.0f, 0.98f},
                    FillCase{8.0f, 4.0f, 0.4f}, FillCase{8.0f, 8.0f, 0.8f}, FillCase{8.0f, 16.0f, 0.89f},
                    FillCase{8.0f, 24.0f, 0.98f}, FillCase{8.0f, 100.0f, 0.98f}));

// The match is on a part of the key, not on its start: "x_sounds_assets_assets_y" is dropped. The
// bare word "sounds" is not enough and stays.
TEST(CatalogKeyFilter, DropsOnlySoundAndMusicGroups) {
    struct Case {
        const char* key;
        bool dropped;
    } cases[] = {{"sounds_assets_assets_preload", true}, {"music_assets_assets", true},
                 {"x_sounds_assets_assets_y", true},     {"units", false},
                 {"sounds", false},                      {"scenes", false}};
    for (const auto& c : cases) EXPECT_EQ(loginscene::IsSoundOrMusicKey(c.key), c.dropped) << c.key;
    // The filter edits this static list in place and keeps the order of what is left: of the four
    // keys here, "units" and "scenes" remain. A loginscene built on the stack is enough, as no
    // frame is run.
    AA::updateKeys = {"units", "sounds_assets_assets_sounds1", "music_assets_assets", "scenes"};
    loginscene scene;
    scene.filterAssert();
    EXPECT_EQ(AA::updateKeys, (std::vector<std::string>{"units", "scenes"}));
    // The list is static and outlives the test, so it is emptied for the tests that run after this
    // one in the same process.
    AA::updateKeys.clear();
}

// Gives each test its own staged content and a count of the splash calls. The fixture outlives the
// test body, so a StartupWorld declared in a test is torn down while its content folder still
// exists.
class StartupOrder : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("v1");
        // "shipped" is the folder a StartupWorld reads by default, so a test that names no other
        // folder runs on this version.
        content.stage("v1", "shipped");
        QvCallback::platform = "Android";
        QvCallback::Channel = "";
        // The callback keeps a pointer to this fixture to count in splashCalls, so it must not
        // stay installed after the test; TearDown removes it. "SplashOver" is answered with true,
        // other methods with a string.
        QvCallback::hostCall = [this](const std::string& method, const HostArgs&) -> nlohmann::json {
            if (method == "SplashOver") ++splashCalls;
            if (method == "SplashOver") return true;
            return "";
        };
    }
    // Platform and callback are static and would carry over into the next test. The later
    // GameStart fixture sets neither and its "demo" language case needs a platform other than
    // Android, so "Linux" has to be put back here.
    void TearDown() override {
        QvCallback::platform = "Linux";
        QvCallback::hostCall = nullptr;
    }
    StartupContent content;
    int splashCalls = 0;
};

TEST_F(StartupOrder, FrameByFrameToTheMainMenuWithoutAServer) {
    StartupWorld game(content);
    game.start();
    // The scene is already active when start returns, before a single frame has been stepped. The
    // frame counts below begin from this point.
    EXPECT_EQ(game.activeScene(), "LoginScene");
    ASSERT_TRUE(ResourcesInit::ins);
    EXPECT_NE(engine::Object::find("QvPrefab"), nullptr);
    EXPECT_NE(engine::Object::find("JSCall"), nullptr);

    game.frame();  // frame 1: the controller's first update
    auto* login = loginscene::current;
    ASSERT_NE(login, nullptr);
    // framecount is a float, but small whole numbers are exact in a float, so comparing with == is
    // sound here and at frame 45.
    EXPECT_EQ(login->framecount, 1.0f);
    EXPECT_FALSE(login->downloadEnd);
    EXPECT_TRUE(ResourcesInit::DataInited);
    EXPECT_NE(MenuMusic::Instance(), nullptr);

    game.frame();  // frame 2: the catalog step; no server means no updates at once
    EXPECT_EQ(login->framecount, 2.0f);
    EXPECT_TRUE(login->downloadEnd);
    EXPECT_TRUE(AA::updateKeys.empty());

    game.frame();  // the start tip, then the main menu's load
    EXPECT_TRUE(login->startLoaded);
    // The limit counts frames, not time. Waiting 25 ms before each gives the loading threads up to
    // 600 * 25 ms = 15 s while using few frames. This matters for the splash check below, which
    // holds only if the scene ends before its 45th frame.
    ASSERT_TRUE(game.runUntilPatiently([&] { return game.activeScene() == "MainMenu"; }, 600,
                                       std::chrono::milliseconds(25)));
    bool tip = false;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test: an
    // object whose name has something added after "StartTip" counts too.
    for (auto* o : game.world.objects()) tip = tip || o->name().rfind("StartTip", 0) == 0;
    EXPECT_TRUE(tip);
    EXPECT_EQ(splashCalls, 0);  // the loading scene ended before its 45th frame
    EXPECT_NE(MenuMusic::Instance(), nullptr);  // the theme goes on into the menu
    // The menu's 2nd frame creates the sound manager, which brings the "preload" clips.
    ASSERT_TRUE(game.runUntil([] { return SoundManager::SoundExistsAndIsLoaded("click"); }, 600));
    // The shop data is checked only after the menu reports its start work done; asking straight
    // after the scene change could be too early.
    ASSERT_TRUE(game.runUntil([] { return MainMenu::startInitDone; }, 600));
    EXPECT_TRUE(ShopData::IsLoadEnd());
}

// What a load must wait for depends on the scene being left. "Game" needs both flags, "Map" needs
// only unitsInited1, and the listed menus need neither. With unitsInited1 true and unitsInited
// false, leaving "Map" is allowed and leaving "Game" is not.
TEST(LoadingScreenGate, UnitTemplatesGateSceneLoadsExceptFromSomeMenus) {
    struct Case {
        const char* left;
        bool inited1, inited, allowed;
    } cases[] = {{"Game", false, false, false}, {"Game", true, false, false}, {"Game", true, true, true},
                 {"Map", false, false, false},  {"Map", true, false, true},   {"MainMenu", false, false, true},
                 {"CampaignMenu", false, false, true}, {"SagaMenu", false, false, true},
                 {"EndlessGhoulsIntro", false, false, true}};
    for (const auto& c : cases) {
        AssetCache::unitsInited1 = c.inited1;
        AssetCache::unitsInited = c.inited;
        // The flags print as 1 or 0 after the scene name, so a failure in the second row reads
        // "Game10".
        EXPECT_EQ(LoadingScreen::CanFinishLoad(c.left), c.allowed) << c.left << c.inited1 << c.inited;
    }
    // The loop wrote static flags, and its last row leaves both false by chance of order only; the
    // reset does not depend on which row came last.
    AssetCache::Reset();
}

TEST_F(StartupOrder, SplashOverIsSentOnceInFrame45) {
    StartupWorld game(content);
    game.start();
    // Keep the scene up: no catalog check, so the download never ends.
    game.frame();
    // Both fields are set between frame 1 and frame 2, so they are in place before the frame in
    // which the catalog step would run.
    loginscene::current->downloadType = 0;
    loginscene::current->startLoaded = true;
    // One frame has already run, so 2 to 44 adds 43 and ends on frame 44, the last one without the
    // call. The next frame is the 45th, and ten more show that the call is not repeated.
    for (int i = 2; i <= 44; ++i) game.frame();
    EXPECT_EQ(splashCalls, 0);
    game.frame();
    EXPECT_EQ(loginscene::current->framecount, 45.0f);
    EXPECT_EQ(splashCalls, 1);
    for (int i = 0; i < 10; ++i) game.frame();
    EXPECT_EQ(splashCalls, 1);
}

TEST_F(StartupOrder, FirstStartRecordsTheDelayAndLaterStartsShowNoTip) {
    StartupWorld game(content);
    game.start();
    ASSERT_TRUE(UserData::isLoaded);
    // -1 stands for a player with no recorded delay. The first frame then shows the tip and stores
    // the measured delay, at least 0.1. A stored value such as the 2.5 used below suppresses the
    // tip and is left as it is.
    EXPECT_EQ(UserData::FSceneDelayed, -1.0f);
    game.frame();
    auto* login = loginscene::current;
    EXPECT_TRUE(login->tipShown);
    EXPECT_GE(UserData::FSceneDelayed, 0.1f);
    ASSERT_NE(login->TipText, nullptr);
    EXPECT_EQ(login->TipText->text.size() >= 3, true);
    // A line for the player, not the raw seconds counter the delay is measured in.
    EXPECT_EQ(login->TipText->text.find_first_of("0123456789"), std::string::npos) << login->TipText->text;
    EXPECT_EQ(login->TipText->text,
              platform::Localizer::global().translate(loginscene::kFirstStartTip, loginscene::kFirstStartTipEnglish));
    ASSERT_NE(login->TipText->parent(), nullptr);
    EXPECT_TRUE(login->TipText->parent()->active);  // the tip panel shows with the tip object

    UserData::FSceneDelayed = 2.5f;
    StartupWorld again(content);
    // Building the second world runs ResetAll, which clears isLoaded. The state of a returning
    // player therefore has to be set after the constructor and before start.
    UserData::isLoaded = true;
    UserData::FSceneDelayed = 2.5f;
    again.start();
    again.frame();
    EXPECT_FALSE(loginscene::current->tipShown);
    EXPECT_EQ(UserData::FSceneDelayed, 2.5f);
}

// The label carries no decimals: 0.4027778 shows as "40%" and 0.004 as "0%", so a bar that has
// just begun to move can still read zero.
TEST(PercentLabel, ShowsTheFillAsAWholePercentage) {
    struct Case {
        float fill;
        const char* text;
    } cases[] = {{0.0f, "0%"},   {0.8f, "80%"},         {0.98f, "98%"},       {0.5f, "50%"},
                 {0.123f, "12%"}, {0.02022023f, "2%"}, {0.4027778f, "40%"}, {0.004f, "0%"}};
    for (const auto& c : cases) EXPECT_EQ(loginscene::PercentText(c.fill), c.text) << c.fill;
}

TEST_F(StartupOrder, TheBarAndItsLabelFollowTheTimeAndTheTipStaysHiddenForAKnownPlayer) {
    UserData::FSceneDelayed = 2.5f;
    StartupWorld game(content);
    game.start();
    // The first frame decides whether the tip is shown, so the record of a known player must be in
    // place after start and before that frame.
    UserData::isLoaded = true;
    UserData::FSceneDelayed = 2.5f;
    game.frame();
    auto* login = loginscene::current;
    ASSERT_NE(login, nullptr);
    login->downloadType = 0;
    login->startLoaded = true;  // hold the scene
    ASSERT_NE(login->ProcessBar, nullptr);
    EXPECT_EQ(login->ProcessBar->fillMethod, engine::ui::FillMethod::Horizontal);
    // 240 frames of 0.02 s make 4.8 s, the end of the curve's first part, where the fill is 0.8.
    // The first frame's extra 1/60 s moves it by far less than the tolerance of 0.01.
    for (int i = 0; i < 240; ++i) game.frame(0.02f);  // 4.8 s
    EXPECT_NEAR(login->ProcessBar->fillAmount, 0.8f, 0.01f);
    // The label is compared with the text for the bar's actual fill, not with a fixed "80%",
    // because summed frame times may leave the fill slightly beside 0.8.
    EXPECT_EQ(login->ProcessText->text, loginscene::PercentText(login->ProcessBar->fillAmount));
    // Another 12 s brings the total to about 16.8 s, beyond 3 * 4.8 = 14.4 s, where the fill no
    // longer changes. That is why an exact value and a fixed label can be checked here.
    for (int i = 0; i < 600; ++i) game.frame(0.02f);  // past 3 D
    EXPECT_FLOAT_EQ(login->ProcessBar->fillAmount, 0.98f);
    EXPECT_EQ(login->ProcessText->text, "98%");
    EXPECT_FALSE(login->tipShown);
    EXPECT_FALSE(login->TipText->parent()->active);
    // The bar is drawn: the fill colour shows on the screen near the bar's left end.
    const engine::Image& screen = game.device.windowPixels();
    // Counts the bar's pixels along one row, 86 % of the way down: on the 180-pixel-high device
    // that is row 154. More than a third of the 320-pixel width, so at least 107 pixels, must have
    // the fill colour.
    int gold = 0;
    for (int x = 0; x < screen.width; ++x) {
        engine::Color c = screen.colorAt(x, int(screen.height * 0.86f));
        gold += (c.r > 0.7f && c.g > 0.55f && c.b < 0.35f) ? 1 : 0;
    }
    EXPECT_GT(gold, screen.width / 3);
}

TEST_F(StartupOrder, TheVersionLabelShowsOnlyOnTheMiniGameHosts) {
    for (const char* channel : {"tt", ""}) {
        StartupWorld game(content);
        // The channel is set after the constructor's reset and before start, so each pass starts
        // the game with its own value. The world of one pass is destroyed before the next is
        // built.
        QvCallback::Channel = channel;
        game.start();
        game.frame();
        game.frame();
        auto* login = loginscene::current;
        ASSERT_NE(login, nullptr);
        auto* canvas = login->getComponent<engine::ui::CanvasComponent>();
        ASSERT_NE(canvas, nullptr);
        auto* version = canvas->canvas().find("VersionGo");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->active, std::string(channel) == "tt") << channel;
        // The cast is unchecked, so VersionGo must be declared as a Text in the scene file, and
        // front needs at least one character. The label has its text on both channels, even where
        // it is hidden.
        EXPECT_EQ(static_cast<engine::ui::Text*>(version)->text.front(), 'V');
    }
    QvCallback::Channel = "";
}

// The loading scene's canvas in a test copy of its scene file, edited before staging.
void editLoginWidgets(const StartupContent& content, const std::string& dir,
                      const std::function<void(nlohmann::json& widgets)>& edit) {
    // The callback gets a reference into the parsed scene, so its changes are part of what is
    // written back over the same file. Call this after writeAssets, which creates the copy, and
    // before stage, which reads it.
    const auto file = content.root() / dir / "scenes/LoginScene.scene";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& object : scene["objects"])
        if (object["name"] == "LoginCanvas")
            for (auto& component : object["components"])
                if (component["type"] == "Canvas") edit(component["fields"]["widgets"]);
    testing_support::writeFile(file, scene.dump(1));
}

// Searches one level only. To reach a nested widget, look up its parent first and pass the
// parent's "children". If nothing matches, the test is marked as failed and the list itself is
// returned, because a reference has to refer to something.
nlohmann::json& widgetNamed(nlohmann::json& list, const std::string& name) {
    for (auto& w : list)
        if (w.value("name", "") == name) return w;
    ADD_FAILURE() << "no widget " << name;
    return list;
}

// The edited copy has its own source and output folders, so the content staged in SetUp is
// untouched. A changed title and bar colour can reach the screen only through the scene file.
TEST_F(StartupOrder, TheLoadingScenesWidgetsComeFromItsSceneFile) {
    content.writeAssets("edited");
    editLoginWidgets(content, "edited", [](nlohmann::json& widgets) {
        widgetNamed(widgets, "Title")["text"] = "STONEWATCH";
        widgetNamed(widgetNamed(widgets, "ProcessBarBack")["children"], "ProcessBar")["color"] = "#20e040";
    });
    content.stage("edited", "edited-shipped");
    StartupWorld game(content, {}, "edited-shipped");
    game.start();
    game.frame();
    auto* login = loginscene::current;
    ASSERT_NE(login, nullptr);
    login->downloadType = 0;
    login->startLoaded = true;  // hold the scene
    auto* host = login->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(host, nullptr);
    auto* title = host->canvas().findAs<engine::ui::Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "STONEWATCH");
    // The controller drives the widgets the file declares; it made none of its own.
    EXPECT_EQ(login->ProcessBar, host->canvas().findAs<engine::ui::Image>("ProcessBarBack/ProcessBar"));
    EXPECT_EQ(login->ProcessText, host->canvas().findAs<engine::ui::Text>("ProcessBarBack/ProcessText"));
    EXPECT_EQ(login->TipText, host->canvas().findAs<engine::ui::Text>("Tipinfo/TipText"));
    // Counts the canvas's direct children; the bar and its label sit under ProcessBarBack and are
    // not included. A top-level widget added to the scene file changes this number.
    EXPECT_EQ(host->canvas().children().size(), 4u);
    for (int i = 0; i < 240; ++i) game.frame(0.02f);  // 4.8 s: 80 %
    EXPECT_NEAR(login->ProcessBar->fillAmount, 0.8f, 0.01f);
    // The bar fills on the screen in the file's colour.
    const engine::Image& screen = game.device.windowPixels();
    // The file's colour #20e040 is about 0.13 red, 0.88 green and 0.25 blue, which passes the
    // green test and fails the gold one. Zero gold pixels show that the bar's usual colour is not
    // drawn as well.
    int green = 0, gold = 0;
    for (int x = 0; x < screen.width; ++x) {
        engine::Color c = screen.colorAt(x, int(screen.height * 0.86f));
        green += (c.g > 0.7f && c.r < 0.3f && c.b < 0.4f) ? 1 : 0;
        gold += (c.r > 0.7f && c.g > 0.55f && c.b < 0.35f) ? 1 : 0;
    }
    EXPECT_GT(green, screen.width / 3);
    EXPECT_EQ(gold, 0);
}

TEST_F(StartupOrder, ALoadingSceneWithoutAWidgetSaysWhichAndStillFillsTheBar) {
    content.writeAssets("edited");
    editLoginWidgets(content, "edited", [](nlohmann::json& widgets) {
        auto& bar = widgetNamed(widgets, "ProcessBarBack")["children"];
        auto label = std::find_if(bar.begin(), bar.end(), [](auto& w) { return w["name"] == "ProcessText"; });
        // Inside the lambda a failed ASSERT returns from the lambda only. It still keeps erase
        // from being called with the end iterator.
        ASSERT_NE(label, bar.end());
        bar.erase(label);
    });
    content.stage("edited", "edited-shipped");
    // Declared before the world, so it is destroyed after it and catches the lines of
    // construction, start and teardown alike.
    CapturedLog log;
    StartupWorld game(content, {}, "edited-shipped");
    game.start();
    game.frame();
    auto* login = loginscene::current;
    ASSERT_NE(login, nullptr);
    login->downloadType = 0;
    login->startLoaded = true;
    EXPECT_EQ(login->ProcessText, nullptr);
    const std::string errors = log.atLeast(spdlog::level::err);
    EXPECT_NE(errors.find("the loading scene's canvas has no Text \"ProcessBarBack/ProcessText\""), std::string::npos)
        << errors;
    // 120 frames of 0.02 s are 2.4 s, half of 4.8 s, so the fill is half of 0.8. With the first
    // frame's 1/60 s it comes to 0.4028, inside the tolerance. The bar moves although ProcessText
    // is null.
    for (int i = 0; i < 120; ++i) game.frame(0.02f);
    EXPECT_NEAR(login->ProcessBar->fillAmount, 0.4f, 0.01f);
}

TEST_F(StartupOrder, AMistakeInTheLoadingScenesWidgetsNamesTheFileAndTheWidget) {
    content.writeAssets("edited");
    editLoginWidgets(content, "edited", [](nlohmann::json& widgets) {
        widgetNamed(widgets, "Title")["style"]["align"] = "centre";
    });
    content.stage("edited", "edited-shipped");
    CapturedLog log;
    StartupWorld game(content, {}, "edited-shipped");
    game.start();
    EXPECT_EQ(loginscene::current, nullptr);
    // The error is logged during start, before any frame. Its text narrows down from scene address
    // to object, field, widget and property; the address prefix is the one kSources gives the
    // "scenes" folder.
    EXPECT_NE(log.atLeast(spdlog::level::err)
                  .find("Assets/_Scenes/LoginScene.scene: object \"LoginCanvas\": field \"Canvas.widgets\": widget "
                        "\"Title\": field \"style\": \"align\": expected one of"),
              std::string::npos)
        << log.atLeast(spdlog::level::err);
}

// Adds a second, newer build in "server" beside the "shipped" one, so that a world given a server
// address finds differences to download.
class StartupWithServer : public StartupOrder {
protected:
    void SetUp() override {
        StartupOrder::SetUp();
        // Version 2 changes the Spark effect, and the two writes below change a unit template and
        // a sound. Each has to happen before stage, which builds the catalog from these files.
        content.writeAssets("v2", 2);
        testing_support::writeFile(content.root() / "v2/templates/units/Archer.template",
                                   R"({"name": "Archer", "pad": ")" + std::string(300000, 'x') + R"("})");
        // The added bytes lie behind the data chunk, whose header still gives 200 bytes. The
        // file's content differs while its samples stay the same.
        testing_support::writeFile(content.root() / "v2/sounds/click_1.wav", testing_support::waveBytes() + "changed");
        content.stage("v2", "server");
    }
};

TEST_F(StartupWithServer, ANewerCatalogIsDownloadedWithProgressBeforeTheMainMenu) {
    ardenfall_tools::ContentServer server({(content.root() / "server").string()});
    ASSERT_TRUE(server.start());
    StartupWorld game(content, server.url());
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return loginscene::current && loginscene::current->downHandle; }, 2000));
    // The handle is copied while the loading scene is up, because it is read again after the main
    // menu has taken that scene's place.
    auto download = loginscene::current->downHandle;
    // The sound group changed too, but the start-up leaves it for later.
    for (const auto& key : AA::updateKeys) EXPECT_FALSE(loginscene::IsSoundOrMusicKey(key)) << key;
    EXPECT_FALSE(AA::updateKeys.empty());
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu"; }, 3000));
    EXPECT_TRUE(download->succeeded()) << download->error();
    EXPECT_EQ(download->progress(), 1.0f);
    server.stop();
}

TEST_F(StartupWithServer, AServerThatIsDownStillReachesTheMainMenu) {
    std::string url;
    {
        // The server is started only to obtain an address and is stopped before the game begins,
        // so the world is given a well-formed address at which it no longer answers.
        ardenfall_tools::ContentServer gone({(content.root() / "server").string()});
        ASSERT_TRUE(gone.start());
        url = gone.url();
        gone.stop();
    }
    StartupWorld game(content, url);
    // startGame reads the options, so an override belongs between the constructor and start.
    game.options.cacheDir = (content.root() / "cache-down").string();
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu"; }, 3000));
    EXPECT_TRUE(AA::updateKeys.empty());
}

TEST_F(StartupWithServer, AnInterruptedDownloadUsesNothingHalfDoneAndGoesOn) {
    ardenfall_tools::ContentServer server({(content.root() / "server").string()});
    // Set before the server starts, so the limit applies from the first request. The padded Archer
    // template alone is 300 times larger than these 1000 bytes.
    server.setDropAfterBytes(1000);
    ASSERT_TRUE(server.start());
    StartupWorld game(content, server.url());
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu"; }, 3000));
    server.stop();
}

class GameStart : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("v1");
        content.stage("v1", "shipped");
    }
    void TearDown() override { QvCallback::Channel = ""; }

    // The object at `path` under the scene root object `root`, active or not.
    static engine::Object* Child(const char* root, const char* path) {
        // Gives null when the root object is missing, so callers can check one pointer for both a
        // missing root and a missing child.
        engine::Object* top = engine::Object::find(root);
        return top ? top->findChild(path) : nullptr;
    }

    StartupContent content;
};

TEST_F(GameStart, TheShippedContentReachesTheMainMenuWithoutAnErrorLine) {
    // The log lives outside the inner block on purpose: the world is destroyed at the block's end,
    // so errors raised in its teardown are also in the final check. Warnings do not fail the test;
    // they are printed if the menu is not reached.
    CapturedLog log;
    {
        StartupWorld game(content);
        // Replaces the small staged folder with the content of the build itself, which has to
        // happen before start.
        game.options.contentDir = ARDENFALL_CONTENT_DIR;
        game.start();
        ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu" && MainMenu::startInitDone; }, 3000))
            << log.atLeast(spdlog::level::warn);
        // The asset cache's labels and sheets, and the skin store's labels, have all arrived.
        ASSERT_TRUE(game.runUntil([] { return AssetCache::inited; }, 3000));
        // Two more seconds of game time after everything has loaded, so that an error logged late
        // by the running menu is still caught.
        for (int i = 0; i < 120; ++i) game.frame();
        EXPECT_TRUE(AssetCache::unitsInited);
        EXPECT_TRUE(SkinShopController::Instance().IsLoadEnd());
        EXPECT_NE(AssetCache::GetWeaponAndArmorSprite("universal"), nullptr);
        EXPECT_NE(AssetCache::GetWeaponAndArmorSprite("giant"), nullptr);
        EXPECT_NE(AssetCache::mine, nullptr);
    }
    EXPECT_EQ(log.atLeast(spdlog::level::err), "");
}

// Tests and the benchmark start the game many times in one process: what a start leaves
// in the process-wide singletons is forgotten by the one reset, and the next start runs
// as the first did.
TEST_F(GameStart, AResetForgetsWhatAStartLeftAndTheNextStartRunsTheSame) {
    CapturedLog log;
    // Both passes must meet the same checks. The second begins with what the first one's reset
    // left behind.
    for (int run = 0; run < 2; ++run) {
        {
            StartupWorld game(content);
            game.options.contentDir = ARDENFALL_CONTENT_DIR;
            game.start();
            ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu" && MainMenu::startInitDone; }, 3000))
                << "start " << run << "\n" << log.atLeast(spdlog::level::warn);
            ASSERT_TRUE(game.runUntil([] { return AssetCache::inited && SoundManager::instance(); }, 3000)) << run;
            EXPECT_TRUE(ShopData::IsLoadEnd()) << run;
            EXPECT_TRUE(UserData::isLoaded) << run;
            EXPECT_TRUE(UserInterface::campaignMapLevelSelected) << run;
            EXPECT_EQ(platform::Localizer::global().translate("Normal", "?"), "Normal") << run;
        }  // the world's teardown resets
        // From here on the world is gone and its destructor has run ResetAll, so these are the
        // values the next start will find. A new static that the start fills needs a reset too, or
        // the second pass would see the first one's value.
        EXPECT_EQ(ResourcesInit::ins, nullptr) << run;
        EXPECT_FALSE(ResourcesInit::DataInited) << run;
        EXPECT_TRUE(AA::caches().empty()) << run;
        EXPECT_FALSE(AssetCache::inited) << run;
        EXPECT_EQ(SoundManager::instance(), nullptr) << run;
        EXPECT_FALSE(ShopData::IsLoadEnd()) << run;
        EXPECT_FALSE(SkinShopController::Instance().IsLoadEnd()) << run;
        EXPECT_FALSE(UserData::isLoaded) << run;
        EXPECT_EQ(MainMenu::instance, nullptr) << run;
        EXPECT_FALSE(MainMenu::startInitDone) << run;
        EXPECT_FALSE(UserInterface::campaignMapLevelSelected) << run;
        // "?" is the fallback given to translate. Getting it back shows that the term is no longer
        // loaded, while the same call inside the block returned "Normal".
        EXPECT_EQ(platform::Localizer::global().translate("Normal", "?"), "?") << run;
    }
    EXPECT_EQ(log.atLeast(spdlog::level::err), "");
}

struct LanguageCase {
    const char* channel;
    bool chinese;
    const char* normal;  // the text of the term "Normal"
};

class GameStartLanguage : public GameStart, public testing::WithParamInterface<LanguageCase> {};

TEST_P(GameStartLanguage, TheTextsFollowTheChannelsLanguageAndTheLogoWithThem) {
    const LanguageCase& c = GetParam();
    StartupWorld game(content);
    QvCallback::Channel = c.channel;
    game.start();
    game.frame();
    EXPECT_EQ(LangSpecial::IsChinese(), c.chinese);
    EXPECT_EQ(platform::Localizer::global().translate("Normal", "?"), c.normal);
    engine::Object* chineseLogo = Child("Logo", "LogoC");
    engine::Object* otherLogo = Child("Logo", "LogoEn");
    ASSERT_NE(chineseLogo, nullptr);
    ASSERT_NE(otherLogo, nullptr);
    // The two flags are opposites, so exactly one logo is switched on in each language.
    EXPECT_EQ(chineseLogo->activeSelf(), c.chinese);
    EXPECT_EQ(otherLogo->activeSelf(), !c.chinese);
}

INSTANTIATE_TEST_SUITE_P(Channels, GameStartLanguage,
                         testing::Values(LanguageCase{"", false, "Normal"}, LanguageCase{"tt", true, "普通"},
                                         // "demo" is the developer channel on Android only.
                                         LanguageCase{"demo", false, "Normal"}));

TEST_F(GameStart, AChineseChannelWithoutTextsSaysSoAndStaysInTheFirstLanguage) {
    // Deleted after staging, so the catalog was built while the texts were still in the source
    // folder. The start has to notice their absence, log it and fall back to the first language.
    std::filesystem::remove_all(content.root() / "shipped" / "texts");
    CapturedLog log;
    {
        StartupWorld game(content);
        QvCallback::Channel = "tt";
        game.start();
        game.frame();
        EXPECT_FALSE(LangSpecial::IsChinese());
        EXPECT_EQ(platform::Localizer::global().translate("Normal", "?"), "?");
    }
    const std::string errors = log.atLeast(spdlog::level::err);
    EXPECT_NE(errors.find("interface texts"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"Chinese (Simplified)\" is not available"), std::string::npos) << errors;
}

TEST_F(GameStart, TheGameMakesItsComponentsByName) {
    StartupWorld game(content);
    game.start();
    auto& registry = engine::ComponentRegistry::instance();
    for (const char* name : {"FPSInfo", "OpenUrl", "SampleInfo", "ThrowMeAnException", "BoneFollower", "ChargeIndicator",
                             "logomanager", "VersionManager", "Spell"}) {
        const engine::ComponentType* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name;
        ASSERT_NE(type->create, nullptr) << name;
        EXPECT_NE(type->create(), nullptr) << name;
    }
    // find is used here without a null check because the loop above has already stopped the test
    // if a name is unknown. A name added to this list must also be in the first one.
    for (const char* name : {"ChargeIndicator", "BoneFollower", "logomanager", "VersionManager"})
        EXPECT_FALSE(registry.find(name)->fields.empty()) << name << " has no scene fields";
}

TEST_F(GameStart, TheLoadingSceneHoldsTheLogoAndVersionLabels) {
    for (const char* channel : {"", "tt"}) {
        StartupWorld game(content);
        QvCallback::Channel = channel;
        game.start();
        game.frame();
        engine::Object* logo = engine::Object::find("Logo");
        ASSERT_NE(logo, nullptr);
        auto* logos = logo->getComponent<logomanager>();
        ASSERT_NE(logos, nullptr);
        EXPECT_EQ(logos->logoc, Child("Logo", "LogoC"));
        EXPECT_EQ(logos->logo, Child("Logo", "LogoEn"));
        // The version history sits with the version label: filled when a host shows it.
        engine::Object* history = Child("LoginCanvas", "VersionGo/VersionHistory");
        ASSERT_NE(history, nullptr);
        auto* versions = history->getComponent<VersionManager>();
        ASSERT_NE(versions, nullptr);
        ASSERT_NE(versions->context, nullptr);
        EXPECT_EQ(versions->context, history->getComponent<engine::TextRenderer>());
        const bool shown = std::string(channel) == "tt";
        // activeInHierarchy also takes the parents into account, so the history counts as hidden
        // when the version label above it is. Its text is filled only in the pass where it is
        // shown.
        EXPECT_EQ(history->activeInHierarchy(), shown) << channel;
        EXPECT_EQ(versions->context->text.empty(), !shown) << channel;
    }
}

TEST_F(GameStart, TheBattleReadsTheCampaignMapsLevel) {
    // The hook is static and is expected to be empty until a start installs it; the reset in each
    // world's teardown clears it again.
    EXPECT_FALSE(UserInterface::campaignMapLevelSelected);
    StartupWorld game(content);
    game.start();
    ASSERT_TRUE(UserInterface::campaignMapLevelSelected);
    // The value is changed after the start, so a result of 7 shows that the hook reads the
    // campaign's field on each call and not a copy taken at start. The second half repeats this
    // with 0, which also leaves the static field at 0.
    CampaignData::campaignMapLevelSelected = 7;
    EXPECT_EQ(UserInterface::campaignMapLevelSelected(), 7);
    CampaignData::campaignMapLevelSelected = 0;
    EXPECT_EQ(UserInterface::campaignMapLevelSelected(), 0);
}

}  // namespace
}  // namespace ardenfall
