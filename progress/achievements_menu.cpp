/*
 * Fills the achievements screen and keeps it current. On start the data is loaded, then Build
 * binds the header, makes one card per known achievement and wires the buttons, which from then on
 * lead to filtering, claiming or leaving. The state of an achievement stays in AchievementsData; a
 * card holds its name and plain pointers to widgets owned by the canvas tree, so it is redrawn by
 * asking for the state again. Each frame polls for the icon list, which may come later than the
 * cards, and for the back key.
 */
#include "progress/achievements_menu.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "platform/loc/localizer.h"
#include "progress/achievements_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

// Seven cards end at x = 20 + 7 * 172 + 6 * 6 = 1260, so a change here or to the card size changes
// the width the grid needs.
constexpr int kColumns = 7;
// Cards hang from the top-left corner below the header, so a taller screen only adds room.
constexpr float kCardW = 172.0f, kCardH = 86.0f, kGap = 6.0f, kLeft = 20.0f, kTop = 70.0f;

std::string Translated(const std::string& term, const std::string& fallback) {
    return platform::Localizer::global().translate(term, fallback);
}

// An installed playButtonSound replaces the sound manager. With neither present the press is
// silent.
void PlayButton() {
    if (AchievementsMenu::playButtonSound) AchievementsMenu::playButtonSound();
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono");
}

}  // namespace

void AchievementsMenu::start() {
    // Build looks up rows and states in the data, so the load is requested first.
    AchievementsData::Load();
    Build();
}

const engine::ui::WidgetBindings<AchievementsMenu>& AchievementsMenu::Widgets() {
    // Built once and shared. Each entry ties a path below the canvas root to the member that bind
    // fills, so renaming a widget in the scene means changing its path here.
    static const engine::ui::WidgetBindings<AchievementsMenu> bindings{{
        {"Header/Title", &AchievementsMenu::title_},
        {"Header/FilterAll", &AchievementsMenu::filterAll_},
        {"Header/FilterBig", &AchievementsMenu::filterBig_},
        {"Header/FilterWaiting", &AchievementsMenu::filterWaiting_},
        {"Header/BackButton", &AchievementsMenu::back_},
    }};
    return bindings;
}

const engine::ui::WidgetBindings<AchievementCard>& AchievementsMenu::CardWidgets() {
    // "Claim" is listed twice on purpose: the same path is bound once as a widget to show or hide
    // and once as a button to take clicks.
    static const engine::ui::WidgetBindings<AchievementCard> bindings{{
        {"Icon", &AchievementCard::image},
        {"Title", &AchievementCard::title},
        {"Description", &AchievementCard::description},
        {"Gems", &AchievementCard::gemstext},
        {"Locked", &AchievementCard::lockgo},
        {"Claim", &AchievementCard::claimgo},
        {"Claim", &AchievementCard::clickbtn},
        {"Claimed", &AchievementCard::finishgo},
    }};
    return bindings;
}

void AchievementsMenu::Build() {
    // A second pass would add another set of cards and a second handler to each header button. The
    // flag is set once a canvas is found, so a start without one leaves the screen unbuilt.
    if (built_) return;
    auto* canvasComponent = getComponent<engine::ui::CanvasComponent>();
    if (!canvasComponent) {
        engine::logger("progress")->error("the achievements screen has no canvas");
        return;
    }
    built_ = true;
    engine::ui::Widget& root = canvasComponent->canvas();
    // A widget that cannot be bound is logged and the build goes on, which is why the widget
    // pointers are tested before use below.
    for (const auto* lacking : Widgets().bind(root, *this))
        engine::logger("progress")->error("the achievements screen has no {} \"{}\"", lacking->kind, lacking->path);
    if (title_) title_->text = Translated("ACHIEVEMENTS_TITLE", title_->text);
    const std::pair<engine::ui::Button*, std::int32_t> filters[] = {
        {filterAll_, 0}, {filterBig_, 1}, {filterWaiting_, 2}};
    for (auto [button, filter] : filters) {
        if (!button) continue;
        // The filter number is copied into the handler, because the loop variable is gone by the
        // time the button is pressed.
        button->onClick.push_back([this, filter = filter] {
            PlayButton();
            ShowAchievementType(filter);
        });
    }
    if (back_) back_->onClick.push_back([this] { MainMenuButton(); });
    if (card.empty())
        engine::logger("progress")->error("the achievements screen has no card to show its achievements on");

    // Walks the enum by value, so FINISH_SAGA_200 has to stay the last type: one placed after it
    // would get no card. A type without a row in the table is skipped and leaves no gap, as slots
    // are given out later.
    for (std::int32_t n = 0; n <= static_cast<std::int32_t>(AchievementsData::AchievementType::FINISH_SAGA_200); ++n) {
        if (card.empty()) break;
        const std::string name(AchievementsData::TypeName(static_cast<AchievementsData::AchievementType>(n)));
        const auto row = AchievementsData::achievements.find(name);
        if (row == AchievementsData::achievements.end()) continue;
        card.instantiate(root);
        // The new card is taken to be the root's last child, so nothing may be added to the root
        // between these two lines.
        engine::ui::Widget* frame = root.children().empty() ? nullptr : root.children().back().get();
        if (!frame) continue;
        frame->name = "Card_" + name;
        AchievementCard shown;
        shown.code = name;
        shown.root = frame;
        shown.type = static_cast<AchievementsData::AchievementType>(n);
        for (const auto* lacking : CardWidgets().bind(*frame, shown))
            engine::logger("progress")->error("the achievement card has no {} \"{}\"", lacking->kind, lacking->path);
        // The term is built from the type name, as in name + "_TITLE", with the table's own text
        // as the fallback.
        if (shown.title) shown.title->text = Translated(name + "_TITLE", row->second.name);
        if (shown.description) shown.description->text = Translated(name + "_DESCRIPTION", row->second.description);
        if (shown.gemstext) shown.gemstext->text = std::to_string(row->second.gems);
        ShowState(shown);
        achievementlist.push_back(shown);
    }
    // The buttons find their card by name: the list may grow while cards are added.
    for (AchievementCard& c : achievementlist) {
        if (!c.clickbtn) continue;
        // A copy of the name goes into the handler. A reference or pointer to the card would
        // dangle once the vector reallocates.
        const std::string code = c.code;
        // Drops whatever handlers came with the card, so that a click runs the claim below and
        // nothing else.
        c.clickbtn->onClick.clear();
        c.clickbtn->onClick.push_back([this, code] {
            for (AchievementCard& other : achievementlist)
                if (other.code == code) Claim(other);
        });
    }
    // Gives the cards their first positions; until here they have not been placed in the grid.
    ShowAchievementType(0);
    ShowIcons();
}

// Cheap enough to run each frame: it returns at once until the data holds a list other than the
// one already shown. A replaced list is applied to all cards again.
void AchievementsMenu::ShowIcons() {
    // The icons may still be on their way when the screen opens: the cards take them later.
    if (!AchievementsData::achievementsp || AchievementsData::achievementsp == iconsShown_) return;
    // Holding the shared pointer keeps the shown list alive, so a new list cannot turn up at the
    // same address and be mistaken for it.
    iconsShown_ = AchievementsData::achievementsp;
    for (AchievementCard& card : achievementlist)
        if (const auto* icon = AchievementsData::GetAchievementSp(card.type); icon && card.image)
            AchievementsData::SetIcon(*card.image, *icon);
}

// State 0 is locked, 1 is a reward waiting and 2 is claimed. At most one mark is active, and a
// locked card is also dimmed to 0.6.
void AchievementsMenu::ShowState(AchievementCard& card) {
    const std::int32_t state = AchievementsData::GetStateType(card.code);
    if (card.lockgo) card.lockgo->active = state == 0;
    if (card.claimgo) card.claimgo->active = state == 1;
    if (card.finishgo) card.finishgo->active = state == 2;
    if (card.root) card.root->alpha = state == 0 ? 0.6f : 1.0f;
}

void AchievementsMenu::Claim(AchievementCard& card) {
    // Checked again at the click, so a second click after the payment does nothing, not even play
    // the sound.
    if (AchievementsData::GetStateType(card.code) != 1) return;
    PlayButton();
    AchievementsData::Claim(card.code);
    // Reads the state back from the data instead of assuming success. The grid is not laid out
    // again, so the card keeps its place until a filter is chosen.
    ShowState(card);
}

void AchievementsMenu::ShowAchievementType(std::int32_t filter) {
    AchievementsData::Load();
    // The shown cards close up in table order.
    int slot = 0;
    // Hidden cards take no slot. The tenth shown card has slot 9, so column 2 and row 1: x = 20 +
    // 2 * 178 = 376 and y = -70 - 92 = -162, negative because y runs downward from the top edge.
    for (AchievementCard& card : achievementlist) {
        if (!card.root) continue;
        const bool shown = AchievementsData::IsShownByFilter(card.code, filter);
        card.root->active = shown;
        if (!shown) continue;
        const float x = kLeft + static_cast<float>(slot % kColumns) * (kCardW + kGap);
        const float y = -kTop - static_cast<float>(slot / kColumns) * (kCardH + kGap);
        card.root->rect.anchoredPosition = {x, y};
        ++slot;
    }
}

// Shared by the back button and the back key, so both play the sound and leave the same way.
void AchievementsMenu::MainMenuButton() {
    PlayButton();
    if (loadScene) loadScene(kBackScene);
    else engine::logger("progress")->warn("no way to leave the achievements screen");
}

void AchievementsMenu::update() {
    // Icons need the cards, but the back key below works even when the build failed, so the player
    // can still leave.
    if (built_) ShowIcons();
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) MainMenuButton();
}

void AchievementsMenu::registerComponent() {
    // Registering the card field under this name lets the scene supply the widgets that Build
    // copies.
    engine::ComponentRegistry::instance()
        .add<AchievementsMenu>("AchievementsMenu")
        .field("card", &AchievementsMenu::card);
}

}  // namespace ardenfall
