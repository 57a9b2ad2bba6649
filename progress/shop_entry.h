#pragma once
// How other screens ask the shop to open: the tab it opens on and where its buttons lead.
// Kept below the store screens so that the menus set them without seeing the shop itself.

namespace ardenfall {

struct ShopEntry {
    static inline bool shouldOpenGemShop = false;
    static inline bool shouldOpenSkinShop = false;
    static inline bool shouldOpenChestsShop = false;
    static inline bool IsBackButtonRedirectingToMap = false;
    static inline bool IsReadyButtonRedirectingToArmoryForEndlessGhouls = false;
};

}  // namespace ardenfall
