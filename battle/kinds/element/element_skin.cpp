/*
 * Converts one slot mapping of an elemental skin to and from JSON and registers the skin's fields,
 * among them the list of those mappings.
 */
#include "battle/kinds/element/element_skin.h"

namespace engine {

Status FieldCodec<ardenfall::ElementSkin::SlotMapping>::read(const nlohmann::json& j,
                                                            ardenfall::ElementSkin::SlotMapping& out,
                                                            FieldContext& ctx) {
    if (!j.is_object()) return fail("expected {\"slotName\", \"attachments\"}");
    // Filled apart from out, so a read that fails halfway leaves the caller's mapping as it was.
    ardenfall::ElementSkin::SlotMapping m;
    for (const auto& [key, value] : j.items()) {
        if (key == "slotName") {
            if (Status s = FieldCodec<std::string>::read(value, m.slotName, ctx); !s) return s;
        } else if (key == "attachments") {
            if (Status s = FieldCodec<std::vector<std::string>>::read(value, m.attachments, ctx); !s) return s;
        } else {
            // An unknown key is an error, so a misspelt one gets reported. A missing key is
            // accepted and leaves its member empty.
            return fail("unknown key \"" + key + "\" in a slot mapping");
        }
    }
    out = std::move(m);
    return {};
}

nlohmann::json FieldCodec<ardenfall::ElementSkin::SlotMapping>::write(const ardenfall::ElementSkin::SlotMapping& m) {
    // Both keys are written even when empty, and they are exactly the two that read accepts.
    return {{"slotName", m.slotName}, {"attachments", m.attachments}};
}

}  // namespace engine

namespace ardenfall {

void ElementSkin::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ElementSkin>("ElementSkin")
        .base<Skin>()
        .field("slotMappings", &ElementSkin::slotMappings)
        .field("shouldUseConfig", &ElementSkin::shouldUseConfig)
        .field("skinname", &ElementSkin::skinname)
        .field("unitPower", &ElementSkin::unitPower);
}

}  // namespace ardenfall
