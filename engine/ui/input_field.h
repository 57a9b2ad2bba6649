#pragma once
// A one-line text box (player names, chat, developer password): a press focuses it, typed
// text goes in up to the character limit, Backspace removes the last character, Return
// or a press elsewhere ends the edit. A password field shows '*' for every character.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/text.h"

namespace engine::ui {

enum class ContentType { Standard, Password };

class InputField : public Graphic {
public:
    explicit InputField(std::string name = "InputField");

    int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
    ContentType contentType = ContentType::Standard;
    std::string placeholder;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool isFocused() const { return focused_; }
    void activate() { focused_ = interactableInHierarchy(); }
    void deactivate();

    // Keyboard for the focused field: typed UTF-8 text, then Backspace / Return presses.
    void type(std::string_view utf8);
    void backspace();
    void submit() { deactivate(); }

    Text& label() { return *label_; }
    bool wants(PointerEventType type) const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
    void draw(DrawContext& ctx) override;

private:
    void notifyChanged();
    std::string text_;
    bool focused_ = false;
    Text* label_;
};

}  // namespace engine::ui
