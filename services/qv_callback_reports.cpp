// Event reports: which ids may go out, the publisher request, and the run, day and forever
// lists that keep once-only reports from repeating; the ad-API reports and the ad origin.
#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "services/gtools.h"
#include "services/http_client.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

// The exclusions of the server configuration come first, for every type. Then `forevertype` picks
// the list that must not hold the id: 0 this run, 1 today, 2 forever; other values check no list.
bool QvCallback::CanReport(std::int32_t reportid, std::int32_t forevertype) {
    // An empty channel code is found in any exclusion list.
    if (!UserData::ExcludeChannelid.empty() && UserData::ExcludeChannelid.find(Channel) != std::string::npos)
        return false;
    // Excluded scenes are looked up with a leading "#", so scene 1095 is searched as "#1095".
    std::string scene(1, '#');
    scene += UserData::AdvSceneid;
    if (!UserData::ExcludeSceneid.empty() && UserData::ExcludeSceneid.find(scene) != std::string::npos) return false;
    if (forevertype < 0) return true;
    const std::string* list = nullptr;
    if (forevertype == 0) list = &UserData::HaveReportedId;
    else if (forevertype == 1) list = &UserData::NoRepeatDay;
    else if (forevertype == 2) list = &UserData::NoRepeatForever;
    else return true;
    if (list->empty()) return true;
    std::string key(1, '#');
    key += std::to_string(reportid);
    return list->find(key) == std::string::npos;
}

void QvCallback::ReportData(int reportid, bool canpreat, int forevertype, bool needreportserver,
                            const std::string& remark) {
    ReportData(reportid, canpreat, forevertype, needreportserver, remark, {});
}

// `delivered` gets false at once when nothing is sent; otherwise it is handed to the HTTP client.
// With `needreportserver` false the id is still listed as reported.
void QvCallback::ReportData(int reportid, bool canpreat, int forevertype, bool needreportserver,
                            const std::string& remark, std::function<void(bool)> delivered) {
    if (!CanReport(reportid, forevertype) || !HttpClient::instance || IsEditor()) {
        if (delivered) delivered(false);
        return;
    }
    if (needreportserver) HttpClient::instance->ReportData(reportid, remark, std::move(delivered));
    else if (delivered) delivered(false);
    if (canpreat) return;
    // Listed when the request is handed over, without waiting for its result. Id 10002 with type 1
    // goes into both the run list and the day list.
    UserData::AddReportId(UserData::HaveReportedId, reportid);
    if (forevertype == 2) UserData::AddReportId(UserData::NoRepeatForever, reportid);
    else if (forevertype == 1) UserData::AddReportId(UserData::NoRepeatDay, reportid);
    // The run list is not part of the record, so type 0 needs no save.
    if (forevertype == 1 || forevertype == 2) UserData::Save();
}

// Login 5 on channel order 3 gives 305.
std::int32_t QvCallback::GenerateReportid() { return UserData::LoginNums + 100 * GetChannelOrderid(); }

// LoginDays is -1 until a record is loaded or started; that counts as day 1.
std::int32_t QvCallback::GetRetainDayNum() {
    if (UserData::LoginDays < 0) return 1;
    return Gtools::GetDiffDays(UserData::LoginDays, UserData::LastDays) + 1;
}

// A new record starts at ReportVersionid, while one stored without a version is set one below it,
// which keeps its user out.
bool QvCallback::IsUserOfCanReport() { return UserData::VersionFlag >= UserData::ReportVersionid; }

bool QvCallback::NeedReportApi() { return Channel == "huawei" && IsAdvUser(); }

bool QvCallback::NeedReportRemainData() { return NeedReportApi() || IsWeixin(); }

// Types 1 and 2 come from the retention reports of those days, type 3 from a delivered purchase
// with its price as data.
void QvCallback::ReportAdvApIData(std::int32_t type, const std::string& data) {
    if (!UserData::isLoaded) return;
    HttpClient* http = HttpClient::instance;
    if (type == 1) {
        // When this report cannot go out, the player is recorded as coming from no ad.
        if (NeedReportApi() && Channel == "huawei" && UserData::Usercode.size() >= 5 && http)
            http->ReoprtAdvApiData(1, data);
        else SaveAdvUserSceneInfo("0");
    } else if (type == 2) {
        if (NeedReportApi() && http) http->ReoprtAdvApiData(2, data);
    } else if (type == 3) {
        if (NeedReportApi() && UserData::LoginNums <= 30 && http) http->ReoprtAdvApiData(3, data);
    }
}

// Runs only while no origin is known, so the first one stays. "0" stores scene 1089, anything else
// 1095, the value IsAdvUser looks for.
void QvCallback::SaveAdvUserSceneInfo(const std::string& postype) {
    if (!UserData::AdvSceneid.empty()) return;
    UserData::AdvSceneid = postype == "0" ? "1089" : "1095";
    std::string trimmed = postype;
    for (std::size_t at; (at = trimmed.find("</br>")) != std::string::npos;) trimmed.erase(at, 5);
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    trimmed.erase(trimmed.begin(), std::find_if(trimmed.begin(), trimmed.end(), notBlank));
    // base() of the reverse search points just past the last character that is not blank, so only
    // the tail goes.
    trimmed.erase(std::find_if(trimmed.rbegin(), trimmed.rend(), notBlank).base(), trimmed.end());
    UserData::Wxquery = Channel + "|" + UserData::AdvSceneid + "|" + trimmed + "|" + UserData::Usercode;
    UserData::Save();
}

void QvCallback::ReportBattleState(std::int32_t sceneid, std::int32_t stepid, std::int32_t resultstate,
                                   std::int32_t usedtimes) {
    if (IsDebug() || !OnAndroid() || IsBT()) return;
    (void)callHost("ReportBattleState", {UserData::LoginNums, sceneid, stepid, resultstate, usedtimes});
}

// Covers days 1, 2, 3 and 7 only. The mini-game host is left out because ParseServerData reports
// its retention days.
void QvCallback::SendRetentionReports() {
    if (IsWeixin()) return;
    const std::int32_t d = GetRetainDayNum();
    const std::string remark = std::to_string(UserData::FinishBattleNum) + "|" + std::to_string(UserData::PayNum) +
                               "|" + std::to_string(UserData::TotalCharge) + "|" + std::to_string(UserData::LoginNums);
    if (d == 1 || d == 2) {
        // Asked here as well as in ReportData, so that the ad-API report is not repeated either
        // once the day's report went out.
        if (CanReport(10000 + d, 1) && NeedReportRemainData()) {
            ReportData(10000 + d, false, 1, true, remark);
            if (NeedReportApi()) ReportAdvApIData(d, std::to_string(d));
        }
    } else if (d == 3 || d == 7) {
        if (CanReport(10000 + d, 1) && NeedReportRemainData() && NeedReportApi())
            ReportData(10000 + d, false, 1, true, remark);
    }
}

}  // namespace ardenfall
