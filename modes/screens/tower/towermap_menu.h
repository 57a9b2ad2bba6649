#pragma once
// The tower map: one node per tower level along a path, the levels won, the next level to
// play (marked) and one locked level beyond it. Tapping an open node selects its level in
// the tower's save slot and goes to the armory, from where the battle starts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/vec2.h"
#include "modes/tower/register_tower.h"

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

// One node's widgets: its title, the three state panels (locked, next, won), the marker of
// the next level and the tap control (the node itself).
class TowermapNode {
public:
    enum State : std::int32_t { LOCKED = 0, NEXT = 1, WON = 2 };

    engine::ui::Text* Leveltitle = nullptr;
    std::array<engine::ui::Widget*, 3> StatePannels{};
    engine::ui::Widget* Choicedimage = nullptr;
    engine::ui::Button* Clickbtn = nullptr;
    std::int32_t Levelid = 0;

    // Binds the node's parts below its tap control ("Title", "Locked", "Next", "Won", "Choiced").
    static TowermapNode Bind(engine::ui::Button& node);
    static State StateOf(std::int32_t levelid, std::int32_t won);

    void SetLevelState(std::int32_t levelid, std::int32_t won);
    void SetLevelChoiced(bool choiced);
    State state = LOCKED;
};

class TowermapMenu : public engine::Component {
public:
    static constexpr std::int32_t kChapterRows = 3;
    static constexpr std::int32_t kNodesPerChapter = 12;
    static const std::array<std::array<engine::Vec2, kNodesPerChapter>, kChapterRows> LevelnodeSite;
    static constexpr std::int32_t Max_ChapterNum = 1;
    static constexpr std::int32_t Max_LevelNum = kTowerLevelCount;

    // Scene paths, per chapter: its root and the node placed in it (node 0, the others' model).
    std::vector<std::string> chapterRoots;
    std::vector<std::string> levelNodes;

    std::vector<engine::ui::Widget*> Chapterroots;
    std::vector<engine::ui::Button*> Levelnodefab;
    std::array<std::int32_t, kChapterRows> haveloadflag{};
    std::int32_t ChoicedChapterid = -1;
    // The nodes built per chapter, in level order.
    std::array<std::vector<TowermapNode>, kChapterRows> nodes;

    // The chapters the scene really provides (at most Max_ChapterNum).
    std::int32_t ChaptersInScene() const;
    void ShowChapter(std::int32_t chapterid);
    void ChoiceChapter(std::int32_t addednum);
    void LevelClick(std::int32_t levelid);
    void MainMenuButton();

    void start() override;
    void update() override;
    static void registerComponent();

private:
    void Leave(const std::string& scene);
    bool leaving_ = false;
};

}  // namespace ardenfall
