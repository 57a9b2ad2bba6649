#pragma once
// The elementals' skins: besides the flags of every skin, the attachments each figure slot
// shows (the elementals have no upgrade slots of their own) and the name the kinds' rules
// test ("ballon", "lava", "dragon").
#include <string>
#include <vector>

#include "battle/core/units/skin.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

class ElementSkin : public Skin {
public:
    struct SlotMapping {
        std::string slotName;
        std::vector<std::string> attachments;  // the first one is shown; none empties the slot
    };

    std::vector<SlotMapping> slotMappings;
    bool shouldUseConfig = false;
    std::string skinname;
    std::vector<std::string> unitPower;  // lines the skin panel shows

    static void registerComponents();
};

}  // namespace ardenfall

namespace engine {

// {"slotName": "torso", "attachments": ["flame", ...]}
template <>
struct FieldCodec<ardenfall::ElementSkin::SlotMapping> {
    static constexpr const char* name = "slot mapping";
    static Status read(const nlohmann::json& j, ardenfall::ElementSkin::SlotMapping& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::ElementSkin::SlotMapping& m);
};

}  // namespace engine
