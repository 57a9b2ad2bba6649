// Saved records and server replies are outside input: the record loader must turn any
// bytes into a record or an error, never a crash, and what it accepts must write back
// and read again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json/record.h"

namespace fuzz_records {

enum class Kind { A = 0, B = 1 };

struct Item {
    int type = 0;
    float amount = 1;
    std::string name;
    Kind kind = Kind::A;
};
ARDENFALL_RECORD(Item, type, amount, name, kind)

struct Save {
    std::int32_t level = 1;
    std::uint16_t slot = 0;
    bool done = false;
    std::string title;
    std::vector<Item> items;
    std::vector<std::vector<std::int64_t>> grid;
    std::map<std::string, Item> byName;
    double ratio = 0;
};
ARDENFALL_RECORD(Save, level, slot, done, title, items, grid, byName, ratio)

}  // namespace fuzz_records

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (JsonNumbers numbers : {JsonNumbers::Exact, JsonNumbers::Float32}) {
        auto save = recordFromText<fuzz_records::Save>(text, {numbers});
        if (!save.ok()) continue;
        std::string written = recordToText(save.value());
        auto again = recordFromText<fuzz_records::Save>(written, {numbers});
        if (!again.ok()) std::abort();
        if (recordToText(again.value()) != written) std::abort();
    }
    return 0;
}
