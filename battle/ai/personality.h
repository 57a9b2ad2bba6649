#pragma once
// A tournament opponent: who it is, how it rewrites the level's enemy side when the round
// starts (Init), what it says in the HUD, the spells it casts for the enemy side and the unit
// it steers by hand from time to time. One engine component per persona template
// ("tournament/personas/<Name>"). It runs only in offline battles, on the engine's clock and
// random generator; the enemy side is always the battle's EnemyTeam.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace engine::ui {
struct ShapeSprite;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class Level;
enum class Difficulty : std::int32_t;

// What a personality needs of the battle's interface, which sits above the AI: the HUD's
// personality message box and whether the tutorial message is up. The battle controller's
// layer installs the HUD's answer; the inert one has no box and no tutorial message.
class PersonalityStage {
public:
    virtual ~PersonalityStage() = default;
    // Shows the line in the message box, restarting its appearance; false when there is no
    // HUD, no box or no text widget to show it in.
    virtual bool ShowLine(const std::string& line) { return false; }
    // Whether ShowLine has somewhere to show a line.
    virtual bool HasMessageBox() const { return false; }
    virtual bool TutorialMessageShowing() const { return false; }

    static PersonalityStage& Current();
    static void Install(PersonalityStage* stage);
};

// The persona portraits: the three sprite sets by icon name ("Grandma"; the large ones are
// "GrandmaFull"). The inert answer has none; the persona sprite sets install theirs.
class PersonalityPortraits {
public:
    virtual ~PersonalityPortraits() = default;
    virtual const engine::ui::ShapeSprite* PersonSp(const std::string& name) const { return nullptr; }
    virtual const engine::ui::ShapeSprite* CharSp(const std::string& name) const { return nullptr; }
    virtual const engine::ui::ShapeSprite* TransparentSp(const std::string& name) const { return nullptr; }

    static const PersonalityPortraits& Current();
    static void Install(const PersonalityPortraits* portraits);
};

class Personality : public engine::Component {
public:
    // The persona kinds; the member's name keys the persona's Chinese texts, its portraits
    // and the stored ladder.
    enum Type : int {
        FILLER = 0, PLAYER, GRANDMA, CHEERLEADER, FOOTBALLER, CLIMBER, BIKER, GOTH, BRO, SKATER, NERD, GAMER,
        TACTICIAN, PRO, CAVEMAN, HIPPIE, FARMER, DOCTOR, VAMPIRE, SNOWBOARDER, PUNK, CHEF, METALFAN, RICHTEEN,
        UBERGRANDMA, HACKER, FILLER1, FILLER2, FILLER3, FILLER4, FILLER5, FILLER6, FILLER7, FILLER8, FILLER9,
        FILLER10, FILLER11, FILLER12, FILLER13, FILLER14, FILLER15, FILLER16, FILLER17, FILLER18,
    };
    static constexpr int kTypeCount = FILLER18 + 1;
    // The ladder tier of a persona (scoped: PRO is also a persona).
    enum class Tier : int { BOTTOM = 0, MID = 1, TOP = 2, ULTRATOP = 3 };
    // How well it steers a unit by hand; a PRO's steered unit also roams and kites.
    enum class UserControlSkill : int { LIMITED = 0, USES_IT_BUT_NOT_WELL = 1, PRO = 2 };

    // One special spell of the opponent.
    struct SpecialAbilityConfig {
        Item spell = Item::MINER_GOLD_RUSH;
        float timeToWaitBetweenCasts = 0.0f;
        float lastCastTime = 0.0f;
        bool onlyCastOnInsane = false;
        // 0 or less: no limit.
        std::int32_t maxTimesCanCast = 0;
        std::int32_t currentTimesCast = 0;
        // Relative in the template; Init makes it an engine time.
        float timeToWaitBeforeFirstCasting = 0.0f;
    };

    // The member's name ("GRANDMA", "FILLER12"); "" outside the enumeration.
    static std::string TypeName(Type t);
    // The member named; false for a text that names none.
    static bool TypeFromName(const std::string& name, Type& out);
    // The portrait name: the member's name with only its first letter in upper case
    // ("Grandma", "Filler12").
    static std::string GetIconName(Type t);
    // Where a persona's template is: "tournament/personas/" + GetIconName(t).
    static std::string TemplateAddress(Type t);

    // The template fields ("Personality"); idempotent. Registered by the battle
    // controller's layer, which knows the level records' codecs.
    static void registerComponents();

    Personality() = default;
    Personality(const Personality&) = default;

    // --- fields, in the templates' order
    Type type = FILLER;
    UserControlSkill userControlSkill = UserControlSkill::USES_IT_BUT_NOT_WELL;
    Tier tier = Tier::BOTTOM;
    bool onlyOnInsane = false;
    bool notOnInsane = false;
    float rating = 0.0f;
    std::string name;
    std::string description;
    float unitBuildQueueSpeedModifier = 1.0f;
    float unitBuildQueueSpeedModifierHard = 1.0f;
    float unitBuildQueueSpeedModifierInsane = 1.0f;
    // The skin's object lives in its own template, which the personality keeps.
    StatueSkin* statueSkin = nullptr;
    // Carried by the templates; the battle reads the level's values instead.
    std::shared_ptr<const engine::Template> statue;
    std::int32_t statueHealth = 0;
    std::int32_t startingGold = 0;
    std::int32_t aiAttackMilitaryPopulationTarget = 0;
    std::vector<UnitType> unitsAvailable = std::vector<UnitType>(6, static_cast<UnitType>(0));
    std::vector<UnitType> startingUnits;
    std::vector<UnitOverrides> customUnits;
    std::vector<AiBuildTarget> buildTargets;
    std::vector<SpawnGroup> spawnGroups;
    SpawnGroup desperationSpawnGroup;
    SpawnGroup hardAdditionalDesperationSpawnGroup;
    SpawnGroup insaneAdditionalDesperationSpawnGroup;
    std::vector<std::string> startOfBattle;
    bool hasSaidStartOfBattle = false;
    std::vector<std::string> whenUsingGlobalSpells;
    std::vector<std::string> aiHasAdvantage;
    bool hasSaidAiWinning = false;
    std::vector<std::string> aiHasJustLostAFairBitOfStatueHealth;
    bool hasSaidAiLosing = false;
    std::vector<std::string> aiWon;
    bool hasSaidWon = false;
    std::vector<std::string> aiLost;
    float timeBetweenUnitSelections = 20.0f;
    float timeOfNextUserControlAction = 5.0f;
    bool wasInPassiveMode = true;
    std::vector<Unit*> listOfEligableUnits;
    std::vector<SpecialAbilityConfig> specialAbilities;
    engine::ui::Widget* smallProfilePicture = nullptr;
    engine::ui::Widget* largeProfilePicture = nullptr;
    bool hasStatueTurretDesperation = false;

    // --- operations
    // Applies the opponent to the level's enemy side: statue health and gold doubled,
    // units, build targets, overrides and spawn groups, the desperation groups, spell
    // clocks, the hand-control period, then the enemy side's build speed and statue.
    void Init(Level& level);
    // The round's start as the tournament level runs it: a fresh copy of the opponent the
    // battle controller was handed (GameController::PersonalityToLoad, cleared here) becomes
    // the level's personality, else the level keeps the one it holds; then Init. The
    // personality applied, or null when there is none.
    static Personality* InitFromHandOver(Level& level);
    // The enemy side's build-time factor for the active slot's difficulty.
    float GetBuildModifier() const;
    // One line at random in the HUD's message box; nothing for no lines or no box.
    void Say(const std::vector<std::string>& sayings);

    // The texts to show: under a Chinese interface those of the persona's Chinese texts when
    // there are any for its kind (an absent list reads as no lines), else its own.
    std::string GetDescription() const;
    std::vector<std::string> GetstartOfBattle() const;
    std::vector<std::string> GetwhenUsingGlobalSpells() const;
    std::vector<std::string> GetaiHasAdvantage() const;
    std::vector<std::string> GetaiHasJustLostAFairBitOfStatueHealth() const;
    std::vector<std::string> GetaiWon() const;
    std::vector<std::string> GetaiLost() const;
    // Never translated.
    const std::string& Getname() const { return name; }

    // Portraits from the installed sprite sets; null while they are not loaded.
    const engine::ui::ShapeSprite* GetIcon() const;
    const engine::ui::ShapeSprite* GetFullIcon() const;
    const engine::ui::ShapeSprite* GetIconTransparent() const;

    // Whether the enemy side may cast the ability now.
    static bool AiShouldCast(const SpecialAbilityConfig* ability);
    // Follows the barricades once both armies have a front unit; always false.
    bool IsInPassiveMode();
    void PickAMinerToControl();
    void PickAnAttackingUnitToControl();
    // Brings the next hand-control decision forward to a random time within half a period.
    void RefreshAiTimer();
    // The overrides with the insane ones laid over them on INSANE (see the .cpp).
    static std::vector<UnitOverrides> BuildCustomUnitsWithInsane(Difficulty difficulty,
                                                                 const std::vector<UnitOverrides>* overrides,
                                                                 const std::vector<UnitOverrides>* insaneOverrides);
    // The hand-control step of each frame.
    void UpdateUserControl();

    void update() override;
    void fixedUpdate() override;

    // The statue skin's template ("statueSkin" in templates); sets statueSkin from it.
    std::shared_ptr<const engine::Template> StatueSkinTemplate() const { return statueSkinTemplate_; }
    void StatueSkinTemplate(std::shared_ptr<const engine::Template> skin);

private:
    // A statue's maximum health is dear to work out (skins, difficulty): the shares are
    // looked at again only when the statue's health has changed.
    static bool HealthChanged(const Unit& statue, std::optional<float>& seen);

    std::shared_ptr<const engine::Template> statueSkinTemplate_;
    std::optional<float> friendlyStatueHealthSeen_, enemyStatueHealthSeen_;
};

}  // namespace ardenfall
