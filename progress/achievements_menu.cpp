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
#include "platform/loc/localizer.h"
#include "progress/achievements_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

using engine::Color;
using engine::ui::RectTransform;

constexpr int kColumns = 7;
// Cards hang from the top-left corner below the header, so a taller screen only adds room.
constexpr float kCardW = 172.0f, kCardH = 86.0f, kGap = 6.0f, kLeft = 20.0f, kTop = 70.0f;

const Color kCardColor = Color::fromBytes(0xec, 0xd9, 0xb0);
const Color kInk = Color::fromBytes(0x3a, 0x28, 0x16);

engine::ui::Text& AddText(engine::ui::Widget& parent, const std::string& name, const std::string& text, int size,
                          RectTransform rect, engine::TextAlign align = engine::TextAlign::Left) {
    auto& t = parent.add<engine::ui::Text>(name);
    t.text = text;
    t.style.size = size;
    t.style.align = align;
    t.style.verticalAlign = engine::TextVerticalAlign::Middle;
    t.color = kInk;
    t.style.color = kInk;
    t.rect = rect;
    return t;
}

engine::ui::Button& AddButton(engine::ui::Widget& parent, const std::string& name, const std::string& label,
                              RectTransform rect, Color color, int size = 18) {
    auto& b = parent.add<engine::ui::Button>(name);
    b.color = color;
    b.rect = rect;
    auto& text = AddText(b, "Label", label, size, RectTransform::stretch(), engine::TextAlign::Center);
    text.color = Color::fromBytes(0xf8, 0xf0, 0xdc);
    text.style.color = text.color;
    text.raycastTarget = false;
    return b;
}

std::string Translated(const std::string& term, const std::string& fallback) {
    return platform::Localizer::global().translate(term, fallback);
}

void PlayButton() {
    if (AchievementsMenu::playButtonSound) AchievementsMenu::playButtonSound();
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono");
}

}  // namespace

void AchievementsMenu::start() {
    AchievementsData::Load();
    Build();
}

void AchievementsMenu::Build() {
    if (built_) return;
    auto* canvasComponent = getComponent<engine::ui::CanvasComponent>();
    if (!canvasComponent) {
        engine::logger("progress")->error("the achievements screen has no canvas");
        return;
    }
    built_ = true;
    engine::ui::Widget& root = canvasComponent->canvas();
    auto& header = root.add<engine::ui::Widget>("Header");
    // Across the top of the screen, whatever its width: the back button stays at the right.
    header.rect = RectTransform::fixed({0, 1}, {0, -32}, {0, 64});
    header.rect.anchorMax = {1, 1};
    auto& title = AddText(header, "Title", Translated("ACHIEVEMENTS_TITLE", "Achievements"), 34,
                          RectTransform::fixed({0, 0.5f}, {180, 0}, {320, 56}));
    title.color = title.style.color = Color::fromBytes(0xec, 0xd6, 0xa0);
    struct Filter {
        const char* name;
        const char* label;
        std::int32_t filter;
    };
    const Filter filters[] = {{"FilterAll", "All", 0}, {"FilterBig", "100+ gems", 1}, {"FilterWaiting", "To claim", 2}};
    float x = 470.0f;
    for (const Filter& f : filters) {
        auto& b = AddButton(header, f.name, f.label, RectTransform::fixed({0, 0.5f}, {x, 0}, {150, 44}),
                            Color::fromBytes(0x7a, 0x5a, 0x2e));
        b.onClick.push_back([this, filter = f.filter] {
            PlayButton();
            ShowAchievementType(filter);
        });
        x += 165.0f;
    }
    auto& back = AddButton(header, "BackButton", "Back", RectTransform::fixed({1, 0.5f}, {-100, 0}, {150, 44}),
                           Color::fromBytes(0x3d, 0x22, 0x12));
    back.onClick.push_back([this] { MainMenuButton(); });

    for (std::int32_t n = 0; n <= static_cast<std::int32_t>(AchievementsData::AchievementType::FINISH_SAGA_200); ++n) {
        const std::string name(AchievementsData::TypeName(static_cast<AchievementsData::AchievementType>(n)));
        const auto row = AchievementsData::achievements.find(name);
        if (row == AchievementsData::achievements.end()) continue;
        AchievementCard card;
        card.code = name;
        auto& frame = root.add<engine::ui::Image>("Card_" + name);
        frame.color = kCardColor;
        frame.outline.enabled = true;
        frame.outline.color = Color::fromBytes(0x6b, 0x4a, 0x26);
        frame.outline.distance = {2, -2};
        frame.rect = RectTransform::fixed({0, 1}, {}, {kCardW, kCardH}, {0, 1});
        card.root = &frame;
        // Three bands, top to bottom: the icon and a title of up to two lines (3 to 36 from
        // the top), a description of up to two lines (37 to 65), the reward and its state.
        auto& icon = frame.add<engine::ui::Image>("Icon");
        icon.color = Color::fromBytes(0xb8, 0x8a, 0x3a);
        icon.rect = RectTransform::fixed({0, 1}, {20, -19}, {28, 28});
        icon.raycastTarget = false;
        card.image = &icon;
        card.type = static_cast<AchievementsData::AchievementType>(n);
        card.title = &AddText(frame, "Title", Translated(name + "_TITLE", row->second.name), 12,
                              RectTransform::fixed({0, 1}, {104, -19.5f}, {124, 33}));
        card.description = &AddText(frame, "Description", Translated(name + "_DESCRIPTION", row->second.description),
                                    10, RectTransform::fixed({0, 1}, {86, -51}, {160, 28}));
        card.gemstext = &AddText(frame, "Gems", std::to_string(row->second.gems), 13,
                                 RectTransform::fixed({0, 0}, {40, 10.5f}, {64, 19}));
        card.gemstext->color = card.gemstext->style.color = Color::fromBytes(0x1d, 0x7f, 0x9a);
        card.lockgo = &AddText(frame, "Locked", "Locked", 12, RectTransform::fixed({1, 0}, {-40, 10.5f}, {70, 19}),
                               engine::TextAlign::Center);
        card.lockgo->active = false;
        auto& claim = AddButton(frame, "Claim", "Claim", RectTransform::fixed({1, 0}, {-40, 10.5f}, {70, 19}),
                                Color::fromBytes(0x2f, 0x6e, 0x1e), 12);
        card.claimgo = &claim;
        card.clickbtn = &claim;
        card.finishgo = &AddText(frame, "Claimed", "Claimed", 12, RectTransform::fixed({1, 0}, {-40, 10.5f}, {70, 19}),
                                 engine::TextAlign::Center);
        ShowState(card);
        achievementlist.push_back(card);
    }
    // The buttons find their card by name: the list may grow while cards are added.
    for (AchievementCard& card : achievementlist) {
        const std::string code = card.code;
        card.clickbtn->onClick.clear();
        card.clickbtn->onClick.push_back([this, code] {
            for (AchievementCard& c : achievementlist)
                if (c.code == code) Claim(c);
        });
    }
    ShowAchievementType(0);
    ShowIcons();
}

void AchievementsMenu::ShowIcons() {
    // The icons may still be on their way when the screen opens: the cards take them later.
    if (!AchievementsData::achievementsp || AchievementsData::achievementsp == iconsShown_) return;
    iconsShown_ = AchievementsData::achievementsp;
    for (AchievementCard& card : achievementlist)
        if (const auto* icon = AchievementsData::GetAchievementSp(card.type); icon && card.image)
            AchievementsData::SetIcon(*card.image, *icon);
}

void AchievementsMenu::ShowState(AchievementCard& card) {
    const std::int32_t state = AchievementsData::GetStateType(card.code);
    if (card.lockgo) card.lockgo->active = state == 0;
    if (card.claimgo) card.claimgo->active = state == 1;
    if (card.finishgo) card.finishgo->active = state == 2;
    if (card.root) card.root->alpha = state == 0 ? 0.6f : 1.0f;
}

void AchievementsMenu::Claim(AchievementCard& card) {
    if (AchievementsData::GetStateType(card.code) != 1) return;
    PlayButton();
    AchievementsData::Claim(card.code);
    ShowState(card);
}

void AchievementsMenu::ShowAchievementType(std::int32_t filter) {
    AchievementsData::Load();
    // The shown cards close up in table order.
    int slot = 0;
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

void AchievementsMenu::MainMenuButton() {
    PlayButton();
    if (loadScene) loadScene(kBackScene);
    else engine::logger("progress")->warn("no way to leave the achievements screen");
}

void AchievementsMenu::update() {
    if (built_) ShowIcons();
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) MainMenuButton();
}

void AchievementsMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<AchievementsMenu>("AchievementsMenu");
}

}  // namespace ardenfall
