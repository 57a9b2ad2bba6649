#pragma once
// The room event handler of the multiplayer service.
#include <string>
#include <vector>

namespace ardenfall {

class FrameSync {
public:
    static FrameSync& instance() {
        static FrameSync handler;
        return handler;
    }
    // Players whose "start" text arrived.
    std::vector<std::string> startId;
};

}  // namespace ardenfall
