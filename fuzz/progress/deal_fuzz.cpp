// The discount deal's three keys from any bytes (the input's lines, in order: "currentDeal",
// its start and its end): read or a new deal begun, never a crash, and the next start reads
// the same deal.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/deal_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    const std::string_view text = fuzz_prefs::Text(data, size);
    const char* keys[] = {DealData::kDealKey, DealData::kCreatedKey, DealData::kExpiresKey};
    auto& stores = fuzz_prefs::Stores::Fresh();
    fuzz_progress::NewStart();
    std::size_t start = 0;
    for (const char* key : keys) {
        if (start > text.size()) break;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        fuzz_prefs::Store(stores.plain(), key, text.substr(start, end - start));
        start = end + 1;
    }
    DealData::Load();
    (void)DealData::IsExpired();
    const auto& deal = DealData::GetCurrentDeal();
    fuzz_prefs::Check(deal.has_value());
    const std::int64_t created = deal->dateCreated.secondsSinceEpoch();
    const std::int64_t expires = deal->dateExpires.secondsSinceEpoch();
    // The next start reads the same deal.
    fuzz_progress::NewStart();
    DealData::Load();
    fuzz_prefs::Check(DealData::GetCurrentDeal().has_value());
    fuzz_prefs::Check(DealData::GetCurrentDeal()->dateCreated.secondsSinceEpoch() == created);
    fuzz_prefs::Check(DealData::GetCurrentDeal()->dateExpires.secondsSinceEpoch() == expires);
    return 0;
}
