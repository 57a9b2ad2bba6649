#pragma once
// The publisher's HTTP requests, on "QvPrefab": event reports, ad-API reports, the partner's
// ad configuration, replays, the extra banned words and the mini-game pay query. Every
// request is one transfer on the shared HTTPS client; its answer is handled on the main
// thread in the frame after it ends. Nothing is retried, and a failure reaches the player
// nowhere: it hands "" (or false) to the one waiting, or is only logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/net/http_types.h"

namespace platform {
class HttpService;
struct Settings;
}  // namespace platform

namespace ardenfall {

class HttpClient : public engine::Component {
public:
    // Where the requests go ("https://host[:port]") and how long they may take.
    struct Endpoints {
        std::string reportBase = "https://report.ardenfall.example";
        std::string partnerBase = "https://partner.ardenfall.example";
        std::string gameBase = "https://game.ardenfall.example";
        std::string rootBase = "https://pay.ardenfall.example";
        std::string caFile;
        std::int32_t connectTimeoutMs = 10000;
        std::int32_t timeoutMs = 30000;
        // Event reports are fire-and-forget: they give up sooner than the rest.
        std::int32_t reportTimeoutMs = 10000;
        std::uint64_t maxReplyBytes = 1024 * 1024;
        std::int32_t maxConnections = 8;
    };
    // Takes the publisher hosts, the CA file and the limits of the settings; the next request
    // uses them.
    static void Configure(const platform::Settings& settings);
    static void Configure(Endpoints endpoints);
    static const Endpoints& endpoints();

    static HttpClient* instance;
    std::int32_t CurAnaid = -1;
    std::string Remark;
    std::string Nopreatedlist;
    bool havegetaddkey = false;
    // Kind of the ad-API report in flight; 0 none.
    std::int32_t AdvReporttype = 0;
    std::string AdvReportData;
    // The extra banned-word list ("|"-separated) the last download brought; read by the
    // sensitive-word check of the social layer.
    static inline std::string AddKeys;

    void awake() override;
    void onDestroy() override;

    // `delivered` (when given) hears whether the report server took the event: a 2xx
    // answering "1".
    void ReportData(std::int32_t curanaid, const std::string& remark, std::function<void(bool)> delivered = {});
    void ReoprtAdvApiData(std::int32_t type, const std::string& reportdata);
    void GetQvConfData();
    void Reportfightback(const std::string& data, const std::string& info, const std::string& id,
                         const std::string& type, std::function<void(bool)> completion = {});
    // The server stored an uploaded replay: a 2xx with the body "1" and nothing else (an empty
    // body or an error page is no success, whatever digits it holds).
    static bool UploadAccepted(const platform::HttpResponse& reply);
    void GetFightBack(const std::string& id, std::function<void(const std::string&)> completion,
                      const std::string& type);
    void GetIllegalWord();
    void DoIOSPay();
    void DoClearIOSPayState();

    // The paid product codes of a pay-query reply: the elements of its outermost "[...]"
    // list with their double quotes removed, those that are 32-bit decimal integers, in
    // order. A reply without such a list gives none.
    static std::vector<std::int32_t> PayCodesOf(const std::string& reply);
    // Requests started and not yet answered.
    static std::int32_t InFlight();
    // Forgets the shared client (between tests).
    static void Reset();

private:
    static platform::HttpService& service();
};

}  // namespace ardenfall
