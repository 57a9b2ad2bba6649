// The campaign's front end as the game runs it (no window), on the shipped scenes: the save
// slots as their records say, deleting a slot, a first-time and a returning player's way
// through the menu, a new campaign started once however often its button is tapped, the
// intro's way out, and the developer tools of the "Debug" scene.
#include "frontend/campaign_menu.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level_loader.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend/dev_mode.h"
#include "frontend/intro.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "frontend/register_frontend.h"
#include "frontend/scene_change.h"
#include "frontend/stand_in_scene.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"
#include "tests/progress/shop_fixture.h"
#include "texts/localized_texts.h"

namespace ardenfall {
namespace {

using engine::ui::Button;
using engine::ui::Text;
using engine::ui::Widget;

// One slot's record as the test writes it.
struct SlotRecord {
    std::int32_t level = 1;
    bool finished = false;
    std::int32_t bonusDone = 0;  // bonus levels 13.. completed
    float seconds = 0;
    CampaignData::DIFFICULTY difficulty = CampaignData::DIFFICULTY::NORMAL;
};

// The shop fixture's stores stand for the player's preferences file.
class CampaignFrontEnd : public shop_test::ShopStores {
protected:
    void SetUp() override {
        engine::ResetAll();
        ShopStores::SetUp();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        options.prefs = plain.get();
        session = startGame(*world, options);
        ASSERT_TRUE(ReachScene("MainMenu"));
    }
    void TearDown() override {
        CampaignMenu::leave = nullptr;
        Intro::leave = nullptr;
        DebugController::leave = nullptr;
        session.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
        ShopStores::TearDown();
    }

    std::string Active() const { return world->scenes().activeScene().name(); }
    bool ReachScene(const std::string& name) {
        if (!RunUntil([&] { return Active() == name; })) return false;
        driver->run(5);
        return true;
    }
    // Steps until `done`, at least `frames` frames and up to 30 s of wall time (the catalog
    // reads scenes on its own threads).
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            if (i >= frames / 4) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    bool Open(const std::string& scene) { return ChangeSceneThroughOverlay(scene) && ReachScene(scene); }

    static void WriteSlot(std::int32_t slot, const SlotRecord& r) {
        ASSERT_TRUE(CampaignData::SetSaveSlot(slot));
        CampaignData::level(r.level);
        CampaignData::isCampaignFinished(r.finished);
        CampaignData::time(r.seconds);
        CampaignData::difficulty(r.difficulty);
        for (std::int32_t b = 0; b < r.bonusDone; ++b) CampaignData::SetBonusLevelComplete(13 + b, true);
        CampaignData::Save();
    }
    static bool Stored(std::int32_t slot) {
        return GamePrefs::store()->hasKey(CampaignData::GetSaveChoicedSlotName(slot));
    }

    static Widget& Root(const engine::Component& c) { return c.getComponent<engine::ui::CanvasComponent>()->canvas(); }
    // A tap as a player's: only on a shown button that takes taps.
    static void Tap(Widget* w) {
        auto* b = dynamic_cast<Button*>(w);
        ASSERT_NE(b, nullptr);
        if (!b->activeInHierarchy() || !b->interactableInHierarchy()) return;
        for (auto& f : std::vector(b->onClick)) f();
    }
    SaveSlot& Slot(std::int32_t index) {
        engine::Object* o = engine::Object::find("Slot" + std::to_string(index));
        EXPECT_NE(o, nullptr);
        return *o->getComponent<SaveSlot>();
    }
    static std::string TextOf(const SaveSlot& s, const char* path) {
        auto* t = Root(s).findAs<Text>(path);
        return t ? t->text : "<none>";
    }
    static bool Shown(const SaveSlot& s, const char* path) {
        Widget* w = Root(s).find(path);
        return w && w->activeInHierarchy();
    }
    static std::vector<std::string> ShownPreviews(const SaveSlot& s) {
        std::vector<std::string> shown;
        for (const auto& c : Root(s).find(SaveSlot::Widgets::previews)->children())
            if (c->active) shown.push_back(c->name);
        return shown;
    }
    static engine::Object* Screen(const char* name) { return engine::Object::find(name); }
    static bool ScreenShown(const char* name) {
        engine::Object* o = Screen(name);
        return o && o->activeInHierarchy();
    }
    // Keeps the menus in their scene and records where they would go.
    void HoldLeaves() {
        CampaignMenu::leave = [this](const std::string& scene, bool) { leaves.push_back(scene); };
        Intro::leave = [this](const std::string& scene) { leaves.push_back(scene); };
        DebugController::leave = [this](const std::string& scene) { leaves.push_back(scene); };
    }

    platform_test::TempDir home;
    engine::Input input;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
    std::vector<std::string> leaves;
};

// Each card shows its slot's record: empty → "New Campaign"; a running campaign → "Continue
// Campaign" with its level's preview; finished below 100 % → "Campaign Finished"; 100 %
// → "All Finished".
TEST_F(CampaignFrontEnd, EachSaveSlotShowsWhatItsRecordHolds) {
    struct Case {
        const char* name;
        std::optional<SlotRecord> record;  // none: the slot is empty
        const char* title;                 // "" : no title shown
        const char* progress;
        const char* preview;  // the one level preview shown ("" none)
        const char* campaignPercent;
        const char* bonusPercent;
    };
    const std::vector<Case> cases = {
        {"empty", std::nullopt, "", "", "", "", ""},
        {"level 3 on hard", SlotRecord{3, false, 0, 125.0f, CampaignData::DIFFICULTY::HARD}, "Continue Campaign",
         "Hard (02:05)", "Level3", "17%", "0%"},
        {"finished, two bonus levels", SlotRecord{12, true, 2, 3599.0f, CampaignData::DIFFICULTY::NORMAL},
         "Campaign Finished", "Normal (59:59)", "Level12", "100%", "33%"},
        {"finished with every bonus level", SlotRecord{12, true, 6, 61.0f, CampaignData::DIFFICULTY::INSANE},
         "All Finished", "Insane (01:01)", "Level12", "100%", "100%"},
        // A damaged record's level outside 1..12 still shows a preview and bars within 0..100 %.
        {"damaged at level 0", SlotRecord{0, false, 0, 0.0f, CampaignData::DIFFICULTY::NORMAL}, "Continue Campaign",
         "Normal (00:00)", "Level1", "0%", "0%"},
        {"damaged at level 40", SlotRecord{40, false, 0, 0.0f, CampaignData::DIFFICULTY::NORMAL}, "All Finished",
         "Normal (00:00)", "Level12", "100%", "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignData::Reset();
        for (std::int32_t s = 0; s < 3; ++s) CampaignData::DeleteSaveSlot(s);
        // The case sits in slot 1; slot 0 holds a campaign so that the slot list opens.
        WriteSlot(0, SlotRecord{2});
        if (c.record) WriteSlot(1, *c.record);
        ASSERT_TRUE(CampaignData::SetSaveSlot(0));
        ASSERT_TRUE(Open(CampaignMenu::kScene));
        ASSERT_TRUE(ScreenShown("SlotList"));
        const SaveSlot& slot = Slot(1);
        EXPECT_EQ(slot.saveIndex, 1);
        EXPECT_EQ(slot.isActiveSaveSlot, c.record.has_value());
        EXPECT_EQ(Shown(slot, SaveSlot::Widgets::newCampaign), !c.record);
        EXPECT_EQ(Shown(slot, SaveSlot::Widgets::deleteButton), c.record.has_value());
        EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::confirm));
        EXPECT_EQ(TextOf(slot, SaveSlot::Widgets::progress), c.progress);
        if (!c.record) {
            EXPECT_EQ(TextOf(slot, SaveSlot::Widgets::newCampaignLabel), "New Campaign");
            EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::title));
            EXPECT_TRUE(ShownPreviews(slot).empty());
        } else {
            EXPECT_TRUE(Shown(slot, SaveSlot::Widgets::title));
            EXPECT_EQ(TextOf(slot, SaveSlot::Widgets::title), c.title);
            EXPECT_EQ(ShownPreviews(slot), std::vector<std::string>{c.preview});
            EXPECT_EQ(TextOf(slot, SaveSlot::Widgets::completion), c.campaignPercent);
            EXPECT_EQ(TextOf(slot, SaveSlot::Widgets::bonusText), c.bonusPercent);
        }
        EXPECT_EQ(Root(slot).find(SaveSlot::Widgets::previews)->children().size(),
                  static_cast<std::size_t>(CampaignData::CAMPAIGN_FINISHED_LEVEL));
        ASSERT_TRUE(Open("MainMenu"));
    }
}

// The ad layer as the campaign menu meets it: every request and close recorded.
class RecordingPublisher : public PublisherPort {
public:
    bool onlyAfterCheck = true;
    std::int32_t adTier = 1;
    bool noAdBackground = false;
    int closes = 0;
    std::vector<CombinQv> combins;
    void ForceCloseHisQv(bool) override { ++closes; }
    bool IsSupportOnlyAfterCheckOfNoRewardAdv() const override { return onlyAfterCheck; }
    std::int32_t GetAdvCtrlType() const override { return adTier; }
    bool NoNeedAdvBg() const override { return noAdBackground; }
    void CreateCombinQv(const CombinQv& qv) override { combins.push_back(qv); }
};

// The menu places one ad when it opens: the first-time text once after the mode panel asked
// for it, then the 2-gem offer in about 30 % of the visits and the slots text otherwise; the
// offer's reward pays only for a watched ad; leaving closes what is pending.
TEST_F(CampaignFrontEnd, TheMenuPlacesOneAdAndThe2GemOfferInAboutAThirdOfTheVisits) {
    PublisherPort* before = &Publisher();
    RecordingPublisher ads;
    InstallPublisherPort(&ads);
    WriteSlot(0, SlotRecord{2});
    CampaignMenu::IsFirst = true;
    ASSERT_TRUE(Open(CampaignMenu::kScene));
    ASSERT_EQ(ads.combins.size(), 1u);
    const PublisherPort::CombinQv first = ads.combins[0];
    EXPECT_EQ(first.showId, 103);
    EXPECT_EQ(first.showType, 3);
    EXPECT_EQ(first.place, 125);
    EXPECT_EQ(first.tip, CampaignMenu::kFirstAdText);
    EXPECT_EQ(first.reward, 0);
    EXPECT_EQ(first.bannerMode, 10);
    EXPECT_GE(first.delayMs, 600);
    EXPECT_LT(first.delayMs, 950);
    EXPECT_TRUE(first.forceBanner);
    EXPECT_FALSE(first.bannerStyleOnly);
    EXPECT_FALSE(CampaignMenu::IsFirst) << "the first-time text is used once";

    ads.combins.clear();
    constexpr int kVisits = 400;
    for (int i = 0; i < kVisits; ++i) CampaignMenu::instance->InitQv(0);
    int gemOffers = 0;
    for (const auto& qv : ads.combins) {
        if (qv.place == 144) {
            ++gemOffers;
            EXPECT_EQ(qv.tip, CampaignMenu::kGemAdText);
            EXPECT_EQ(qv.reward, 2);
        } else {
            EXPECT_EQ(qv.place, 124);
            EXPECT_EQ(qv.tip, CampaignMenu::kSlotsAdText);
            EXPECT_EQ(qv.reward, 0);
        }
    }
    EXPECT_GT(gemOffers, kVisits * 22 / 100);
    EXPECT_LT(gemOffers, kVisits * 40 / 100);

    const std::int32_t gems = GemController::Gems();
    ads.combins.front().callback(0, 2);
    EXPECT_EQ(GemController::Gems(), gems) << "an ad not watched pays nothing";
    CampaignMenu::GetRewardOfBattleend(1, 2);
    EXPECT_EQ(GemController::Gems(), gems + 2);

    struct Case {
        const char* name;
        bool supported;
        bool noBackground;
        const char* channel;
        int expectedPlace;  // 0: no ad
        int expectedType;
    };
    for (const Case& c :
         {Case{"ads not allowed", false, false, "", 0, 0}, Case{"no ad background", true, true, "", 105, 3},
          Case{"vivo before the second battle", true, false, "vivo", 5, 1}}) {
        SCOPED_TRACE(c.name);
        ads.combins.clear();
        ads.onlyAfterCheck = c.supported;
        ads.noAdBackground = c.noBackground;
        QvCallback::Channel = c.channel;
        CampaignMenu::instance->InitQv(0);
        if (c.expectedPlace == 0) {
            EXPECT_TRUE(ads.combins.empty());
            continue;
        }
        ASSERT_EQ(ads.combins.size(), 1u);
        EXPECT_EQ(ads.combins[0].place, c.expectedPlace);
        EXPECT_EQ(ads.combins[0].showType, c.expectedType);
    }
    QvCallback::Channel = "";
    const int closes = ads.closes;
    ASSERT_TRUE(Open("MainMenu"));
    EXPECT_GT(ads.closes, closes) << "leaving the menu closes its pending ads";
    InstallPublisherPort(before);
}

// Only inside the development editor does the main menu's back key open the debug scene.
TEST_F(CampaignFrontEnd, TheEditorsBackKeyOpensTheDebugScene) {
    const std::string platform = QvCallback::platform;
    for (const char* where : {"WindowsPlayer", "WindowsEditor"}) {
        SCOPED_TRACE(where);
        QvCallback::platform = where;
        input.keyDown(engine::Key::Escape);
        driver->run(1);
        input.keyUp(engine::Key::Escape);
        const bool editor = std::string(where) == "WindowsEditor";
        if (editor) {
            EXPECT_TRUE(ReachScene(DebugController::kScene));
        } else {
            driver->run(120);
            EXPECT_EQ(Active(), "MainMenu");
        }
    }
    QvCallback::platform = platform;
}

// Every label the campaign's scenes name by term is there and its term has a text in both
// languages.
TEST_F(CampaignFrontEnd, EveryLabelOfTheCampaignScenesIsBoundToATerm) {
    for (const char* scene : {CampaignMenu::kScene, Intro::kScene}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Open(scene));
        HoldLeaves();
        const auto bound = world->findObjectsOfType<LocalizedTexts>(true);
        EXPECT_FALSE(bound.empty());
        for (LocalizedTexts* l : bound) {
            SCOPED_TRACE(l->gameObject().name());
            ASSERT_EQ(l->widgets.size(), l->terms.size());
            for (std::size_t i = 0; i < l->widgets.size(); ++i) {
                EXPECT_NE(Root(*l).findAs<Text>(l->widgets[i]), nullptr) << l->widgets[i];
                for (const char* language : {"English", "Chinese (Simplified)"}) {
                    platform::Localizer::global().setCurrentLanguage(language);
                    const auto text = platform::Localizer::global().translate(l->terms[i]);
                    EXPECT_TRUE(text && !text->empty()) << l->terms[i] << " in " << language;
                }
            }
        }
        platform::Localizer::global().setCurrentLanguage("English");
        ASSERT_TRUE(Open("MainMenu"));
    }
}

// The titles come in the player's language.
TEST_F(CampaignFrontEnd, TheSlotTitlesFollowTheLanguage) {
    WriteSlot(0, SlotRecord{12, true, 6});
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    platform::Localizer::global().setCurrentLanguage("Chinese (Simplified)");
    ASSERT_TRUE(Open(CampaignMenu::kScene));
    EXPECT_EQ(TextOf(Slot(0), SaveSlot::Widgets::title), "全部完成");
    EXPECT_EQ(TextOf(Slot(1), SaveSlot::Widgets::newCampaignLabel), "新战役");
    EXPECT_EQ(TextOf(Slot(0), SaveSlot::Widgets::progress).rfind("普通 (", 0), 0u);
}

// Delete asks first; No keeps the campaign; Yes empties the slot at once and in the store.
TEST_F(CampaignFrontEnd, DeletingTheOnlyUsedSlotTurnsItIntoANewCampaignAtOnce) {
    WriteSlot(2, SlotRecord{5});
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    ASSERT_TRUE(Open(CampaignMenu::kScene));
    SaveSlot& slot = Slot(2);
    ASSERT_TRUE(slot.isActiveSaveSlot);
    Tap(Root(slot).find(SaveSlot::Widgets::deleteButton));
    EXPECT_TRUE(Shown(slot, SaveSlot::Widgets::confirm));
    EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::deleteButton));
    Tap(Root(slot).find(SaveSlot::Widgets::confirmNo));
    EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::confirm));
    EXPECT_TRUE(Shown(slot, SaveSlot::Widgets::deleteButton));
    EXPECT_TRUE(Stored(2));

    Tap(Root(slot).find(SaveSlot::Widgets::deleteButton));
    Tap(Root(slot).find(SaveSlot::Widgets::confirmYes));
    EXPECT_FALSE(Stored(2));
    EXPECT_FALSE(slot.isActiveSaveSlot);
    EXPECT_TRUE(Shown(slot, SaveSlot::Widgets::newCampaign));
    EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::confirm));
    EXPECT_FALSE(Shown(slot, SaveSlot::Widgets::deleteButton));
    EXPECT_FALSE(CampaignData::DoesACampaignSaveExist());
}

// A first start opens straight on the difficulty choice in slot 0 and its back button goes
// to the main menu with the mode panel; a returning player sees the slots, an empty slot
// opens the choice for that slot and back returns to the slots; a used slot goes on on the map.
TEST_F(CampaignFrontEnd, AFirstTimeAndAReturningPlayerEnterTheMenuTheirOwnWay) {
    struct Case {
        const char* name;
        bool hasSave;
    };
    for (const Case& c : {Case{"first start", false}, Case{"returning", true}}) {
        SCOPED_TRACE(c.name);
        CampaignData::Reset();
        for (std::int32_t s = 0; s < 3; ++s) CampaignData::DeleteSaveSlot(s);
        if (c.hasSave) WriteSlot(0, SlotRecord{4});
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.hasSave ? 2 : 1));
        ASSERT_TRUE(Open(CampaignMenu::kScene));
        HoldLeaves();
        leaves.clear();
        driver->run(2);
        ASSERT_NE(CampaignMenu::instance, nullptr);
        EXPECT_EQ(ScreenShown("DifficultySelect"), !c.hasSave);
        EXPECT_EQ(ScreenShown("SlotList"), c.hasSave);
        engine::Object* select = CampaignMenu::instance->startNewGameScreen->findChild("DifficultySelect");
        ASSERT_NE(select, nullptr);
        auto& choice = *select->getComponent<engine::ui::CanvasComponent>();
        if (!c.hasSave) {
            EXPECT_EQ(CampaignData::saveSlotIndex, 0) << "a first campaign goes in slot 0";
            Tap(choice.canvas().find("BackButton"));
            EXPECT_EQ(leaves, std::vector<std::string>{"MainMenu"});
            EXPECT_TRUE(MainMenu::StartWithPlayMenuOpen) << "back on the mode panel";
        } else {
            EXPECT_EQ(CampaignData::saveSlotIndex, 2) << "the active slot stays";
            Tap(Root(Slot(1)).find(SaveSlot::Widgets::card));
            driver->run(2);
            EXPECT_EQ(CampaignData::saveSlotIndex, 1);
            EXPECT_TRUE(ScreenShown("DifficultySelect"));
            EXPECT_FALSE(ScreenShown("SlotList"));
            Tap(choice.canvas().find("BackButton"));
            driver->run(2);
            EXPECT_FALSE(ScreenShown("DifficultySelect"));
            EXPECT_TRUE(ScreenShown("SlotList"));
            EXPECT_TRUE(leaves.empty());
            Tap(Root(Slot(0)).find(SaveSlot::Widgets::card));
            Tap(Root(Slot(0)).find(SaveSlot::Widgets::card));
            EXPECT_EQ(CampaignData::saveSlotIndex, 0);
            EXPECT_EQ(leaves, std::vector<std::string>{"Map"}) << "a used slot continues on the map, once";
        }
        CampaignMenu::leave = nullptr;
        MainMenu::StartWithPlayMenuOpen = false;
        ASSERT_TRUE(Open("MainMenu"));
    }
}

// Quick taps on the difficulty buttons start one campaign: the tapped button is locked for
// 2 s and no other button starts a second one while the first is on its way.
TEST_F(CampaignFrontEnd, TwoQuickTapsStartOneCampaign) {
    ASSERT_TRUE(Open(CampaignMenu::kScene));
    HoldLeaves();
    CampaignMenu& menu = *CampaignMenu::instance;
    ASSERT_EQ(menu.difficultyButtons.size(), 3u);
    Button* hard = menu.difficultyButtons.at(1);
    ASSERT_EQ(hard->name, "Difficulty1");
    EXPECT_FALSE(CampaignMenu::HasSelectedAGameModeBefore());
    Tap(hard);
    Tap(hard);
    Tap(menu.difficultyButtons.at(2));
    EXPECT_EQ(CampaignMenu::campaignsStarted, 1);
    EXPECT_EQ(leaves, std::vector<std::string>{"Intro"});
    EXPECT_FALSE(hard->interactable);
    EXPECT_EQ(GamePrefs::store()->getInt(CampaignMenu::HasSelectedGameModeBeforeKey, 0), 1);
    CampaignData::LoadSlot(0);
    EXPECT_EQ(CampaignData::GetSaveSlotDifficulty(0), CampaignData::DIFFICULTY::HARD);
    EXPECT_TRUE(CampaignData::isTrackingTotalPlayTime());
    ASSERT_NE(LevelLoader::LoadLevel(), nullptr) << "the first battle is made ready during the intro";
    RunUntil([&] { return hard->interactable; }, 200);
    EXPECT_TRUE(hard->interactable) << "unlocked again after 2 s";
}

// A returning player's new campaign goes in the empty slot tapped; the other slot stays as
// it was.
TEST_F(CampaignFrontEnd, ANewCampaignStartsInTheEmptySlotTapped) {
    WriteSlot(0, SlotRecord{4, false, 0, 300.0f, CampaignData::DIFFICULTY::HARD});
    const std::string before = plain->getString("campaign0", "");
    ASSERT_TRUE(Open(CampaignMenu::kScene));
    HoldLeaves();
    Tap(Root(Slot(2)).find(SaveSlot::Widgets::card));
    driver->run(2);
    Tap(CampaignMenu::instance->difficultyButtons.at(2));
    EXPECT_EQ(leaves, std::vector<std::string>{"Intro"});
    EXPECT_TRUE(Stored(2));
    EXPECT_FALSE(Stored(1));
    EXPECT_EQ(plain->getString("campaign0", ""), before);
    EXPECT_EQ(CampaignData::GetSaveSlotProgress(2), 1);
    EXPECT_EQ(CampaignData::GetSaveSlotDifficulty(2), CampaignData::DIFFICULTY::INSANE);
}

// The intro leaves for the map unless the player's best campaign has reached level 4; the
// skip button and the animation's last event both leave, once.
TEST_F(CampaignFrontEnd, TheIntroLeadsToTheMapOrStraightIntoTheBattle) {
    struct Case {
        std::int32_t otherSlotLevel;  // 0: no other campaign
        const char* next;
        bool skip;  // tap skip (else wait for the animation's end)
    };
    for (const Case& c :
         {Case{0, "Map", true}, Case{3, "Map", false}, Case{4, "Game", true}, Case{12, "Game", false}}) {
        SCOPED_TRACE(std::to_string(c.otherSlotLevel) + (c.skip ? " skip" : " end"));
        CampaignData::Reset();
        for (std::int32_t s = 0; s < 3; ++s) CampaignData::DeleteSaveSlot(s);
        WriteSlot(0, SlotRecord{1});
        if (c.otherSlotLevel > 0) WriteSlot(2, SlotRecord{c.otherSlotLevel});
        ASSERT_TRUE(Open(Intro::kScene));
        HoldLeaves();
        leaves.clear();
        ASSERT_NE(Intro::instance, nullptr);
        Intro& intro = *Intro::instance;
        auto* skip = Root(intro).find(Intro::kSkipButton);
        ASSERT_TRUE(skip && skip->activeInHierarchy());
        if (c.skip) {
            Tap(skip);
            Tap(skip);
        } else {
            ASSERT_TRUE(RunUntil([&] { return !leaves.empty(); }, 1800)) << "the animation's end leaves";
            driver->run(30);
        }
        EXPECT_EQ(leaves, std::vector<std::string>{c.next});
        EXPECT_FALSE(skip->active);
        EXPECT_FALSE(intro.introAnimationObject->activeSelf());
        ASSERT_TRUE(Open("MainMenu"));
    }
}

// Scenes 7 and 8 of the intro draw through the intro's own camera, the others do not.
TEST_F(CampaignFrontEnd, TheIntroSwitchesToItsOwnCameraForTheNightScenes) {
    ASSERT_TRUE(Open(Intro::kScene));
    HoldLeaves();
    auto* switcher = engine::Object::findObjectOfType<IntroCameraSwitcher>();
    ASSERT_NE(switcher, nullptr);
    ASSERT_NE(switcher->animator, nullptr);
    for (const char* state : {"Scene1", "Scene6", "Scene7", "Scene8"}) {
        SCOPED_TRACE(state);
        switcher->animator->Play(state);
        driver->run(2);
        const bool night = std::string(state) == "Scene7" || std::string(state) == "Scene8";
        EXPECT_EQ(switcher->mainCamera->enabled(), night);
    }
}

// The whole way a new player takes, on the real scene changes: the mode panel's campaign
// button, the difficulty choice in slot 0, the intro, its skip, the map.
TEST_F(CampaignFrontEnd, ANewPlayerGoesFromTheModePanelThroughTheIntroToTheMap) {
    ASSERT_NE(PlayMenu::instance, nullptr);
    PlayMenu::instance->PlayButton();
    ASSERT_TRUE(ReachScene(CampaignMenu::kScene));
    ASSERT_NE(CampaignMenu::instance, nullptr);
    EXPECT_TRUE(ScreenShown("DifficultySelect"));
    Tap(CampaignMenu::instance->difficultyButtons.at(0));
    ASSERT_TRUE(ReachScene(Intro::kScene));
    EXPECT_TRUE(Stored(0));
    EXPECT_EQ(GamePrefs::store()->getInt(CampaignMenu::HasSelectedGameModeBeforeKey, 0), 1);
    ASSERT_NE(Intro::instance, nullptr);
    Tap(Root(*Intro::instance).find(Intro::kSkipButton));
    ASSERT_TRUE(RunUntil([] { return LoadingScreen::currentSceneName == "Map"; }));
    EXPECT_EQ(LoadingScreen::instance->previousLevel, "Intro");
}

// The access code opens developer mode at the keystroke that completes it; a longer text
// holding it, a wrong one or an unset code open nothing; the mode survives a restart.
TEST_F(CampaignFrontEnd, TheAccessCodeTypedOneCharacterAtATimeOpensDeveloperMode) {
    struct Case {
        const char* name;
        const char* code;  // the setting
        std::vector<std::string> typed;
        int onAfter;  // the keystroke (1-based) after which the mode is on; 0 never
    };
    const std::vector<Case> cases = {
        {"typed", "A1B2C3D4", {"A", "1", "B", "2", "C", "3", "D", "4"}, 8},
        {"one too many", "A1B2C3D4", {"A", "1", "B", "2", "C", "3", "D", "4", "x"}, 8},
        {"pasted inside a longer text", "A1B2C3D4", {"xA1B2C3D4"}, 0},
        {"wrong last character", "A1B2C3D4", {"A", "1", "B", "2", "C", "3", "D", "5"}, 0},
        {"no code set", "", {"", "A"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevModeAccessMenu::SetIsInDevMode(false);
        DevModeAccessMenu::accessCode = platform::Secret(c.code);
        ASSERT_TRUE(Open(DebugController::kScene));
        auto* panel = engine::Object::findObjectOfType<DevModeAccessMenu>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->passwordInput, nullptr);
        panel->passwordInput->activate();
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            if (c.typed[i].empty()) panel->passwordInput->setText("");
            else panel->passwordInput->type(c.typed[i]);
            const bool expected = c.onAfter > 0 && static_cast<int>(i) + 1 >= c.onAfter;
            EXPECT_EQ(DevModeAccessMenu::IsInDevMode(), expected) << "after keystroke " << i + 1;
        }
        driver->run(1);
        const bool on = c.onAfter > 0;
        EXPECT_EQ(GamePrefs::store()->getInt(DevModeAccessMenu::kPrefKey, 0), on ? 1 : 0);
        EXPECT_EQ(Root(*panel).find("DevTools")->active, on) << "the developer controls show with the mode";
        EXPECT_EQ(Root(*panel).find("ModeOff")->active, !on);
        ASSERT_TRUE(Open("MainMenu"));
    }
    // Read from the stored flag after a restart.
    DevModeAccessMenu::SetIsInDevMode(true);
    DevModeAccessMenu::ResetStatics();
    EXPECT_TRUE(DevModeAccessMenu::IsInDevMode());
}

// The panel's enter button checks the typed text; leave always switches off.
TEST_F(CampaignFrontEnd, TheEnterButtonNeedsTheCodeToo) {
    DevModeAccessMenu::accessCode = platform::Secret("A1B2C3D4");
    ASSERT_TRUE(Open(DebugController::kScene));
    auto* panel = engine::Object::findObjectOfType<DevModeAccessMenu>();
    ASSERT_NE(panel, nullptr);
    Tap(Root(*panel).find("EnterDevMode"));
    EXPECT_FALSE(DevModeAccessMenu::IsInDevMode()) << "an empty field opens nothing";
    panel->passwordInput->setText("A1B2C3D4");
    EXPECT_TRUE(DevModeAccessMenu::IsInDevMode());
    Tap(Root(*panel).find("LeaveDevMode"));
    EXPECT_FALSE(DevModeAccessMenu::IsInDevMode());
    EXPECT_EQ(GamePrefs::store()->getInt(DevModeAccessMenu::kPrefKey, 1), 0);
}

// The debug scene's campaign buttons change the saved campaign only in developer mode (or
// in the editor); its level buttons load any level of the list; the gem button gives
// nothing outside the editor.
TEST_F(CampaignFrontEnd, TheDebugSceneChangesProgressOnlyInDeveloperMode) {
    WriteSlot(0, SlotRecord{3});
    ASSERT_TRUE(Open(DebugController::kScene));
    HoldLeaves();
    auto* debug = engine::Object::findObjectOfType<DebugController>();
    ASSERT_NE(debug, nullptr);
    Widget& root = Root(*debug);
    const std::string stored = GamePrefs::store()->getString("campaign0", "");
    debug->NextLevel();
    debug->ResetCampaign();
    EXPECT_EQ(GamePrefs::store()->getString("campaign0", ""), stored) << "developer mode off: nothing changes";
    EXPECT_EQ(CampaignData::level(), 3);

    DevModeAccessMenu::SetIsInDevMode(true);
    debug->NextLevel();
    EXPECT_EQ(CampaignData::level(), 4);
    debug->ResetCampaign();
    EXPECT_FALSE(Stored(0));
    EXPECT_EQ(CampaignData::level(), 1);

    const std::int32_t gems = GemController::Gems();
    ASSERT_NE(root.find("DevTools/HackGems"), nullptr);
    EXPECT_FALSE(root.find("DevTools/HackGems")->active) << "the gem button is the editor's only";
    Tap(root.find("DevTools/HackGems"));
    if (auto* hack = engine::Object::findObjectOfType<HackGems>()) hack->Give();
    EXPECT_EQ(GemController::Gems(), gems) << "not inside the editor";

    Widget* levels = root.find(debug->levelContent);
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->children().size(), debug->levelNames.size());
    debug->LoadLevel("NoSuchLevel");
    EXPECT_TRUE(leaves.empty()) << "an unknown level keeps the debug scene";
    Tap(levels->find("Level2"));
    EXPECT_EQ(leaves, std::vector<std::string>{"Game"});
    ASSERT_NE(LevelLoader::LoadLevel(), nullptr);
}

// On the real scene change, a level button of the debug scene opens the battle, and back
// returns to the main menu.
TEST_F(CampaignFrontEnd, ALevelButtonOfTheDebugSceneOpensItsBattle) {
    ASSERT_TRUE(Open(DebugController::kScene));
    auto* debug = engine::Object::findObjectOfType<DebugController>();
    ASSERT_NE(debug, nullptr);
    Tap(Root(*debug).find("BackButton"));
    ASSERT_TRUE(ReachScene("MainMenu"));
    ASSERT_TRUE(Open(DebugController::kScene));
    debug = engine::Object::findObjectOfType<DebugController>();
    Tap(Root(*debug).find(debug->levelContent + "/Level2"));
    ASSERT_TRUE(ReachScene("Game"));
    EXPECT_NE(LevelLoader::LoadLevel(), nullptr);
}

// The game hands the access code from its settings to the panel.
TEST(DeveloperAccessCodeSetting, TheGamesSettingsGiveTheAccessCode) {
    platform_test::TempDir home;
    platform::Settings settings;
    settings.paths.dataDir = home.path().string();
    settings.log.console = false;
    settings.misc.developerAccessCode = platform::Secret("Z9Y8X7W6");
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied) << applied.error();
    EXPECT_EQ(DevModeAccessMenu::accessCode.reveal(), "Z9Y8X7W6");
    DevModeAccessMenu::ResetStatics();
}

}  // namespace
}  // namespace ardenfall
