#pragma once
// The bridge to the host store's channel SDK: channel identity and feature switches.
#include <cstdint>
#include <string>

namespace ardenfall {

class QvCallback {
public:
    // Channel code of the build: "demo" marks the developer build, "wx" the WeChat host,
    // "tt" the ByteDance host.
    static std::string Channel;
    // Online protocol version.
    static std::int32_t onlineVesion;
    // The platform identity: "Android", "WebGL", "WindowsEditor" or the desktop's name.
    static std::string platform;

    static bool IsDebug() { return Channel == "demo" && platform == "Android"; }
    static bool IsEditor() { return platform == "WindowsEditor"; }
    static bool IsWeixin() { return Channel == "wx" && platform == "WebGL"; }
    static bool IsBT() { return Channel == "tt"; }
};

}  // namespace ardenfall
