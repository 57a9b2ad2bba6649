/*
 * Keeps one line of text as UTF-8 and edits it by whole code points: the bytes are decoded to
 * char32_t, filtered or shortened, then encoded again. Typing and backspace act only while the
 * field is focused, while setText works at any time. A change to the stored text is passed to the
 * onValueChanged listeners. Drawing rebuilds the label's text and alpha from this state.
 */
#include "engine/ui/input_field.h"

#include "engine/render/text_layout.h"
#include "engine/render/vector_shape.h"

namespace engine::ui {

namespace {
size_t codepoints(const std::string& s) { return decodeUtf8(s).size(); }

// Appends one to four bytes depending on the size of c: U+00E9 becomes 0xC3 0xA9.
void encodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) { out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
    else { out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
}
}  // namespace

InputField::InputField(std::string name) : Graphic(std::move(name)) {
    raycastTarget = true;
    label_ = &add<Text>("Text");
    label_->rect = RectTransform::stretch({8, 0}, {-8, 0});
    label_->style.verticalAlign = TextVerticalAlign::Middle;
    label_->style.richText = false;  // what a player types is shown as typed
    label_->style.wrap = false;
    label_->color = Color::black();
}

void InputField::setText(std::string text) {
    // Control characters never enter a field (a pasted newline would break one-line layouts).
    std::u32string cps = decodeUtf8(text);
    std::string clean;
    size_t count = 0;
    for (char32_t c : cps) {
        if (c < 0x20 || c == 0x7F) continue;
        // Skipped control characters don't use up the limit: with a limit of 3, "a\nbcd" is stored
        // as "abc".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        encodeUtf8(c, clean);
        ++count;
    }
    // Compared after filtering, so typing into a full field notifies nobody.
    if (clean == text_) return;
    text_ = std::move(clean);
    notifyChanged();
}

void InputField::type(std::string_view utf8) {
    if (!focused_ || utf8.empty()) return;
    // The whole text goes through setText again, so the limit covers old and new characters
    // together.
    setText(text_ + std::string(utf8));
}

void InputField::backspace() {
    if (!focused_ || text_.empty()) return;
    std::u32string cps = decodeUtf8(text_);
    cps.pop_back();
    std::string out;
    for (char32_t c : cps) encodeUtf8(c, out);
    text_ = std::move(out);
    notifyChanged();
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    // The loop runs over a copy, so a listener may change onEndEdit. Focus is already off, so a
    // nested deactivate returns at once.
    auto listeners = onEndEdit;
    for (auto& f : listeners)
        if (f) f(text_);
}

void InputField::notifyChanged() {
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(text_);
}

bool InputField::wants(PointerEventType type) const {
    return type == PointerEventType::Click || type == PointerEventType::Down || Widget::wants(type);
}

void InputField::onPointerEvent(PointerEventType type, PointerEventData& d) {
    if (type == PointerEventType::Click) activate();
    Widget::onPointerEvent(type, d);
}

void InputField::draw(DrawContext& ctx) {
    Mesh m = tessellateRect({canvasRect().x, canvasRect().y}, {canvasRect().w, canvasRect().h}, color);
    ctx.addMesh(m);
    bool empty = text_.empty();
    if (empty) {
        label_->text = placeholder;
        label_->alpha = 0.5f;
    } else {
        label_->alpha = 1.0f;
        // One star per code point, not per byte, so an accented letter doesn't show as two.
        label_->text = contentType == ContentType::Password ? std::string(codepoints(text_), '*') : text_;
    }
    // The caret goes only into the label and never reaches text_.
    if (focused_) label_->text += "|";
}

}  // namespace engine::ui
