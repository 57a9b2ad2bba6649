/*
 * Provides what the match loop gets when no multiplayer layer is installed: an empty loadout, an
 * empty player id and a transport that does nothing. Transport() looks at the one installed
 * pointer on each call, so installing or removing a transport takes effect at the next call, while
 * a reference fetched earlier still names the old object.
 */
#include "battle/core/match/match_transport.h"

#include "battle/core/match/loadout_io.h"

namespace ardenfall {

namespace {

class EmptyLoadout : public LoadoutSource {
public:
    std::vector<UnitType> UnitTeamTypes() const override { return {}; }
    std::int32_t UnitTeamStatueType() const override { return 0; }
    std::optional<std::string> CurrentSkinName(UnitType) const override { return std::nullopt; }
    std::optional<std::int32_t> UpgradeLevel(std::string_view) const override { return std::nullopt; }
    std::optional<std::int32_t> UpgradeMaxLevel(std::string_view) const override { return std::nullopt; }
    std::string ProfileName() const override { return {}; }
    std::int32_t ProfileScore() const override { return 0; }
    std::string HeadImage() const override { return {}; }
    std::string HeadFrameImage() const override { return {}; }
};

MatchTransport& DefaultTransport() {
    static MatchTransport inert;
    return inert;
}

// Returned by reference so that InstallMatchTransport can assign through it; as a function-local
// static it is null before its first use, even during static initialisation.
MatchTransport*& Installed() {
    static MatchTransport* transport = nullptr;
    return transport;
}

}  // namespace

const std::string& MatchTransport::PlayerId() const {
    static const std::string kNone;
    return kNone;
}

const LoadoutSource& MatchTransport::LocalLoadout() const {
    static const EmptyLoadout kEmpty;
    return kEmpty;
}

MatchTransport& Transport() {
    MatchTransport* installed = Installed();
    return installed ? *installed : DefaultTransport();
}

void InstallMatchTransport(MatchTransport* transport) { Installed() = transport; }

}  // namespace ardenfall
