/*
 * Builds the tower map from one placed node per chapter and turns a tap on an open node into a
 * selected level. At start the scene paths become widget pointers and the first chapter is shown;
 * showing a chapter for the first time copies its placed node along the site table and gives each
 * node a state from the number of tower levels won. Clicks go back through LevelClick, which
 * checks that number again before it saves the choice and leaves for the armory.
 */
#include "modes/screens/tower/towermap_menu.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_copy.h"
#include "frontend/menu_scene_change.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "services/gconfig_data.h"

namespace ardenfall {
namespace {

void Shown(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

}  // namespace

// Local node positions per chapter; column 0 is the placed node's own.
const std::array<std::array<engine::Vec2, TowermapMenu::kNodesPerChapter>, TowermapMenu::kChapterRows>
    TowermapMenu::LevelnodeSite{{
        {{{326.9f, -214.9f}, {-104, -187}, {192, -178}, {442, -122}, {396, 26}, {109, -30}, {-169, -30}, {-438, -11},
          {-281, 184}, {-95, 101}, {155, 137}, {341, 211}}},
        {{{-206, 205}, {-347, -14}, {-307, 237}, {-56, 217}, {-176, -34}, {45, -165}, {346, -124}, {336, 117},
          {186, -34}, {25, 26}, {186, 217}, {367, 273}}},
        {{{397, -163}, {158, -153}, {-124, -187}, {-390, -129}, {-430, 7}, {-165, 17}, {124, -13}, {315, 28},
          {424, 133}, {233, 201}, {-26, 188}, {-214, 198}}},
    }};

// --- a node

TowermapNode TowermapNode::Bind(engine::ui::Button& node) {
    TowermapNode n;
    n.Clickbtn = &node;
    n.Leveltitle = node.findAs<engine::ui::Text>("Title");
    // The order matches the State values 0, 1 and 2, because SetLevelState compares a panel's
    // index with the state.
    n.StatePannels = {node.find("Locked"), node.find("Next"), node.find("Won")};
    n.Choicedimage = node.find("Choiced");
    return n;
}

// Level ids count from 0, so the number of levels won is also the id of the next one. With won =
// 3, level 2 is WON, 3 is NEXT and 4 is LOCKED.
TowermapNode::State TowermapNode::StateOf(std::int32_t levelid, std::int32_t won) {
    if (levelid == won) return NEXT;
    return levelid > won ? LOCKED : WON;
}

void TowermapNode::SetLevelState(std::int32_t levelid, std::int32_t won) {
    Levelid = levelid;
    if (Leveltitle) Leveltitle->text = std::to_string(levelid + 1);
    state = StateOf(levelid, won);
    for (std::size_t i = 0; i < StatePannels.size(); ++i) Shown(StatePannels[i], static_cast<std::int32_t>(i) == state);
    SetLevelChoiced(levelid == won);
}

void TowermapNode::SetLevelChoiced(bool choiced) { Shown(Choicedimage, choiced); }

// --- the map

std::int32_t TowermapMenu::ChaptersInScene() const {
    std::int32_t n = 0;
    // Counting stops at the first chapter that lacks its root or its node, so every index below
    // the result can be used without a null check.
    while (n < Max_ChapterNum && n < static_cast<std::int32_t>(Chapterroots.size()) &&
           n < static_cast<std::int32_t>(Levelnodefab.size()) && Chapterroots[n] && Levelnodefab[n])
        ++n;
    return n;
}

void TowermapMenu::start() {
    world().time().setTimeScale(1.0f);
    if (engine::ui::Widget* root = engine::ui::CanvasRootOf(*this)) {
        // Paths that find nothing still push a null, which keeps both lists aligned by chapter
        // index.
        for (const std::string& path : chapterRoots) Chapterroots.push_back(root->find(path));
        for (const std::string& path : levelNodes) Levelnodefab.push_back(root->findAs<engine::ui::Button>(path));
        if (auto* b = root->findAs<engine::ui::Button>("PrevChapter")) b->onClick.push_back([this] { ChoiceChapter(-1); });
        if (auto* b = root->findAs<engine::ui::Button>("NextChapter")) b->onClick.push_back([this] { ChoiceChapter(1); });
        if (auto* b = root->findAs<engine::ui::Button>("BackButton")) b->onClick.push_back([this] { MainMenuButton(); });
    }
    if (ChaptersInScene() < Max_ChapterNum)
        engine::logger("frontend")->error("the tower map provides {} of its {} chapters", ChaptersInScene(), Max_ChapterNum);
    ChoicedChapterid = 0;
    ShowChapter(0);
}

void TowermapMenu::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) MainMenuButton();
}

void TowermapMenu::ShowChapter(std::int32_t c) {
    const std::int32_t chapters = ChaptersInScene();
    for (std::int32_t i = 0; i < chapters; ++i) Shown(Chapterroots[i], i == c);
    // Visibility is updated on every call, but the nodes are built once per chapter; a second
    // build would add the copies to the scene again.
    if (c < 0 || c >= chapters || haveloadflag[c] == 1) return;
    const std::int32_t won = GlobalData::GD().TowerFinishedLevelnum;
    engine::ui::Button* placed = Levelnodefab[c];
    std::vector<TowermapNode>& built = nodes[c];
    built.clear();
    built.push_back(TowermapNode::Bind(*placed));
    built.back().SetLevelState(kNodesPerChapter * c, won);
    // Each pass first wires the newest node and then decides whether to add another, so the last
    // node gets its handler too. In chapter 0 with won = 3, nodes 0 to 4 are built if the level
    // limit allows: three won, the next one and one locked.
    for (std::int32_t i = 1;; ++i) {
        const std::int32_t levelid = built.back().Levelid;
        // The id is captured by value because the vector of nodes may reallocate as it grows.
        if (built.back().Clickbtn) built.back().Clickbtn->onClick.push_back([this, levelid] { LevelClick(levelid); });
        if (i >= Max_LevelNum || i > won + 1) break;
        engine::ui::Widget* parent = placed->parent();
        if (!parent) break;
        auto copy = engine::ui::CopyWidget(*placed);
        auto* button = static_cast<engine::ui::Button*>(copy.get());
        const engine::Vec2 site = LevelnodeSite[c][i];
        button->rect.anchoredPosition = site;
        button->name = "Node" + std::to_string(i);
        // Ownership moves to the parent here; the button pointer taken above still points to the
        // same widget.
        parent->adopt(std::move(copy));
        built.push_back(TowermapNode::Bind(*button));
        built.back().SetLevelState(kNodesPerChapter * c + i, won);
    }
    haveloadflag[c] = 1;
}

void TowermapMenu::ChoiceChapter(std::int32_t addednum) {
    // With Max_ChapterNum at 1, both arrows end in the error sound: 0 - 1 is below the range and 0
    // + 1 reaches the count.
    const std::int32_t n = ChoicedChapterid + addednum;
    // Only the chapters the map has: the table's further rows have no nodes in the scene.
    if (n < 0 || n >= ChaptersInScene()) {
        GConfigdata::PlayErrSound();
        return;
    }
    ChoicedChapterid = n;
    ShowChapter(n);
}

void TowermapMenu::LevelClick(std::int32_t levelid) {
    if (leaving_) return;
    // Locked nodes carry a handler as well, so they are refused here.
    if (levelid > GlobalData::GD().TowerFinishedLevelnum) {
        GConfigdata::PlayErrSound();
        return;
    }
    GConfigdata::PlayButtonSound();
    CampaignData::SetSaveSlot(CampaignData::TOWER_SLOT);
    // The tower's ids start at 0 and the selected map level at 1: tapping the node titled 4 has id
    // 3 and stores 4.
    CampaignData::SetCampaignMapLevelSelected(levelid + 1);
    CampaignData::Save();
    Leave("Armory");
}

void TowermapMenu::MainMenuButton() {
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    Leave("MainMenu");
}

void TowermapMenu::Leave(const std::string& scene) {
    leaving_ = true;
    MenuSceneChange::Load(scene, true);
}

void TowermapMenu::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TowermapMenu")) return;
    registry.add<TowermapMenu>("TowermapMenu")
        .field("chapterRoots", &TowermapMenu::chapterRoots)
        .field("levelNodes", &TowermapMenu::levelNodes);
}

}  // namespace ardenfall
