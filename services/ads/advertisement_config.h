#pragma once
// Where a banner's background sits on the ad canvas, by place id, and the WeChat forms'
// close-button offsets. A place id reads as digits: units = anchor (keypad layout, 0 =
// centre), tens of (place mod 100) = background style, hundreds = a variant with its own offset.
#include <cstdint>
#include <map>

#include "engine/render/vec2.h"

namespace ardenfall {

class advertisementConfig {
public:
    // Anchored position (x, y) of the background, in canvas units.
    static inline std::map<std::int32_t, engine::Vec2> BannerPosDic;

    static void InitConfig();
    static bool CanUsePlaceid(std::int32_t placeid);
    // The place's entry, or place 5's for a place the table lacks.
    static engine::Vec2 GetBannerPos(std::int32_t placeid);
    // Offsets of the close button at corner `placeid` (CloseBtnPlaceid) for the WeChat banner
    // and native forms; the server configuration may have replaced the tables' values.
    static std::int32_t GetWxBannerCloseBtnOffXY(std::int32_t placeid, bool IsX);
    static std::int32_t GetWxNativeCloseBtnOffXY(std::int32_t placeid, bool IsX);
    // The same rule over any four-number table.
    static std::int32_t OffsetOf(const std::int32_t (&table)[4], std::int32_t placeid, bool IsX);
};

}  // namespace ardenfall
