#pragma once
// Floating texts: a short message over a screen element that grows in (or rises) while it
// fades, then goes. FlyText is made for one showing and destroyed with its tip; TipManager
// is a tip the share and jump panels reuse, hidden instead of destroyed and started again
// each time it is enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ardenfall {

// The look of a floating text (its template's data).
struct FlyTextTemplate {
    engine::Vec2 size{460, 64};
    engine::Color background{0.08f, 0.08f, 0.1f, 0.85f};
    engine::Color textColor{1.0f, 0.92f, 0.6f, 1.0f};
    int fontSize = 26;
    float maxfadeTimer = 1.1f;
};

// What both kinds of tip run: the set-up and the frame step.
class FlyTextMotion {
public:
    engine::ui::Text* t = nullptr;
    engine::ui::Image* rootbg = nullptr;
    std::string content;
    // 0 rise and fade, any other value grow and fade in.
    int mode = 0;
    float fadeTimer = 1.1f;
    float maxfadeTimer = 1.1f;
    engine::Color imagecolor;
    engine::Color textcolor;

    void SetUp();
    // One frame of scaled time `dt`; true once the tip's time is over.
    bool Step(float dt);
};

class FlyText : public engine::Component, public FlyTextMotion {
public:
    void start() override { SetUp(); }
    void update() override;
    void onDestroy() override;
};

class TipManager : public engine::Component, public FlyTextMotion {
public:
    void onEnable() override { SetUp(); }
    void update() override;
};

class GPerfabTools {
public:
    static inline FlyTextTemplate flyTextTemplate;
    // Shows `content` over `parenttransform` (a tip named "flygo" under it); null without a parent.
    static FlyText* AddFlyText(engine::ui::Widget* parenttransform, const std::string& content, int mode);
};

}  // namespace ardenfall
