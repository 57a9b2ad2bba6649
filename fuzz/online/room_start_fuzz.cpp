// The private room's start text from any bytes, as a room's owner could send it: never a
// crash, and whatever is accepted is a rule set and map our rooms play and reads back the
// same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/lobby/match_room_manager.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<RoomStart> read = ReadRoomStart(text);
    if (!read) return 0;
    Check(read->levelMode == LevelMode::TOWER || read->levelMode == LevelMode::NORMAL);
    Check(read->map >= 0 && read->map < 3);
    Check(read->timeControllerTime >= 0 && read->timeControllerGold >= 0);
    const std::optional<RoomStart> again = ReadRoomStart(WriteRoomStart(*read));
    Check(again && *again == *read);
    return 0;
}
