#pragma once
// The flying archer NOKTARIS: an archer whose figure flies 3 units above its place on the
// ground, its wings beating on track 2 whatever the body shows, flapping while it flies with
// its bow drawn, with a shadow on the ground below it. Barricades do not stop it and it does
// not cheer. It draws, aims and shoots as the archer does, under its own AI.
#include <cstdint>
#include <string>

#include "battle/kinds/archer/archer.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class Noktaris : public Archer {
public:
    static constexpr const char* FLAP = "Noktaris-Flap";
    static constexpr const char* FLAP_BACKWARD = "Noktaris-Flap2";
    static constexpr const char* FLAP_REF = "Noktaris-Flap-ref";
    static constexpr const char* WINGS = "Noktaris-Run";
    static constexpr std::int32_t WING_TRACK = 2;
    // The figure's height above the unit's ground position.
    static constexpr float FLIGHT_HEIGHT = 3.0f;

    Noktaris() {
        type = Type::NOKTARIS;
        prefabType = Type::NOKTARIS;
    }

    // The shadow object on the ground under the unit (template).
    engine::Object* shadow = nullptr;

    static void registerComponents();

    void Init(Team* team) override;
    // A flyer passes over barricades.
    void PreventFromGoingPastBarricades() override {}
    void UpdateLogic() override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool useCampaignLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;
    bool CanCheer() const override { return false; }
    // The figure flies above the unit but sorts by the unit's place on the ground.
    void SetRenderLayer() override;
    std::int32_t GetAttackDamage() const override;

    // The body's stand or run on track 0, and the wing beat on track 2.
    void PlayStandAnimation();
    void PlayRunAnimation();
    // Stops the wings while the body neither runs nor stands.
    void StopAnimation();
    void AndRun() {}

    // What the body shows in a frame it may run: the flap table. `speed` is the body's speed
    // in 1/4096 units per second, `recentRun` a run command at most 2047/4096 s old,
    // `withFacing` the x velocity's sign (+1 for 0) equal to the facing.
    enum class Body { Keep, Stand, Run, Flap, FlapBackward };
    struct BodyChoice {
        Body body;
        std::int32_t tag;  // call-site tag of the body's state
    };
    static BodyChoice ChooseBody(bool running, std::int32_t speed, bool recentRun, bool drawing, bool withFacing,
                                 bool inUnitSelectAnimation);

    // Whether the shadow shows now: always, except when a level hides the unit from the local
    // player.
    bool ShadowShown() const;

private:
    void ClearBow(std::int32_t tag);
    void PlayFlap(const char* animation, std::int32_t tag);
    void UpdateShadow();
    void UpdateFlyerDrag();
};

// The flying archer's part of the kinds' registration: its component and the steered
// flyer's buttons.
void RegisterNoktarisKind();

}  // namespace ardenfall
