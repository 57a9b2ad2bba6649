#pragma once
// The panel that opens for a locked unit kind in the armory: it plays the kind's showcase
// clip, lists the kind's unlock ways one row each, and offers a gem purchase per row and a
// one-battle trial. Its rows and labels are widgets of the panel's canvas, named by path.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace engine {
class Object;
namespace ui {
class Widget;
}
}

namespace ardenfall {

class BaseAnimation;
class MatchUnit;

class UnlockPanel : public engine::Component {
public:
    static constexpr const char* kInDevelopment = "新人物正在开发中,敬请期待...";

    // One row's widgets (paths below the row).
    struct UnlockConditionInfo {
        engine::ui::Widget* gemsButton = nullptr;
        engine::ui::Widget* conditionText = nullptr;
        engine::ui::Widget* gemsText = nullptr;
        engine::ui::Widget* gemsConditionText = nullptr;
    };

    UnitType type = UnitType::NONE;
    MatchUnit* armoryMatchUnit = nullptr;
    engine::Object* newArmoryMenu = nullptr;
    BaseAnimation* baseAnimation = nullptr;
    std::vector<UnlockConditionInfo> unlockCondition;
    std::vector<UnlockWay> conditionList;
    engine::Object* aniBackground = nullptr;

    // Canvas data: the rows ("Row0" .. ), the tip and the two buttons.
    std::int32_t rows = 3;
    std::string rowPath = "Row";  // row r is rowPath + r
    std::string tipinfo = "Tip";
    std::string tryButton = "TryButton";
    std::string closeButton = "CloseButton";

    UnlockPanel() = default;
    UnlockPanel(const UnlockPanel& o)
        : Component(o), newArmoryMenu(o.newArmoryMenu), baseAnimation(o.baseAnimation),
          aniBackground(o.aniBackground), rows(o.rows), rowPath(o.rowPath), tipinfo(o.tipinfo), tryButton(o.tryButton),
          closeButton(o.closeButton) {}

    void SetType(UnitType kind, MatchUnit* card);
    // False, nothing changed, when the way cannot be bought now.
    bool GemsUnlock(std::int32_t index);
    void TryUse();
    void ShowUpgrade();
    void Init() {}
    void Close();

    // The text of one unlock way ("" + parts + "解锁").
    static std::string ConditionText(const UnlockWay& way);
    // Why a way cannot be bought now, or "" when it can.
    static std::string RefusalOf(const UnlockWay& way);

    void awake() override;
    void start() override;

    static void registerComponent();

private:
    engine::ui::Widget* Find(const std::string& path) const;
    void AfterUnlock();
    void FindRows();
    bool bound_ = false;
};

}  // namespace ardenfall
