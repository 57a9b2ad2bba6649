// The short-video host's adapter and its side service panel: which entries answer with a
// tip and which click, the red marks of a sidebar launch, the single panel, the panel's
// showing per channel, and the adapter's empty platform behind ads and purchases.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "services/ads/advertisement.h"
#include "services/ads/bat_ad_service_manager.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/fly_text.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

using namespace ardenfall;

namespace {

class ServicePanel : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        QvCallback::Reset();
        UserData::Reset();
        world = std::make_unique<engine::World>();
        auto d = std::make_unique<engine::HeadlessAudioDevice>(8);
        device = d.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(d));
        engine::AudioSystem::setCurrent(audio.get());
        world->addFrameHooks(audio.get());
        world->makeCurrent();
        Gtools::clock = [this] { return now; };
    }
    void TearDown() override {
        world->removeFrameHooks(audio.get());
        world.reset();
        engine::AudioSystem::setCurrent(nullptr);
        Gtools::clock = nullptr;
        QvCallback::purchaseHooks = {};
        engine::ResetAll();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
    }
    // The game's start-up objects and the main menu's ad canvases on a channel.
    void StartOn(const std::string& platform, const std::string& channel) {
        QvCallback::platform = platform;
        QvCallback::Channel = channel;
        QvCallback::InitQvPrefab();
        QvCallback::CreateQvAdvBg();
        panel = BATAdServiceManager::Instance;
        ASSERT_NE(panel, nullptr);
        BATAdServiceManager::SetClickClips(engine::HeadlessAudioDevice::makeClip("click", 0.1f),
                                           engine::HeadlessAudioDevice::makeClip("error", 0.1f));
        Frame();
    }
    void Frame() { world->step(1.0f / 60.0f); }
    engine::ui::Widget* W(const std::string& path) const {
        auto* canvas = panel->getComponent<engine::ui::CanvasComponent>();
        return canvas ? canvas->canvas().find(path) : nullptr;
    }
    bool Shown(const std::string& path) const {
        auto* w = W(path);
        return w && w->activeInHierarchy();
    }
    // A press on a button of the panel, as the player makes it.
    void Press(const std::string& path) {
        auto* button = dynamic_cast<engine::ui::Button*>(W(path));
        ASSERT_NE(button, nullptr) << path;
        for (auto& f : button->onClick) f();
    }
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& p : device->plays()) out.push_back(p.clip);
        return out;
    }
    bool TipShown() const { return panel->tipmanager && panel->tipmanager->rootbg->active; }
    std::string TipText() const { return panel->tipmanager->t->text; }

    std::unique_ptr<engine::World> world;
    engine::HeadlessAudioDevice* device = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
    BATAdServiceManager* panel = nullptr;
    LocalDateTime now{2026, 12, 31, 10, 0};
};

using Strings = std::vector<std::string>;

// Each entry of the open row: off the "tt" host (in the editor) only tips answer; on it the
// platform's entries answer without a tip.
TEST_F(ServicePanel, EntriesAnswerWithTheirTipAndClick) {
    struct Case {
        const char* platform;
        const char* channel;
        const char* entry;
        bool canNavigate;
        const char* tip;  // "" no tip
        Strings clicks;
        bool newGamePage;
    };
    const Case cases[] = {
        {"WindowsEditor", "", "SubBtn/Share", true, "活动暂未开放", {}, false},
        {"WindowsEditor", "", "SubBtn/NewGame", true, "活动暂不开放", {"error"}, false},
        {"WindowsEditor", "", "SubBtn/Rank", true, "排名暂不开放", {"error"}, false},
        {"WindowsEditor", "", "SubBtn/GameCenter", true, "游戏圈暂不开放", {"error"}, false},
        {"WindowsEditor", "", "SubBtn/Service", true, "客户服务暂未开放", {"error"}, false},
        {"Linux", "tt", "SubBtn/Share", true, "", {}, false},
        {"Linux", "tt", "SubBtn/NewGame", true, "", {"click"}, true},
        {"Linux", "tt", "SubBtn/NewGame", false, "活动暂不开放", {"error"}, false},
        {"Linux", "tt", "SubBtn/Rank", true, "排名暂不开放", {"error"}, false},
        {"Linux", "tt", "SubBtn/GameCenter", true, "游戏圈暂不开放", {"error"}, false},
        {"Linux", "tt", "SubBtn/Service", true, "", {"click"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.entry + (c.canNavigate ? "" : " (no sidebar)"));
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(c.platform, c.channel));
        BATAdServiceManager::ShowBATAIcon();
        ASSERT_TRUE(Shown("MainBtn"));
        ROZoVadodev::CanUsenavigateToScene = c.canNavigate;
        Press("MainBtn");
        ASSERT_TRUE(Shown("SubBtn"));
        device->clearRecord();
        Press(c.entry);
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(TipShown(), *c.tip != '\0');
        if (*c.tip) {
            EXPECT_EQ(TipText(), c.tip);
        }
        EXPECT_EQ(Shown("Detail/NewGame"), c.newGamePage);
        EXPECT_EQ(Shown("Detail"), c.newGamePage);
    }
}

TEST_F(ServicePanel, TheMainButtonTogglesTheRowAndTheCloseButtonHidesEverything) {
    ASSERT_NO_FATAL_FAILURE(StartOn("Linux", "tt"));
    EXPECT_TRUE(Shown("MainBtn"));
    EXPECT_FALSE(Shown("SubBtn"));
    device->clearRecord();
    Press("MainBtn");
    EXPECT_TRUE(Shown("SubBtn"));
    Press("SubBtn/NewGame");
    ASSERT_TRUE(Shown("Detail/NewGame"));
    Press("Detail/CloseBtn");
    EXPECT_FALSE(Shown("Detail"));
    EXPECT_FALSE(Shown("SubBtn"));
    EXPECT_TRUE(Shown("MainBtn"));
    Press("MainBtn");
    Press("MainBtn");
    EXPECT_FALSE(Shown("SubBtn"));
    EXPECT_EQ(Clicks(), (Strings{"click", "click", "click", "click", "click"}));
}

// A sidebar launch marks the new-game page and the main button until the channel-extra
// reward is finished; the open row hides the main mark. The share mark never shows.
TEST_F(ServicePanel, RedMarksOfASidebarLaunch) {
    struct Case {
        int navigateType;
        int extraType;
        bool rowOpen;
        bool newGameMark;
        bool mainMark;
    };
    const Case cases[] = {
        {1, 2, false, true, true}, {1, 2, true, true, false}, {1, 3, false, false, false},
        {1, 0, false, true, true}, {0, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("launch " + std::to_string(c.navigateType) + " extra " + std::to_string(c.extraType) +
                     (c.rowOpen ? " row open" : ""));
        TearDown();
        SetUp();
        ROZoVadodev::navigateToSceneType = c.navigateType;
        UserData::UserExtratype = c.extraType;
        ASSERT_NO_FATAL_FAILURE(StartOn("Linux", "tt"));
        W("SubBtn/Share/newtip")->active = true;  // whatever showed it, the update hides it
        if (c.rowOpen) Press("MainBtn");
        else EXPECT_EQ(panel->UpdateRedtipShowState(false), c.newGameMark);
        auto* pageMark = W("Detail/NewGame/newtip");
        ASSERT_NE(pageMark, nullptr);
        EXPECT_EQ(pageMark->active, c.newGameMark);
        EXPECT_EQ(Shown("MainBtn/newtip"), c.mainMark);
        EXPECT_FALSE(W("SubBtn/Share/newtip")->active);
    }
}

TEST_F(ServicePanel, ASecondPanelDestroysItself) {
    ASSERT_NO_FATAL_FAILURE(StartOn("Linux", "tt"));
    engine::Object& second = engine::Object::create("BTAdcanvas");
    EXPECT_EQ(BATAdServiceManager::Build(second), nullptr);
    Frame();
    EXPECT_EQ(BATAdServiceManager::Instance, panel);
    EXPECT_EQ(world->findObjectsOfType<BATAdServiceManager>(true).size(), 1u);
    EXPECT_TRUE(Shown("MainBtn"));
}

// The publisher objects carry the adapter and the panel; the panel shows itself only on the
// "tt" host (and in the editor when asked), and the main menu's hide takes it away.
TEST_F(ServicePanel, TheStartUpObjectsAndWhereThePanelShows) {
    struct Case {
        const char* platform;
        const char* channel;
        bool shownAtCreation;
        bool shownWhenAsked;
    };
    const Case cases[] = {
        {"Linux", "tt", true, true},
        {"WindowsEditor", "", false, true},
        {"Linux", "vivo", false, false},
        {"WebGL", "wx", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.channel);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(c.platform, c.channel));
        engine::Object* adapter = engine::Object::find("ROZoVadodev");
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->getComponent<ROZoVadodev>(), ROZoVadodev::Instance);
        EXPECT_EQ(ROZoVadodev::Instance->DefaultAdIntervals, 30);
        EXPECT_EQ(panel->gameObject().name(), "BTAdcanvas");
        EXPECT_EQ(panel->gameObject().activeSelf(), c.shownAtCreation);
        BATAdServiceManager::ShowBATAIcon();
        EXPECT_EQ(panel->gameObject().activeSelf(), c.shownWhenAsked);
        BATAdServiceManager::HideBATAIcon();
        EXPECT_FALSE(panel->gameObject().activeSelf());
        // A second start keeps the one adapter.
        ROZoVadodev* first = ROZoVadodev::Instance;
        QvCallback::InitQvPrefab();
        EXPECT_EQ(ROZoVadodev::Instance, first);
    }
}

// On "tt" the adapter answers every ad with -1: a rewarded video's caller hears of the failure
// in the step after its request goes out, and nothing pays.
TEST_F(ServicePanel, OnTheShortVideoHostEveryAdFails) {
    ASSERT_NO_FATAL_FAILURE(StartOn("Linux", "tt"));
    QvCallback::isSupportAd = true;  // the channel offers ads: the request goes out
    CombinQvManager probe;
    EXPECT_EQ(QvCallback::ShowAdvBT(&probe), -1);
    std::vector<std::pair<int, int>> results;
    CombinQvManager::CreateVideo(
        12, 30, 10, [&](std::int32_t state, std::int32_t reward) { results.emplace_back(state, reward); }, 0, "",
        0);
    for (int i = 0; i < 4 && results.empty(); ++i) Frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 30}}));
    EXPECT_FALSE(advertisement::instance->VideoCombin);
}

// A purchase on "tt" goes to the adapter, whose login never answers: the request is taken
// and locked, nothing is paid or failed, and a second tap meets the lock. Without the adapter
// the request fails at once.
TEST_F(ServicePanel, APurchaseOnTheShortVideoHostWaitsForItsLogin) {
    for (const bool adapter : {true, false}) {
        SCOPED_TRACE(adapter ? "with the adapter" : "without it");
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn("Linux", "tt"));
        if (!adapter) engine::Object::destroy(&ROZoVadodev::Instance->gameObject());
        Frame();
        ASSERT_EQ(ROZoVadodev::Instance != nullptr, adapter);
        int granted = 0, failed = 0, refused = 0;
        QvCallback::purchaseHooks.priceOf = [](std::int32_t) { return std::optional<float>(6.0f); };
        QvCallback::purchaseHooks.grant = [&](const std::string&, std::int32_t) { ++granted; };
        QvCallback::purchaseHooks.failed = [&] { ++failed; };
        QvCallback::purchaseHooks.errorSound = [&] { ++refused; };
        EXPECT_EQ(QvCallback::ShowPurchase(1, "5", 3, "6"), adapter);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(granted, 0);
        EXPECT_EQ(failed, adapter ? 0 : 1);
        if (adapter) {
            EXPECT_FALSE(ROZoVadodev::Instance->IsLogined);
            EXPECT_FALSE(QvCallback::ShowPurchase(1, "5", 3, "6"));
            EXPECT_EQ(refused, 1);
        }
    }
}

}  // namespace
