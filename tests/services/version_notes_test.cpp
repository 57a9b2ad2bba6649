// The version notes' history and the privacy notice: the merge rules as a table, then both
// against our host stand-in over the loopback link, with the store in a real database.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "services/host_call.h"
#include "services/host_link.h"
#include "services/privacy_notice.h"
#include "services/qv_callback.h"
#include "services/version_info.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;

namespace {

// Checks how the host's version notes become a stored history and then the panel's text. A history
// is a list of entries parted by "|", newest first, and an entry is a version followed by its
// notes, each after a "#". The first tests call VersionInfo::Merge and Render directly on strings.
// The VersionNotesOnHost tests run a HostStandin, install the link to it and go the whole way: the
// host's answer is merged with the history in the database, stored if it changed, and rendered.
// The last test uses the same link for the privacy texts.
std::string Entries(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : "|") + e;
    return out;
}

// Matches do not overlap, since the search goes on behind the last one. `what` must not be empty,
// or the search would never move on.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

const std::string kFirst = VersionInfo::kFirstRelease;

struct MergeCase {
    const char* name;
    std::string answer, stored;
    std::string history;  // what is returned
    // The expected value of Merge's `changed` argument.
    bool stores;
};

TEST(VersionNotes, MergeRules) {
    // One entry more than fits beside a new one, so a merge has to drop something.
    const std::string six = Entries({"6.0#n6 note", "5.0#n5 note", "4.0#n4 note", "3.0#n3 note", "2.0#n2 note", "1.0#n1 note"});
    // The result holds six entries at most: above six stored ones, 7.0 pushes out 2.0, the second
    // oldest, while 1.0 stays at the end. A version counts as known if its text occurs anywhere in
    // the first entry, which is why "2.1" is found in a note of 3.0. A bar in a note becomes a
    // slash because the bar parts entries.
    const std::vector<MergeCase> cases = {
        {"a short note on a new device gets the default notes and the first release",
         "2024.2.0#新关卡", "", "2024.2.0#优化关卡#修正伙伴们反馈的Bug|" + kFirst, true},
        {"a version with no notes at all", "2024.2.0", "", "2024.2.0#优化关卡#修正伙伴们反馈的Bug|" + kFirst, true},
        {"a long note is kept as the host wrote it", "2024.3.0#新的模式：夺塔之战", "",
         "2024.3.0#新的模式：夺塔之战|" + kFirst, true},
        {"the same version again stores nothing", "2024.2.0#新关卡", "2024.2.0#优化关卡|" + kFirst,
         "2024.2.0#优化关卡|" + kFirst, false},
        {"six entries: the new one, the four newest and the oldest", "7.0#n7 long note", six,
         Entries({"7.0#n7 long note", "6.0#n6 note", "5.0#n5 note", "4.0#n4 note", "3.0#n3 note", "1.0#n1 note"}), true},
        {"five entries keep all five", "7.0#n7 long note",
         Entries({"5.0#n5 note", "4.0#n4 note", "3.0#n3 note", "2.0#n2 note", "1.0#n1 note"}),
         Entries({"7.0#n7 long note", "5.0#n5 note", "4.0#n4 note", "3.0#n3 note", "2.0#n2 note", "1.0#n1 note"}), true},
        {"a version named in the first entry's notes counts as stored", "2.1#a long new note",
         "3.0#fixes since 2.1 and more|" + kFirst, "3.0#fixes since 2.1 and more|" + kFirst, false},
        {"a first entry of three characters counts as no history", "2024.2.0#a long note", "abc|" + kFirst,
         "2024.2.0#a long note|" + kFirst, true},
        {"an empty version changes nothing", "#新的关卡#更快的战斗", "3.0#x|" + kFirst, "", false},
        {"a lone hash changes nothing", "#", "3.0#x|" + kFirst, "", false},
        {"an empty answer changes nothing", "", "3.0#x|" + kFirst, "", false},
        {"a bar in the host's text cannot split its entry", "8.0#fixed a|b bug", "",
         "8.0#fixed a/b bug|" + kFirst, true},
    };
    for (const auto& c : cases) {
        std::string version;
        // Starts as true so that Merge has to clear it itself in the cases that store nothing.
        bool changed = true;
        EXPECT_EQ(VersionInfo::Merge(c.answer, c.stored, version, changed), c.history) << c.name;
        EXPECT_EQ(changed, c.stores) << c.name;
    }
}

TEST(VersionNotes, RenderingMarksEachVersionAndNote) {
    const std::string text = VersionInfo::Render("2024.2.0#优化关卡#修正伙伴们反馈的Bug|" + kFirst);
    EXPECT_EQ(Count(text, "<size=20>V"), 2u);
    EXPECT_EQ(Count(text, "<color=#FF0000>\t\t·</color>"), 7u);  // two notes, then the first release's five
    // Takes the first line with its line break. If there were none, npos + 1 would wrap to 0 and
    // the empty result would fail the comparison.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "<color=#0000FF><size=20>V2024.2.0:</size></color>\n");
    EXPECT_EQ(VersionInfo::Render(""), "<color=#0000FF>暂无版本信息</color>\n");
    // The host's own angle brackets show as text, not as markup.
    const std::string odd = VersionInfo::Render("1.0<b>#<color=#00FF00>green</color>");
    // Both inputs have one version and two notes, so they get the same tags from Render. Equal
    // counts mean that none of the three "<" in the odd input came through.
    EXPECT_EQ(Count(odd, "<"), Count(VersionInfo::Render("1.0#x#y"), "<"));  // its "#" makes two notes
}

constexpr const char* kToken = "pairing-token-of-the-version-notes";

class VersionNotesOnHost : public testing::Test {
protected:
    void SetUp() override {
        QvCallback::Reset();
        // The name holds only the process id, so all tests of this class use one path; the file is
        // removed before and after each.
        file_ = std::filesystem::temp_directory_path() /
                ("ardenfall-version-notes-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file_);
        Open();
        HostStandin::Options o;
        o.pairingToken = kToken;
        o.versionInfo = "2026.12.0#新的模式：无尽之夜与夺塔之战#战役地图上的新关卡与奖励";
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        platform::Settings settings;
        settings.host.mode = "channel-sdk";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = 400;
        settings.host.pairingToken = platform::Secret(kToken);
        HostLink::Install(settings);
        // The platform and channel decide whether the host is asked at all. Android with an empty
        // channel does ask; the combinations in BuildsThatAskNoHostShowTheEmptyLine do not.
        QvCallback::platform = "Android";
        QvCallback::Channel = "";
    }
    void TearDown() override {
        HostLink::Uninstall();
        standin.reset();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        GamePrefs::setStore(nullptr);
        prefs.reset();
        std::filesystem::remove(file_);
    }
    void Open() {
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        GamePrefs::setStore(prefs.get());
    }
    void Restart() {
        GamePrefs::setStore(nullptr);
        prefs.reset();
        Open();
    }
    std::string Stored() const { return prefs->hasKey(VersionInfo::kStoreKey) ? prefs->getString(VersionInfo::kStoreKey) : ""; }

    std::filesystem::path file_;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<HostStandin> standin;
};

TEST_F(VersionNotesOnHost, TheHostsNotesAreStoredOnceAndSurviveARestart) {
    const std::string first = VersionInfo::GetNewVersionInfo();
    EXPECT_EQ(first, "2026.12.0#新的模式：无尽之夜与夺塔之战#战役地图上的新关卡与奖励|" + kFirst);
    EXPECT_EQ(QvCallback::CurVersionid, "2026.12.0");
    Restart();
    EXPECT_EQ(Stored(), first);
    // The host repeats its version, so the history comes back unchanged, with no second entry for
    // it.
    EXPECT_EQ(VersionInfo::GetNewVersionInfo(), first);
    // A newer version goes on top, the older history below it.
    standin->setVersionInfo("2027.1.0#新的英雄与魔法");
    EXPECT_EQ(VersionInfo::GetNewVersionInfo(), "2027.1.0#新的英雄与魔法|" + first);
    // The host is asked again here, but 2027.1.0 is already on top. The three headings are that
    // version, 2026.12.0 and the first release.
    EXPECT_EQ(Count(VersionInfo::FormatVersioninfo(), "<size=20>V"), 3u);
}

TEST_F(VersionNotesOnHost, TheHostsFaultsLeaveTheHistoryAsItWas) {
    // One good answer comes first, so that there is a history and a CurVersionid for the faults to
    // leave alone.
    ASSERT_NE(VersionInfo::GetNewVersionInfo(), "");
    const std::string kept = Stored();
    struct Case {
        const char* name;
        HostStandin::Fault fault;
        bool throws;
        std::string shown;  // the first line the panel shows
    };
    const std::string empty = VersionInfo::kEmpty;
    // A failed or oversized call throws, and `shown` is then not read. An answer without a version
    // is no error: it gives an empty history, as in MergeRules, which renders as the empty line.
    const std::vector<Case> cases = {
        {"refused", {HostStandin::FaultKind::Refuse, 0, {}}, true, ""},
        {"dropped", {HostStandin::FaultKind::Drop, 0, {}}, true, ""},
        {"empty version", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::EmptyVersion}, false, empty},
        {"a lone hash", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::HashOnly}, false, empty},
        {"oversized", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::Overlong}, true, ""},
    };
    for (const auto& c : cases) {
        // Each case must meet its own fault only, not one left from the case before.
        standin->clearFaults();
        standin->setFault("GetNewVersionInfo", c.fault);
        if (c.throws) {
            EXPECT_THROW(VersionInfo::FormatVersioninfo(), HostError) << c.name;
        } else {
            EXPECT_EQ(VersionInfo::FormatVersioninfo(), c.shown) << c.name;
        }
        // Checked after both outcomes: neither an exception nor an empty answer may touch the
        // stored history or the current version.
        EXPECT_EQ(Stored(), kept) << c.name;
        EXPECT_EQ(QvCallback::CurVersionid, "2026.12.0") << c.name;
    }
    // A five-character note is replaced by the default ones.
    standin->clearFaults();
    standin->setFault("GetNewVersionInfo", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::ShortNote});
    // rfind from position 0 tests the beginning of the text: the new entry with its default notes,
    // directly above the older 2026.12.0.
    EXPECT_EQ(VersionInfo::GetNewVersionInfo().rfind("2026.12.1#优化关卡#修正伙伴们反馈的Bug|2026.12.0#", 0), 0u);
}

TEST_F(VersionNotesOnHost, BuildsThatAskNoHostShowTheEmptyLine) {
    for (const auto& [platform, channel] : std::vector<std::pair<std::string, std::string>>{
             {"WebGL", "wx"}, {"Android", "tt"}, {"Android", "demo"}, {"Linux", ""}}) {
        QvCallback::platform = platform;
        QvCallback::Channel = channel;
        const std::string before = QvCallback::CurVersionid;
        EXPECT_EQ(VersionInfo::FormatVersioninfo(), VersionInfo::kEmpty) << platform << "/" << channel;
        EXPECT_EQ(QvCallback::CurVersionid, before);
        EXPECT_EQ(Stored(), "");
    }
}

TEST_F(VersionNotesOnHost, ThePrivacyTabsShowTheHostsTextsUnderTheirTitles) {
    engine::ui::Widget panel("PrivacyPopup");
    engine::ui::Text title, body;
    privacy notice;
    // The notice works on plain pointers to these widgets. They are declared before it and so
    // outlive it.
    notice.panel = &panel;
    notice.title = &title;
    notice.context = &body;
    const std::vector<std::pair<int, std::string>> titles = {
        {0, "隐私政策"}, {1, "服务协议"}, {2, "个人信息收集清单"}, {3, "第三方信息共享清单"}, {7, "信息"}, {-1, "信息"}};
    for (const auto& [type, name] : titles) {
        notice.ShowContext(type);
        EXPECT_EQ(title.text, name) << type;
        // Types outside 0 to 3 get the general title and no text.
        EXPECT_EQ(body.text.empty(), type < 0 || type > 3) << type;
        // With rich text off, markup in the host's text is shown as written.
        EXPECT_FALSE(body.style.richText);
    }
    std::vector<int> asked;
    for (const auto& c : standin->calls())
        if (c.method == "GetPrivacyInfo") asked.push_back(c.args[0].get<int>());
    // The unknown types 7 and -1 are sent to the host too, each once and in the order of the taps.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 7, -1}));
    // Showing the panel starts on the first notice; closing hides it.
    panel.active = true;
    // The loop ended on type -1, so the title has to change back to that of type 0.
    notice.Shown();
    EXPECT_EQ(title.text, "隐私政策");
    notice.HidePrivacy();
    EXPECT_FALSE(panel.active);
    // A host that does not answer leaves the body empty rather than failing the tap.
    standin->setFault("GetPrivacyInfo", {HostStandin::FaultKind::Refuse, 0, {}});
    EXPECT_NO_THROW(notice.ShowContext(1));
    // In the loop above, type 1 filled the body, so an empty one here comes from the refused call
    // and not from the type.
    EXPECT_EQ(body.text, "");
}

}  // namespace
