#pragma once
// The index of the stored replays, "FightBackListv1": one entry per kept record, oldest
// first, loaded once per store and written back whole with the record it gained. At most
// kMaxKept replays are kept; the oldest goes with its record in the same commit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ardenfall {

class FightBackList {
public:
    static constexpr const char* kKey = "FightBackListv1";
    static constexpr std::size_t kMaxKept = 50;

    std::int32_t teamid = 1;
    // The online protocol version of its record; another version's record is gone.
    std::int32_t version = 0;
    std::int32_t fightBackLevelMode = 0;
    std::string fightTime;  // as the record's, "" when unknown
    std::int32_t gameTime = 0;
    std::string id;
    std::string p1name;
    std::string p2name;
    std::int32_t res = 0;
    std::string info;  // the entry's JSON text as it was read

    // The current protocol version's entry.
    FightBackList();
    // Whether its record can still be played (recorded by this protocol version).
    bool IsCurrent() const;

    // Defined out of the class: the class is not complete here.
    static std::vector<FightBackList> fightBacks;
    static inline bool isLoad = false;

    // Loads the index of FightBack::store once (again when the store is another). Records
    // of other protocol versions are deleted, their entries kept. An index that does not
    // read is kept aside (key + "_broken"), logged, and rebuilt from the stored records.
    static void LoadData();
    // Writes the index and commits the store.
    static void SaveData();
    // Adds a kept replay's entry; the oldest beyond kMaxKept leave with their records.
    static void Append(FightBackList entry);
    // Forgets the loaded index (the next LoadData reads the store again).
    static void Forget();
};

}  // namespace ardenfall
