#pragma once
// What battle code asks of the social layer: the publisher's user-data requests (type 3 the
// player's fight counters, type 14 a single-player ranking value). The social layer installs
// its answers; until then, and after InstallSocialPort(nullptr), nothing is sent.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ardenfall {

class SocialPort {
public:
    SocialPort() = default;
    SocialPort(const SocialPort&) = delete;
    SocialPort& operator=(const SocialPort&) = delete;
    virtual ~SocialPort() = default;

    // --- SocialContact
    // Starts one user-data request of the type with the JSON object `data`.
    virtual void ChangeServerData(std::int32_t type, const std::string& userId, const nlohmann::json& data) {}
};

// The installed answers, else the inert base.
SocialPort& Social();
// Null puts the inert base back. The port must outlive its installation.
void InstallSocialPort(SocialPort* port);

}  // namespace ardenfall
