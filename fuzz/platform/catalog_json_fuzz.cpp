// The catalog arrives from the content server: any bytes must give a checked catalog or an
// error, and a catalog must answer key lookups in every merge mode.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/catalog/catalog_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::CatalogData::fromJson(text, "fuzz");
    if (!parsed) return 0;
    auto keys = parsed->keys();
    if (!parsed->entries.empty()) keys.push_back(parsed->entries.front().address);
    for (auto mode : {platform::MergeMode::UseFirst, platform::MergeMode::Union, platform::MergeMode::Intersection})
        (void)parsed->resolve(keys, mode);
    (void)platform::CatalogData::fromJson(parsed->toJson(), "fuzz round trip");
    return 0;
}
