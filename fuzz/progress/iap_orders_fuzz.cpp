// The order book "iapOrders" from any bytes: read, or kept aside, never a crash; every order
// read has a usable id, and the book reads the same at every start.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/iap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    auto& stores = fuzz_prefs::Stores::Fresh();
    fuzz_progress::NewStart();
    fuzz_prefs::Store(stores.plain(), InAppBilling::kOrdersKey, fuzz_prefs::Text(data, size));
    const auto orders = InAppBilling::Orders();
    const auto settled = InAppBilling::SettledOrders();
    for (const auto& o : orders) {
        fuzz_prefs::Check(!o.order.empty() && o.order.size() <= 40);
        fuzz_prefs::Check(o.multiplier >= 0 && o.multiplier <= 2);
    }
    fuzz_progress::NewStart();
    const auto again = InAppBilling::Orders();
    fuzz_prefs::Check(again.size() == orders.size() && InAppBilling::SettledOrders() == settled);
    for (std::size_t i = 0; i < orders.size(); ++i)
        fuzz_prefs::Check(again[i].order == orders[i].order && again[i].state == orders[i].state);
    return 0;
}
