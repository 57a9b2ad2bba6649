#pragma once
// The ad layer's answers to the rest of the game: the publisher port's ad members read the
// rules and the slots of the ad controller, and rewarded videos, banners and interstitials
// asked through the rewarded-video port play at the host through the controller's slots.
#include <cstdint>
#include <string>

#include "services/ads/rewarded_video.h"
#include "services/publisher_port.h"

namespace ardenfall {

// The game's publisher port: the ad members answered by the ad controller, the report and
// record members by the bridge, the user record and the publisher requests.
class AdPublisherPort : public PublisherPort {
public:
    void ReportData(std::int32_t reportid, bool canpreat, std::int32_t forevertype, bool needreportserver,
                    const std::string& remark) override;
    void SaveBattleState(std::int32_t state, bool needadded) override;
    std::int32_t LoginNums() const override;
    void ReportBattleState(std::int32_t a, std::int32_t b, std::int32_t state, std::int32_t seconds) override;
    bool IsUserOfCanReport() const override;
    std::int32_t GetRetainDayNum() const override;
    std::int32_t FightBackTime() const override;
    void JugeNetState(std::int32_t check) override;
    void Reportfightback(const std::string& data, const std::string& info, const std::string& id,
                         const std::string& action) override;
    bool IsNeedReCheckUI() const override;
    bool IsAdvUser() const override;
    void ForceCloseHisQv(bool all) override;
    bool IsSupportOnlyAfterCheckOfNoRewardAdv() const override;
    bool IsSupportNoRewardAdv() const override;
    bool IsInReCheckState() const override;
    std::int32_t GetAdvCtrlType() const override;
    bool NoNeedAdvBg() const override;
    std::int32_t BannerShowId() const override;
    // 0 none, 1 a video, 2 an interstitial.
    std::int32_t AdvTypeForQvVideoInner() const override;
    void CreateCombinQv(const CombinQv& qv) override;
    void CreateVideo(std::int32_t showId, std::int32_t reward, std::int32_t bannerMode) override;
    void SetCanShowNoadv(bool value) override;
    void ShowShareBanner() override;
    void HideShareBanner() override;
};

// Rewarded videos (and the plain banner and interstitial) shown by the host app.
class HostRewardedVideo final : public RewardedVideoPort {
public:
    bool CreateVideo(std::int32_t showid, std::int32_t rewardnum, std::int32_t bannermode, AdvCallback advcallback,
                     std::int32_t delaytime, const std::string& tiptext, std::int32_t reporttype) override;
    bool IsVideoPending() const override;
    // The pending video's caller hears -1, as this port promises.
    void ForceCloseHisQv(bool hideBannerCanvas) override;
    bool ShowBanner(std::int32_t place, std::int32_t delayMs, std::int32_t mode) override;
    bool ShowInterstitial(std::int32_t place) override;
};

}  // namespace ardenfall
