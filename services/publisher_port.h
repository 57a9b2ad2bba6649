#pragma once
// What the battle asks of the publisher's channel services beyond the channel identity
// (QvCallback): event reports, the review layout, the "tt" host's screen recorder and the
// WeChat side panel. The publisher layer installs its answers; until then, and after
// InstallPublisherPort(nullptr), nothing is reported, no review layout is required, there is
// no recorder and no side panel.
#include <cstdint>
#include <functional>
#include <string>

namespace ardenfall {

// What a screen-recording call asks the "tt" host to do.
enum class ScreenRecording : std::int32_t { START = 0, END = 1, SHARE = 2 };

class PublisherPort {
public:
    PublisherPort() = default;
    PublisherPort(const PublisherPort&) = delete;
    PublisherPort& operator=(const PublisherPort&) = delete;
    virtual ~PublisherPort() = default;

    // --- reports (QvCallback::ReportData)
    // An event report to the host and, when asked, to the publisher server. A report that
    // cannot repeat is sent once per run, per day (forevertype 1) or ever (2).
    virtual void ReportData(std::int32_t reportid, bool canpreat, std::int32_t forevertype, bool needreportserver,
                            const std::string& remark) {}

    // --- the ad layer (CombinQvManager)
    // The store's review layout is required (a WeChat build in review).
    virtual bool IsNeedReCheckUI() const { return false; }

    // --- the "tt" host's screen recorder (ROZoVadodev)
    // Whether the host's recorder exists.
    virtual bool HasScreenRecorder() const { return false; }
    virtual void ScreenRecordingLogic(ScreenRecording category) {}

    // --- the WeChat side panel of service buttons (ShareManager)
    virtual void ShowShareBanner() {}
    virtual void HideShareBanner() {}

    // --- results
    // UserData: counts a battle state; the player's login count.
    virtual void SaveBattleState(std::int32_t state, bool needadded) {}
    virtual std::int32_t LoginNums() const { return 0; }
    // QvCallback.
    virtual void ReportBattleState(std::int32_t a, std::int32_t b, std::int32_t state, std::int32_t seconds) {}
    virtual bool IsUserOfCanReport() const { return false; }
    virtual bool IsAdvUser() const { return false; }
    virtual std::int32_t GetRetainDayNum() const { return 0; }
    // The shortest match (seconds) whose replay is uploaded; 0 uploads none.
    virtual std::int32_t FightBackTime() const { return 0; }
    virtual void JugeNetState(std::int32_t check) {}
    // HttpClient::Reportfightback.
    virtual void Reportfightback(const std::string& data, const std::string& info, const std::string& id,
                                 const std::string& action) {}
    // CombinQvManager: pending ads, the banner slot and the ad offers.
    virtual void ForceCloseHisQv(bool all) {}
    virtual bool IsSupportOnlyAfterCheckOfNoRewardAdv() const { return false; }
    virtual bool IsSupportNoRewardAdv() const { return false; }
    virtual bool IsInReCheckState() const { return false; }
    virtual std::int32_t GetAdvCtrlType() const { return 0; }
    virtual bool NoNeedAdvBg() const { return false; }
    // The show id in the banner slot (advertisement::instance.BannerCombin); -1 when empty.
    virtual std::int32_t BannerShowId() const { return -1; }
    // The ad kind for the end-of-battle place: 0 none, 1 video, 2 other.
    virtual std::int32_t AdvTypeForQvVideoInner() const { return 0; }
    struct CombinQv {
        std::int32_t showId = 0;
        std::int32_t showType = 0;
        std::int32_t place = 0;
        std::int32_t delayMs = 0;
        std::int32_t bannerMode = 0;
        std::string tip;
        // Called with the result and the reward when the ad has played; may be empty.
        std::function<void(std::int32_t result, std::int32_t reward)> callback;
        std::int32_t reward = 0;
        std::int32_t reportType = 0;
        bool forceBanner = false;
        bool bannerStyleOnly = false;
    };
    virtual void CreateCombinQv(const CombinQv& qv) {}
    virtual void CreateVideo(std::int32_t showId, std::int32_t reward, std::int32_t bannerMode) {}
    // hudcommandas::CanShowNoadv.
    virtual void SetCanShowNoadv(bool value) {}
};

// The installed answers, else the inert base.
PublisherPort& Publisher();
// Null puts the inert base back. The port must outlive its installation.
void InstallPublisherPort(PublisherPort* port);

}  // namespace ardenfall
