/*
 * Holds the fixed table of host calls and finds an entry by name. The host link checks a call's
 * name and arguments against it before sending, so a method without an entry here is refused.
 */
#include "services/host_call.h"

namespace ardenfall {

const std::vector<HostMethod>& HostMethods() {
    // Each entry has one kind letter per argument, in order: "isis" is integer, text, integer,
    // text.
    static const std::vector<HostMethod> methods = {
        {"GetChannelState", "", 's'},
        {"SetLanguageid", "", 'i'},
        {"JugeNetState", "i", 'i'},
        {"SplashOver", "", 'b'},
        {"GetAndroidUsercode", "", 's'},
        {"GetPrivacyInfo", "i", 's'},
        {"GetQvControlPara", "", 'i'},
        {"Jin_IsSuppotQv", "", 'i'},
        // showid, showtype, forcemask, placeid, "", -1, -1, -1, bannermode, rectangle
        {"ShowAdv", "iiiisiiiis", 'i'},
        {"CloseAdv", "ii", 'i'},
        {"QvgroupHaveOver", "i", 'b'},
        {"GetAndroidNativeCtrltype", "", 'i'},
        // purchasetype, paycode, payposid, attachstr
        {"ShowPurchase", "isis", 'i'},
        {"RepairPurchase", "", 'i'},
        // login count, sceneid, stepid, resultstate, usedtimes
        {"ReportBattleState", "iiiii", 'i'},
        {"AddQvFreePackage", "", 'b'},
        {"ClaimChannelGift", "s", 'i'},
        {"JumpToGamecenter", "", 'i'},
        {"GetNewVersionInfo", "", 's'},
    };
    return methods;
}

const HostMethod* FindHostMethod(std::string_view name) {
    // The table is static and const, so the pointer returned stays valid while the program runs.
    for (const auto& m : HostMethods())
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace ardenfall
