#pragma once
// One loaded asset: its address and kind, the file's bytes, and what the decoder for its
// kind made of them (skeleton data, a JSON tree for templates and scenes, nothing for
// clips and sprites, which the audio and render backends decode themselves).
#include <memory>
#include <string>
#include <typeindex>

#include "platform/catalog/catalog_data.h"

namespace platform {

struct Asset {
    std::string address;
    AssetKind kind = AssetKind::Data;
    std::string bytes;
    std::shared_ptr<const void> decoded;
    std::type_index decodedType = typeid(void);

    // The decoded value as T, or null when it is something else.
    template <class T>
    std::shared_ptr<const T> get() const {
        if (decodedType != typeid(T)) return nullptr;
        return std::static_pointer_cast<const T>(decoded);
    }
};

}  // namespace platform
