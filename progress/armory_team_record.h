#pragma once
// The armory's team record ("teamSaveData"): the unit kinds the player may put into a team,
// the named teams, the chosen team and the largest team size. Created once per process at
// start-up: it reads the stored record or, on a first start, builds the default one from
// the best campaign progress and stores it. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace ardenfall {

class TeamSaveData {
public:
    static constexpr const char* kKey = "teamSaveData";
    // The default team's name.
    static constexpr const char* kFirstTeamName = "\u9996\u4e2a\u519b\u56e2";

    struct ArmoryTeam {
        // The members' unit kinds in order.
        std::vector<std::int32_t> unitlist;
        std::string name;
        bool operator==(const ArmoryTeam&) const = default;
    };

    std::vector<std::int32_t> _canUseUnit;
    std::vector<ArmoryTeam> unitTeam;
    std::int32_t _choicedTeamIdx = 0;
    std::int32_t _maxTeamUnitNum = 0;

    // Reads the stored record (Load).
    TeamSaveData();
    virtual ~TeamSaveData() = default;

    // Takes the stored record's members over the current fields (members absent or of the
    // wrong type keep them); without a stored record SaveDefault. A stored text that does
    // not read is kept aside (never written over) and the default record is used.
    virtual void Load();
    // The default record of best campaign progress `best`: the miner and the sword fighter,
    // the archer above 2, the spearman above 4, the caster above 6, the giant above 9, and
    // one team of exactly those kinds.
    static TeamSaveData Default(std::int32_t best);
    // Builds the default record of the best progress over the save slots and saves it.
    void SaveDefault();
    // Stores the record's text and commits it.
    virtual void Save();
    static ArmoryTeam CreateArmoryTeam(const std::string& name) { return {{}, name}; }

    std::string ToJson() const;

    // The one record of the process, created on first use.
    static TeamSaveData& Instance();
    static void Reset();

protected:
    struct NoLoad {};
    explicit TeamSaveData(NoLoad) {}
};

}  // namespace ardenfall
