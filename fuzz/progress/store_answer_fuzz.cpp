// The store server's replies are outside input to the purchase layer: any bytes read as an
// object or a failure, and an open-orders list yields only entries with usable ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/store_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StoreAnswer answer = ReadStoreAnswer(true, 200, text, "");
    if (!answer.body.is_object()) std::abort();
    if (!answer.ok && answer.error.empty()) std::abort();
    if (const auto orders = ListedOrders(answer.body))
        for (const ListedOrder& o : *orders)
            if (!UsableOrderId(o.order)) std::abort();
    return 0;
}
