#pragma once
// The end of a tournament: the win screen (difficulty, avatar, crowns; a tap goes on to the
// wait) or the loss screen (give up, or pay gems to play the lost round again).
#include <cstdint>

#include "engine/core/component.h"

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class TournamentWinInfo {
public:
    engine::ui::Text* difficulty = nullptr;
    engine::ui::Text* avatar = nullptr;
    engine::ui::Text* crownsTotal = nullptr;
    void Bind(engine::ui::Widget& winScreen);
    void OnEnable();
};

class TournamentGemSelector {
public:
    engine::ui::Widget* normalGem = nullptr;
    engine::ui::Widget* hardGem = nullptr;
    engine::ui::Widget* insaneGem = nullptr;
    void Bind(engine::ui::Widget& winScreen);
    void OnEnable(std::int32_t difficulty);
};

class TournamentWinLossScreen : public engine::Component {
public:
    engine::ui::Widget* winScreen = nullptr;
    engine::ui::Widget* lossScreen = nullptr;
    engine::ui::Text* gemsToContinueText = nullptr;
    std::int32_t gemCostToContinue = 100;
    TournamentWinInfo winInfo;
    TournamentGemSelector gemSelector;

    void GiveUp();
    void ContinueAfterLosing();
    // A tap on the win screen: on to the wait.
    void TapToContinue();

    void awake() override;
    void onEnable() override;
    void update() override;
    static void registerComponent();

private:
    void Bind();
    void Leave(const char* scene);
    bool bound_ = false;
    bool leaving_ = false;
};

}  // namespace ardenfall
