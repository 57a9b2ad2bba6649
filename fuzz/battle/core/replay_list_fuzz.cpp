// The stored replay index "FightBackListv1" from any bytes: a replay stored after it lands in a
// readable index (the old text kept aside and the index rebuilt when it did not read), and
// "latest" finds it.
#include <cstddef>
#include <cstdint>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_list.h"
#include "battle/core/match/fight_back_read.h"
#include "fuzz/platform/fuzz_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    auto& stores = fuzz_prefs::Stores::Fresh();
    FightBack::store = &stores.plain();
    FightBackList::Forget();
    const std::string_view text = fuzz_prefs::Text(data, size);
    fuzz_prefs::Store(stores.plain(), "FightBackListv1", text);
    (void)ReadStoredFightBack(stores.plain(), "latest");
    FightBack record;
    record.id = "local7";
    record.gameTime = 30;
    record.SaveData();
    const FightBackRead latest = ReadStoredFightBack(stores.plain(), "latest");
    fuzz_prefs::Check(latest.record.has_value() && latest.record->id == "local7");
    return 0;
}
