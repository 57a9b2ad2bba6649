/*
 * Connects the game with the channel's host in both directions. Questions to the host go through
 * callHost as a method name with arguments and come back as JSON; on builds without a host the
 * queries give a fixed answer instead. Messages from the host are queued by PostHostMessage and
 * handed to their receivers by DispatchHostMessages, which update runs before the frame's own
 * step. InitQvPrefab builds the objects and registers the receivers. GetChannelState fills the
 * static channel state that the language, channel and support checks share, and Reset puts that
 * state back.
 */
#include "services/qv_callback.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "platform/loc/localizer.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/gconfig_data.h"
#include "services/http_client.h"
#include "services/js_call.h"
#include "services/user_data.h"

namespace ardenfall {

std::string QvCallback::Channel = "";
std::int32_t QvCallback::onlineVesion = 31;
std::string QvCallback::CurVersionid = "2024.1.5";
std::string QvCallback::platform = "Linux";
bool QvCallback::isChineseOnly = true;
QvCallback* QvCallback::instance = nullptr;
HostCallFn QvCallback::hostCall;

namespace {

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

// A strict field: a whole 32-bit integer or the reading stops with an error.
std::int32_t strictInt(const std::vector<std::string>& fields, std::size_t i) {
    // The index is not checked here: callers first make sure that the field exists.
    const std::string& s = fields[i];
    std::int32_t value = 0;
    const char* first = s.data();
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw HostError("channel-state field " + std::to_string(i) + " is not an integer");
    return value;
}

// A lenient field: an integer or decimal number; anything unreadable counts as 0.
double lenientNumber(const std::string& s) {
    double value = 0;
    const char* first = s.data();
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    // std::from_chars also reads "inf" and "nan" as numbers, so the finite check turns those into
    // 0 as well.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return 0;
    return value;
}

// Clamps before the cast, because converting a double outside the 32-bit range is undefined. A
// fraction is cut toward zero: "2.9" gives 2, and "3000000000" gives 2147483647.
std::int32_t lenientInt(const std::string& s) {
    const double v = lenientNumber(s);
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

// The mutex guards both the pending messages and the receiver table, which is keyed by object name
// and method name.
struct MessageQueue {
    std::mutex mutex;
    std::deque<HostMessage> pending;
    std::map<std::pair<std::string, std::string>, QvCallback::MessageReceiver> receivers;
};

// Built on first use, so code that runs during static initialization can already reach it.
MessageQueue& messages() {
    static MessageQueue queue;
    return queue;
}

}  // namespace

void QvCallback::awake() { instance = this; }

void QvCallback::update() {
    // Host messages go first, so the frame step already sees the state they changed.
    DispatchHostMessages();
    FrameStep();
}

void QvCallback::onDestroy() {
    // A later instance may have taken the pointer over; only the current one clears it.
    if (instance == this) instance = nullptr;
}

nlohmann::json QvCallback::callHost(const std::string& method, const HostArgs& args) {
    // Throws rather than making up an answer, so a caller that has to go on without a host tests
    // hostCall first, as GetQvControlPara does, or catches HostError, as the privacy panel does.
    if (!hostCall) throw HostError("no host is linked to answer \"" + method + "\"");
    return hostCall(method, args);
}

void QvCallback::GetSystemInfo() {
    if (!IsWeixin()) IsAndroid = 1;
}

void QvCallback::InitQvPrefab() {
    // The static instance marks the set-up as done; a further call while it stands builds nothing.
    if (instance) return;
    engine::Object& prefab = engine::Object::create("QvPrefab");
    prefab.addComponent<HttpClient>();
    prefab.addComponent<QvCallback>();
    engine::Object::dontDestroyOnLoad(&prefab);
    engine::Object& js = engine::Object::create("JSCall");
    js.addComponent<JSCall>();
    engine::Object::dontDestroyOnLoad(&js);
    JSCall::RegisterReceivers();
    // The short-video host's adapter; the desktop build has no SDK behind it.
    if (!ROZoVadodev::Instance) {
        engine::Object& partner = engine::Object::create("ROZoVadodev");
        partner.addComponent<ROZoVadodev>();
        ROZoVadodev::InitSdk();
        engine::Object::dontDestroyOnLoad(&partner);
    }
    CreateFlyTextParent();
}

// Moves the interface language only when the channel demands it. A Chinese-only channel forces
// Chinese; any other channel replaces Chinese with English and leaves a different current language
// alone, which counts as success. False means the localizer refused the wanted language.
bool QvCallback::applyLanguage() {
    auto& loc = ::platform::Localizer::global();
    std::string wanted;
    GConfigdata::CurLanguage = isChineseOnly ? 1 : 0;
    if (isChineseOnly) wanted = "Chinese (Simplified)";
    else if (loc.currentLanguage() == "Chinese (Simplified)") wanted = "English";
    if (wanted.empty() || loc.setCurrentLanguage(wanted)) return true;
    engine::logger("services")->error("the channel's interface language \"{}\" is not available", wanted);
    return false;
}

void QvCallback::GetChannelState() {
    if (IsWeixin() || IsDebug() || IsBT()) {
        isChineseOnly = true;
        applyLanguage();
        Gameidx = 0;
        return;
    }
    if (IsEditor()) {
        Gameidx = 0;
        return;
    }
    // -1 means no online version has been read yet. Once field 5 of an answer has set it, later
    // calls, such as the one in RepairPurchase, do not ask the host again.
    if (MaxonlineVersion != -1) return;
    if (!OnAndroid()) return;  // the text is "": nothing changes
    const nlohmann::json answer = callHost("GetChannelState");
    ApplyChannelState(answer.is_string() ? answer.get<std::string>() : std::string());
}

// Applies the "#"-separated channel state. "tt#0#1#2#1#40" sets Channel "tt", not in the check
// date, ads on, Gameidx 2 (so not Chinese-only), pay on and MaxonlineVersion 40. Fewer than four
// fields change nothing. Fields take effect one by one, so when a strict field throws, those
// before it have already been applied.
void QvCallback::ApplyChannelState(const std::string& text) {
    const auto f = splitHash(text);
    if (f.size() < 4) return;
    Channel = f[0];
    IsInCheckDate = strictInt(f, 1) > 0;
    ServVersionid = 0;
    _isSupportAdv = strictInt(f, 2) > 0;
    Gameidx = strictInt(f, 3);
    isChineseOnly = Gameidx < 2;
    applyLanguage();
    // Fields 4 to 6 count as soon as they exist, even when empty; from 7 on an empty field means
    // "not sent" and the old value stays. An empty field 5 therefore reads as 0, while an empty
    // field 7 is skipped.
    auto present = [&](std::size_t i) { return f.size() > i && (i < 7 || !f[i].empty()); };
    if (present(4)) _isSupportPay = strictInt(f, 4) > 0;
    if (present(5)) MaxonlineVersion = lenientInt(f[5]);
    if (present(7)) UserData::UserExtratype = strictInt(f, 7);
    if (present(9)) ChannelGiftSuccflag = strictInt(f, 9);
    if (present(10)) UserData::NativePriorVideo = strictInt(f, 10);
    if (present(11)) UserData::IsFreeUseQv = strictInt(f, 11);
    if (present(12)) SmsPrice = static_cast<float>(lenientNumber(f[12]));
    if (present(14)) NeedChannelGift = lenientInt(f[14]) > 0;
    if (f.size() >= 17 && !f[16].empty()) FightBackTime = lenientInt(f[16]);
}

bool QvCallback::SplashOver() {
    if (IsDebug() || !OnAndroid() || IsBT()) return true;
    const nlohmann::json answer = callHost("SplashOver");
    // The host may answer with a boolean or a number; any other kind of answer counts as not over
    // yet.
    return answer.is_boolean() ? answer.get<bool>() : (answer.is_number() && answer.get<double>() != 0);
}

std::int32_t QvCallback::JugeNetState(std::int32_t needcheck) {
    if (IsDebug() || !OnAndroid() || IsBT()) return 1;
    const nlohmann::json answer = callHost("JugeNetState", {needcheck});
    // -2 marks an answer that is no number, apart from the 1 given where no host is asked.
    return answer.is_number() ? answer.get<std::int32_t>() : -2;
}

std::string QvCallback::ShowPrivacyInfo(std::int32_t privacytype) {
    if (IsDebug() || !OnAndroid() || IsBT()) return "";
    // A HostError from this call is passed on; privacy::ShowContext catches it and shows an empty
    // text.
    const nlohmann::json answer = callHost("GetPrivacyInfo", {privacytype});
    return answer.is_string() ? answer.get<std::string>() : std::string();
}

void QvCallback::SaveAnaData(std::int32_t datatype, std::int32_t subtype, std::int32_t levelid, std::int32_t value) {
    lastAnaData = {datatype, subtype, levelid, value};
    engine::logger("analytics")->debug("{} {} {} {}", datatype, subtype, levelid, value);
}

std::string QvCallback::HostVersionInfo() {
    if (!OnAndroid()) return "";
    const nlohmann::json answer = callHost("GetNewVersionInfo");
    return answer.is_string() ? answer.get<std::string>() : std::string();
}

void QvCallback::GetAndroidUsercode() {
    // A code of more than two characters counts as already obtained. The "0000" set below is long
    // enough to stop later calls here too.
    if (!UserData::isLoaded || UserData::Usercode.size() > 2 || Channel == "demo") return;
    if (IsBT()) {
        UserData::Usercode = "0000";
    } else if (OnAndroid()) {
        const nlohmann::json answer = callHost("GetAndroidUsercode");
        UserData::Usercode = answer.is_string() ? answer.get<std::string>() : std::string();
    }
    UserData::Save();
}

void QvCallback::UpdateChannel() {
    if (Productid == 882) Channel = "tt";
    else if (Productid == 1) Channel = "wx";
}

QvCallback::ScreenShape QvCallback::ActivityNeedScale(float screenWidth, float screenHeight) {
    // A height of zero or less is turned away before the division below.
    if ((!OnAndroid() && !IsEditor()) || screenHeight <= 0) return {};
    const float aspect = screenWidth / screenHeight;
    // 1920x1080 has aspect 1.78 and gives 0, 1200x1000 has 1.2 and gives 1, and 1080x1920 has 0.56
    // and gives 2.
    return {aspect >= 1.374f ? 0 : (aspect > 1.0f ? 1 : 2), aspect};
}

void QvCallback::GetQvControlPara() {
    if (IsDebug()) return;
    // hostCall is tested here so that a missing host leaves the word as it was instead of
    // throwing.
    if (OnAndroid() && !IsBT() && hostCall) {
        const nlohmann::json word = callHost("GetQvControlPara");
        if (word.is_number_integer()) {
            QvControlPara = word.get<std::int64_t>();
            qvControlPara = std::to_string(QvControlPara);
        }
    }
    // Set even when no integer came back: it says that the asking is over, not that a word
    // arrived.
    qvControlParaRead = true;
    engine::logger("services")->info("ad control word {}", QvControlPara);
}

std::int32_t QvCallback::RepairPurchase() {
    if (IsDebug() || !OnAndroid() || IsBT()) return -1;
    // The channel state is brought up to date before the host is asked to repair.
    GetChannelState();
    const nlohmann::json answer = callHost("RepairPurchase");
    return answer.is_number() ? answer.get<std::int32_t>() : -1;
}

void QvCallback::SetLanguageid() {
    if (!OnAndroid() || IsBT() || IsDebug()) return;
    (void)callHost("SetLanguageid");
}

std::int32_t QvCallback::GetChannelOrderid() {
    static const std::pair<const char*, std::int32_t> kOrder[] = {{"tt", 7},   {"wx", 1}, {"open", 2},  {"vivo", 4},
                                                                  {"oppo", 5}, {"uc", 6}, {"huawei", 3}};
    // The first table entry found anywhere in the channel name wins, so "wx_open" gives 1, not 2.
    // A name without a match gives 9.
    for (const auto& [part, id] : kOrder)
        if (Channel.find(part) != std::string::npos) return id;
    return 9;
}

std::string QvCallback::GetChannelCode() {
    // Order matters: "meta233adv" has to stand before "meta233", which is also part of that name
    // and would give "m" for it.
    static const std::pair<const char*, const char*> kCodes[] = {
        {"plam", "p"}, {"vivo", "v"},    {"oppo", "o"},     {"uc", "u"}, {"huawei", "h"},
        {"meta233adv", "ma"}, {"meta233", "m"}, {"qqgame", "q"}, {"tt", "t"}};
    for (const auto& [part, code] : kCodes)
        if (Channel.find(part) != std::string::npos) return code;
    return "z";
}

// The search looks for Channel inside the list: "huawei" gives false, "tt" gives true.
bool QvCallback::CanUseOff() { return std::string("|huawei|plam").find(Channel) == std::string::npos; }

bool QvCallback::IsChannelOfNeedUserMoneyLockLevel() {
    return unlockModesWithGems || Channel == "uc" || Channel == "qqgame" || Channel == "baidu" ||
           Channel == "meta233" || Channel == "4399" || IsEditor();
}

std::string QvCallback::GetVstr(const std::string& str) {
    std::string out;
    for (std::size_t i = 0; i < str.size();) {
        // Whole UTF-8 characters, one per line.
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(str[i]);
        // The lead byte tells the length of the character: 0xE4 starts three bytes, and a byte
        // below 0xC0 is taken alone.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (!out.empty()) out += '\n';
        // substr stops at the end of the text, so a character cut short there is copied as far as
        // it goes.
        out += str.substr(i, len);
        i += len;
    }
    return out;
}

void QvCallback::ShowQvFreePackage() {
    if (IsDebug() || !OnAndroid() || IsBT()) return;
    (void)callHost("AddQvFreePackage");
}

void QvCallback::ClaimChannelGift(const std::string& giftkey) {
    if (IsDebug()) return;
    // Cleared before the host is told, so it is 0 even when the host call throws or no host is
    // asked.
    ChannelGiftSuccflag = 0;
    if (OnAndroid() && !IsBT()) (void)callHost("ClaimChannelGift", {giftkey});
}

std::int32_t QvCallback::JumpToGamecenter() {
    if (IsDebug() || !OnAndroid() || IsBT()) return -1;
    const nlohmann::json answer = callHost("JumpToGamecenter");
    return answer.is_number() ? answer.get<std::int32_t>() : -1;
}

// Only queues the message under the lock; its receiver runs later, on the thread that calls
// DispatchHostMessages.
void QvCallback::PostHostMessage(HostMessage message) {
    auto& q = messages();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(message));
}

void QvCallback::SetMessageReceiver(const std::string& object, const std::string& method, MessageReceiver receiver) {
    auto& q = messages();
    std::lock_guard lock(q.mutex);
    // A second receiver for the same object and method replaces the first, and an empty one
    // removes the entry.
    if (receiver) q.receivers[{object, method}] = std::move(receiver);
    else q.receivers.erase({object, method});
}

int QvCallback::DispatchHostMessages() {
    // Polled before the queue is taken and without the lock, so messages posted by the poll join
    // this batch.
    if (pollHost) pollHost();
    auto& q = messages();
    std::deque<HostMessage> batch;
    {
        std::lock_guard lock(q.mutex);
        // Taking the whole queue at once lets receivers post without meeting a held lock. What
        // they post waits for the next dispatch, so messages that trigger each other cannot keep
        // this loop running.
        batch.swap(q.pending);
    }
    int ran = 0;
    for (auto& m : batch) {
        MessageReceiver receiver;
        {
            std::lock_guard lock(q.mutex);
            // Looked up anew for each message, since an earlier one may have changed the table.
            // The copy stays valid even if the receiver removes its own entry while it runs.
            if (auto it = q.receivers.find({m.object, m.method}); it != q.receivers.end()) receiver = it->second;
        }
        if (!receiver) {
            engine::logger("services")->warn("host message {}.{} has no receiver", m.object, m.method);
            // The message is dropped, not kept for a receiver that registers later.
            continue;
        }
        try {
            receiver(m.arg);
            // Reached only when the receiver returned normally, so the result leaves out unrouted
            // and stopped messages.
            ++ran;
        } catch (const std::exception& e) {
            // One bad message ends its own handling, not the frame.
            engine::logger("services")->warn("host message {}.{} stopped: {}", m.object, m.method, e.what());
        }
    }
    return ran;
}

namespace {
// Constructing this static hands Reset to the reset registry.
const engine::ResetRegistrar resetEntry("QvCallback", &QvCallback::Reset);
}  // namespace

void QvCallback::ApplyDesktopAnswers() {
    isChineseOnly = false;
    _isSupportAdv = false;
}

void QvCallback::Reset() {
    isChineseOnly = true;
    IsInCheckDate = false;
    _isSupportAdv = true;
    _isSupportPay = true;
    Gameidx = -1;
    // Back at -1, so GetChannelState may ask the host again.
    MaxonlineVersion = -1;
    ServVersionid = 99999;
    ChannelGiftSuccflag = 0;
    FightBackTime = 0;
    SmsPrice = 0.0f;
    IsAndroid = -1;
    qvControlParaRead = false;
    unlockModesWithGems = false;
    NeedChannelGift = false;
    qvControlPara.clear();
    ResetAds();
    instance = nullptr;
    ResetPublisherState();
    {
        auto& q = messages();
        std::lock_guard lock(q.mutex);
        // Messages left from before the reset are thrown away, while the registered receivers stay
        // in place.
        q.pending.clear();
    }
    // Has to come last: it overrides the Chinese-only and ad-support values set at the top.
    ApplyDesktopAnswers();
}

}  // namespace ardenfall
