#pragma once
// The process-wide skin store: the unit skins of each skinnable kind and the statue
// skins, loaded from the catalog labels "skins" and "statueskins" on the first Init.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/match/loadout.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/task.h"

namespace ardenfall {

class SkinShopController {
public:
    struct SkinSaveData {
        std::map<std::int32_t, std::string> currentSkinForEachUnit;  // unit kind → skin name
    };

    static SkinShopController& Instance();
    // First call loads both labels, each awaited in turn; later calls complete at once.
    engine::Task<> Init();
    bool IsLoadEnd() const { return !skinsByUnit.empty(); }

    // The empty skin: every flag off, no attachments.
    Skin* None() { return &_none; }
    // The skins of a skinnable kind; null for any other kind.
    const std::vector<Skin*>* GetSkins(UnitType kind) const;
    // The skin of that name in the list, else the empty skin.
    Skin* GetSkinFromName(const std::vector<Skin*>* list, std::string_view name);
    // The unit skin in use for the kind, else the empty skin.
    Skin* GetCurrentSkin(UnitType kind);
    // A match loadout's choice as the kind's skin record.
    Skin* SkinFromChoice(UnitType kind, const SkinChoice& choice);
    static bool IsSkinnable(UnitType kind);

    std::map<std::int32_t, std::vector<Skin*>> skinsByUnit;
    std::vector<Skin*> statueSkins;
    SkinSaveData skinSaveData;
    Skin _none;

    static void Reset();
    static void registerComponents();

    SkinShopController();

private:
    bool initStarted_ = false;
    static inline std::unique_ptr<SkinShopController> instance_;
};

}  // namespace ardenfall
