// The bridge's frame step, the partner's server ad configuration and the mini-game host's
// login data.
#include <algorithm>
#include <charconv>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "services/fly_text.h"
#include "services/http_client.h"
#include "services/js_call.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

std::shared_ptr<spdlog::logger> log() { return engine::logger("services"); }

// Empty fields are kept, so callers can go by position: "a||b" gives "a", "" and "b", and an empty
// text gives one empty field.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Takes the whole text or fails: "12a" and "" return false. from_chars accepts no leading plus, so
// it is stepped over first. After "12a" `out` already holds 12, so a caller must not use it on
// false.
template <class T>
bool readNumber(const std::string& s, T& out) {
    const char* first = s.data();
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Fewer than four values change nothing. With four, an unreadable one leaves only its own entry as
// it was: "5,x,7,8" sets entries 0, 2 and 3.
void readOffsets(const std::string& field, std::int32_t (&into)[4]) {
    const auto values = split(field, ',');
    if (values.size() < 4) return;
    for (std::size_t i = 0; i < 4; ++i) {
        std::int32_t v = 0;
        if (readNumber(values[i], v)) into[i] = v;
    }
}

// A JSON string of `text`: quotes, backslashes and control characters escaped; bytes that
// are no UTF-8 become U+FFFD so the list always reads back.
void appendJsonText(std::string& out, const std::string& text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

namespace {

// Keeps the bridge's pointer to the floating-text parent no longer than the canvas lives.
class FlyTextCanvasHolder : public engine::Component {
public:
    engine::ui::Widget* parent = nullptr;
    void onDestroy() override {
        // Compared first, because ResetPublisherState can drop the pointer and a newer canvas can
        // take its place before this one is destroyed.
        if (QvCallback::FlyTextParent == parent) QvCallback::FlyTextParent = nullptr;
    }
};

// Floating texts draw over every screen.
constexpr int kFlyTextSortingOrder = 900;

}  // namespace

// Does nothing while a parent exists, so repeated calls share one canvas.
void QvCallback::CreateFlyTextParent() {
    if (FlyTextParent) return;
    engine::Object& go = engine::Object::create("FlyTextParentCanvas");
    auto& canvas = go.addComponent<engine::ui::CanvasComponent>();
    canvas.canvas().sortingOrder = kFlyTextSortingOrder;
    auto& parent = canvas.canvas().add<engine::ui::Widget>("FlyTextParent");
    parent.rect = engine::ui::RectTransform::stretch();
    // The holder sits on the canvas's own object, so it is destroyed along with it and clears the
    // bridge's pointer.
    go.addComponent<FlyTextCanvasHolder>().parent = &parent;
    engine::Object::dontDestroyOnLoad(&go);
    FlyTextParent = &parent;
}

// Creates no parent itself: FlyTextParent is null here until CreateFlyTextParent has run.
void QvCallback::ShowFlyText(const std::string& text) { GPerfabTools::AddFlyText(FlyTextParent, text, 1); }

// ServConfDataState goes from 0 (not asked) to 1 (asked) to 2 (settled). Being called from the
// frame step, it relies on state 1 to send a single request; without an HTTP client it stays at 0
// and tries again next frame.
void QvCallback::GetQvConfData() {
    UpdateChannel();
    if (!IsNeedServConfDataState()) {
        ServConfDataState = 2;
        return;
    }
    if (ServConfDataState == 0 && HttpClient::instance) {
        ServConfDataState = 1;
        HttpClient::instance->GetQvConfData();
    }
}

// Works on every tenth frame only (3, 13, 23 and so on) until UserinfoGetedflag is set, so the
// host is not asked each frame.
void QvCallback::GetUserInfo() {
    if (!UserData::isLoaded || UserinfoGetedflag || IsWeixin() || framenum % 10 != 3) return;
    // Only a host can tell the code.
    if (OnAndroid() || IsBT()) GetAndroidUsercode();
    // The retention reports wait for this, since the ad reports they lead to use the user code.
    if (UserData::Usercode.size() > 2) {
        UserinfoGetedflag = true;
        SendRetentionReports();
    } else if (framenum > 100) {
        // From frame 103 on, the first matching frame above 100, the search is given up and no
        // retention reports are sent from here.
        UserinfoGetedflag = true;
    }
}

// Meant to run every frame: the configuration step stops by its state, the user step by its flag
// and the pay poll by its own clock.
void QvCallback::FrameStep() {
    GetQvConfData();
    GetUserInfo();
    GetSystemInfo();
    IOSClaimPay();
    // Stopping at 800 keeps the counter bounded however long the game runs.
    if (framenum < 800) ++framenum;
}

// Fields are separated by "|" and read by position; 3 to 5 are not used here. An empty or missing
// field mostly leaves the earlier value, with field 6 and the promotion list as exceptions.
void QvCallback::ParseQvConfData(const std::string& qvconfdata) {
    // Only the size: the text is the partner's, not ours to keep in logs.
    log()->info("server ad configuration: {} bytes", qvconfdata.size());
    // Settled before any check, so an empty or malformed answer is not asked for again by
    // GetQvConfData.
    ServConfDataState = 2;
    if (qvconfdata.empty()) return;
    const auto f = split(qvconfdata, '|');
    // An error page or a cut answer is no configuration: it changes nothing, as a failed
    // request would.
    std::int64_t word = 0;
    if (f.size() < 7 || !readNumber(f[0], word)) {
        log()->warn("the server ad configuration is malformed ({} fields); ignored", f.size());
        return;
    }
    QvConfData = qvconfdata;
    auto present = [&](std::size_t i) { return f.size() > i && !f[i].empty(); };
    // Stored as the parsed number, so "007" becomes "7". A single character such as "5", or the
    // value -1, leaves the earlier value.
    if (present(0) && f[0].size() >= 2 && word != -1) {
        qvControlPara = std::to_string(word);
        qvControlParaRead = true;
    }
    if (present(1)) UserData::ExcludeChannelid = f[1];
    if (present(2)) UserData::ExcludeSceneid = f[2];
    if (present(6)) {
        std::int32_t v = 0;
        // Unreadable text counts as 0 and is stored; a negative number keeps the old version.
        if (!readNumber(f[6], v)) v = 0;
        if (v >= 0) ServVersionid = v;
    } else {
        IsInCheckDate = false;
    }
    if (present(7)) {
        // A field that is present replaces the old time even when it is too small: "120" gives 0,
        // "121" gives 121.
        FightBackTime = 0;
        std::int32_t v = 0;
        if (readNumber(f[7], v) && v > 120) FightBackTime = v;
    }
    if (present(8)) {
        std::int32_t v = 0;
        if (readNumber(f[8], v)) WxUseNativeRate = std::clamp(v, 0, 100);
    }
    if (present(9)) readOffsets(f[9], WxBannerCloseBtnOffXY);
    if (present(10)) readOffsets(f[10], WxBannerNativeBtnOffXY);
    // Rebuilt with each accepted configuration, so one without field 11 empties the list to "[]".
    std::string list = "[";
    if (present(11)) {
        // Counts accepted entries only; skipped ones use up no place.
        std::size_t kept = 0;
        for (const std::string& entry : split(f[11], '@')) {
            // The page shows two games; a list far beyond that is the partner's mistake.
            if (kept == kMaxJumpGames) {
                log()->warn("the server's promotion list is longer than {} entries; the rest is ignored", kMaxJumpGames);
                break;
            }
            const auto e = split(entry, '#');
            // "a#b#c#7" becomes wxid "a", name "b", tip "c" and id 7. The first two are required;
            // a missing tip becomes empty and a missing or unreadable id becomes 0.
            if (e.size() < 2 || e[0].empty() || e[1].empty()) continue;
            std::int32_t id = 0;
            if (e.size() < 4 || !readNumber(e[3], id)) id = 0;
            // Longer than "[" means an entry was written already, which holds even when the first
            // entries were skipped.
            if (list.size() > 1) list += ',';
            list += "{\"wxid\":";
            appendJsonText(list, e[0]);
            list += ",\"name\":";
            appendJsonText(list, e[1]);
            list += ",\"tip\":";
            appendJsonText(list, e.size() > 2 ? e[2] : std::string());
            list += ",\"id\":" + std::to_string(id) + "}";
            ++kept;
        }
    }
    JumpGameInfoList = list + "]";
}

void QvCallback::ParseServerData(const std::string& serverstr) {
    // The login data names the player: only its shape is logged.
    const auto f = split(serverstr, '#');
    // split gives one field for an empty text, hence the separate 0.
    log()->info("mini-game login data: {} fields, {} bytes", serverstr.empty() ? 0 : f.size(), serverstr.size());
    if (serverstr.empty() || !IsWeixin()) return;
    // Loaded before the fields are set: a later load could put stored values over them, and Save
    // does nothing until the record is loaded.
    UserData::Load();
    if (f.size() > 2 && !f[2].empty()) UserData::Username = f[2];
    // The first known origin stays. "0" counts as unknown, so a later login can still replace it,
    // together with its query and click id.
    if (UserData::AdvSceneid.empty() || UserData::AdvSceneid == "0") {
        UserData::AdvSceneid = f.size() > 4 && !f[4].empty() ? f[4] : "0";
        if (f.size() > 5 && !f[5].empty()) UserData::Wxquery = f[5];
        if (f.size() > 6 && !f[6].empty()) UserData::Wxclickid = f[6];
    }
    const std::int32_t d = GetRetainDayNum();
    // Day 2 reports 10002, at most once a day. From day 3 on the id is only noted in the lists and
    // not sent.
    if (IsUserOfCanReport()) ReportData(10000 + d, false, 1, d < 3, UserData::Wxquery);
    // Needed even after ReportData, which returns without saving when the report is not allowed.
    UserData::Save();
}

void QvCallback::ResetPublisherState() {
    IsPurchaseing = false;
    // Far enough in the past that the purchase lock and the same-item window are over from the
    // start.
    PrePaytime = PurchaseRequestTime = -1e9;
    Prepayidx = -1;
    Payposid = 0;
    IOSRepeatMaxNum = 0;
    LockRefusals = 0;
    ResetIOSPay();
    framenum = 0;
    ServConfDataState = 0;
    UserinfoGetedflag = false;
    QvConfData.clear();
    WxUseNativeRate = 50;
    JumpGameInfoList = "[]";
    std::copy(std::begin(kWxBannerCloseBtnOffXY), std::end(kWxBannerCloseBtnOffXY), WxBannerCloseBtnOffXY);
    std::copy(std::begin(kWxBannerNativeBtnOffXY), std::end(kWxBannerNativeBtnOffXY), WxBannerNativeBtnOffXY);
    screenshotState = 0;
    JSCall::_WxState = 0;
    // Only the pointer is dropped; the canvas is not destroyed here.
    FlyTextParent = nullptr;
}

}  // namespace ardenfall
