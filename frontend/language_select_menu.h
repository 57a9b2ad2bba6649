#pragma once
// The main menu's language panel: one card per language the game offers (`LanguageCard`,
// child objects of the panel). Choosing a card makes its language the interface language,
// every visible text follows at once, and the mark moves to the chosen card. The back key
// closes the panel; the main menu opens it through its MenuController.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class LanguageCard : public engine::Component {
public:
    std::string languageIdentifier;         // a language name of the term tables
    std::string selectedImage = "Selected"; // the mark's path in the card's canvas
    std::string button = "Button";          // the card's button in its canvas

    LanguageCard() = default;
    LanguageCard(const LanguageCard& o)
        : Component(o), languageIdentifier(o.languageIdentifier), selectedImage(o.selectedImage), button(o.button) {}

    // Shows the mark when the card's language is the current one.
    void ShowSelected(const std::string& currentLanguage);
    bool IsMarked() const;
    // Makes the card's button do `choose` and nothing else.
    void OnChoose(std::function<void()> choose);

    static void registerComponent();
};

class LanguageSelectMenu : public engine::Component {
public:
    static inline LanguageSelectMenu* instance = nullptr;
    // The panel's own button that closes it.
    static constexpr const char* kCloseButton = "CloseButton";

    // Shows every card (hidden ones too) and binds its button.
    void Load();
    // Moves the mark to the current language's card.
    void SetCorrectSelected();
    // The choice of a card: the language changes and every visible text with it.
    void Choose(const std::string& language);
    void Hide();

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();
    static void Reset();

private:
    // The channel's language rule is the start-up's; within a process the player's own
    // choice then stands.
    static inline bool channelRuleApplied = false;
};

// The main menu's button that opens the panel; the menu wires what it does.
class LanguageButton : public engine::Component {
public:
    LanguageSelectMenu* languageSelectMenu = nullptr;

    LanguageButton() = default;
    LanguageButton(const LanguageButton& o) : Component(o), languageSelectMenu(o.languageSelectMenu) {}

    static void registerComponent();
};

}  // namespace ardenfall
