// The room properties from any bytes, as another device's owner could publish them: read in
// both forms, never a crash, and whatever is accepted lies inside the tables a writer chooses
// from and reads back the same once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/client/room_properties.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace ardenfall;
    const RoomPropertiesRead endless = ReadRoomProperties(text, true);
    Check(!endless.properties);
    if (endless.endless) Check(endless.endless->is_object());

    const RoomPropertiesRead read = ReadRoomProperties(text, false);
    Check(!read.endless);
    if (!read.properties) return 0;
    const RoomProperties& p = *read.properties;
    Check(p.map >= 0 && p.map < room_properties::kMaps);
    Check(static_cast<int>(p.levelMode) >= 0 && static_cast<int>(p.levelMode) <= static_cast<int>(LevelMode::CORPS));
    if (p.shouldOpenTimeController) {
        Check(p.timeControllerGold >= room_properties::Gold(0) &&
              p.timeControllerGold <= room_properties::Gold(room_properties::kGoldEntries - 1));
        Check(p.timeControllerTime >= room_properties::kTimes.front() &&
              p.timeControllerTime <= room_properties::kTimes.back());
    }
    const RoomPropertiesRead again = ReadRoomProperties(WriteRoomProperties(p), false);
    Check(again.properties && *again.properties == p);
    return 0;
}
