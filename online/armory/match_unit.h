#pragma once
// The unit card: one unit kind as an animated skeleton preview in its skin and equipment, its
// lock state, a silhouette for kinds not yet available, and the kind's upgrade buttons. The
// armory's card roster, the unit-team row and its drags, and the lobby show kinds with it.
// The card is a world object: its previews, marks and buttons are child objects of the
// template, and its rectangle (`rectSize`, local units around its position) is what drags
// and drops test against.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "online/armory/armory_upgrade_button.h"
#include "frontend/showcase/base_animation_type.h"

namespace engine {
class Object;
}

namespace ardenfall {

class MatchUnitImages;
class MatchUnitPanel;
class SkeletonGraphic;
class Skin;

class MatchUnit : public engine::Component {
public:
    using AnimationName = BaseAnimationTypes::AnimationName;
    enum class Family : std::int32_t {
        Unit,
        Giant,
        Zombie,
        Lusemi,
        Bomber,
        Ripprider,
        Brammokan,
        Crawler,
        Tower,
        Ashen,
        ElementAir,
        ElementFire,
        ElementFireStorm,
        None,
    };
    static constexpr std::int32_t kFamilies = 13;

    // The thirteen previews, by family; the last five may be absent.
    SkeletonGraphic* unitSkeletonGraphic = nullptr;
    SkeletonGraphic* giantSkeletonGraphic = nullptr;
    SkeletonGraphic* zombieSkeletonGraphic = nullptr;
    SkeletonGraphic* lusemiSkeletonGraphic = nullptr;
    SkeletonGraphic* bomberSkeletonGraphic = nullptr;
    SkeletonGraphic* rippriderSkeletonGraphic = nullptr;
    SkeletonGraphic* brammokanSkeletonGraphic = nullptr;
    SkeletonGraphic* crawlerSkeletonGraphic = nullptr;
    SkeletonGraphic* towerSkeletonGraphic = nullptr;
    SkeletonGraphic* ashenSkeletonGraphic = nullptr;
    SkeletonGraphic* elementAirSkeletonGraphic = nullptr;
    SkeletonGraphic* elementFireSkeletonGraphic = nullptr;
    SkeletonGraphic* elementFireStormSkeletonGraphic = nullptr;
    engine::Object* towerDown = nullptr;
    MatchUnitImages* matchUnitImages = nullptr;
    MatchUnitPanel* matchUnitPanel = nullptr;
    UnitType type = UnitType::NONE;
    bool canDrag = false;
    bool canUseUpgrade = false;
    engine::Object* button = nullptr;
    std::int32_t isUnlock = 0;
    bool isMax = true;
    engine::Object* lockImage = nullptr;
    engine::Object* lockText = nullptr;
    engine::Object* blackImage = nullptr;
    bool canshow = true;
    static inline bool isDraging = false;
    AnimationName animationName = AnimationName::NONE;
    std::vector<ArmoryUpgradeButton> upgradeButtons;
    bool isCastle = false;
    // Drag state.
    engine::Vec3 beginPos{}, beginMousePos{};
    engine::Object* rectArea = nullptr;
    engine::Vec3 rectAreaUnit{};
    std::int32_t id = 0;
    bool AddOrDrop = true;
    std::int32_t index = 0;

    // Template data: the card's rectangle, the upgrade buttons' child paths and minimum
    // levels, and the skeletons of the stick-unit skins ("Skin=address"): our stick figures
    // keep one look per skeleton, so the preview takes the skeleton its skin names.
    engine::Vec3 rectSize{1, 1, 0};
    std::vector<std::string> upgradeButtonPaths;
    std::vector<std::int32_t> upgradeButtonMinLevels;
    std::vector<std::string> skinSkeletons;
    // Card layout figures are given in interface pixels; this many card units make one.
    float unitsPerPixel = 0.014f;

    MatchUnit() = default;
    MatchUnit(const MatchUnit& o);

    bool IsSelected() const;

    void Init(UnitType kind, bool needPlay, bool sameBig, bool showUnlock);
    void UpdatePreview(bool needPlay, bool sameBig);
    void UpdateState(bool showUnlock);
    void HideState();
    void SetScale(float x, float y, float z);
    void SetScale(float scale);
    void HideUpgrade();
    void ShowBlackImage();
    // None when the card shows no upgrade buttons; else the buttons shown, in order.
    std::optional<std::vector<ArmoryUpgradeButton>> InitUpgradeButtons();
    void UpdateUpgradeProgress();
    SkeletonGraphic* GetSkeletonGraphic(UnitType kind);
    void SetSkin(SkeletonGraphic* preview, UnitType kind, bool needPlay, bool sameBig, Skin* skin);

    // The gauge of an upgrade: level / max, the first level of "zazevovaro_sword" not counted.
    static float UpgradeFill(const std::string& upgrade);
    static Family FamilyOf(UnitType kind);
    // The preview shown now, or null.
    SkeletonGraphic* CurrentPreview() const;
    // The card's own rectangle in its parent's space: centre and size.
    engine::Vec3 LocalCentre() const;

    // Drags, with the pointer in world space (the team editor routes the pointer).
    void BeginDrag(engine::Vec3 pointer);
    void Drag(engine::Vec3 pointer);
    void EndDrag(engine::Vec3 pointer);
    bool IsInImage() const;
    std::int32_t GetImagePos() const;
    bool IsInDrop() const;

    void awake() override;
    void start() override;

    static void registerComponent();

private:
    SkeletonGraphic* FamilyPreview(Family family) const;
    // Sets a preview's scale relative to its template scale (a negative x mirrors it).
    void ScalePreview(SkeletonGraphic* preview, float x, float y, float z);
    SkeletonGraphic* current_ = nullptr;
    // The previews' scales as the template sets them: the card's scales are relative to these.
    std::vector<engine::Vec3> baseScales_;
};

}  // namespace ardenfall
