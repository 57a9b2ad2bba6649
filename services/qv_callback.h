#pragma once
// The bridge to the host store's channel SDK: channel identity and feature switches, the
// host calls the start-up makes, and the persistent "QvPrefab" object that host messages
// are addressed to. Off Android there is no host: every host call answers "".
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class QvCallback : public engine::Component {
public:
    // Channel code of the build: "demo" marks the developer build, "wx" the WeChat host,
    // "tt" the ByteDance host.
    static std::string Channel;
    // Online protocol version.
    static std::int32_t onlineVesion;
    // The app's version id, until the host's version information replaces it.
    static std::string CurVersionid;
    // The platform identity: "Android", "WebGL", "WindowsEditor" or the desktop's name.
    static std::string platform;

    // Channel state read from the host ("#"-separated; missing fields keep these).
    static bool isChineseOnly;
    static bool isReview;
    static bool isSupportAd;
    static std::int32_t gameIndex;
    static bool channelStateRead;
    // The single instance on "QvPrefab", or null.
    static QvCallback* instance;

    // The host's static methods of com.tarnvale.tools.SdkManager: method name -> answer.
    // Unset (as everywhere but on an Android host) means every call answers "".
    static std::function<std::string(const std::string& method)> hostCall;

    static bool IsDebug() { return Channel == "demo" && platform == "Android"; }
    static bool IsEditor() { return platform == "WindowsEditor"; }
    static bool IsWeixin() { return Channel == "wx" && platform == "WebGL"; }
    static bool IsBT() { return Channel == "tt"; }

    // Creates the persistent publisher objects ("QvPrefab", "JSCall", "ROZoVadodev") once.
    static void InitQvPrefab();
    // Reads the channel state from the host and applies the interface language.
    static void GetChannelState();
    // Tells the host the splash is over; true off the host or when the call fails.
    static bool SplashOver();
    // Forgets the channel state and the instance (between tests).
    static void Reset();

    void awake() override;
    void onDestroy() override;

private:
    static std::string callHost(const std::string& method);
    // False (logged) when the channel's language has no texts.
    static bool applyLanguage();
};

}  // namespace ardenfall
