/*
 * Finds the screen behind a panel by casting the object's components in index order; first match
 * wins, null gives null.
 */
#include "online/armory/armory_screen_port.h"

#include "engine/core/object.h"

namespace ardenfall {

ArmoryScreenPort* ArmoryScreenPort::Of(const engine::Object* object) {
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->componentCount(); ++i)
        if (auto* port = dynamic_cast<ArmoryScreenPort*>(&object->componentAt(i))) return port;
    return nullptr;
}

}  // namespace ardenfall
