#pragma once
// The festival skin offer: a fixed row of element skins, each worn by a posed figure, with its
// power lines and a buy button (an owned mark once bought). The rows are the layout's: the
// kind and skin name of row i in `rowKinds` and `rowSkins`, its widgets under
// "Kinds/Festival/Row<i>" (the skin menu's kind page) and its figure the child object
// "FestivalFigures/Festival<i>". Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class SkeletonGraphic;

class SpringDaySkins : public engine::Component {
public:
    struct SkinsToPay {
        SkeletonGraphic* skeletonGraphic = nullptr;
        engine::ui::Button* button = nullptr;
        engine::ui::Widget* HasSkin = nullptr;
        std::vector<engine::ui::Text*> texts;
        engine::ui::Text* cost = nullptr;
        UnitType skinableUnit1 = UnitType::NONE;
        std::string skinname;
    };

    engine::ui::Widget* skins = nullptr;
    std::vector<std::int32_t> rowKinds;
    std::vector<std::string> rowSkins;
    std::vector<SkinsToPay> skinsToPays;
    engine::ui::Widget* cantAfford = nullptr;

    void start() override;
    // True when the row's skin is owned afterwards.
    bool Buy(std::size_t row);
    void PaySkins(UnitType, const std::string&) {}

    static void registerComponent();

private:
    void Show(SkinsToPay& row);
};

}  // namespace ardenfall
