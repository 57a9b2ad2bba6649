#pragma once
// Receiver of the mini-game host's messages ("JSCall"): each message's "#"-separated text
// is split and handed to the bridge, the user record or a shared flag. A message whose
// needed fields are missing or not integers is ignored as a whole. The game makes no
// outgoing mini-game calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace ardenfall {

class JSCall : public engine::Component {
public:
    static JSCall* instance;
    static inline std::string APPID;
    static inline std::string PayOfferid;
    static inline std::string AdvNativePosid[3];
    static inline std::int32_t _WxState = 0;
    static std::int32_t WxState() { return _WxState; }

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    // The group serial id and flag of a "ClaimAdv" text ("id#flag"; a missing flag is -2);
    // empty when a field that is there is not an integer.
    static std::optional<std::pair<std::int32_t, std::int32_t>> ReadClaimAdv(const std::string& text);

    // The host messages.
    static void ClaimAdv(const std::string& text);
    static void ClaimPurchase(const std::string& text);
    static void ClaimScreenshot(const std::string& text);
    static void ClaimOpenid(const std::string& text);
    static void ClaimWxOpenid(const std::string& text);
    static void UpdateWxState(std::int32_t state);
    static void SendToIosPayMsg(std::int32_t state);
    // "inviteNum#shareVersion": how many players this one has invited and the share version
    // the server announces; both must be whole numbers, the count not negative.
    static void ClaimInviteInfo(const std::string& text);
    // Where the invite data goes (the friends hub installs it); unset, the message is dropped.
    static inline std::function<void(std::int32_t inviteNum, std::int32_t shareVersion)> onInviteInfo;
    static void ClaimJumpInfo(const std::string&) {}
    static void ClaimNavigate(const std::string&) {}

    static std::string GetAdvNativeposid(std::int32_t bannermode);
    static std::string GetPayOfferid() { return PayOfferid; }

    // Routes the host messages for "JSCall" and the purchase messages for "QvPrefab" to
    // their receivers; the publisher start-up does it once.
    static void RegisterReceivers();
};

}  // namespace ardenfall
