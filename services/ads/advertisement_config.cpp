/*
 * Maps place ids to background positions and corners to close-button offsets. The position table
 * is filled on first use, since both lookups call InitConfig themselves, and stays filled
 * afterwards. The offsets are read from QvCallback's tables at the time of the call.
 */
#include "services/ads/advertisement_config.h"

#include "services/qv_callback.h"

namespace ardenfall {

void advertisementConfig::InitConfig() {
    if (!BannerPosDic.empty()) return;
    struct Row {
        std::int32_t places[10];
        int count;
        float x, y;
    };
    // Places in one row share one position; count says how many of the ten entries are real, as
    // the rest are zero-filled.
    static constexpr Row kRows[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 0, 0},
        {{105, 115, 125, 135, 145}, 5, 0, 0},
        {{112}, 1, 0, 80},
        {{113}, 1, -220, 80},
        {{119}, 1, -230, -89},
        {{123}, 1, -230, 165},
        {{124, 144}, 2, 311, -50},
        {{139, 149}, 2, -279, -240},
        {{209, 219}, 2, -390, -135},
        {{235, 245}, 2, 0, -120},
        {{325}, 1, 0, -100},
        {{329}, 1, -230, -119},
    };
    for (const Row& row : kRows)
        for (int i = 0; i < row.count; ++i) BannerPosDic[row.places[i]] = {row.x, row.y};
}

bool advertisementConfig::CanUsePlaceid(std::int32_t placeid) {
    InitConfig();
    return BannerPosDic.count(placeid) > 0;
}

engine::Vec2 advertisementConfig::GetBannerPos(std::int32_t placeid) {
    InitConfig();
    const auto it = BannerPosDic.find(placeid);
    // The first row holds place 5, so at(5) finds its entry.
    return it != BannerPosDic.end() ? it->second : BannerPosDic.at(5);
}

// The left corners reuse the right ones with x negated: with {5, 6, 7, 8}, corner 3 gives (7, 8)
// and corner 0 gives (-7, 8).
std::int32_t advertisementConfig::OffsetOf(const std::int32_t (&t)[4], std::int32_t placeid, bool IsX) {
    switch (placeid) {
        case 2: return IsX ? t[0] : t[1];
        case 3: return IsX ? t[2] : t[3];
        case 1: return IsX ? -t[0] : t[1];
        default: return IsX ? -t[2] : t[3];
    }
}

std::int32_t advertisementConfig::GetWxBannerCloseBtnOffXY(std::int32_t placeid, bool IsX) {
    return OffsetOf(QvCallback::WxBannerCloseBtnOffXY, placeid, IsX);
}

std::int32_t advertisementConfig::GetWxNativeCloseBtnOffXY(std::int32_t placeid, bool IsX) {
    return OffsetOf(QvCallback::WxBannerNativeBtnOffXY, placeid, IsX);
}

}  // namespace ardenfall
