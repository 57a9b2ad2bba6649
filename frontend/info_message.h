#pragma once
// The toast: a short message over the screen that goes by itself after 10 s. Made from the
// template "Assets/InfoMessage"; its label is the widget at `text` in the toast's canvas.
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace ardenfall {

class InfoMessage : public engine::Component {
public:
    static constexpr const char* kTemplate = "Assets/InfoMessage";
    static constexpr float kSecondsShown = 10.0f;

    std::string text = "Text";  // label path in the toast's canvas

    InfoMessage() = default;
    InfoMessage(const InfoMessage& o) : Component(o), text(o.text) {}

    // Shows `message` once the template is in. A template without this component is left
    // as it came.
    static engine::Task<> Show(std::string message);
    // The toast's label text (empty without a label).
    std::string Shown() const;

    static void registerComponent();
};

}  // namespace ardenfall
