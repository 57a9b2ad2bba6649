#pragma once
// What battle code asks of the game modes around a battle: the saga missions, the tournament,
// the endless nights and the tower map. The modes install their answers; until then, and
// after InstallModesPort(nullptr), no mode has any state: no missions, no tournament, no run.
#include <cstdint>

namespace ardenfall {

class ModesPort {
public:
    ModesPort() = default;
    ModesPort(const ModesPort&) = delete;
    ModesPort& operator=(const ModesPort&) = delete;
    virtual ~ModesPort() = default;
};

// The installed answers, else the inert base.
ModesPort& Modes();
// Null puts the inert base back. The port must outlive its installation.
void InstallModesPort(ModesPort* port);

}  // namespace ardenfall
