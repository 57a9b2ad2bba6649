#pragma once
// The armory screen as the armory's panels see it, for a scene that shows the panels without
// the screen: it opens the unlock panel for a locked card that is clicked, refreshes the team
// row, and shows tips in its canvas's tip panel. Page 1 is always the page shown.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "online/armory/armory_screen_port.h"

namespace engine {
class Object;
}

namespace ardenfall {

class MatchUnitImages;
class UnlockPanel;

class ArmoryPanelHost : public engine::Component, public ArmoryScreenPort {
public:
    UnlockPanel* unlockPanel = nullptr;
    MatchUnitImages* matchUnitImages = nullptr;
    // Widgets of this object's canvas.
    std::string tipPanel = "TipPanel";
    std::string tipText = "TipPanel/Text";
    std::string title = "Title";
    // The kind whose panel opens when the scene starts (NONE: none).
    UnitType openOnStart = UnitType::NONE;
    float tipSeconds = 2.0f;

    ArmoryPanelHost() = default;
    ArmoryPanelHost(const ArmoryPanelHost& o)
        : Component(o), unlockPanel(o.unlockPanel), matchUnitImages(o.matchUnitImages), tipPanel(o.tipPanel),
          tipText(o.tipText), title(o.title), openOnStart(o.openOnStart), tipSeconds(o.tipSeconds) {}

    void SelectUnit(UnitType type, MatchUnit* card) override;
    void ShowFirstPageUpgradebuttons() override {}
    void ShowUnlockAnimation(UnitType type, bool isCastle) override;
    std::map<std::string, bool>& UpgradeButtonsCanShow() override { return canShow_; }
    std::int32_t UnitNowPage() const override { return 1; }
    void SetChooseImage(UnitType type) override;
    void ShowTip(const std::string& text) override;

    // The text the tip panel shows now ("" when hidden).
    std::string ShownTip() const;

    // Dresses the list cards as the armory does: a card per kind, its lock mark by its state.
    void InitCards();
    // The list card under a world point, or null.
    MatchUnit* ListCardAt(engine::Vec3 world) const;

    void start() override;
    void update() override;

    static void registerComponent();

private:
    std::map<std::string, bool> canShow_;
};

}  // namespace ardenfall
