// The unit control panel on the game's panel template: which buttons and labels each kind
// gets, the panel the HUD picks per kind, the quarter-circle gestures, the miner's crossed
// buttons, and what the panel does offline (acts at once) and in a loop-back match (only
// sends: changed held states and special moves).
#include "battle/control/hud/controls.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/dorururu/dorururu.h"
#include "battle/kinds/giant/giant.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/battle/control/panel_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::AtMine;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::PanelBattle;
using ardenfall::testing_support::ProbeMiner;
using nlohmann::json;
using T = UnitType;

namespace {

// ---------------------------------------------------------------- skill buttons

struct SkillCase {
    UnitType kind;
    const char* label;   // "" when the first button stays hidden
    const char* label2;  // "" when the second stays hidden
    float x, x2;         // positions relative to the attack button, in layout units
};

// Every kind row and a kind without skills: which skill buttons show (only with the flag),
// their labels, and where the two general kinds place them.
TEST(ControlsSkills, EachKindGetsItsButtonsLabelsAndPlaces) {
    // Without a row the buttons keep the places UpdateButtons gives them: −4 and −6.
    const SkillCase cases[] = {
        {T::VESPARO, "隐身", "", -4, -6},
        {T::BRAMMOKAN, "Charge", "", -4, -6},
        {T::ARCHIS, "ROLL", "", -4, -6},
        {T::ZOZODO, "翻滚", "集火", -4, -6},
        {T::KORUVES, "激励", "群殴", -4, -2},
        {T::DERAROV, "方阵", "", -4, -6},
        {T::SPEAROS, "ICE PATH", "DEEP FREEZING", -4, -6},
        {T::THERA, "FLIGHT", "", -4, -6},
        {T::OSSEN_TUL, "FIST", "", -4, -6},
        {T::ELEMENT_FIRE_STORM, "火流星", "火龙", -2, -4},
        {T::ZAZEVOVARO, "", "", -4, -6},
        {T::MINER, "", "", -4, -6},
    };
    PanelBattle b;
    ASSERT_NE(b.panel, nullptr);
    Controls& p = *b.panel;
    b.Steer(T::ZAZEVOVARO);  // the panel wakes and binds its widgets
    ASSERT_TRUE(p.skillButton && p.skillButton2 && p.skillName && p.skillName2 && p.attackButton);
    const float spacing = p.buttonSpacing;
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(to_string(c.kind));
        b.Steer(c.kind);
        p.skillName->text = p.skillName2->text = "-";
        p.UpdateButtons();
        EXPECT_EQ(p.skillButton->active, *c.label != 0);
        EXPECT_EQ(p.skillButton2->active, *c.label2 != 0);
        if (*c.label) {
            EXPECT_EQ(p.skillName->text, c.label);
        }
        if (*c.label2) {
            EXPECT_EQ(p.skillName2->text, c.label2);
        }
        const engine::Vec2 at = p.attackButton->rect.anchoredPosition;
        EXPECT_FLOAT_EQ(p.skillButton->rect.anchoredPosition.x - at.x, c.x * spacing);
        EXPECT_FLOAT_EQ(p.skillButton2->rect.anchoredPosition.x - at.x, c.x2 * spacing);
        EXPECT_FLOAT_EQ(p.skillButton->rect.anchoredPosition.y, at.y);
        p.UpdateSkillButton(false);
        EXPECT_FALSE(p.skillButton->active);
        EXPECT_FALSE(p.skillButton2->active);
    }
}

// ---------------------------------------------------------------- block button

TEST(ControlsBlock, TheKindsWithoutABlockButton) {
    const std::vector<UnitType> without = {T::KING,         T::BOMBER,      T::BRAMMOKAN,         T::RIPPRIDER,
                                           T::KORUVES,      T::CRAWLER,     T::SELUVARI,          T::ASHEN_GIANT,
                                           T::ELEMENT_FIRE, T::ELEMENT_AIR, T::ELEMENT_FIRE_STORM};
    for (int k = 0; k <= 67; ++k) {
        const auto kind = static_cast<UnitType>(k);
        const bool listed = std::find(without.begin(), without.end(), kind) != without.end();
        EXPECT_EQ(Controls::KindHasBlockButton(kind), !listed) << to_string(kind);
    }
    PanelBattle b;
    EXPECT_FALSE(Controls::UnitHasBlockButton()) << "no steered unit";
    b.Steer(T::KORUVES);
    EXPECT_FALSE(Controls::UnitHasBlockButton());
    EXPECT_FALSE(b.panel->blockButton->active);
    b.Steer(T::ZAZEVOVARO);
    EXPECT_TRUE(Controls::UnitHasBlockButton());
    EXPECT_TRUE(b.panel->blockButton->active);
}

// A giant that cannot stun loses its block button until the buttons are refreshed.
TEST(ControlsBlock, AGiantWithoutItsStunHasNone) {
    PanelBattle b;
    Giant& giant = b.Bare<Giant>(T::GIANT);
    giant.canAiCastStun = true;
    b.Steer(giant);
    EXPECT_TRUE(b.panel->blockButton->active);
    giant.canAiCastStun = false;
    ASSERT_FALSE(giant.CanCastStun());
    EXPECT_TRUE(b.panel->blockButton->active) << "until the next refresh";
    b.panel->UpdateButtons();
    EXPECT_FALSE(b.panel->blockButton->active);
}

// ---------------------------------------------------------------- fills and the minion label

struct FillCase {
    const char* name;
    UnitType kind;
    bool atLimit;  // a mage with as many minions as it may have
    // The expected fills; negative: left as it was.
    float primary, secondary;
    bool label;
};

// The fills show what is left of each recharge (1 − progress); the mage's summon fill is full
// and its label shown while it is at its minion limit; kinds without fills of their own clear
// both main fills, the miner keeps them.
TEST(ControlsFills, CooldownsAndTheMinionLimit) {
    PanelBattle b;
    const FillCase cases[] = {
        {"mage", T::DORURURU, false, -2, -2, false},
        {"mage at its limit", T::DORURURU, true, -2, 1, true},
        {"summoner at its limit", T::MAGIS, true, -1, -2, false},
        {"giant", T::GIANT, false, -2, -1, false},
        {"sword fighter", T::ZAZEVOVARO, false, 0, 0, false},
        {"miner", T::MINER, false, -1, -1, false},
    };
    Controls& p = *b.panel;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = nullptr;
        Dorururu* mage = nullptr;
        Giant* giant = nullptr;
        if (c.kind == T::DORURURU || c.kind == T::MAGIS) {
            mage = &b.Bare<Dorururu>(c.kind);
            mage->maxMinions = c.atLimit ? 0 : 3;
            mage->lastStunCast = mage->lastSummonCast = MatchHandle::time() - 1;
            u = mage;
        } else if (c.kind == T::GIANT) {
            giant = &b.Bare<Giant>(c.kind);
            giant->lastStunCast = MatchHandle::time() - 1;
            u = giant;
        } else {
            u = &b.Bare<ProbeMiner>(c.kind);
        }
        b.Steer(*u);
        ASSERT_TRUE(p.primaryCooldown && p.secondaryCooldown && p.maxMinions);
        p.primaryCooldown->fillAmount = p.secondaryCooldown->fillAmount = 0.25f;
        b.Frame();
        // The sources as the frame step read them (the clock stands still until the next frame).
        const float stun = mage ? mage->StunCooldown() : giant ? giant->StunCooldown() : 0;
        const float summon = mage ? mage->SummonCooldown() : 0;
        // −2 stands for the source's own value.
        auto expected = [&](float e, float source) { return e == -2 ? 1 - source : e < 0 ? 0.25f : e; };
        const float secondarySource = c.kind == T::MAGIS || c.kind == T::DORURURU ? summon : 0;
        EXPECT_NEAR(p.primaryCooldown->fillAmount, expected(c.primary, stun), 1e-3);
        EXPECT_NEAR(p.secondaryCooldown->fillAmount, expected(c.secondary, secondarySource), 1e-3);
        EXPECT_EQ(p.maxMinions->active, c.label);
    }
}

// ---------------------------------------------------------------- the HUD's panel per kind

class PanelProbe : public Controls {};

TEST(ControlsHud, EachOfTheKindsGetsItsFamilysPanel) {
    PanelBattle b;
    Hud& hud = b.battle.world.createObject("Hud").addComponent<Hud>();
    std::map<std::string, Controls*> panels;
    for (const char* name : {"sword", "miner", "archer", "spear", "mage", "giant"})
        panels[name] = &b.battle.world.createObject(name).addComponent<PanelProbe>();
    hud.zazevovaroControls = panels["sword"];
    hud.minerControls = panels["miner"];
    hud.archerControls = panels["archer"];
    hud.raruzezeControls = panels["spear"];
    hud.dorururuControls = panels["mage"];
    hud.giantControls = panels["giant"];
    const std::pair<UnitType, const char*> cases[] = {
        {T::ARCHER, "archer"},
        {T::ARCHER_ELITE, "archer"},
        {T::ARCHER_GOLDEN, "archer"},
        {T::NOKTARIS, "archer"},
        {T::ARCHIS, "archer"},
        {T::ZOZODO, "archer"},
        {T::ASHEN_GIANT, "archer"},
        {T::RARUZEZE, "spear"},
        {T::RARUZEZE_GOLD, "spear"},
        {T::RARUZEZE_ELITE, "spear"},
        {T::RARUZEZE_DERAROV, "spear"},
        {T::BRAMMOKAN, "spear"},
        {T::DERAROV, "spear"},
        {T::SPEAROS, "spear"},
        {T::DORURURU, "mage"},
        {T::GIANT, "giant"},
        {T::GIANT_BOSS, "giant"},
        {T::GIANT_LEADER, "giant"},
        {T::ZOMBIE_TUL_GIANT, "giant"},
        {T::MINER, "miner"},
        {T::ZAZEVOVARO, "sword"},
        {T::VESPARO, "sword"},
        {T::MAGIS, "sword"},
    };
    for (bool steered : {false, true}) {
        if (steered) b.Steer(T::ZAZEVOVARO);
        for (const auto& [kind, expected] : cases) {
            hud.ActivateUnitControls(kind);
            EXPECT_EQ(hud.currentControls, panels[expected]) << to_string(kind);
            // A panel only for a unit the player drives, of every family.
            for (const auto& [name, panel] : panels) {
                const bool shown = name == expected && steered;
                EXPECT_EQ(panel->gameObject().activeSelf(), shown) << to_string(kind) << " " << name;
            }
        }
    }
    hud.HideUnitControls();
    EXPECT_EQ(hud.currentControls, nullptr);
}

// The stick (with its panel) is drawn only while the player drives the selected unit.
TEST(ControlsHud, TheStickShowsOnlyForADrivenUnit) {
    PanelBattle b;
    Hud& hud = b.battle.world.createObject("Hud").addComponent<Hud>();
    hud.zazevovaroControls = b.panel;
    b.Frame();  // the HUD starts
    Unit& unit = b.battle.SpawnFriendly(T::ZAZEVOVARO);
    b.battle.ui->UnitSelected(&unit);
    engine::ui::Widget* area = hud_widgets::Find(*b.object, Joystick::kAreaName);
    ASSERT_NE(area, nullptr);
    for (bool driven : {false, true, false}) {
        unit.shouldTeamController(!driven);
        hud.ActivateUnitControls(unit.type);
        b.Frame();
        EXPECT_EQ(b.object->activeSelf() && area->active, driven);
    }
}

// The panel is chosen afresh every frame from who drives the selected unit: a stance button
// hands the unit back to its AI without letting it go (no panel), taking control gives the
// panel back, and a unit of another family gets its own.
TEST(ControlsHud, ThePanelFollowsWhoDrivesTheSelectedUnit) {
    PanelBattle b;
    Hud& hud = b.battle.world.createObject("Hud").addComponent<Hud>();
    hud.zazevovaroControls = b.panel;
    b.object->setActive(false);
    b.Frame();  // the HUD starts
    Unit& unit = b.battle.SpawnFriendly(T::ZAZEVOVARO);
    b.battle.ui->UnitSelected(&unit);
    b.Frame();
    EXPECT_TRUE(b.object->activeSelf());
    EXPECT_EQ(hud.currentControls, b.panel);
    unit.shouldTeamController(true);  // what the single-unit stance button does
    b.Frames(2);
    EXPECT_EQ(b.battle.ui->UnitSelected(), &unit) << "still selected";
    EXPECT_FALSE(b.object->activeSelf());
    unit.shouldTeamController(false);  // taken back
    b.Frames(2);
    EXPECT_TRUE(b.object->activeSelf());
}

// A selected unit its AI drives again is left to the AI: neither the desktop keys nor the
// buttons run it or make it attack; offline or as commands in a match.
TEST(ControlsHud, AUnitBackWithItsAiIsNotSteered) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        PanelBattle b(mode, true);
        ProbeMiner& unit = b.Bare<ProbeMiner>(T::ZAZEVOVARO);
        b.Steer(unit);
        b.ClearSent();
        b.input.keyDown(engine::Key::D);
        PanelBattle::Hold(b.panel->attackButton, true);
        for (int i = 0; i < 3; ++i) {
            b.Frame();
            b.panel->FixedUpdateLogic();
        }
        if (mode == BattleMode::Offline) {
            EXPECT_GT(unit.runs, 0);
            EXPECT_GT(unit.attacks, 0);
        } else {
            EXPECT_FALSE(b.Sent().empty());
        }

        unit.shouldTeamController(true);
        PanelBattle::Hold(b.panel->attackButton, false);
        b.Frame();
        b.panel->FixedUpdateLogic();
        b.ClearSent();
        unit.runs = unit.attacks = 0;
        PanelBattle::Hold(b.panel->attackButton, true);
        b.input.keyDown(engine::Key::Space);
        for (int i = 0; i < 3; ++i) {
            b.Frame();
            b.panel->FixedUpdateLogic();
            b.Stick().FixedUpdateLogic();
        }
        EXPECT_EQ(unit.runs, 0);
        EXPECT_EQ(unit.attacks, 0);
        EXPECT_TRUE(b.Sent().empty());
        b.input.keyUp(engine::Key::D);
        b.input.keyUp(engine::Key::Space);
    }
}

// ---------------------------------------------------------------- gestures

struct GestureCase {
    const char* name;
    // Stamps relative to now (seconds ago); a negative value leaves the stamp at 0.
    float downRight, right, downLeft, left;
    bool fire;             // IsFireBall on a fresh press
    bool spendsDownRight;  // the down-right stamp is 0 afterwards
    bool spendsDownLeft;
};

// A quarter circle (diagonal first, then the side) finished by a fresh press within 0.7 s
// makes the move and spends its diagonal stamp.
TEST(ControlsGestures, QuarterCircleThenAFreshPress) {
    const GestureCase cases[] = {
        {"down-right then right", 0.4f, 0.2f, -1, -1, true, true, false},
        {"down-left then left", -1, -1, 0.5f, 0.1f, true, false, true},
        {"right before down-right", 0.2f, 0.4f, -1, -1, false, false, false},
        {"left before down-left", -1, -1, 0.1f, 0.3f, false, false, false},
        {"too old", 0.75f, 0.3f, -1, -1, false, false, false},
        {"both: the right side goes first", 0.4f, 0.2f, 0.4f, 0.2f, true, true, false},
        {"no stamps", -1, -1, -1, -1, false, false, false},
    };
    PanelBattle b;
    b.Steer(T::ZAZEVOVARO);
    Controls& p = *b.panel;
    Joystick& j = b.Stick();
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float now = MatchHandle::time();
        auto at = [&](float ago) { return ago < 0 ? 0.0f : now - ago; };
        j.lastJoystickDownRightTime = at(c.downRight);
        j.lastJoystickRightTime = at(c.right);
        j.lastJoystickDownLeftTime = at(c.downLeft);
        j.lastJoystickLeftTime = at(c.left);
        const float dr = j.lastJoystickDownRightTime, dl = j.lastJoystickDownLeftTime;
        // Held since the last frame: no press edge, no move.
        p._primaryButtonIsDown = p._primaryButtonIsDownPrevious = true;
        EXPECT_FALSE(p.IsFireBall());
        p._primaryButtonIsDownPrevious = false;
        EXPECT_EQ(p.IsFireBall(), c.fire);
        EXPECT_EQ(j.lastJoystickDownRightTime, c.spendsDownRight ? 0.0f : dr);
        EXPECT_EQ(j.lastJoystickDownLeftTime, c.spendsDownLeft ? 0.0f : dl);
        // A spent stamp makes no second move; only a quarter circle on the other side can.
        EXPECT_EQ(p.IsFireBall(), c.fire && c.spendsDownRight && c.downLeft >= 0) << "stamp spent";
        // The secondary button needs no edge, only to be held.
        j.lastJoystickDownRightTime = dr;
        j.lastJoystickDownLeftTime = dl;
        p._secondaryButtonIsDown = false;
        EXPECT_FALSE(p.IsFireBallBlockButton());
        p._secondaryButtonIsDown = true;
        EXPECT_EQ(p.IsFireBallBlockButton(), c.fire);
        p._secondaryButtonIsDown = p._primaryButtonIsDown = false;
    }
}

// Offline the sword fighter jumps on the frame of the press that ends a quarter circle.
TEST(ControlsGestures, OfflineTheSwordFighterJumpsAtOnce) {
    PanelBattle b;
    auto* sword = dynamic_cast<Zazevovaro*>(&b.Steer(T::ZAZEVOVARO));
    ASSERT_NE(sword, nullptr);
    Joystick& j = b.Stick();
    const float now = MatchHandle::time();
    j.lastJoystickDownRightTime = now - 0.3f;
    j.lastJoystickRightTime = now - 0.1f;
    PanelBattle::Hold(b.panel->attackButton, true);
    b.Frames(2);
    EXPECT_TRUE(sword->IsInJumpAttack());
    EXPECT_EQ(j.lastJoystickDownRightTime, 0.0f);
}

// ---------------------------------------------------------------- held buttons offline

struct MinerCase {
    const char* name;
    bool attackButton, blockButton, atMine, bagFull;
    int attacks, mined;
};

// The miner's buttons are crossed: the attack button mines (blocks without a mine, nothing
// with a full bag), the block button attacks; held, they act on every frame.
TEST(ControlsOffline, TheMinersButtonsAreCrossed) {
    const MinerCase cases[] = {
        {"attack button at a mine", true, false, true, false, 5, 0},
        {"attack button, full bag", true, false, true, true, 0, 0},
        {"attack button, no mine", true, false, false, false, 0, 0},
        {"block button", false, true, true, false, 0, 5},
    };
    for (const MinerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBattle b;
        Mine& mine = b.battle.world.createObject("mine").addComponent<Mine>();
        ProbeMiner& miner = b.Bare<ProbeMiner>(T::MINER);
        if (c.atMine) miner.ai = std::unique_ptr<Ai>(std::make_unique<AtMine>(&miner, &mine));
        if (c.bagFull) miner.goldInBag = 1000000;
        b.Steer(miner);
        miner.attacks = miner.mined = 0;
        PanelBattle::Hold(c.attackButton ? b.panel->attackButton : b.panel->blockButton, true);
        b.Frames(5);
        // The swapped numbers: the attack button gives the secondary state.
        EXPECT_EQ(b.panel->_secondaryButtonIsDown, c.attackButton);
        EXPECT_EQ(b.panel->_primaryButtonIsDown, c.blockButton);
        EXPECT_EQ(miner.mined, c.attacks) << "mined on every frame";
        EXPECT_EQ(miner.attacks, c.mined) << "attacked on every frame";
    }
}

// ---------------------------------------------------------------- in a match

// In a loop-back match the panel sends each change of a held state once and a special move
// as its command, and does nothing to the unit itself.
TEST(ControlsMatch, OnlyChangedStatesAndMovesAreSent) {
    PanelBattle b(BattleMode::Match);
    ProbeMiner& unit = b.Bare<ProbeMiner>(T::ZAZEVOVARO);
    b.Steer(unit);
    b.ClearSent();
    unit.attacks = unit.runs = 0;
    PanelBattle::Hold(b.panel->attackButton, true);
    b.panel->FixedUpdateLogic();
    b.Frame();
    b.Frame();
    auto sent = b.Sent();
    ASSERT_EQ(sent.size(), 1u) << "sent once while held";
    EXPECT_EQ(sent[0].value("HandType", 0), 5);
    EXPECT_TRUE(sent[0].value("Handle", false));
    EXPECT_TRUE(sent[0].value("_primaryButtonIsDown", false));
    EXPECT_EQ(sent[0].value("Team", 0), MatchManager::instance().teamId);
    EXPECT_EQ(unit.attacks, 0) << "nothing acts locally";

    b.ClearSent();
    PanelBattle::Hold(b.panel->attackButton, false);
    b.panel->FixedUpdateLogic();
    // A fresh press after a quarter circle: the state and the jump attack.
    Joystick& j = b.Stick();
    const float now = MatchHandle::time();
    j.lastJoystickDownLeftTime = now - 0.2f;
    j.lastJoystickLeftTime = now - 0.1f;
    b.Frame();
    PanelBattle::Hold(b.panel->attackButton, true);
    b.panel->FixedUpdateLogic();
    b.Frame();
    sent = b.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].value("_primaryButtonIsDown", true));
    EXPECT_TRUE(sent[1].value("OtherHandle", false));
    EXPECT_TRUE(sent[1].value("JumpAttack", false));
    EXPECT_TRUE(sent[2].value("_primaryButtonIsDown", false));
    EXPECT_EQ(unit.attacks, 0);
    EXPECT_EQ(unit.runs, 0);
}

// Desktop keys in a match become the same commands: the run vector when it changes, Space
// as the held primary, F as the special move; nothing moves or attacks locally.
TEST(ControlsMatch, KeysAreSentAsCommands) {
    PanelBattle b(BattleMode::Match, true);
    ProbeMiner& unit = b.Bare<ProbeMiner>(T::ZAZEVOVARO);
    b.Steer(unit);
    b.ClearSent();
    unit.runs = unit.attacks = 0;
    b.input.keyDown(engine::Key::D);
    b.input.keyDown(engine::Key::Space);
    b.Frame();
    b.panel->FixedUpdateLogic();
    b.panel->FixedUpdateLogic();
    b.Frame();
    auto sent = b.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].value("Run", false));
    EXPECT_FLOAT_EQ(sent[0].value("PositionX", 0.0f), unit.runPower * 1.3f);
    EXPECT_FLOAT_EQ(sent[0].value("PositionY", 1.0f), 0.0f);
    EXPECT_TRUE(sent[1].value("_primaryButtonIsDown", false));
    EXPECT_EQ(unit.runs, 0);
    EXPECT_EQ(unit.attacks, 0);

    b.ClearSent();
    b.input.keyUp(engine::Key::D);
    b.input.keyUp(engine::Key::Space);
    b.input.keyDown(engine::Key::F);
    b.Frame();
    b.panel->FixedUpdateLogic();
    b.Frame();
    sent = b.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[0].value("JumpAttack", false));
    EXPECT_TRUE(sent[1].value("Run", false));
    EXPECT_FLOAT_EQ(sent[1].value("PositionX", 1.0f), 0.0f) << "let go: a zero vector";
    EXPECT_FALSE(sent[2].value("_primaryButtonIsDown", true));
}

}  // namespace
