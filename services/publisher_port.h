#pragma once
// What the battle asks of the publisher's channel services beyond the channel identity
// (QvCallback): event reports, the review layout, the "tt" host's screen recorder and the
// WeChat side panel. The publisher layer installs its answers; until then, and after
// InstallPublisherPort(nullptr), nothing is reported, no review layout is required, there is
// no recorder and no side panel.
#include <cstdint>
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
};

// The installed answers, else the inert base.
PublisherPort& Publisher();
// Null puts the inert base back. The port must outlive its installation.
void InstallPublisherPort(PublisherPort* port);

}  // namespace ardenfall
