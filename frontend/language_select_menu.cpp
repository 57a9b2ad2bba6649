/*
 * Applies the channel's language rule once, then marks and binds the panel's cards and starts
 * hidden. A click on a card runs Choose, which hands the language to the localizer and then marks
 * the cards again from what the localizer reports. Cards find their mark and button by path in
 * their own canvas. The static instance and rule flag outlive a single panel until Reset clears
 * them.
 */
#include "frontend/language_select_menu.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/menu_controller.h"
#include "frontend/menu_sounds.h"
#include "platform/loc/localizer.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {
const engine::ResetRegistrar resetEntry("LanguageSelectMenu", &LanguageSelectMenu::Reset);

engine::ui::Widget* CardWidget(const engine::Component& card, const std::string& path) {
    auto* canvas = card.getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(path) : nullptr;
}
}  // namespace

// Sets the mark both ways, so a pass over the cards also clears the old one. With "French"
// current, a "French" card turns its mark on and an "English" card turns it off.
void LanguageCard::ShowSelected(const std::string& currentLanguage) {
    if (engine::ui::Widget* mark = CardWidget(*this, selectedImage)) mark->active = languageIdentifier == currentLanguage;
}

bool LanguageCard::IsMarked() const {
    const engine::ui::Widget* mark = CardWidget(*this, selectedImage);
    return mark && mark->active;
}

void LanguageCard::OnChoose(std::function<void()> choose) {
    // The cast gives null for a missing widget and for one that is not a button, so both end in
    // the error below.
    auto* b = dynamic_cast<engine::ui::Button*>(CardWidget(*this, button));
    if (!b) {
        engine::logger("frontend")->error("the {} card has no button \"{}\"", languageIdentifier, button);
        return;
    }
    // Clearing first lets Load run again: otherwise one click would play the sound and choose once
    // per Load.
    b->onClick.clear();
    b->onClick.push_back(std::move(choose));
}

void LanguageSelectMenu::awake() {
    instance = this;
    // The rule runs before Load, which reads the current language to place the mark.
    if (!channelRuleApplied) {
        channelRuleApplied = true;
        QvCallback::SetLanguage();
    }
    Load();
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
        if (auto* close = canvas->canvas().findAs<engine::ui::Button>(kCloseButton))
            close->onClick.push_back([this] {
                menu_sounds::PlayButton();
                if (auto* menu = getComponent<MenuController>()) menu->Close();
                else Hide();
            });
    Hide();
}

void LanguageSelectMenu::onDestroy() {
    // A newer panel may have taken over instance in its awake; that one must stay.
    if (instance == this) instance = nullptr;
}

void LanguageSelectMenu::Load() {
    const std::string& current = platform::Localizer::global().currentLanguage();
    for (LanguageCard* card : gameObject().getComponentsInChildren<LanguageCard>(true)) {
        card->gameObject().setActive(true);
        card->ShowSelected(current);
        // The identifier is copied into the handler, so changing it on the card later takes effect
        // after another Load.
        card->OnChoose([this, language = card->languageIdentifier] {
            menu_sounds::PlayButton();
            Choose(language);
        });
    }
}

void LanguageSelectMenu::Choose(const std::string& language) {
    // Forced, so texts drawn before the tables settled are redrawn as well.
    if (!platform::Localizer::global().setCurrentLanguage(language, true))
        engine::logger("frontend")->error("the language card \"{}\" names no language of the texts", language);
    // Runs after a refused choice too: the mark follows the localizer's current language, not the
    // card that was clicked.
    SetCorrectSelected();
}

void LanguageSelectMenu::SetCorrectSelected() {
    const std::string& current = platform::Localizer::global().currentLanguage();
    for (LanguageCard* card : gameObject().getComponentsInChildren<LanguageCard>(true)) card->ShowSelected(current);
}

void LanguageSelectMenu::Hide() {
    if (auto* menu = getComponent<MenuController>()) menu->FinishedClosing();
    else gameObject().setActive(false);
}

void LanguageSelectMenu::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) Hide();
}

void LanguageSelectMenu::Reset() {
    instance = nullptr;
    // Lets the next awake apply the channel's rule again.
    channelRuleApplied = false;
}

void LanguageSelectMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<LanguageSelectMenu>("LanguageSelectMenu")
        .method("Load", &LanguageSelectMenu::Load)
        .method("SetCorrectSelected", &LanguageSelectMenu::SetCorrectSelected)
        .method("Hide", &LanguageSelectMenu::Hide);
}

void LanguageCard::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<LanguageCard>("LanguageCard")
        .field("languageIdentifier", &LanguageCard::languageIdentifier)
        .field("selectedImage", &LanguageCard::selectedImage)
        .field("button", &LanguageCard::button);
}

void LanguageButton::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<LanguageButton>("LanguageButton")
        .field("languageSelectMenu", &LanguageButton::languageSelectMenu);
}

}  // namespace ardenfall
