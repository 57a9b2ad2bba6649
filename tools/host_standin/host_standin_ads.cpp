// The stand-in's ad side: it "plays" the ads the game asks for and answers their results.
#include <algorithm>

#include "tools/host_standin/host_standin.h"

namespace ardenfall_tools {

void HostStandin::setAdOptions(AdOptions options) {
    std::lock_guard lock(mutex_);
    adOptions_ = options;
    if (!groupIdsStarted_) nextGroupId_ = options.firstGroupId;
}

void HostStandin::setAdFault(AdFault fault) {
    std::lock_guard lock(mutex_);
    adFault_ = fault;
}

void HostStandin::postAdMessage(const std::string& method, const std::string& arg) {
    {
        std::lock_guard lock(mutex_);
        adMessages_.emplace_back(method, arg);
    }
    // The mini-game host tells an ad's end to "JSCall" as "ClaimAdv".
    post(options_.miniGame && method == "ClaimAdv" ? "JSCall" : "QvPrefab", method, arg);
}

std::vector<std::pair<std::string, std::string>> HostStandin::adMessages() const {
    std::lock_guard lock(mutex_);
    return adMessages_;
}

std::vector<int> HostStandin::openAds() const {
    std::lock_guard lock(mutex_);
    return openAds_;
}

// Called with mutex_ held, arguments already checked against the method table.
bool HostStandin::answerAd(const std::string& method, const nlohmann::json& args, Answer& out) {
    if (method == "GetQvControlPara") {
        out = {true, adOptions_.controlWord, {}};
    } else if (method == "Jin_IsSuppotQv") {
        out = {true, adOptions_.supported, {}};
    } else if (method == "GetAndroidNativeCtrltype") {
        out = {true, adOptions_.nativeCtrlType, {}};
    } else if (method == "QvgroupHaveOver") {
        const int id = args[0].get<int>();
        out = {true, std::find(openAds_.begin(), openAds_.end(), id) == openAds_.end(), {}};
    } else if (method == "CloseAdv") {
        const int id = args[0].get<int>();
        if (args[1].get<int>() != 3) {
            out = {false, {}, "CloseAdv takes the close kind 3"};
            return true;
        }
        openAds_.erase(std::remove(openAds_.begin(), openAds_.end(), id), openAds_.end());
        // A closed ad sends no result any more.
        dueAdResults_.erase(std::remove_if(dueAdResults_.begin(), dueAdResults_.end(),
                                           [id](const DueAdResult& r) { return r.groupId == id && !r.repeat; }),
                            dueAdResults_.end());
        out = {true, 0, {}};
    } else if (method == "ShowAdv") {
        const int showtype = args[1].get<int>();
        const std::string rect = args[9].get<std::string>();
        if (showtype < 1 || showtype > 3 || std::count(rect.begin(), rect.end(), '#') != 3) {
            out = {false, {}, "ShowAdv: show type 1..3 and a rectangle x#y#w#h"};
            return true;
        }
        if (adFault_ == AdFault::Refuse) {
            out = {true, -1, {}};
            return true;
        }
        groupIdsStarted_ = true;
        const int id = nextGroupId_++;
        openAds_.push_back(id);
        if (showtype != 3 && adFault_ != AdFault::Drop) {
            const int flag = adFault_ == AdFault::FlagZero ? 0 : adFault_ == AdFault::FlagFail ? -1 : 1;
            const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(adOptions_.resultDelayMs);
            dueAdResults_.push_back({due, id, flag});
            if (adFault_ == AdFault::Duplicate) dueAdResults_.push_back({due + std::chrono::milliseconds(50), id, flag, true});
        }
        out = {true, id, {}};
    } else {
        return false;
    }
    return true;
}

void HostStandin::flushDueAdResults() {
    std::vector<DueAdResult> due;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = dueAdResults_.begin(); it != dueAdResults_.end();) {
            if (it->due <= now) {
                due.push_back(*it);
                it = dueAdResults_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& r : due) {
        if (options_.miniGame) postAdMessage("ClaimAdv", std::to_string(r.groupId) + "#" + std::to_string(r.flag));
        else postAdMessage("DoQvCallBack", "0#" + std::to_string(r.groupId) + "#0#" + std::to_string(r.flag));
    }
}

}  // namespace ardenfall_tools
