/*
 * Animates short floating messages by counting a timer down each frame. SetUp captures the
 * widgets' colours and picks the starting look, then Step advances it until the timer drops below
 * zero. Both component kinds share this motion but end differently: one destroys its object and
 * releases its widgets, the other only deactivates its background.
 */
#include "services/fly_text.h"

#include <memory>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace ardenfall {

void FlyTextMotion::SetUp() {
    if (t) t->text = content;
    if (rootbg) imagecolor = rootbg->color;
    if (t) textcolor = t->color;
    // Growing takes about 0.6 s, scale 0.4 to 1.0 and text alpha 0.2 to 0.8; the tip then holds
    // still for the rest of its 2 s.
    if (mode == 1) {
        if (rootbg) {
            rootbg->color = {imagecolor.r, imagecolor.g, imagecolor.b, 0.5f};
            rootbg->rect.localScale = {0.4f, 0.4f};
        }
        if (t) t->color = {textcolor.r, textcolor.g, textcolor.b, 0.2f};
        maxfadeTimer = fadeTimer = 2.0f;
    } else {
        fadeTimer = maxfadeTimer;
    }
}

bool FlyTextMotion::Step(float dt) {
    fadeTimer -= dt;
    if (mode == 0) {
        // The remaining seconds serve directly as alpha: starting at 1.1, it falls to 1 after 0.1
        // s, then to 0 over the last second.
        if (t) t->color.a = fadeTimer;
        if (rootbg) rootbg->rect.anchoredPosition.y += dt;
    } else if (rootbg && rootbg->rect.localScale.x < 1.0f) {
        rootbg->color.a += dt;
        if (t) t->color.a += dt;
        rootbg->rect.localScale.x += dt;
        rootbg->rect.localScale.y += dt;
    }
    return fadeTimer < 0.0f;
}

void FlyText::update() {
    if (!Step(world().time().deltaTime())) return;
    engine::Object::destroy(&gameObject());
}

void FlyText::onDestroy() {
    // The tip's widgets go with it.
    if (rootbg && rootbg->parent()) rootbg->parent()->release(*rootbg);
    rootbg = nullptr;
    t = nullptr;
}

void TipManager::update() {
    if (!rootbg || !rootbg->active) return;
    if (Step(world().time().deltaTime())) rootbg->active = false;
}

FlyText* GPerfabTools::AddFlyText(engine::ui::Widget* parenttransform, const std::string& content, int mode) {
    if (!parenttransform) return nullptr;
    const FlyTextTemplate& look = flyTextTemplate;
    auto& bg = parenttransform->add<engine::ui::Image>("flygo");
    bg.raycastTarget = false;
    bg.color = look.background;
    bg.rect = engine::ui::RectTransform::fixed({0.5f, 0.5f}, {0, 0}, look.size);
    auto& text = bg.add<engine::ui::Text>("Text");
    text.rect = engine::ui::RectTransform::stretch();
    text.color = look.textColor;
    text.style.size = look.fontSize;
    text.style.align = engine::TextAlign::Center;
    text.style.verticalAlign = engine::TextVerticalAlign::Middle;
    engine::Object& go = engine::Object::create("flygo");
    // SetUp reads the fields filled below, so it has to run after them, from start().
    FlyText& fly = go.addComponent<FlyText>();
    fly.rootbg = &bg;
    fly.t = &text;
    fly.content = content;
    fly.mode = mode;
    fly.maxfadeTimer = look.maxfadeTimer;
    return &fly;
}

}  // namespace ardenfall
