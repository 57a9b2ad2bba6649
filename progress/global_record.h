#pragma once
// The player's global record ("gdata"), which belongs to no save slot: channel counters and
// flags, the ownership digits of every unit and statue kind, per-mode battle counters, the
// saga start date and the bought product ids. Read on first use with the repairs older
// records need; members this code does not know are kept as they were stored.
// A stored text that does not read is kept aside (never written over) and the defaults apply.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/core/level/level_type.h"

namespace ardenfall {

class GlobalData {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* kKey = "gdata";

    std::int32_t NeedrepairHis = 0;
    std::int32_t DailyVsState = 0;
    std::string ChannelGiftCode;
    std::int32_t ChannelExtraFlag = 0;
    std::int32_t HaveCompensate = -1;
    std::int32_t RepairState = 0;
    std::int32_t ConsumeType = 0;
    std::int32_t AmuseType = 0;
    std::int32_t QvFreetype = -1;
    std::int32_t GradeId = 0;
    std::int32_t GradeScore = 0;
    std::int32_t Gold = 0;
    std::int32_t Star = 0;
    std::int32_t Vipid = 0;
    std::int32_t FinishedLevelnum = 0;
    std::int32_t TowerFinishedLevelnum = 0;
    std::vector<std::int32_t> SkillPieceNum = std::vector<std::int32_t>(4, 0);
    std::vector<std::int32_t> SkinPieceNum = std::vector<std::int32_t>(12, 0);
    std::vector<std::int32_t> MemberTryNum = std::vector<std::int32_t>(6, 0);
    std::string Levelstar = std::string(36, '0');
    std::string GameFreeMaxtimes = std::string(12, '9');
    std::int32_t AvatarType = 0;
    bool hasRodurivuTutorial = false;
    std::string GameModeBattlennummList = "0#0#0#0#0#0#0#0";
    std::string UnitUnlockedState = "0900009000000000000000000000000000000000";
    // One digit per statue kind and room for more, as a loaded record has.
    std::string StatueUnlockedState = "9" + std::string(50, '0');
    std::string SagaBeginStr;
    // Bought product ids in purchase order ("havePurchasedSku": "sku0", "sku1", ...).
    std::vector<std::int32_t> havePurchasedSku;
    Json gjson;
    bool isDirty = false;

    // The record, created and read on first use (a new player's is stored at once).
    static GlobalData& GD();
    // Forgets the record; the next GD() reads the store again.
    static void Forget();

    // Setters: the field, its member in the tree, dirty.
    void Set(std::int32_t GlobalData::*field, std::int32_t value);
    void Set(std::string GlobalData::*field, std::string value);
    void Set(bool GlobalData::*field, bool value);
    void Set(std::vector<std::int32_t> GlobalData::*list, std::vector<std::int32_t> values);
    // One element of a list; an index outside the list changes nothing.
    void SetGArr(std::vector<std::int32_t> GlobalData::*list, std::int32_t index, std::int32_t value);

    // Appends a bought id once; false when it was already recorded.
    bool AddPurchasedSku(std::int32_t id);
    bool HasPurchasedSku(std::int32_t id) const;

    // Battle counters by game type ("#"-joined).
    void AddedBattleNum(GameType gametype, std::int32_t addednum);
    static std::int32_t GetAddedBattlePoints(GameType gametype, std::int32_t levelid, std::int32_t difficulty);

    // Writes the record under "gdata" (always; lists refreshed when dirty); commits when `save`.
    void Saveglobalkey(bool save);
    std::string ToString() const { return gjson.dump(); }

    // Installed by the saga: the start date text for a record without one, given the
    // finished level count. Without it the date stays empty.
    static inline std::function<std::string(std::int32_t finishedLevelnum)> sagaBeginDate;

private:
    void Init();
    // Takes the stored record; true when it must be written again.
    bool Loadglobalkey();
};

}  // namespace ardenfall
