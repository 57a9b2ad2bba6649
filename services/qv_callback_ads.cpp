// The bridge's side of the ads: a request handed to the host, the host's group serial id and
// result handed back to the ad slots, closing, and the small ad tests of the bridge.
#include <charconv>
#include <cstdio>

#include "engine/core/log.h"
#include "services/ads/advertisement.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/ads/combin_qv_manager.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

// Empty fields are kept, so n separators give n + 1 fields: "1##3" becomes "1", "", "3", and an
// empty text gives one empty field. Callers can therefore rely on field positions.
std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The whole field must be an integer: "12" passes, while "", "12x" and " 12" throw HostError. The
// caller must have checked that index i exists.
std::int32_t strictField(const std::vector<std::string>& f, std::size_t i) {
    const std::string& s = f[i];
    std::int32_t value = 0;
    const char* first = s.data();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw HostError("ad result field " + std::to_string(i) + " is not an integer");
    return value;
}

std::string shortest(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string QvCallback::PlaceRectText(float x, float y, float width, float height) {
    return shortest(x) + "#" + shortest(y) + "#" + shortest(width) + "#" + shortest(height);
}

std::int32_t QvCallback::ShowAdvBT(CombinQvManager* combinins) {
    // Without an ad controller the answer is -1, which ShowAdv takes as no ad started.
    return ROZoVadodev::Instance ? ROZoVadodev::Instance->ShowAdvBT(combinins) : -1;
}

void QvCallback::ShowAdv(CombinQvManager* combinins) {
    if (!combinins) return;
    const auto& r = combinins->PlaceRect;
    const std::string rect = PlaceRectText(r.x, r.y, r.width, r.height);
    if (!CombinQvManager::IsSupportQvAdv()) return;
    // A request that carries no reward needs the additional no-reward permission; rewarded ones
    // skip this test.
    if (combinins->Rewardnum <= 0 && !CombinQvManager::IsSupportNoRewardAdv()) return;
    // Stays -1 on platforms that match no branch below, so nothing is registered for the request.
    std::int32_t id = -1;
    if (IsBT()) {
        id = ShowAdvBT(combinins);
    } else if (OnAndroid()) {
        const nlohmann::json answer =
            callHost("ShowAdv", {combinins->Showid, combinins->QvShowtype, combinins->ForceMask ? 1 : 0,
                                 combinins->Placeid, std::string(), -1, -1, -1, combinins->Bannermode, rect});
        id = answer.is_number_integer() ? answer.get<std::int32_t>() : -1;
    } else if (IsEditor() && !IsWeixin()) {
        // The editor has no host to hand out ids; 1 is the id that TestDelayClaimAdv later claims.
        id = 1;
    }
    // Zero is a valid group serial id; only negative values mean that no ad was started.
    if (id >= 0) {
        CombinQvManager::SaveAdvGroupSerialid(combinins, id);
        // Show type 2 in the editor gets a simulated success after 3 seconds, standing in for the
        // host's result message. It needs the live instance to schedule it.
        if (IsEditor() && combinins->QvShowtype == 2 && instance) instance->invoke([] { TestDelayClaimAdv(); }, 3.0f);
    }
    if (IsEditor())
        engine::logger("services")->info("ad request type {} show {} place {} mode {}", combinins->QvShowtype,
                                          combinins->Showid, combinins->Placeid, combinins->Bannermode);
}

void QvCallback::CloseBanner(std::int32_t groupserialid) {
    if (groupserialid < 0 || IsDebug() || IsBT()) return;
    if (OnAndroid()) (void)callHost("CloseAdv", {groupserialid, 3});
}

std::int32_t QvCallback::DoQvCallBack(const std::string& callbackstr) {
    const auto f = splitOn(callbackstr, '#');
    // A short message is dropped before any field is parsed, so -1 can mean this as well as a flag
    // of -1.
    if (f.size() < 4) return -1;
    (void)strictField(f, 0);
    const std::int32_t id = strictField(f, 1);
    const std::int32_t flag = strictField(f, 3);
    // All parsing is done by now, so a malformed number raises before any ad state changes. For
    // "7#12#x#1", group 12 is claimed with flag 1; field 2 is never parsed.
    CombinQvManager::ClaimAdv(id, flag);
    // A flag of 0 leaves CanShowNoadv as it was, whereas ClaimAdv below clears it for 0.
    if (flag > 0) CanShowNoadv = CombinQvManager::IsSupportOnlyAfterCheckOfNoRewardAdv();
    else if (flag < 0) CanShowNoadv = false;
    return flag;
}

void QvCallback::ClaimAdv(std::int32_t groupserialid, std::int32_t succflag) {
    CombinQvManager::ClaimAdv(groupserialid, succflag);
    CanShowNoadv = succflag > 0 && CombinQvManager::IsSupportOnlyAfterCheckOfNoRewardAdv();
}

std::int32_t QvCallback::RegisterSecondAdv(const std::string&) { return -1; }

bool QvCallback::IsSupportAdv() {
    if (IsEditor()) return true;
    if (IsWeixin() || IsBT()) return _isSupportAdv;
    if (OnAndroid()) {
        const nlohmann::json answer = callHost("Jin_IsSuppotQv");
        // Only a number above 0 counts as support; a JSON true is not a number and gives false.
        return answer.is_number() && answer.get<double>() > 0;
    }
    // A desktop without a host has no channel ads (its answers clear the switch).
    return _isSupportAdv;
}

void QvCallback::GetAndroidNativeCtrltype() {
    // A positive answer is kept and not asked for again; 0 or less leads to a new host call next
    // time.
    if (AndroidNativeCtrltype > 0 || IsWeixin() || IsDebug() || IsBT()) return;
    if (!OnAndroid()) {
        AndroidNativeCtrltype = 0;
        return;
    }
    const nlohmann::json answer = callHost("GetAndroidNativeCtrltype");
    AndroidNativeCtrltype = answer.is_number_integer() ? answer.get<std::int32_t>() : 0;
}

bool QvCallback::QvgroupHaveOver(std::int32_t groupserialid) {
    if (IsDebug() || !OnAndroid() || IsBT()) return false;
    const nlohmann::json answer = callHost("QvgroupHaveOver", {groupserialid});
    // The host may answer with a boolean or a number; any other type counts as not over.
    return answer.is_boolean() ? answer.get<bool>() : (answer.is_number() && answer.get<double>() != 0);
}

bool QvCallback::IsAdvUser() {
    if (IsBT() && !IsWeixin()) return false;
    if (UserData::AdvSceneid.empty()) return false;
    return UserData::AdvSceneid == "1095";
}

bool QvCallback::NosupportMaskAdv() { return Channel == "vivo" && UserData::FinishBattleNum < 2; }

bool QvCallback::IsChannelOfNeedHideAdvOfCheckState() {
    static const char* const kChannels[] = {"uc", "qqgame", "baidu", "tt", "wx", "mi", "meta233"};
    for (const char* c : kChannels)
        if (Channel == c) return true;
    return false;
}

// Decides from the game count g and the control word's digit whether the end-of-game ad shows.
// Digit 4 skips games 1, 4, 7; digit 6 shows at 3, 5, 8, 10; digit 7 skips 1, 3, 6, 8; digit 9
// skips 1, 3, 5, 8, 10, 12.
bool QvCallback::QvGameEndShow(std::int32_t g) {
    const auto multiple = [](std::int32_t v, std::int32_t m) { return v % m == 0; };
    switch (CombinQvManager::GetQvControlParaIdx(CombinQvManager::QVGAMEENDSHOW)) {
        case 0: return multiple(g, 3);
        case 1: return true;
        case 2: return multiple(g, 2);
        case 3: return multiple(g, 3);
        case 4: return !multiple(g - 1, 3);
        case 5: return !multiple(g - 1, 4);
        case 6: return multiple(g - 3, 5) || multiple(g, 5);
        case 7: return !multiple(g - 1, 5) && !multiple(g - 3, 5);
        case 8: return !multiple(g - 3, 5);
        case 9: return !multiple(g - 1, 7) && !multiple(g - 3, 7) && !multiple(g - 5, 7);
        default: return false;
    }
}

void QvCallback::RegisterAdMessages() {
    SetMessageReceiver("QvPrefab", "DoQvCallBack", [](const std::string& arg) { (void)DoQvCallBack(arg); });
    SetMessageReceiver("QvPrefab", "RegisterSecondAdv", [](const std::string& arg) { (void)RegisterSecondAdv(arg); });
}

void QvCallback::ResetAds() {
    // These values repeat the initializers in the class declaration, so a changed default must be
    // changed in both places.
    QvControlPara = 90156532;
    AndroidNativeCtrltype = 0;
    WxUseNativeRate = 50;
    CanShowNoadv = false;
    CombinQvManager::Reset();
}

}  // namespace ardenfall
