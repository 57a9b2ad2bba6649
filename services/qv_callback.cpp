#include "services/qv_callback.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "platform/loc/localizer.h"
#include "services/http_client.h"
#include "services/js_call.h"

namespace ardenfall {

std::string QvCallback::Channel = "";
std::int32_t QvCallback::onlineVesion = 31;
std::string QvCallback::CurVersionid = "2024.1.5";
std::string QvCallback::platform = "Linux";
bool QvCallback::isChineseOnly = false;
bool QvCallback::isReview = false;
bool QvCallback::isSupportAd = false;
std::int32_t QvCallback::gameIndex = 2;
bool QvCallback::channelStateRead = false;
QvCallback* QvCallback::instance = nullptr;
std::function<std::string(const std::string&)> QvCallback::hostCall;

namespace {

std::vector<std::string> splitHash(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (c == '#') {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

bool toInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

void QvCallback::awake() { instance = this; }

void QvCallback::onDestroy() {
    if (instance == this) instance = nullptr;
}

std::string QvCallback::callHost(const std::string& method) {
    if (platform != "Android" || !hostCall) return "";
    try {
        return hostCall(method);
    } catch (const std::exception& e) {
        engine::logger("services")->warn("host call {} failed: {}", method, e.what());
        return "";
    }
}

void QvCallback::InitQvPrefab() {
    if (instance) return;
    engine::Object& prefab = engine::Object::create("QvPrefab");
    prefab.addComponent<HttpClient>();
    prefab.addComponent<QvCallback>();
    engine::Object::dontDestroyOnLoad(&prefab);
    engine::Object& js = engine::Object::create("JSCall");
    js.addComponent<JSCall>();
    engine::Object::dontDestroyOnLoad(&js);
    // The partner SDK's host object; the desktop build has no SDK behind it.
    engine::Object& partner = engine::Object::create("ROZoVadodev");
    engine::Object::dontDestroyOnLoad(&partner);
}

bool QvCallback::applyLanguage() {
    auto& loc = ::platform::Localizer::global();
    std::string wanted;
    if (isChineseOnly) wanted = "Chinese (Simplified)";
    else if (loc.currentLanguage() == "Chinese (Simplified)") wanted = "English";
    if (wanted.empty() || loc.setCurrentLanguage(wanted)) return true;
    engine::logger("services")->error("the channel's interface language \"{}\" is not available", wanted);
    return false;
}

void QvCallback::GetChannelState() {
    if (IsWeixin() || Channel == "demo" || Channel == "tt") {
        isChineseOnly = true;
        applyLanguage();
        gameIndex = 0;
        return;
    }
    if (IsEditor()) {
        gameIndex = 0;
        return;
    }
    if (channelStateRead) return;
    std::string text = callHost("GetChannelState");
    if (text.empty()) return;
    auto fields = splitHash(text);
    if (fields.size() < 4) return;
    channelStateRead = true;
    Channel = fields[0];
    int value = 0;
    if (toInt(fields[1], value)) isReview = value == 1;
    if (toInt(fields[2], value)) isSupportAd = value == 1;
    if (toInt(fields[3], value)) gameIndex = value;
    isChineseOnly = gameIndex < 2;
    applyLanguage();
}

bool QvCallback::SplashOver() {
    if (platform != "Android" || Channel == "tt" || Channel == "demo") return true;
    std::string answer = callHost("SplashOver");
    if (answer.empty()) return true;
    return answer == "true" || answer == "1";
}

QvCallback::ScreenShape QvCallback::ActivityNeedScale(float screenWidth, float screenHeight) {
    if ((platform != "Android" && !IsEditor()) || screenHeight <= 0) return {};
    const float aspect = screenWidth / screenHeight;
    return {aspect >= 1.374f ? 0 : (aspect > 1.0f ? 1 : 2), aspect};
}

void QvCallback::GetQvControlPara() {
    if (Channel == "tt" || Channel == "demo") return;
    if (std::string word = callHost("GetQvControlPara"); !word.empty()) qvControlPara = word;
    qvControlParaRead = true;
}

std::int32_t QvCallback::RepairPurchase() {
    if (platform != "Android") return -1;
    GetChannelState();
    int answer = -1;
    return toInt(callHost("RepairPurchase"), answer) ? answer : -1;
}

void QvCallback::SetLanguageid() {
    if (platform != "Android" || Channel == "tt" || Channel == "demo") return;
    (void)callHost("SetLanguageid");
}

namespace {
const engine::ResetRegistrar resetEntry("QvCallback", &QvCallback::Reset);
}  // namespace

void QvCallback::Reset() {
    isChineseOnly = false;
    isReview = false;
    isSupportAd = false;
    gameIndex = 2;
    channelStateRead = false;
    qvControlParaRead = false;
    unlockModesWithGems = false;
    supportPay = true;
    NeedChannelGift = false;
    qvControlPara.clear();
    instance = nullptr;
}

}  // namespace ardenfall
