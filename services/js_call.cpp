/*
 * Turns the host's text messages into calls on QvCallback, the user record and a few static flags.
 * RegisterReceivers enters the handlers in QvCallback's receiver table, and DispatchHostMessages
 * then calls them with the message text. Handlers with several fields cut the text at "#" with
 * splitHash and read numbers with readInt. They check the fields they need before they change or
 * call anything, so a bad text has no partial effect.
 */
#include "services/js_call.h"

#include <charconv>
#include <vector>

#include "engine/core/log.h"
#include "platform/log/log_setup.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

JSCall* JSCall::instance = nullptr;

namespace {

// The result has at least one element, because an empty text gives one empty field; callers may
// read element 0 unchecked. "5#" gives "5" and an empty field.
std::vector<std::string> splitHash(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t hash = text.find('#', start);
        out.push_back(text.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) return out;
        start = hash + 1;
    }
}

bool readInt(const std::string& s, std::int32_t& out) {
    const char* first = s.data();
    // std::from_chars takes a minus sign but no plus, so a leading "+" is stepped over.
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    // The number must fill the whole text: "12" passes, "12a" and a value beyond 32 bits fail.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> JSCall::ReadClaimAdv(const std::string& text) {
    const auto f = splitHash(text);
    std::int32_t id = 0;
    std::int32_t flag = -2;
    // "12" gives {12, -2}, but "12#" gives nothing, since its second field is there and empty.
    if (!readInt(f[0], id) || (f.size() > 1 && !readInt(f[1], flag))) return std::nullopt;
    return std::pair{id, flag};
}

void JSCall::ClaimAdv(const std::string& text) {
    if (const auto claim = ReadClaimAdv(text)) QvCallback::ClaimAdv(claim->first, claim->second);
}

void JSCall::ClaimPurchase(const std::string& text) {
    const auto f = splitHash(text);
    std::int32_t state = 0;
    if (f.size() < 2 || !readInt(f[1], state)) return;
    QvCallback::ClaimPurchase(f[0], state);
}

void JSCall::ClaimScreenshot(const std::string& text) {
    std::int32_t result = 0;
    if (!readInt(splitHash(text)[0], result)) return;
    QvCallback::screenshotState = result > 0 ? 1 : -1;
}

void JSCall::ClaimOpenid(const std::string& text) { QvCallback::ParseServerData(text); }

void JSCall::ClaimWxOpenid(const std::string& text) {
    // A bearer of the pay query: kept from every log line from now on.
    if (!text.empty()) platform::registerSecretForRedaction(text);
    // Loading comes before the assignment, since a load after it could put the stored id back over
    // the new one.
    UserData::Load();
    UserData::wxOpenid = text;
    UserData::Save();
}

void JSCall::UpdateWxState(std::int32_t state) { _WxState = state; }

void JSCall::ClaimInviteInfo(const std::string& text) {
    const auto f = splitHash(text);
    std::int32_t invites = 0, version = 0;
    if (f.size() < 2 || !readInt(f[0], invites) || !readInt(f[1], version) || invites < 0) return;
    if (onInviteInfo) onInviteInfo(invites, version);
}

void JSCall::SendToIosPayMsg(std::int32_t state) {
    engine::logger("services")->info("SendToIosPayMsg  state={}", state);
    QvCallback::CancleIOSPay(state);
}

std::string JSCall::GetAdvNativeposid(std::int32_t bannermode) {
    // Only the last decimal digit picks the id: 12 gives entry 1, while 10 and 14 give an empty
    // text.
    const std::int32_t digit = bannermode % 10;
    if (digit > 0 && digit <= 3) return AdvNativePosid[digit - 1];
    return "";
}

void JSCall::RegisterReceivers() {
    // Wraps a handler that takes a number; a text that is not one whole integer ends here without
    // a call.
    auto withInt = [](void (*handler)(std::int32_t)) {
        return [handler](const std::string& arg) {
            std::int32_t v = 0;
            if (readInt(arg, v)) handler(v);
        };
    };
    QvCallback::SetMessageReceiver("JSCall", "ClaimAdv", &ClaimAdv);
    QvCallback::SetMessageReceiver("JSCall", "ClaimPurchase", &ClaimPurchase);
    QvCallback::SetMessageReceiver("JSCall", "ClaimScreenshot", &ClaimScreenshot);
    QvCallback::SetMessageReceiver("JSCall", "ClaimOpenid", &ClaimOpenid);
    QvCallback::SetMessageReceiver("JSCall", "ClaimWxOpenid", &ClaimWxOpenid);
    QvCallback::SetMessageReceiver("JSCall", "UpdateWxState", withInt(&UpdateWxState));
    QvCallback::SetMessageReceiver("JSCall", "SendToIosPayMsg", withInt(&SendToIosPayMsg));
    QvCallback::SetMessageReceiver("JSCall", "ClaimInviteInfo", &ClaimInviteInfo);
    QvCallback::SetMessageReceiver("JSCall", "ClaimJumpInfo", &ClaimJumpInfo);
    QvCallback::SetMessageReceiver("JSCall", "ClaimNavigate", &ClaimNavigate);
    QvCallback::SetMessageReceiver("QvPrefab", "SavePurchaseData", &QvCallback::SavePurchaseData);
    QvCallback::SetMessageReceiver("QvPrefab", "MonitorIOSPay", [](const std::string&) { QvCallback::MonitorIOSPay(); });
}

}  // namespace ardenfall
