#pragma once
// Two panels of the tournament hub: the named contestants from the weakest to the strongest
// rating with a detail panel for the one selected, and the avatar the player stands as on
// the ladder (avatars open with the crowns won).
#include <cstdint>
#include <string>
#include <vector>

#include "modes/tournament/tournament_data.h"
#include "engine/core/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class PersonalityItem {
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Widget* selected = nullptr;
    engine::ui::Text* nameText = nullptr;  // under the portrait, when the item has one
    const Personality* personality = nullptr;
    static PersonalityItem Bind(engine::ui::Button& item);
    void Setup(const Personality* data);
};

class PersonalityInfo {
public:
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Text* rating = nullptr;
    engine::ui::Widget* userControl = nullptr;
    void Bind(engine::ui::Widget& info);
    void Setup(const Personality* personality);
    // The rating as players read it in every language: "2.5", "3".
    static std::string RatingText(float rating);
};

class ContestantListMenu : public engine::Component {
public:
    std::vector<const Personality*> _allPersonalities;
    engine::ui::Button* personlitygo = nullptr;
    std::vector<PersonalityItem> items;
    PersonalityInfo info;

    // The named personalities (no fillers, not the player) by rating, equal ratings in table order.
    static std::vector<const Personality*> Listed();
    void Build();
    void Select(const Personality* p);

    void awake() override;
    void onEnable() override;
    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

class AvatarSelectMenu : public engine::Component {
public:
    struct AvatarSelect {
        std::string name;
        engine::ui::Widget* locked = nullptr;
        engine::ui::Widget* unlocked = nullptr;
        engine::ui::Widget* selected = nullptr;
        engine::ui::Widget* padlock = nullptr;
        engine::ui::Button* button = nullptr;
    };

    // The rows' avatar names (from the scene); each row is the widget "Panel/" + name.
    std::vector<std::string> avatarNames;
    std::vector<AvatarSelect> avatars;
    engine::ui::Text* requiredCrownsText = nullptr;
    engine::ui::Image* displayPicture = nullptr;
    engine::ui::Text* profileTitle = nullptr;
    engine::ui::Text* profileDescription = nullptr;
    engine::ui::Widget* largeProfiles = nullptr;
    std::string avatarToSelect;
    engine::ui::Button* okButton = nullptr;

    void UpdateAvatars();
    void SelectAvatar(const std::string& avatar);
    void LockInAvatar();

    void awake() override;
    void onEnable() override;
    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

}  // namespace ardenfall
