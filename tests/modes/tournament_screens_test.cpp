// The shipped "Tournament" scene with a tournament record of the test's own: which screen
// the menu shows for each state, the wait timer's texts, the ladder's cards and timeline for
// each round, the controls that lead to the ladder and into a round, the win/loss screen, the
// contestant list and the avatar selection.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/level_loader.h"
#include "battle/control/user_interface.h"
#include "engine/core/headless_driver.h"
#include "engine/core/template.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "engine/ui/widget_tree.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tournament/contestant_list_menu.h"
#include "modes/screens/tournament/register_tournament_screens.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/screens/tournament/tournament_menu.h"
#include "modes/screens/tournament/tournament_win_loss_screen.h"
#include "modes/tournament/tournament_data.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "tests/modes/tournament_screens_fixture.h"
#include "tests/support/log_capture.h"

namespace ardenfall {
namespace {

using P = Personality;
using State = TournamentData::STATE;
using tournament_test::kNow;

// Drives the shipped scene headlessly through its widgets: a case sets the process-wide tournament
// state, opens the scene, calls a button's handlers and reads back widgets, requested scenes and
// recorded sounds. SetUp installs the record, clock, level source and sound hook before a scene
// loads, and TearDown takes them out again, since those hooks point into this fixture while the
// statics outlive it. State and LoadingScreen::previousLevel must be set before Open, because they
// decide which screen comes up. Many cases loop over a table and reopen the scene for each row, so
// a row must reset whatever the row before it changed.
class TournamentScreens : public testing::Test {
protected:
    // The order counts: leftovers in the statics are cleared first, the component types are
    // registered before a scene is read, and the record goes in after ResetSession so that the
    // reset cannot wipe it.
    void SetUp() override {
        world.makeCurrent();
        MenuSceneChange::Reset();
        // A game of an earlier case may have left the store's data behind with its catalog.
        ShopData::Adopt(nullptr);
        InAppBilling::Reset();
        TournamentData::ResetSession();
        // The hook captures this fixture, so sounds are recorded instead of played; TearDown must
        // clear it before the fixture dies.
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        RegisterTournamentScreens();
        CampaignData::SetSaveSlot(0);
        // The presence of one known term stands for the tables being loaded, so the folder is read
        // once per process and not again for later cases. The key really is spelled "Quater
        // Finals"; its English text reads "Quarter Finals".
        if (!platform::Localizer::global().hasTerm("Quater Finals"))
            (void)platform::Localizer::global().loadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts");
        platform::Localizer::global().setCurrentLanguage("English");
        // Install keeps a reference to the member `now`, not a copy, so a case moves the record's
        // clock simply by assigning to `now`.
        record.Install(now);
        // Stands in for the level files: it notes the address asked for and answers with a minimal
        // template holding one Level component, so a case can check which level a round loads
        // without any battle data. A failed parse gives null.
        LevelLoader::source = [this](const std::string& address) -> std::shared_ptr<const engine::Template> {
            levelsAsked.push_back(address);
            auto t = engine::Template::parse(R"({"name": "L", "components": [{"type": "Level"}]})", address, nullptr);
            return t ? *t : nullptr;
        };
        SetState(State::IN_PROGRESS, 4);
        // Coming from "Game" with a tournament in progress opens the ladder directly, which the
        // ladder cases rely on. From "MainMenu" the same state would stop at the resume board.
        LoadingScreen::previousLevel = "Game";
    }
    // Undoes the process-wide changes so that the next case starts clean. The sound hook, the
    // level source and the record's clock all refer to members of this fixture and would dangle if
    // they stayed installed. The save slot goes back to 0 because playing a round switches it to
    // the tournament slot.
    void TearDown() override {
        GConfigdata::playInterfaceSound = nullptr;
        MenuSceneChange::Reset();
        record.Uninstall();
        LevelLoader::source = nullptr;
        LevelLoader::Reset();
        LoadingScreen::previousLevel.clear();
        CampaignData::SetSaveSlot(0);
        GemController::Reset();
    }

    void SetState(State st, int tier) { tournament_test::Record::SetState(st, tier); }

    // The shipped scene (without its localised labels, so the texts are the code's).
    TournamentMenu& Open(const std::function<void(nlohmann::json&)>& edit = {}) {
        // Loading again replaces the scene of an earlier row. The check for exactly one menu below
        // would catch a menu left over from it. References taken from a previous Open must not be
        // used after this.
        EXPECT_TRUE(tournament_test::LoadShippedScene(world, edit));
        // Lets the loaded components start and update before a case looks at them.
        driver.run(2);
        auto menus = world.findObjectsOfType<TournamentMenu>();
        EXPECT_EQ(menus.size(), 1u);
        return *menus.front();
    }
    template <class T>
    T* Find() {
        // Gives the first match or null, so callers assert on the result before using it.
        auto all = world.findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Widget paths in these cases are relative to the canvas on the component's own object, so the
    // same path can mean different widgets for the menu, the ladder and the lists.
    static engine::ui::Widget& Root(engine::Component& c) {
        return c.getComponent<engine::ui::CanvasComponent>()->canvas();
    }
    // Calls the click handlers directly, without a pointer event and without looking at whether
    // the button is active or interactable. The assertion inside ends this helper alone; the
    // calling case runs on after a missing button.
    static void Press(engine::Component& c, const std::string& path) {
        auto* b = Root(c).findAs<engine::ui::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        // Iterates over a copy, because a handler may change the button's handler list or the
        // widgets while it runs, which would invalidate the loop.
        for (auto& f : std::vector(b->onClick)) f();
    }
    // Needs the widget and all its parents to be active. A path that does not exist also counts as
    // not active.
    static bool Active(engine::Component& c, const std::string& path) {
        const engine::ui::Widget* w = Root(c).find(path);
        return w && w->activeInHierarchy();
    }
    // A missing text gives a marker with its path instead of a null access, so a failed comparison
    // names the widget that was not found.
    static std::string TextOf(engine::Component& c, const std::string& path) {
        const auto* t = Root(c).findAs<engine::ui::Text>(path);
        return t ? t->text : "(no text " + path + ")";
    }
    // Which of the menu's five screens is up.
    std::string Screen(TournamentMenu& m) {
        // The order matters: the win/loss screen and the ladder are tested before the board, and
        // the timer, start and resume screens count only while the board holding them is shown.
        // "board" means the board is up with none of those three.
        if (m.winLossCanvasRef.Shown()) return "win/loss";
        if (m.tournamentScreenRef.Shown()) return "ladder";
        if (!m.tournamentBoardRef.Shown()) return "none";
        if (m.timerScreenRef.Shown()) return "timer";
        if (m.startScreenRef.Shown()) return "start";
        if (m.resumeScreenRef.Shown()) return "resume";
        return "board";
    }
    // Turns a card pointer into its index by its distance from the start of the ladder's array, so
    // the pointer must come from this same ladder. Null gives -1, which the tables use for "no
    // card".
    int CardOf(const TournamentLadder& l, const TournamentCard* c) {
        return c ? static_cast<int>(c - l.cards.data()) : -1;
    }

    // Declared before the driver, which is built from it; members are constructed in this order
    // and destroyed in reverse.
    engine::World world;
    engine::HeadlessDriver driver{world};
    std::vector<std::string> sounds;
    std::int64_t now = kNow;
    tournament_test::Record record;
    std::vector<std::string> levelsAsked;
};

// Every label the scene names by term is in its canvas, and the term in the tables.
TEST_F(TournamentScreens, EveryTranslatedLabelOfTheSceneIsThere) {
    // Reads the scene file itself, because LoadShippedScene strips the LocalizedTexts components
    // that are checked here.
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/Tournament.scene");
    const auto scene = nlohmann::json::parse(in);
    int labels = 0;
    for (const auto& o : scene["objects"]) {
        const nlohmann::json* canvas = nullptr;
        const nlohmann::json* texts = nullptr;
        if (!o.contains("components")) continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == "Canvas") canvas = &c;
            if (c["type"] == "LocalizedTexts") texts = &c;
        }
        // Objects without translated labels are skipped; one that has them must also carry the
        // canvas their paths refer to.
        if (!texts) continue;
        SCOPED_TRACE(o["name"].get<std::string>());
        ASSERT_NE(canvas, nullptr);
        engine::FieldContext ctx;
        auto tree = engine::ui::readWidgetTree((*canvas)["fields"]["widgets"], ctx);
        ASSERT_TRUE(tree) << tree.error();
        engine::ui::Widget root("root");
        // The paths are resolved against real widgets built from the scene's data, so a label that
        // was renamed, moved or is no longer a Text is caught.
        tree->instantiate(root);
        const auto& widgets = (*texts)["fields"]["widgets"];
        const auto& terms = (*texts)["fields"]["terms"];
        // The two lists are parallel: widget i shows term i. Unequal lengths would pair labels
        // with the wrong terms or read past the shorter list, so the case stops here.
        ASSERT_EQ(widgets.size(), terms.size());
        for (std::size_t i = 0; i < widgets.size(); ++i, ++labels) {
            EXPECT_NE(root.findAs<engine::ui::Text>(widgets[i].get<std::string>()), nullptr) << widgets[i];
            EXPECT_TRUE(platform::Localizer::global().hasTerm(terms[i].get<std::string>())) << terms[i];
        }
    }
    // Guards against passing on nothing, for example if the component or field names changed and
    // the loop found no labels.
    EXPECT_GT(labels, 30);
    // These terms are checked by name, apart from those the scene's own lists supply.
    for (const char* term : {"PLAY NEXT ROUND", "RECEIVE CROWN", "Quater Finals", "Normal", "Hard", "Insane"})
        EXPECT_TRUE(platform::Localizer::global().hasTerm(term)) << term;
}

TEST_F(TournamentScreens, TheMenuShowsTheScreenOfTheTournamentsState) {
    struct Case {
        State state;
        int tier;
        const char* previous;
        const char* screen;
        bool backShown;
    };
    // The previous level matters while a tournament is in progress: from the main menu the resume
    // board comes first, but from a battle or the armory the ladder opens at once. For the
    // win/loss state the tier picks the screen: 0 means the final was won, 2 means the player lost
    // in round 2.
    const Case cases[] = {
        {State::WAITING, 4, "MainMenu", "timer", true},
        {State::READY_TO_START, 4, "MainMenu", "start", true},
        {State::IN_PROGRESS, 3, "MainMenu", "resume", true},
        {State::IN_PROGRESS, 3, "Game", "ladder", false},
        {State::IN_PROGRESS, 3, "Armory", "ladder", false},
        {State::WIN_LOSS, 0, "Game", "win/loss", true},
        {State::WIN_LOSS, 2, "Game", "win/loss", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " from " + c.previous + ", tier " + std::to_string(c.tier));
        SetState(c.state, c.tier);
        LoadingScreen::previousLevel = c.previous;
        TournamentMenu& menu = Open();
        EXPECT_EQ(TournamentData::GetTournamentState(), c.state);
        EXPECT_EQ(Screen(menu), c.screen);
        EXPECT_EQ(menu.backButtonRef.Shown(), c.backShown) << "the ladder is left by its own controls only";
        EXPECT_EQ(TextOf(menu, "CrownsBar/CrownsText"), "3");
        if (c.state == State::WIN_LOSS) {
            auto* screen = Find<TournamentWinLossScreen>();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(Active(*screen, "WinScreen"), c.tier <= 0);
            EXPECT_EQ(Active(*screen, "LossScreen"), c.tier > 0);
            // The loss screen shows the price of going on, 100 gems; the win screen shows the
            // crown total, which is 3 + 0 + 0 over the three difficulties of the record.
            const char* shown = c.tier > 0 ? "LossScreen/ContinueButton/Gems" : "WinScreen/CrownsTotal";
            EXPECT_EQ(TextOf(*screen, shown), c.tier > 0 ? "100" : "3");
        }
        if (std::string(c.screen) == "resume") {
            // Tier 3 is the round with eight entrants left, hence the quarter finals.
            EXPECT_EQ(TextOf(menu, "TournamentBoard/ResumeScreen/Round"), "Quarter Finals");
            // The resume board's button leads on to the ladder.
            Press(menu, "TournamentBoard/ResumeScreen/ResumeButton");
            EXPECT_EQ(Screen(menu), "ladder");
        }
    }
}

TEST_F(TournamentScreens, TheWaitTimerShowsHoursMinutesAndTheSkipPrice) {
    struct Case {
        std::int64_t left;
        const char* hours;
        const char* minutes;
        const char* gems;
        bool ready;
    };
    // The price is one gem per full minute left, rounded down: 10,799 s is 179 minutes and 59
    // seconds, so it shows 2 h 59 min and 179 gems. 3,660 s gives 1 h 1 min and 61 gems, and in
    // the last 59 s the skip is free.
    const Case cases[] = {{10800, "3", "0", "180", false}, {10799, "2", "59", "179", false},
                          {3660, "1", "1", "61", false},   {59, "0", "0", "0", false},
                          {0, "", "", "", true}};
    SetState(State::WAITING, 4);
    TournamentMenu& menu = Open();
    ASSERT_EQ(Screen(menu), "timer");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " s left");
        // The waiting state puts the last finish at kNow, so the time left is the full wait minus
        // what has passed since. With 59 s left the clock stands 10,741 s after the finish.
        now = kNow + TournamentData::SECONDS_TO_WAIT - c.left;
        // The screen stays open from row to row; a single frame is enough for it to follow the
        // clock.
        driver.run(1);
        EXPECT_EQ(TournamentData::SecondsToWait(), c.left);
        EXPECT_EQ(Active(menu, "TournamentBoard/TimerScreen/ReadyToStartBoard"), c.ready);
        EXPECT_EQ(Active(menu, "TournamentBoard/TimerScreen/WaitBoard"), !c.ready);
        if (c.ready) continue;
        EXPECT_EQ(TextOf(menu, "TournamentBoard/TimerScreen/WaitBoard/Hours"), c.hours);
        EXPECT_EQ(TextOf(menu, "TournamentBoard/TimerScreen/WaitBoard/Minutes"), c.minutes);
        EXPECT_EQ(TextOf(menu, "TournamentBoard/TimerScreen/WaitBoard/SkipButton/Gems"), c.gems);
        const auto* bar = Root(menu).find("TournamentBoard/TimerScreen/WaitBoard/BarBack/Bar");
        // The bar shrinks with the time left: at 3,660 s its scale is about 0.34.
        EXPECT_FLOAT_EQ(bar->rect.localScale.x, static_cast<float>(c.left) / 10800.0f);
    }
    // A clock set back before the finish still waits three hours at most.
    now = kNow - 5000;
    driver.run(1);
    EXPECT_EQ(TextOf(menu, "TournamentBoard/TimerScreen/WaitBoard/Hours"), "3");
}

TEST_F(TournamentScreens, SkippingTheWaitCostsItsPriceOrOpensTheGemShop) {
    struct Case {
        std::int32_t gems;
        std::int64_t left;
        std::int32_t gemsAfter;
        const char* sound;
        const char* scene;  // asked for ("" stays)
    };
    // A full wait costs 180 gems, so 180 just pays for it, while 100 is refused: the gems stay and
    // the shop is asked for. With 59 s left the price is 0, and the skip succeeds on an empty
    // purse.
    const Case cases[] = {{180, 10800, 0, "BuyItem", ""}, {100, 10800, 100, "Error", "Shop"}, {0, 59, 0, "BuyItem", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems, " + std::to_string(c.left) + " s");
        GemController::Reset();
        GemController::GiveGems(c.gems);
        SetState(State::WAITING, 4);
        now = kNow + TournamentData::SECONDS_TO_WAIT - c.left;
        MenuSceneChange::Reset();
        sounds.clear();
        TournamentMenu& menu = Open();
        Press(menu, "TournamentBoard/TimerScreen/WaitBoard/SkipButton");
        EXPECT_EQ(GemController::Gems(), c.gemsAfter);
        EXPECT_EQ(MenuSceneChange::lastRequested, c.scene);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), c.sound);
        // No frame is run after the press, so the handler itself must have switched from the timer
        // to the start board.
        if (std::string(c.scene).empty()) {
            EXPECT_EQ(Screen(menu), "start") << "the wait is over";
        }
    }
}

TEST_F(TournamentScreens, TheStartControlsBeginATournamentOnTheLadder) {
    struct Case {
        const char* button;
        Difficulty difficulty;
        bool short_;  // the data falls short of a ladder
    };
    const Case cases[] = {{"Normal", Difficulty::NORMAL, false},
                          {"Hard", Difficulty::HARD, false},
                          {"Insane", Difficulty::INSANE, false},
                          {"Normal", Difficulty::NORMAL, true}};
    // Kept aside because the short row cuts the record's own list to two levels, too few for five
    // rounds. TournamentData points at that asset, so the cut is seen at once, and each row starts
    // by restoring the full list.
    const auto levels = record.asset.levels;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.short_ ? ", short" : ""));
        record.asset.levels = levels;
        if (c.short_) record.asset.levels.resize(2);
        SetState(State::READY_TO_START, 4);
        TournamentMenu& menu = Open();
        ASSERT_EQ(Screen(menu), "start");
        Press(menu, std::string("TournamentBoard/StartScreen/") + c.button);
        EXPECT_EQ(TournamentData::hasStarted, !c.short_);
        if (c.short_) {
            // Refused: the start board stays and says why.
            EXPECT_EQ(Screen(menu), "start");
            EXPECT_FALSE(TextOf(menu, "TournamentBoard/StartScreen/Refusal").empty());
            continue;
        }
        // The checks run in the order of the flow: the chosen difficulty is stored, the tournament
        // stands at its first round, tier 4, and the ladder replaces the start board without a
        // reload.
        EXPECT_EQ(TournamentData::difficulty, c.difficulty);
        EXPECT_EQ(TournamentData::tier, 4);
        EXPECT_EQ(Screen(menu), "ladder");
        auto* ladder = Find<TournamentLadder>();
        ASSERT_NE(ladder, nullptr);
        ASSERT_NE(ladder->playerCard, nullptr);
        // Cards 15 to 30 are the sixteen entrants of round 4. A newly started tournament need not
        // put the player at entry 5, so any of these cards will do.
        EXPECT_EQ(CardOf(*ladder, ladder->playerCard) >= 15, true) << "the player starts in the first round";
    }
}

// The ladder for each round: which cards are the player's and the opponents', what each
// card is told at the opening, and the names hidden above the player's round.
TEST_F(TournamentScreens, TheLadderMarksThePlayersPathForEachRound) {
    // Cards are numbered from the winner down: round r starts at index 2^r - 1, so entry k of
    // round r is card 2^r - 1 + k. Entry 5 of round 4 is 15 + 5 = 20, and its opponent, entry 4,
    // is card 19. An eliminated persona is told so on all the cards it holds: Grandma, beaten in
    // round 2, is out on cards 3, 7 and 15 at tier 1.
    struct Case {
        int tier;
        int player, opponent, previous, previousOpponent;  // card indices, -1 none
        std::vector<int> eliminated;                        // cards told "AlreadyEliminated"
        bool revealed;                                      // the current pair told "ToBeRevealed"
        const char* caption;
    };
    // Player: entry 5 of round 4 (card 20), 2 of round 3 (card 9), 1 of round 2 (card 4),
    // 0 of round 1 (card 1), the winner (card 0).
    const Case cases[] = {
        {4, 20, 19, -1, -1, {}, false, "PLAY NEXT ROUND"},
        // The opponent just beaten is out of the round too: it fades at 0.5 s.
        {3, 9, 10, 20, 19, {16, 18, 19, 22, 24, 26, 28, 30}, true, "PLAY NEXT ROUND"},
        {1, 1, 2, 4, 3, {3, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 25, 26, 27, 28, 29, 30}, true,
         "PLAY NEXT ROUND"},
        // Won: nobody is out any more; the winner's slot is the player's.
        {0, 0, -1, 1, 2, {}, true, "RECEIVE CROWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        SetState(State::IN_PROGRESS, c.tier);
        Open();
        auto* ladder = Find<TournamentLadder>();
        ASSERT_NE(ladder, nullptr);
        ASSERT_FALSE(ladder->refused);
        ASSERT_EQ(ladder->cards.size(), 31u);
        EXPECT_EQ(CardOf(*ladder, ladder->playerCard), c.player);
        EXPECT_EQ(CardOf(*ladder, ladder->opponentCard), c.opponent);
        EXPECT_EQ(CardOf(*ladder, ladder->previousRoundCard), c.previous);
        EXPECT_EQ(CardOf(*ladder, ladder->previousRoundOpponentCard), c.previousOpponent);
        EXPECT_EQ(CardOf(*ladder, ladder->winnerCard), 0);
        EXPECT_EQ(TextOf(*ladder, "RoundPanel/ContinueButton/Label"), c.caption);
        for (int i = 0; i < 31; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            const TournamentCard& card = ladder->cards[i];
            // The inverse of the numbering: card 0 is the winner, 1 and 2 are round 1, 3 to 6
            // round 2, 7 to 14 round 3 and the rest round 4.
            const int round = i == 0 ? 0 : i < 3 ? 1 : i < 7 ? 2 : i < 15 ? 3 : 4;
            std::vector<std::string> told;
            if (c.revealed && (i == c.player || i == c.opponent)) told.push_back("ToBeRevealed");
            if (std::count(c.eliminated.begin(), c.eliminated.end(), i)) told.push_back("AlreadyEliminated");
            // Compares the whole list, so an extra, repeated or misplaced trigger fails as well as
            // a missing one.
            EXPECT_EQ(card.triggered(), told);
            EXPECT_EQ(card.star->active, i == c.player);
            EXPECT_EQ(card.nameText->text.empty(), round < c.tier) << "rounds not reached stay blank";
        }
        // At tier 0 the final is already won and there is no opponent or level to show.
        if (c.opponent >= 0) {
            const auto* opponent = TournamentData::GetOpponent(0);
            ASSERT_NE(opponent, nullptr);
            EXPECT_EQ(TextOf(*ladder, "RoundPanel/OpponentName"), opponent->name);
            EXPECT_EQ(ladder->opponentCard->nameText->text, opponent->name);
            const std::string level = TournamentData::roundLevels[c.tier];
            EXPECT_EQ(TextOf(*ladder, "RoundPanel/LevelTitle"), "tournament_level_" + std::string(level == "Hills" ? "hills" : "arena"));
        }
    }
}

// The opening after a won round: the beaten opponent out at 0.5 s, the player up at 1 s, the
// view held on the last pair until 3 s and then gliding to the coming pair, highlighted at
// 3.2 s, and the view handed to the player at 4 s.
TEST_F(TournamentScreens, TheLadderPlaysItsOpeningOnTime) {
    SetState(State::IN_PROGRESS, 3);
    Open();
    auto* ladder = Find<TournamentLadder>();
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(ladder->previousRoundOpponentCard, nullptr);
    const auto has = [](const TournamentCard* c, const char* t) {
        return std::count(c->triggered().begin(), c->triggered().end(), std::string(t)) > 0;
    };
    const auto x = [&] { return ladder->gameLadderTransform->rect.anchoredPosition.x; };
    // Adds the content's offset to the card's own position, which gives its distance from the
    // middle of the viewport; less than half the width means its centre is in view.
    const auto seen = [&](const TournamentCard* c) {
        // The card's middle inside the viewport.
        const float half = ladder->ViewSize().x / 2;
        return std::abs(c->card->rect.anchoredPosition.x + x()) < half;
    };
    struct Step {
        float until;  // seconds since the opening
        bool eliminated, progressed, highlighted, released;
    };
    // The times sit just before and after the events: 0.45 and 0.55 s around the elimination at
    // 0.5 s, 1.05 s after the player's move at 1 s, and 2.9 s while the view is still held.
    const Step steps[] = {{0.45f, false, false, false, false}, {0.55f, true, false, false, false},
                          {1.05f, true, true, false, false},   {2.9f, true, true, false, false},
                          {3.25f, true, true, true, false},    {4.10f, true, true, true, true}};
    // Open has already run two frames by now, so the ladder's own clock may be slightly ahead of
    // this one. The step times need a margin from the events for that reason.
    const float opened = world.time().unscaledTime();
    sounds.clear();
    float held = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("at " + std::to_string(s.until) + " s");
        // The steps are absolute times, so only the remainder is run; differences in frame length
        // do not add up over the steps.
        driver.runFor(s.until - (world.time().unscaledTime() - opened));
        EXPECT_EQ(has(ladder->previousRoundOpponentCard, "Eliminated"), s.eliminated);
        EXPECT_EQ(has(ladder->previousRoundCard, "Progress"), s.progressed);
        EXPECT_EQ(has(ladder->playerCard, "Highlight"), s.highlighted);
        EXPECT_EQ(has(ladder->opponentCard, "Highlight"), s.highlighted);
        EXPECT_EQ(ladder->scrollRect->interactable, s.released);
        if (s.until < 3.0f) {
            // Held on the pair just played.
            if (s.until < 0.5f) held = x();
            EXPECT_FLOAT_EQ(x(), held);
            EXPECT_TRUE(seen(ladder->previousRoundCard));
            EXPECT_TRUE(seen(ladder->previousRoundOpponentCard));
        } else {
            EXPECT_LT(x(), held) << "gliding toward the coming pair, nearer the middle";
        }
    }
    // Counted since the opening, because the list was cleared after Open. One beaten opponent
    // makes one sound, although seven other cards are out of the round too.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Eliminated"), 1);
    // After the glide the view rests on the coming pair.
    driver.runFor(3.0f);
    const float rest = x();
    driver.runFor(0.5f);
    // The tolerance allows for a small remainder of the glide; the view need not stop on an exact
    // value.
    EXPECT_NEAR(x(), rest, 0.5f);
    EXPECT_TRUE(seen(ladder->playerCard));
    EXPECT_TRUE(seen(ladder->opponentCard));
    // A drag holds the view where the player leaves it; a second later it glides back.
    ladder->BeginDrag();
    ladder->Drag({-120, 0});
    ladder->EndDrag();
    const float dragged = x();
    EXPECT_NEAR(dragged, rest - 120, 0.5f);
    driver.runFor(0.9f);
    // Still inside the second of rest after the drag, so the position must not have moved at all.
    EXPECT_FLOAT_EQ(x(), dragged);
    driver.runFor(4.0f);
    EXPECT_NEAR(x(), rest, 1.0f);
}

TEST_F(TournamentScreens, TheLadderNamesThePlayerInTheInterfaceLanguage) {
    // The record names its player persona "You" in both rows, so the Chinese text can come only
    // from the language tables and not from the persona's name.
    for (const auto& [language, said] : {std::pair{"English", "You"}, std::pair{"Chinese (Simplified)", "我"}}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage(language));
        Open();
        auto* ladder = Find<TournamentLadder>();
        ASSERT_NE(ladder, nullptr);
        EXPECT_EQ(TextOf(*ladder, "RoundPanel/SelfName"), said);
    }
    // The localizer is shared by the whole process, so the language is put back.
    platform::Localizer::global().setCurrentLanguage("English");
}

TEST_F(TournamentScreens, ALadderWithTooFewCardsIsRefusedAndSaysSo) {
    test::LoggerLines log("modes");
    const std::size_t before = log.Count();
    // Takes one card out of the scene before it is loaded, leaving 30 of the 31 that sixteen
    // entrants need.
    Open([](nlohmann::json& scene) {
        for (auto& o : scene["objects"])
            if (o["name"] == "Ladder")
                for (auto& c : o["components"])
                    if (c["type"] == "Canvas")
                        for (auto& view : c["fields"]["widgets"]) {
                            if (view["name"] != "Viewport") continue;
                            auto& content = view["children"][0]["children"];
                            for (auto it = content.begin(); it != content.end(); ++it)
                                if ((*it)["name"] == "Card30") {
                                    content.erase(it);
                                    // The erase invalidates the iterator, so the loop must end
                                    // here.
                                    break;
                                }
                        }
    });
    auto* ladder = Find<TournamentLadder>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_TRUE(ladder->refused);
    EXPECT_EQ(ladder->playerCard, nullptr);
    EXPECT_GT(log.Count(), before) << "the refusal is logged";
    // Called directly, past the button, to show that the refusal holds in the method itself.
    ladder->PlayNextRound();
    EXPECT_EQ(MenuSceneChange::lastRequested, "") << "no round starts from a broken ladder";
}

TEST_F(TournamentScreens, TheContinueControlPlaysTheRoundOrCollectsTheCrown) {
    struct Case {
        int tier;
        const char* scene;  // "" nothing
        std::int32_t points;
    };
    // Round 2's level is "Hills" with 3 upgrade points: it goes through the armory.
    const Case cases[] = {{4, "Game", 0}, {2, "Armory", 3}, {0, "Tournament", -1}};
    // The level of the round decides the way: "Arena" gives no upgrade points and goes straight to
    // the battle, "Hills" gives 3 and stops at the armory first. At tier 0 nothing is left to
    // play, so the press collects the crown and reloads the tournament scene; points of -1 mark
    // that row.
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        MenuSceneChange::Reset();
        SetState(State::IN_PROGRESS, c.tier);
        Open();
        auto* ladder = Find<TournamentLadder>();
        ASSERT_NE(ladder, nullptr);
        const Personality* opponent = TournamentData::GetOpponent(0);
        // Cleared after Open so that only addresses asked for by the press are counted.
        levelsAsked.clear();
        Press(*ladder, "RoundPanel/ContinueButton");
        EXPECT_EQ(MenuSceneChange::lastRequested, c.scene);
        if (c.points >= 0) {
            ASSERT_EQ(levelsAsked.size(), 1u);
            EXPECT_NE(levelsAsked[0].find("tournament/" + TournamentData::roundLevels[c.tier]), std::string::npos)
                << levelsAsked[0];
            EXPECT_EQ(LevelLoader::LastPersonality(), opponent) << "the battle gets the coming opponent";
            EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::TOURNAMENT_SLOT);
            EXPECT_EQ(CampaignData::upgradePoints(), c.points);
            EXPECT_EQ(CampaignData::level(), 12);
        } else {
            EXPECT_TRUE(TournamentData::shouldShowWinLoss) << "the crown was collected";
        }
        // A second tap while leaving starts nothing more.
        MenuSceneChange::Reset();
        // Press ignores whether the button is still interactable, so the guard against a second
        // start has to sit behind the click handler.
        Press(*ladder, "RoundPanel/ContinueButton");
        EXPECT_EQ(MenuSceneChange::lastRequested, "");
    }
}

// A saved tournament whose round level the data no longer has: the ladder shows one level
// and the round plays that same level, however often the screen opens first.
TEST_F(TournamentScreens, ARoundLevelMissingFromTheDataIsShownAndPlayedAsTheSameLevel) {
    SetState(State::IN_PROGRESS, 3);
    TournamentData::roundLevels[3] = "LevelDroppedByAnUpdate";
    int draws = 0;
    // A counting source in place of chance: with five levels it gives 1, 4, 2, so a screen that
    // drew a new level at each opening would change its title and fail.
    TournamentData::randomInt = [&draws](std::int32_t bound) { return (draws++ * 3 + 1) % bound; };
    std::string shown;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        Open();
        auto* ladder = Find<TournamentLadder>();
        ASSERT_NE(ladder, nullptr);
        const std::string title = TextOf(*ladder, "RoundPanel/LevelTitle");
        if (opening == 0) shown = title;
        EXPECT_EQ(title, shown);
    }
    levelsAsked.clear();
    Press(*Find<TournamentLadder>(), "RoundPanel/ContinueButton");
    ASSERT_EQ(levelsAsked.size(), 1u);
    // Read after the press: the replacement must have been written back into the round's entry,
    // since that is what keeps the title and the battle on the same level.
    const std::string played = TournamentData::roundLevels[3];
    EXPECT_NE(played, "LevelDroppedByAnUpdate");
    EXPECT_NE(levelsAsked[0].find("tournament/" + played), std::string::npos) << levelsAsked[0];
    std::string lower = played;
    // The record's level keys end in the level's name in lower case, as "Dunes" has
    // "tournament_level_dunes". The cast is needed because tolower is undefined for negative char
    // values.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown, "tournament_level_" + lower) << "the title shown is the level played";
    // The source refers to the local counter, so it must not outlive this case.
    TournamentData::randomInt = nullptr;
}

TEST_F(TournamentScreens, TheLossScreenContinuesForGemsOrGivesUp) {
    struct Case {
        const char* button;
        std::int32_t gems, gemsAfter;
        const char* scene;
        bool started;
    };
    // Going on costs 100 gems: 150 leaves 50, and 99 is one short, so nothing is taken and the
    // shop is asked for. Giving up is free and leaves the tournament not started.
    const Case cases[] = {{"LossScreen/ContinueButton", 150, 50, "Tournament", true},
                          {"LossScreen/ContinueButton", 99, 99, "Shop", false},
                          {"LossScreen/GiveUpButton", 150, 150, "Tournament", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.gems));
        GemController::Reset();
        GemController::GiveGems(c.gems);
        MenuSceneChange::Reset();
        SetState(State::WIN_LOSS, 2);
        Open();
        auto* screen = Find<TournamentWinLossScreen>();
        ASSERT_NE(screen, nullptr);
        Press(*screen, c.button);
        EXPECT_EQ(GemController::Gems(), c.gemsAfter);
        EXPECT_EQ(MenuSceneChange::lastRequested, c.scene);
        // The win/loss state clears this flag, so it can be true here only because the paid
        // continue set it again.
        EXPECT_EQ(TournamentData::hasStarted, c.started);
        EXPECT_EQ(TournamentData::tier, 2) << "the round stays where it was lost";
    }
}

TEST_F(TournamentScreens, TheContestantListShowsTheNamedPersonasByRating) {
    TournamentMenu& menu = Open();
    menu.ShowTournamentScreen();
    Press(menu, "TournamentBoard/ContestantsButton");
    auto* list = Find<ContestantListMenu>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->gameObject().activeInHierarchy());
    std::vector<std::string> names;
    for (const Personality* p : list->_allPersonalities) names.push_back(p->name);
    // Fillers and the player left out; equal ratings keep the table's order.
    const std::vector<std::string> expected{"Farmer", "Biker", "Nerd",  "Grandma", "Bro",    "Chef",
                                            "Skater", "Punk",  "Goth",  "Gamer",   "Doctor", "Hacker"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(TextOf(*list, "Info/Title"), "Farmer") << "the first is selected";
    // Selecting from an item fills the panel; the rating reads 2.5 in every language.
    for (const char* language : {"English", "Chinese (Simplified)"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage(language));
        // Entry 3 is Grandma, rated 2.5. The rating must keep its decimal point whatever the
        // language, and her limited unit control leaves the mark hidden.
        list->Select(list->_allPersonalities[3]);
        EXPECT_EQ(TextOf(*list, "Info/Rating"), "2.5");
        EXPECT_FALSE(Active(*list, "Info/UserControl"));
    }
    platform::Localizer::global().setCurrentLanguage("English");
    // The selection was made through the list and not by a click, yet the item's own highlight
    // must follow it, on that one item alone.
    for (std::size_t i = 0; i < list->items.size(); ++i)
        EXPECT_EQ(list->items[i].selected->active, i == 3) << "item " << i;
    for (auto& f : std::vector(list->items.back().button->onClick)) f();
    EXPECT_EQ(TextOf(*list, "Info/Title"), "Hacker");
    EXPECT_TRUE(Active(*list, "Info/UserControl")) << "an expert unit controller is marked";
    // Opening the list again reuses its items.
    const std::size_t items = list->items.size();
    // Switching the object off and on opens the list a second time. The widget children are
    // counted as well as the item array, so rows added twice would show.
    list->gameObject().setActive(false);
    list->gameObject().setActive(true);
    EXPECT_EQ(list->items.size(), items);
    EXPECT_EQ(Root(*list).find("List/Items")->children().size(), expected.size());
}

// The hub offers the infinity pack where it may be bought, filled by the store.
TEST_F(TournamentScreens, TheInfinityPackCardShowsOnlyWhereItMayBeBought) {
    InAppPurchaseData pack;
    pack.id = 11;
    pack.sku = "sku_disable_ads_pack";
    pack.name = "Infinity Pack";
    pack.RbmValue = 68;
    pack.IsOnetime = true;
    ShopData shop;
    shop.inAppPurchaseData = {pack};
    // The catalog is put in place before billing starts and before the scene opens, because the
    // card's name is expected as soon as Open returns. The shop is a local and only its address is
    // handed over, so it must be withdrawn before this case ends.
    ShopData::Adopt(&shop);
    InAppBilling::Reset();
    InAppBilling::init();
    // A process-wide flag that the rows overwrite; its value is kept to be restored at the end.
    const bool supportPay = QvCallback::_isSupportPay;
    bool devMode = false;
    UserInterface::isInDevMode = [&] { return devMode; };
    struct Row {
        const char* name;
        bool dev;
        bool pay;
        bool shown;
    };
    // The card needs both conditions: purchases offered and developer mode off. The last row has
    // payment on, so developer mode alone hides it there.
    const Row rows[] = {{"to be bought", false, true, true},
                        {"purchases not offered", false, false, false},
                        {"in developer mode", true, true, false}};
    TournamentMenu& menu = Open();
    EXPECT_EQ(TextOf(menu, "sku_disable_ads_pack/Name"), "Infinity Pack") << "filled by the store";
    for (const Row& r : rows) {
        devMode = r.dev;
        QvCallback::_isSupportPay = r.pay;
        // The menu stays open over the rows, so the card must be re-evaluated while running and
        // not just at the opening.
        driver.run(1);
        EXPECT_EQ(Active(menu, "sku_disable_ads_pack"), r.shown) << r.name;
    }
    QvCallback::_isSupportPay = supportPay;
    UserInterface::isInDevMode = nullptr;
    ShopData::Adopt(nullptr);
    InAppBilling::Reset();
}

TEST_F(TournamentScreens, ALockedAvatarShowsItsPortraitButKeepsTheCurrentOne) {
    TournamentMenu& menu = Open();
    menu.ShowTournamentScreen();
    Press(menu, "TournamentBoard/AvatarButton");
    auto* avatars = Find<AvatarSelectMenu>();
    ASSERT_NE(avatars, nullptr);
    ASSERT_TRUE(avatars->gameObject().activeInHierarchy());
    // 3 crowns: Giant (5) locked, Rodurivu (1) open.
    struct Case {
        const char* tapped;
        bool open;
        const char* avatarAfter;
        const char* sound;
    };
    // The last row taps the locked avatar again after Rodurivu was chosen, so the current one must
    // stay Rodurivu and not fall back to Miner.
    const Case cases[] = {{"Giant", false, "Miner", "Error"}, {"Rodurivu", true, "Rodurivu", "BUTTON_Spring_Press_mono"},
                          {"Giant", false, "Rodurivu", "Error"}};
    EXPECT_TRUE(Active(*avatars, "Panel/Giant/Padlock"));
    EXPECT_TRUE(Active(*avatars, "Panel/Giant/Locked"));
    EXPECT_FALSE(Active(*avatars, "Panel/Miner/Padlock"));
    EXPECT_TRUE(Active(*avatars, "Panel/Miner/Selected"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        sounds.clear();
        Press(*avatars, std::string("Panel/") + c.tapped);
        EXPECT_EQ(TournamentData::avatar, c.avatarAfter);
        // Compares the whole list: a tap makes exactly one sound, the error for a locked avatar
        // and the press for an open one.
        EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        // The confirm button follows the avatar just tapped, while the title and the crown
        // requirement below follow the current one; the two differ after a locked tap.
        EXPECT_EQ(avatars->okButton->interactable, c.open);
        EXPECT_TRUE(Active(*avatars, std::string("Panel/LargeProfiles/") + c.tapped)) << "its portrait shows";
        EXPECT_TRUE(Active(*avatars, std::string("Panel/") + c.avatarAfter + "/Selected"));
        EXPECT_EQ(TextOf(*avatars, "Panel/ProfileTitle"), c.avatarAfter) << "the texts stay on the current avatar";
        EXPECT_FALSE(Active(*avatars, "Panel/RequiredCrowns")) << "the current avatar is open";
    }
}

}  // namespace
}  // namespace ardenfall
