#pragma once
// The player card: the head picture and frame the player chose, published with the
// online loadout.
#include <string>

namespace ardenfall {

class UserInfoBox {
public:
    static inline std::string choseHeadName;
    static inline std::string choseFrameName;
};

}  // namespace ardenfall
