#pragma once
// The scroll shown before an offline battle: the level's title, description and goal. The
// battle waits behind it (time scale 0) until the player closes it with its button.
//
// It sits on an object with its own canvas; the texts are the canvas's widgets "Title",
// "Description" and "Objective", the button "Fight", the endless-night survivors panel
// "EndlessDeadSurvivors" with its text "EndlessDeadGold".
#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class StartOfGameScroll : public engine::Component {
public:
    // The "StartOfGameScroll" scene component; idempotent.
    static void registerComponents();

    // Becomes the HUD's scroll when the HUD has none.
    void awake() override;
    void onEnable() override;
    void start() override;
    // Keeps time still while up before the battle started.
    void update() override;

    // Finds the widgets by name and binds the button (awake does it).
    void BindWidgets();
    // The level's terms, translated; the survivors panel only on an endless night.
    void Load();
    // Hides the scroll; starts the battle once it is ready to start. While it is not, the
    // battle's preparation starts it itself, the scroll being gone.
    void Close();

    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Text* objective = nullptr;
    engine::ui::Widget* endlessDeadSurvivorsDisplay = nullptr;
    engine::ui::Text* endlessDeadGold = nullptr;

private:
    bool bound_ = false;
};

}  // namespace ardenfall
