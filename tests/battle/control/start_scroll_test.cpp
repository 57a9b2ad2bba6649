// The start-of-battle scroll, the unit-unlock popup and the difficulty badge, from their
// shipped templates: the scroll holds time still and shows the level's texts in the
// interface language, closing it starts a battle only once the battle can start; the
// popup shows queued units one by one and leaves the battle after the last.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/difficulty_display.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/unit_unlocked.h"
#include "battle/control/level.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"
#include "tests/battle/core/unit_fixture.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ShippedTemplate;
using testing_support::UnitBattle;

// Depth-first search that tests each child's name before going down into that child, so with
// duplicate names the first one met in that order wins. The root itself is not compared, only what
// lies below it. The result points into the tree, which goes on owning the widget.
engine::ui::Widget* FindIn(const engine::ui::Widget& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name == name) return child.get();
        if (auto* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

// Null stands for two cases, an object without a canvas and a canvas without a widget of that
// name, so callers have to check the result.
engine::ui::Widget* Find(engine::Object& o, const std::string& name) {
    auto* canvas = o.getComponent<engine::ui::CanvasComponent>();
    return canvas ? FindIn(canvas->canvas(), name) : nullptr;
}

// Runs the click handlers directly, with no pointer input or hit test involved. A missing widget
// and a widget that is not a button fail alike, since the cast gives null for both. The assertion
// leaves only this helper: the calling test goes on with its next line.
void Press(engine::Object& o, const std::string& button) {
    auto* b = dynamic_cast<engine::ui::Button*>(Find(o, button));
    ASSERT_NE(b, nullptr) << button;
    for (const auto& handler : b->onClick) handler();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The interface language for one test, with the game's level texts loaded.
class Language {
public:
    // The current language is saved in the initialiser, before the body switches it, because the
    // localizer is shared by the whole process. The checks are EXPECT because ASSERT returns from
    // its function and does not compile in a constructor.
    explicit Language(const std::string& language) : before_(loc().currentLanguage()) {
        const auto file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/texts/terms_levels.json";
        // One term stands for the whole table: once it is known, an earlier test has loaded the
        // file and it is not read again.
        if (!loc().hasTerm("The Open Field")) {
            EXPECT_TRUE(loc().loadTable(ReadFile(file), file.string()));
        }
        EXPECT_TRUE(loc().setCurrentLanguage(language));
    }
    // An empty saved name means no language was set before, and then English is put back. Without
    // this, later tests in the process would run in this test's language.
    ~Language() { loc().setCurrentLanguage(before_.empty() ? "English" : before_); }

private:
    static platform::Localizer& loc() { return platform::Localizer::global(); }
    std::string before_;
};

// Stands in for the real scene loading and only notes the names asked for, so a test can tell from
// the length of the list whether the battle was left, and how often.
class LeaveRecorder : public FrontendPort {
public:
    void LoadScene(const std::string& sceneName) override { scenes.push_back(sceneName); }
    void ShowLoadingOverlay() override {}
    std::vector<std::string> scenes;
};

class StartScroll : public ::testing::Test {
protected:
    StartScroll() : scrollTemplate(ShippedTemplate("hud/StartOfGameScroll")) {
        StartOfGameScroll::registerComponents();
        level().title = "The Open Field";
        // The level's texts are lookup terms as well as the English wording. A changed word here
        // no longer matches its entry in the table, and the Chinese case would then show the term
        // itself and fail.
        level().description =
            "Two camps face each other across an open field. Train two more miners to dig gold, then swordsmen with "
            "all the gold they bring. When five swordsmen stand ready, tap Attack.";
        level().toWin = "Destroy The Enemy Statue";
    }

    // Each call makes another scroll in the same world. Whatever its start step reads, such as the
    // level's texts, a HUD or the language, has to be set before the call.
    engine::Object& Scroll() {
        EXPECT_NE(scrollTemplate, nullptr);
        engine::Object& o = battle.world.instantiate(*scrollTemplate);
        battle.Frame();  // its start step
        return o;
    }
    Level& level() { return *battle.level; }
    // A missing text widget gives a placeholder with its name, so a failed comparison says which
    // widget was not found.
    std::string TextOf(engine::Object& o, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(Find(o, name));
        return text ? text->text : "<no " + name + ">";
    }

    UnitBattle battle;
    engine::TemplateRef scrollTemplate;
};

struct ScrollTextCase {
    const char* language;
    const char* title;
    const char* objective;
    // True where the shown text equals the term itself. It picks both the expected button label
    // and the outcome of the description check.
    bool english;
};

class ScrollTexts : public StartScroll, public ::testing::WithParamInterface<ScrollTextCase> {};

TEST_P(ScrollTexts, ShowTheLevelsTermsInTheInterfaceLanguage) {
    const ScrollTextCase& c = GetParam();
    // Set before the scroll is made and restored when the test ends, even if an assertion returns
    // early.
    Language language(c.language);
    engine::Object& scroll = Scroll();
    auto* component = scroll.getComponent<StartOfGameScroll>();
    ASSERT_NE(component, nullptr);
    component->Load();
    EXPECT_EQ(TextOf(scroll, "Title"), c.title);
    EXPECT_EQ(TextOf(scroll, "Objective"), c.objective);
    EXPECT_FALSE(TextOf(scroll, "Description").empty());
    // One check for both languages: in English the description must equal the level's own term, in
    // Chinese it must differ from it.
    EXPECT_EQ(TextOf(scroll, "Description") == level().description, c.english);
    EXPECT_EQ(TextOf(scroll, "FightLabel"), c.english ? "Fight!" : "开战!");
    // The survivors of an endless night are no part of a campaign battle.
    ASSERT_NE(component->endlessDeadSurvivorsDisplay, nullptr);
    EXPECT_FALSE(component->endlessDeadSurvivorsDisplay->active);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScrollTexts,
                         ::testing::Values(ScrollTextCase{"English", "The Open Field", "Destroy The Enemy Statue", true},
                                           ScrollTextCase{"Chinese (Simplified)", "开阔的原野", "摧毁敌方雕像", false}));

TEST_F(StartScroll, ATermWithoutATextShowsAsItself) {
    // Chinese makes the fallback visible, since the level's terms read the same as their English
    // texts.
    Language language("Chinese (Simplified)");
    level().title = "A level nobody translated";
    engine::Object& scroll = Scroll();
    scroll.getComponent<StartOfGameScroll>()->Load();
    EXPECT_EQ(TextOf(scroll, "Title"), "A level nobody translated");
}

TEST_F(StartScroll, PlacedBesideTheHudItBecomesTheHudsScroll) {
    // The HUD has to exist before the scroll's start step runs, as that is when the two are
    // expected to be linked.
    engine::Object& hudObject = battle.world.createObject("Hud");
    hudObject.addComponent<engine::ui::CanvasComponent>();
    Hud& hud = hudObject.addComponent<Hud>();
    engine::Object& scroll = Scroll();
    EXPECT_EQ(hud.startOfGameScroll, &scroll);
    EXPECT_EQ(hud.startOfGameScrollComponent, scroll.getComponent<StartOfGameScroll>());
    // A second one does not take the place of the first.
    engine::Object& other = Scroll();
    EXPECT_EQ(hud.startOfGameScroll, &scroll);
    // Makes sure a second object was really created; otherwise the check above would prove
    // nothing.
    EXPECT_NE(&other, &scroll);
}

TEST_F(StartScroll, HoldsTimeStillWhileItIsUp) {
    // Time runs first, so the zero read below is the scroll's doing and not a leftover.
    battle.world.time().setTimeScale(1.0f);
    Scroll();
    EXPECT_EQ(battle.world.time().timeScale(), 0.0f);
}

struct CloseCase {
    // Becomes part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    bool canStart;
};

class ScrollClose : public StartScroll, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ScrollClose, TheFightButtonHidesItAndStartsOnlyABattleThatCanStart) {
    const CloseCase& c = GetParam();
    // Has to be set before the press, because the button's handler decides then whether the battle
    // starts.
    battle.controller->canStart = c.canStart;
    engine::Object& scroll = Scroll();
    Press(scroll, "Fight");
    EXPECT_FALSE(scroll.activeSelf());
    EXPECT_EQ(battle.controller->HasStarted(), c.canStart);
    // Offline the start lets time run; a scroll closed early leaves the start to the
    // preparation, which finds the scroll gone.
    EXPECT_EQ(battle.world.time().timeScale(), c.canStart ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Readiness, ScrollClose,
                         ::testing::Values(CloseCase{"Ready", true}, CloseCase{"StillPreparing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the unit-unlock popup

class UnlockPopup : public ::testing::Test {
protected:
    // The installed port is remembered before the body replaces it. The unlock queue is static and
    // outlives any one test, so it is emptied here and again in the destructor.
    UnlockPopup() : popupTemplate(ShippedTemplate("hud/UnitUnlocked")), previousFrontend(&Frontend()) {
        UnitUnlocked::registerComponents();
        UnitUnlocked::ClearUnitsToUnlock();
        InstallFrontendPort(&frontend);
    }
    // The old port goes back while the recorder still exists: members are destroyed only after
    // this body, so the global port is not left pointing at a dead object.
    ~UnlockPopup() override {
        UnitUnlocked::ClearUnitsToUnlock();
        InstallFrontendPort(previousFrontend);
    }

    // The popup as the HUD keeps it: made hidden, shown when the unlocks are presented.
    engine::Object& Popup() {
        EXPECT_NE(popupTemplate, nullptr);
        engine::Object& o = battle.world.instantiate(*popupTemplate);
        battle.Frame();
        return o;
    }
    std::vector<std::string> Shown(engine::Object& popup) {
        std::vector<std::string> shown;
        // The result follows the order of this list, not the order of the queue. It reads each
        // widget's own flag, which says nothing about whether the popup itself is up.
        for (const char* name : {"UnlockedArcher", "UnlockedCastleArcher", "UnlockedZazevovaro", "UnlockedRaruzeze",
                                 "UnlockedDorururu", "UnlockedGiant"}) {
            const engine::ui::Widget* w = Find(popup, name);
            EXPECT_NE(w, nullptr) << name;
            if (w && w->active) shown.emplace_back(name);
        }
        return shown;
    }

    UnitBattle battle;
    LeaveRecorder frontend;
    engine::TemplateRef popupTemplate;
    FrontendPort* previousFrontend;
};

TEST_F(UnlockPopup, ShowsQueuedUnitsOneAtATimeThenLeavesTheBattle) {
    engine::Object& popup = Popup();
    EXPECT_FALSE(popup.activeSelf());
    UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::CASTLE_ARCHER);
    UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::GIANT);

    // Enabling the popup takes the first unit off the queue, so the units must be queued before
    // this. Of two, one is left.
    popup.setActive(true);
    EXPECT_EQ(Shown(popup), std::vector<std::string>{"UnlockedCastleArcher"});
    EXPECT_EQ(UnitUnlocked::unitsToUnlock().size(), 1u);

    // The first press takes the giant and empties the queue but stays in the battle. Only the
    // second press, with nothing left to show, asks for a scene.
    Press(popup, "Continue");
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(Shown(popup), std::vector<std::string>{"UnlockedGiant"});
    EXPECT_TRUE(frontend.scenes.empty());

    Press(popup, "Continue");
    EXPECT_EQ(frontend.scenes.size(), 1u);
}

TEST_F(UnlockPopup, EnabledWithNothingQueuedItHidesAtOnce) {
    engine::Object& popup = Popup();
    popup.setActive(true);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(Shown(popup).empty());
}

TEST_F(UnlockPopup, PlacedBesideTheHudItIsTheHudsPopup) {
    engine::Object& hudObject = battle.world.createObject("Hud");
    hudObject.addComponent<engine::ui::CanvasComponent>();
    Hud& hud = hudObject.addComponent<Hud>();
    // The popup is hidden after its first frame, yet the HUD must already hold it, because the HUD
    // is what shows it later.
    engine::Object& popup = Popup();
    EXPECT_EQ(hud.unitUnlockedMenu, &popup);
    EXPECT_EQ(hud.unitUnlocked, popup.getComponent<UnitUnlocked>());
    UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::DORURURU);
    hud.unitUnlockedMenu->setActive(true);
    EXPECT_EQ(Shown(popup), std::vector<std::string>{"UnlockedDorururu"});
}

// The queue is the battle's: a unit a won battle queued and never showed is not shown by the
// next battle's popup, which opens on its own units only.
TEST(UnitUnlockQueue, UnitsQueuedInOneBattleAreNotShownInTheNext) {
    // No fixture here on purpose: the popup fixture clears the queue itself and would hide what
    // this test checks.
    UnitUnlocked::registerComponents();
    engine::TemplateRef popupTemplate = ShippedTemplate("hud/UnitUnlocked");
    ASSERT_NE(popupTemplate, nullptr);
    { UnitBattle won; UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::RARUZEZE); }
    UnitBattle next;
    // The first battle is gone by now, and the queue must have been emptied without the test
    // clearing it.
    EXPECT_TRUE(UnitUnlocked::unitsToUnlock().empty());
    UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::GIANT);
    engine::Object& popup = next.world.instantiate(*popupTemplate);
    next.Frame();
    popup.setActive(true);
    const engine::ui::Widget* spear = Find(popup, "UnlockedRaruzeze");
    const engine::ui::Widget* giant = Find(popup, "UnlockedGiant");
    ASSERT_NE(spear, nullptr);
    ASSERT_NE(giant, nullptr);
    EXPECT_FALSE(spear->active);
    EXPECT_TRUE(giant->active);
    // The giant was taken off the queue when the popup opened, so an empty queue here goes
    // together with its widget being active.
    EXPECT_TRUE(UnitUnlocked::unitsToUnlock().empty());
}

// The battle scene as the game opens it: the scroll is up over the prepared battle with the
// level's texts, time stands still, and its button starts the battle.
TEST(StartScrollInTheBattleScene, WaitsForTheFightButton) {
    testing_support::StartupContent content;
    content.writeAssets("v1");
    content.stage("v1", "shipped");
    testing_support::StartupWorld game(content);
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu"; }, 900));
    Frontend().LoadScene("Game");
    // The instance is tested first because there may be no controller until the battle scene has
    // set one up.
    ASSERT_TRUE(game.runUntil([] { return GameController::Instance && GameController::Instance->canStart; }, 900));
    GameController& gc = *GameController::Instance;
    // A condition that is never met just lets the game run on to the limit, so the result is
    // ignored.
    game.runUntil([] { return false; }, 5);
    Hud* hud = Hud::Instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->startOfGameScroll, nullptr);
    engine::Object& scroll = *hud->startOfGameScroll;
    EXPECT_TRUE(scroll.activeSelf());
    // The battle could start already, as waited for above, so it is the open scroll that holds it
    // back.
    EXPECT_FALSE(gc.HasStarted());
    EXPECT_EQ(game.world.time().timeScale(), 0.0f);
    const auto* level = dynamic_cast<const Level*>(gc.battle().level);
    ASSERT_NE(level, nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(Find(scroll, "Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, level->title);
    // Two empty titles would pass the comparison above, so this rules them out.
    EXPECT_FALSE(title->text.empty());
    // The popup and the badge are there, hidden.
    ASSERT_NE(hud->unitUnlockedMenu, nullptr);
    EXPECT_FALSE(hud->unitUnlockedMenu->activeSelf());

    Press(scroll, "Fight");
    EXPECT_FALSE(scroll.activeSelf());
    EXPECT_TRUE(gc.HasStarted());
    EXPECT_EQ(game.world.time().timeScale(), 1.0f);
}

TEST(DifficultyBadge, IsHiddenOutsideTheEditor) {
    UnitBattle battle;
    DifficultyDisplay::registerComponents();
    engine::TemplateRef badge = ShippedTemplate("hud/DifficultyDisplay");
    ASSERT_NE(badge, nullptr);
    engine::Object& o = battle.world.instantiate(*badge);
    // The state is read after one frame, so the badge's start step has had its chance to hide it.
    battle.Frame();
    EXPECT_FALSE(o.activeSelf());
}

}  // namespace
}  // namespace ardenfall
