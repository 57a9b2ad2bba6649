/*
 * Puts portraits into image widgets, plays named looks on a tournament card, and reads and writes
 * those looks as JSON. SetTrigger picks a look and notes the starting values, Step advances the
 * time, and Apply writes the mixture to the widgets. The card's own colour and size must be
 * recorded before a look alters them, so SetTrigger calls ResetLook if that has not happened yet.
 */
#include "modes/screens/tournament/tournament_card.h"

#include <algorithm>

#include "engine/render/render_fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ardenfall {

void ShowPortrait(engine::ui::Image* holder, const engine::ui::ShapeSprite* picture) {
    if (!holder || !picture) return;
    auto* face = holder->findAs<engine::ui::ShapeImage>("Face");
    if (!face) {
        face = &holder->add<engine::ui::ShapeImage>("Face");
        face->rect = engine::ui::RectTransform::stretch();
        // Lets taps pass through the face to what lies under it.
        face->raycastTarget = false;
    }
    face->shape = *picture;
    face->active = true;
}

void ShowPortrait(engine::ui::Image* holder, const engine::Sprite* picture) {
    if (!holder || !picture) return;
    holder->sprite = *picture;
    // White tint, so the sprite shows in its own colours.
    holder->color = engine::Color::white();
}

TournamentCard TournamentCard::Bind(engine::ui::Widget& w) {
    TournamentCard c;
    c.card = &w;
    c.frame = w.findAs<engine::ui::Image>("Frame");
    c.profileImage = w.findAs<engine::ui::Image>("Portrait");
    c.star = w.find("Star");
    c.nameText = w.findAs<engine::ui::Text>("Name");
    c.glow = w.find("Glow");
    c.cross = w.find("Cross");
    return c;
}

void TournamentCard::ResetLook() {
    if (!card) return;
    // Recorded once only: a later reset may come while a look has the card tinted or shrunk, and
    // those values must not become the base.
    if (!based_) {
        baseFrame_ = frame ? frame->color : engine::Color::white();
        baseScale_ = card->rect.localScale.x;
        based_ = true;
    }
    to_ = CardLook{"", baseFrame_, 1, baseScale_, 0, false, false};
    easing_ = false;
    triggered_.clear();
    // At 1 only to_ counts, so an outdated from_ does no harm.
    Apply(1);
}

bool TournamentCard::SetTrigger(const std::string& trigger, const std::vector<CardLook>& looks) {
    auto it = std::find_if(looks.begin(), looks.end(), [&](const CardLook& l) { return l.trigger == trigger; });
    if (it == looks.end() || !card) return false;
    if (!based_) ResetLook();
    triggered_.push_back(trigger);
    from_ = to_;
    // Starts from what the widgets show, not from the last target: a fade from 1 to 0 cut off
    // halfway goes on from 0.5 without a jump.
    from_.frame = frame ? frame->color : to_.frame;
    from_.alpha = card->alpha;
    from_.scale = card->rect.localScale.x;
    to_ = *it;
    elapsed_ = 0;
    easing_ = it->seconds > 0;
    // Marks switch at the start of the look; colour, fade and size ease in.
    if (glow) glow->active = to_.glow;
    if (cross) cross->active = to_.cross;
    Apply(easing_ ? 0 : 1);
    return true;
}

void TournamentCard::Step(float dt) {
    if (!easing_) return;
    elapsed_ += dt;
    // easing_ is set only for seconds above zero, so this never divides by zero. In a look of 0.4
    // seconds, 0.1 elapsed gives 0.25.
    const float t = std::clamp(elapsed_ / to_.seconds, 0.0f, 1.0f);
    Apply(t);
    if (t >= 1) easing_ = false;
}

void TournamentCard::Apply(float t) {
    if (!card) return;
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    if (frame) frame->color = engine::lerp(from_.frame, to_.frame, t);
    card->alpha = mix(from_.alpha, to_.alpha);
    const float s = mix(from_.scale, to_.scale);
    card->rect.localScale = {s, s};
    if (t >= 1) {
        // Needed for ResetLook, which gets here without SetTrigger having switched the marks.
        if (glow) glow->active = to_.glow;
        if (cross) cross->active = to_.cross;
    }
}

}  // namespace ardenfall

namespace engine {

// Fills a local look and hands it over at the end, so a failed read leaves out untouched. Keys
// left out keep their defaults; only "trigger" is required.
Status FieldCodec<ardenfall::CardLook>::read(const nlohmann::json& j, ardenfall::CardLook& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected {\"trigger\", \"frame\", \"alpha\", \"scale\", \"seconds\", ...}");
    ardenfall::CardLook look;
    for (const auto& [key, value] : j.items()) {
        Status s;
        if (key == "trigger") {
            if (!value.is_string()) return fail("\"trigger\": expected a text");
            look.trigger = value.get<std::string>();
        } else if (key == "frame") {
            s = FieldCodec<Color>::read(value, look.frame, ctx);
        } else if (key == "alpha") {
            s = FieldCodec<float>::read(value, look.alpha, ctx);
        } else if (key == "scale") {
            s = FieldCodec<float>::read(value, look.scale, ctx);
        } else if (key == "seconds") {
            s = FieldCodec<float>::read(value, look.seconds, ctx);
        } else if (key == "glow") {
            s = FieldCodec<bool>::read(value, look.glow, ctx);
        } else if (key == "cross") {
            s = FieldCodec<bool>::read(value, look.cross, ctx);
        } else {
            return fail("unknown key \"" + key + "\"");
        }
        if (!s) return fail("\"" + key + "\": " + s.error());
    }
    if (look.trigger.empty()) return fail("a card look needs its \"trigger\"");
    // Zero is allowed and means the look applies at once.
    if (look.seconds < 0) return fail("\"seconds\" must not be negative");
    out = std::move(look);
    return {};
}

// Writes every key that read accepts; a new field has to be added to both.
nlohmann::json FieldCodec<ardenfall::CardLook>::write(const ardenfall::CardLook& v) {
    return {{"trigger", v.trigger}, {"frame", FieldCodec<Color>::write(v.frame)}, {"alpha", v.alpha},
            {"scale", v.scale}, {"seconds", v.seconds}, {"glow", v.glow}, {"cross", v.cross}};
}

}  // namespace engine
