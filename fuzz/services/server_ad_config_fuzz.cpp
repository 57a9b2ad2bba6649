// The partner's ad configuration is outside input: whatever bytes come, reading them never
// crashes, marks the request answered, keeps the native-ad rate within 0..100 and leaves a
// promotion list that is a JSON array of entries with a wxid and a name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "services/qv_callback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ardenfall::QvCallback;
    QvCallback::ResetPublisherState();
    QvCallback::ParseQvConfData(std::string(reinterpret_cast<const char*>(data), size));
    if (QvCallback::ServConfDataState != 2) std::abort();
    if (QvCallback::WxUseNativeRate < 0 || QvCallback::WxUseNativeRate > 100) std::abort();
    const auto list = nlohmann::json::parse(QvCallback::JumpGameInfoList, nullptr, false);
    if (!list.is_array()) std::abort();
    for (const auto& e : list)
        if (!e.is_object() || e["wxid"].get<std::string>().empty() || e["name"].get<std::string>().empty()) std::abort();
    return 0;
}
