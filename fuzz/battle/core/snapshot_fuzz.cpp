// Snapshots come from storage and from other devices, plain or compressed. Whatever the
// bytes, reading must not crash, must give the same verdict every time, and an accepted
// snapshot must write, read and write again to the same text and apply without crashing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "battle/control/game_controller.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "fuzz/battle/core/fuzz_battle.h"

namespace {

using namespace ardenfall;

using fuzzing::Check;

// Two sides whose units and arrows are plain components of a test world.
struct FuzzBattle : fuzzing::TwoSides {
    FuzzBattle() {
        auto& sync = StatusSynchronization::instance();
        sync.buildUnit = [this](Team& t, UnitType kind) {
            engine::Object& o = world.createObject("unit");
            Unit& u = kind == UnitType::ARCHER ? o.addComponent<Archer>() : o.addComponent<Unit>();
            u.type = kind;
            u.team = &t;
            t.units.push_back(&u);
            return &u;
        };
        sync.makeArrow = [this](Team& t, const ArrowSnapshot&, Unit*) {
            Arrow& a = world.createObject("arrow").addComponent<Arrow>();
            a.team = &t;
            t.arrows.push_back(&a);
            return &a;
        };
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::QuietLogs();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The compressed form: decoding fails cleanly or gives text that packs back to itself.
    if (auto text = StatusSynchronization::GZipDecompressString(bytes)) {
        const auto again = StatusSynchronization::GZipDecompressString(StatusSynchronization::GZipCompressString(*text));
        Check(again && *again == *text);
    }

    const auto first = TeamSnapshot::FromText(bytes);
    const auto second = TeamSnapshot::FromText(bytes);
    Check(first.ok() == second.ok() && first.error() == second.error());
    if (!first) return 0;
    const std::string written = first->ToText();
    Check(written == second->ToText());
    const auto reread = TeamSnapshot::FromText(written);
    Check(reread && reread->ToText() == written);

    // Applying must not crash; a fresh battle each time keeps inputs apart.
    FuzzBattle battle;
    (void)StatusSynchronization::instance().SetMatchInfo(*first, size % 2 ? 1 : -1);
    return 0;
}
