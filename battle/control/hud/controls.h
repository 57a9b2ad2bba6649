#pragma once
// The button panel of the unit the player drives directly: attack and block, up to two
// skill buttons with labels, cooldown fills, the mage's minion-limit label and the on-screen
// stick. It reads which buttons are held, spots quarter-circle stick gestures for special
// moves, and drives the steered unit: offline it calls the unit's operations at once; in a
// match it sends the held states and the special moves as frame commands (BattleCommands)
// and the match applies them on every device. Desktop keys take the same path.
//
// The panel's widgets live in the canvas of its own object and are bound by name when the
// panel wakes (kAttackName and the rest); a button counts as held while its look shows the
// pressed state (a finger or the mouse holds it down).
#include <cstdint>
#include <string>

#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class Joystick;
class Miner;
class Unit;

class Controls : public engine::Component {
public:
    Controls() = default;
    // A copy keeps the settings; its widgets are bound when it wakes.
    Controls(const Controls& other) : Component(other), buttonSpacing(other.buttonSpacing) {}
    static void registerComponents();

    // --- data (declaration order) ---
    Joystick* joystick = nullptr;
    engine::ui::Widget* attackButton = nullptr;
    engine::ui::Widget* blockButton = nullptr;
    bool _primaryButtonIsDown = false;
    bool _secondaryButtonIsDown = false;
    // The held states last sent in a match.
    bool _lastPrimaryButtonIsDown = false;
    bool _lastSecondaryButtonIsDown = false;
    bool _lastSkillButtonIsDown = false;
    bool _lastSkillButtonIsDown2 = false;
    // _primaryButtonIsDown at the end of the previous frame (the press edge).
    bool _primaryButtonIsDownPrevious = false;
    engine::ui::Image* primaryCooldown = nullptr;
    engine::ui::Image* secondaryCooldown = nullptr;
    engine::ui::Text* maxMinions = nullptr;
    engine::ui::Widget* skillButton = nullptr;
    engine::ui::Image* skillCoolDown = nullptr;
    engine::ui::Text* skillName = nullptr;
    bool _skillButtonIsDown = false;
    engine::ui::Widget* skillButton2 = nullptr;
    engine::ui::Image* skillCoolDown2 = nullptr;
    engine::ui::Text* skillName2 = nullptr;
    bool _skillButtonIsDown2 = false;

    // Canvas units of one layout unit of the skill-button placement (the table's −2, −4, −6).
    float buttonSpacing = 60;

    // Widget names bound in the panel's canvas when the fields are empty.
    static constexpr const char* kAttackName = "Attack";
    static constexpr const char* kBlockName = "Block";
    static constexpr const char* kSkillName = "Skill";
    static constexpr const char* kSkill2Name = "Skill2";
    static constexpr const char* kPrimaryCooldownName = "PrimaryCooldown";
    static constexpr const char* kSecondaryCooldownName = "SecondaryCooldown";
    static constexpr const char* kSkillCooldownName = "SkillCooldown";
    static constexpr const char* kSkill2CooldownName = "Skill2Cooldown";
    static constexpr const char* kSkillLabelName = "SkillLabel";
    static constexpr const char* kSkill2LabelName = "Skill2Label";
    static constexpr const char* kMaxMinionsName = "MaxMinions";
    // How long a quarter circle stays good for the button that finishes it (seconds).
    static constexpr float kGestureWindow = 0.7f;
    // Whether the desktop keys drive the steered unit (this port's desktop build: on). While
    // they do, F and G make the special moves and the stick gestures are off (no press edge),
    // as on every keyboard platform; a touch build turns it off.
    static bool keyboardControl;

    void awake() override;
    // Engine order of the panel's steps: enabling, buttons, fixed step, frame step.
    // The enabling step forgets the held and the sent states and refreshes the buttons.
    void onEnable() override;
    // Shows the buttons that fit the steered unit; also run when the player takes a unit.
    virtual void UpdateButtons();
    // The panel's part of the battle's fixed step: held states, desktop keys. In a match
    // the logic pass runs it right after its stick's.
    virtual void FixedUpdateLogic();
    // Each rendered frame: cooldown fills, special moves, the held buttons' actions (or, in
    // a match, the changed held states sent).
    void update() override;
    // Offline: the engine's fixed step runs the panel's.
    void fixedUpdate() override;

    // The skill buttons and their labels for the steered unit's kind; shown ones are
    // active exactly when `flag`.
    void UpdateSkillButton(bool flag);
    // Whether the steered unit's kind has a block button (false without one).
    static bool UnitHasBlockButton();
    // The kind rule alone.
    static bool KindHasBlockButton(UnitType kind);
    // The minion-limit label: shown while the steered mage is at its limit.
    void UpdateMaxMinionsText();
    // The quarter-circle gestures finished by a fresh primary press, or by the secondary
    // button while held. A used gesture spends its stamp.
    bool IsFireBall();
    bool IsFireBallBlockButton();
    bool SecondaryButtonIsDown() const { return _secondaryButtonIsDown; }
    // Nothing is shown for a miner dropping gold.
    void SpawnDropGoldOffNotification(Miner* miner) {}

    // Whether a panel button is held now (shown, and its look pressed).
    static bool IsPressed(const engine::ui::Widget* button);
    // The selected unit (UserInterface::UnitSelected), nullptr without the battle input.
    static Unit* Selected();
    // The selected unit while the player drives it; nullptr while its side's AI has it (a
    // stance button handed it back, or a general's target command runs).
    static Unit* Steered();

    // Skill-button rows of the kinds: labels, and placement relative to the attack button
    // (offsets in layout units; `placed` false keeps the buttons where they are).
    // A kind's skill buttons, as its descriptor gives them.
    using SkillRow = KindSkillButtons;
    // The row of `kind`, nullptr for kinds without skill buttons.
    static const SkillRow* SkillRowOf(UnitType kind);

protected:
    // The panel's own widget named `name`, nullptr when it has none.
    engine::ui::Widget* FindWidget(const char* name) const;
    // Binds every field still empty from the panel's canvas.
    void BindWidgets();
    // The desktop keys: direction in (x, y), extra held states, special moves.
    struct KeyState {
        float x = 0, y = 0;
        bool q = false, space = false, f = false, g = false;
    };
    static KeyState ReadKeys();

private:
    // Keys folded into the held states in a match (sent with the buttons' changes).
    bool keyPrimary_ = false;
    bool keySecondary_ = false;
    // The last keyboard run vector sent in a match.
    engine::Vec3 lastKeyRun_;
    bool keyRunSent_ = false;
    // The stick's widgets, shown while the stick's object is active.
    engine::ui::Widget* stickArea_ = nullptr;
    void ShowStick();
    // F and G pressed since the last fixed step.
    bool fPressed_ = false;
    bool gPressed_ = false;

    void DriveByKeys(Unit& unit);
    void UpdateCooldowns(Unit& unit);
    void SpecialMoves(Unit& unit);
    void SendHeldStates();
    void ActOffline(Unit& unit);
    bool Gesture(bool pressed);
};

}  // namespace ardenfall
