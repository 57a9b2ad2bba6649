#pragma once
// The HUD's quick-purchase panel, shown over the pause, victory or defeat panel: its offer
// buttons (one sku each, priced, named and bought by the store layer) and, in Chinese during
// a campaign battle, a hint for the stage the player's best campaign has reached. Its close
// button's action is chosen by the panel that opened it (leave, restart, or just close).
//
// Widgets of the object's canvas: "CloseBtn", "Suggesttext", and one button per entry of
// `offerButtons` (with the sku of the same place in `offerSkus`), each with optional texts
// "Price" and "Name".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace ardenfall {

class QuickPay : public engine::Component {
public:
    QuickPay() = default;
    QuickPay(const QuickPay& other)
        : engine::Component(other), offerButtons(other.offerButtons), offerSkus(other.offerSkus) {}

    // Found in the object's canvas when the panel wakes, unless set.
    engine::ui::Button* CloseBtn = nullptr;
    engine::ui::Text* Suggesttext = nullptr;

    std::vector<std::string> offerButtons;
    std::vector<std::string> offerSkus;

    struct Offer {
        std::string sku;
        engine::ui::Widget* button = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Text* transactionName = nullptr;
    };
    const std::vector<Offer>& Offers() const { return offers_; }

    // The "QuickPay" component; idempotent.
    static void registerComponents();
    void awake() override;
    void onEnable() override;

    // Shows the panel (and the object that holds it), refreshes the shown offers and the hint.
    void Open();
    // Button sound; hides the panel.
    void Close();
    bool IsOpen() const;
    // The close button does `action` and nothing else from now on.
    void SetCloseAction(std::function<void()> action);

    // The campaign hint for a best campaign progress; "" where there is none.
    static std::string HintFor(std::int32_t bestProgress);

private:
    void Bind();
    void Refresh();
    bool bound_ = false;
    std::vector<Offer> offers_;
};

}  // namespace ardenfall
