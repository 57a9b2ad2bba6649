#pragma once
// The process-wide skin store: the unit skins of each skinnable kind and the statue
// skins, loaded from the catalog labels "skins" and "statueskins" on the first Init, and
// the player's bought and chosen skins, saved as "skinData".
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
    static constexpr const char* kKey = "skinData";
    static constexpr const char* kNoneName = "Default";

    // {"currentSkins":{"<kind>":"<skin>"},"purchasedSkins":{"<kind>":["<skin>",...]}}, kinds by
    // their member names. An unreadable text is kept aside and never written over.
    struct SkinSaveData {
        std::map<std::int32_t, std::string> currentSkinForEachUnit;            // unit kind → skin name
        std::map<std::int32_t, std::vector<std::string>> purchasedSkins;      // unit kind → bought, in order
        bool loaded = false;

        // Reads the record once, the first time a preferences store is there; a missing
        // record is written empty.
        void Load();
        std::string RecordText() const;
        // Stages the record for the caller's commit.
        void Stage() const;
        // Stages and commits.
        bool Save() const;
    };

    static SkinShopController& Instance();
    // First call loads both labels, each awaited in turn; later calls complete at once.
    engine::Task<> Init();
    bool IsLoadEnd() const { return !skinsByUnit.empty(); }

    // The empty skin "Default": every flag off, no attachments, free.
    Skin* None() { return &_none; }
    // The skins of a skinnable kind (the statue skins for STATUE); null for any other kind
    // and before they are loaded.
    const std::vector<Skin*>* GetSkins(UnitType kind) const;
    // The unit skins (no statue skins) of the kind, as a new list.
    std::vector<Skin*> GetUnitSkins(UnitType kind) const;
    static bool IsStatueUnitType(UnitType kind) { return kind == UnitType::STATUE; }
    // The skin of that name in the list, else the empty skin.
    Skin* GetSkinFromName(const std::vector<Skin*>* list, std::string_view name);
    // The skin of that name among the kind's skins; null when it is not one of them.
    Skin* FindSkin(UnitType kind, std::string_view name) const;

    // Gems a skin costs (0 for the empty skin and skins without a price).
    std::int32_t Cost(const Skin* skin) const;
    std::int32_t Cost(UnitType kind, std::string_view name) const;

    // Owned: the empty skin, a free skin of the loaded list, or one bought. A name that is not
    // among the loaded skins is not owned.
    bool IsPurchased(UnitType kind, std::string_view skinName);
    bool IsPurchased(const Skin* skin);
    // Buys (or, `isFree`, gives) the skin and makes it the kind's current one: the gems and the
    // skin land in one commit. True when owned afterwards; false without enough gems, before
    // the skins are loaded, or for a name that is not one of the kind's skins.
    bool Purchase(UnitType kind, std::string_view skinName, bool isFree);
    bool Purchase(const Skin* skin, bool isFree);
    // Makes an owned skin the kind's current one and saves; false (nothing saved) otherwise.
    bool SetSkin(UnitType kind, std::string_view skinName, bool isUserAction = true);

    // The chosen skin of the kind; without a choice the first free skin is chosen and saved.
    // May be a statue skin (for STATUE).
    Skin* GetCurrentBaseSkin(UnitType kind);
    // The unit skin in use for the kind, else the empty skin. Reads only: the battle asks.
    Skin* GetCurrentSkin(UnitType kind);
    // A match loadout's choice as the kind's skin record.
    Skin* SkinFromChoice(UnitType kind, const SkinChoice& choice);
    static bool IsSkinnable(UnitType kind);

    // The attachment a skin puts in a skeleton slot ("weapon", "bag", "helm", "Quiver1",
    // "Arrow1") at an upgrade level: the last one past the list's end, "" for an empty list,
    // none for another slot or a kind without skins.
    std::optional<std::string> GetAttachment(UnitType kind, std::string_view skin, std::string_view slot,
                                             std::int32_t level);
    static const std::vector<std::string>* SlotAttachments(const Skin& skin, std::string_view slot);

    std::map<std::int32_t, std::vector<Skin*>> skinsByUnit;
    std::vector<Skin*> statueSkins;
    // Prices by skin name, filled from the templates' SkinOffer.
    std::map<std::string, std::int32_t, std::less<>> skinCosts;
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
