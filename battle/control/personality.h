#pragma once
// The tournament opponent as the battle sees it: who it is and the statue it fights
// behind (its statue skin, else its own statue template, else the level's). The side's AI
// reads the rest of its behaviour.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class Personality : public engine::Component {
public:
    // The persona kinds; the member's name keys the persona's Chinese texts.
    enum Type : int {
        FILLER = 0, PLAYER, GRANDMA, CHEERLEADER, FOOTBALLER, CLIMBER, BIKER, GOTH, BRO, SKATER, NERD, GAMER,
        TACTICIAN, PRO, CAVEMAN, HIPPIE, FARMER, DOCTOR, VAMPIRE, SNOWBOARDER, PUNK, CHEF, METALFAN, RICHTEEN,
        UBERGRANDMA, HACKER, FILLER1, FILLER2, FILLER3, FILLER4, FILLER5, FILLER6, FILLER7, FILLER8, FILLER9,
        FILLER10, FILLER11, FILLER12, FILLER13, FILLER14, FILLER15, FILLER16, FILLER17, FILLER18,
    };
    static constexpr int kTypeCount = FILLER18 + 1;
    // The member's name ("GRANDMA", "FILLER12"); "" outside the enumeration.
    static std::string TypeName(Type t);

    Type type = FILLER;
    std::string name;
    StatueSkin* statueSkin = nullptr;
    std::shared_ptr<const engine::Template> statue;
    std::string description;
    // Its lines at each moment of a battle.
    std::vector<std::string> startOfBattle;
    std::vector<std::string> whenUsingGlobalSpells;
    std::vector<std::string> aiHasAdvantage;
    std::vector<std::string> aiHasJustLostAFairBitOfStatueHealth;
    std::vector<std::string> aiWon;
    std::vector<std::string> aiLost;

    // The texts to show: under a Chinese interface those of the persona's Chinese texts when
    // there are any for its kind (an absent list reads as no lines), else its own.
    std::string GetDescription() const;
    std::vector<std::string> GetstartOfBattle() const;
    std::vector<std::string> GetwhenUsingGlobalSpells() const;
    std::vector<std::string> GetaiHasAdvantage() const;
    std::vector<std::string> GetaiHasJustLostAFairBitOfStatueHealth() const;
    std::vector<std::string> GetaiWon() const;
    std::vector<std::string> GetaiLost() const;
};

}  // namespace ardenfall
