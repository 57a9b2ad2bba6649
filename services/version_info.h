#pragma once
// The version notes the host reports, kept as a short history in the preferences store
// ("verinfo": entries newest first, separated by "|"; an entry's fields by "#", the first
// being the version) and rendered as marked-up text for the version panel.
#include <string>
#include <string_view>

namespace ardenfall {

class VersionInfo {
public:
    static constexpr const char* kStoreKey = "verinfo";
    static constexpr std::size_t kMaxEntries = 6;
    // An entry longer than this (an oversized host answer) is cut.
    static constexpr std::size_t kMaxEntryBytes = 2048;
    // Written after the newest entry while there is no history yet.
    static constexpr const char* kFirstRelease =
        "2022.1.0(全新版本首版)#全新模式：周任务,一周双战#全新模式: 夺塔之战,生死相争.#激励关卡：经典模式全面升级"
        "#新的英雄:以圣骑士图尔为首#全新的魔法";
    // The notes of a version whose host gave none worth showing.
    static constexpr const char* kDefaultNotes = "#优化关卡#修正伙伴们反馈的Bug";
    static constexpr const char* kEmpty = "<color=#0000FF>暂无版本信息</color>\n";

    // Asks the host for the running version's notes (Android outside the developer, WeChat
    // and "tt" builds; "" elsewhere), adds them once to the stored history and returns it ("" when
    // there is nothing to show). A host failure reaches the caller with the store untouched.
    static std::string GetNewVersionInfo();
    // The history as the panel's text: each version a blue heading, each note a red bullet.
    static std::string FormatVersioninfo();

    // The history after the host's `answer` is merged into the `stored` one; `changed`
    // tells whether it must be stored. `version` gets the answer's version ("" = nothing to add).
    static std::string Merge(std::string_view answer, std::string_view stored, std::string& version, bool& changed);
    static std::string Render(std::string_view history);
};

}  // namespace ardenfall
