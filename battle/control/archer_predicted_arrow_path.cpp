/*
 * Shows where the aiming archer's arrow would fly by moving a fixed row of dots along its arc. The
 * dots are made once at start; each update then looks up the archer to follow and either places
 * and fades the dots or hides them all. The lookup starts from the local player's selected unit
 * every frame, so no archer pointer is kept between frames. A path that is not itself a copy also
 * creates the copies for a commanding general; these run the same update and differ only in
 * isGeneraled and controledId.
 */
#include "battle/control/archer_predicted_arrow_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/control/user_interface.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_fields.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/vector_shape.h"

namespace ardenfall {

namespace {

// Accepts null: the cast of a null unit, or of one that is no Archer, gives null and so false,
// which lets callers pass list entries unchecked.
bool Aiming(const Unit* u) {
    const auto* a = dynamic_cast<const Archer*>(u);
    return a && !a->IsDead() && a->IsAiming();
}

}  // namespace

void ArcherPredictedArrowPath::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    // isGeneraled and controledId are left out of the fields on purpose of use: update sets them
    // in code on the copies it creates.
    engine::ComponentRegistry::instance()
        .add<ArcherPredictedArrowPath>("ArcherPredictedArrowPath")
        .field("numberOfPredictionsIntoFuture", &ArcherPredictedArrowPath::numberOfPredictionsIntoFuture)
        .field("timeBetweenPredictions", &ArcherPredictedArrowPath::timeBetweenPredictions)
        .field("dotScale", &ArcherPredictedArrowPath::dotScale)
        .field("dotRadius", &ArcherPredictedArrowPath::dotRadius)
        .field("dotColor", &ArcherPredictedArrowPath::dotColor)
        .field("gravity", &ArcherPredictedArrowPath::gravity);
}

void ArcherPredictedArrowPath::start() { MakeDots(); }

void ArcherPredictedArrowPath::MakeDots() {
    if (dotsMade_) return;
    dotsMade_ = true;
    // A negative count from the scene data becomes zero dots.
    const std::int32_t n = std::max<std::int32_t>(numberOfPredictionsIntoFuture, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        engine::Object& dot = world().createObject("Dot");
        dot.transform().setParent(&transform(), false);
        dot.transform().setLocalScale({dotScale, dotScale, dotScale});
        auto& shape = dot.addComponent<engine::ShapeRenderer>();
        engine::ShapeSpec circle;
        circle.kind = engine::ShapeSpec::Kind::Circle;
        circle.points = {{0.0f, 0.0f}};
        circle.radius = dotRadius;
        circle.segments = 12;
        shape.setShapes({circle});
        shape.color = dotColor;
        shape.setSortingLayer("Stage");
        // Dots start hidden and appear only when UpdateAimPoints finds them a place above the
        // archer's height.
        dot.setActive(false);
        dots.push_back(&shape);
    }
}

Archer* ArcherPredictedArrowPath::GetAimingRodurivu() const {
    UserInterface* ui = UserInterface::instance;
    Unit* selected = ui ? ui->UnitSelected() : nullptr;
    if (!selected) return nullptr;
    const KindDescriptor& kind = Kinds::Of(selected->type);
    if (kind.Has(KindTrait::LeadsVolley)) {
        auto* general = dynamic_cast<Archer*>(selected);
        // The first path shows the general's own aim; a copy goes on to the led archer at its
        // place.
        if (!isGeneraled) return Aiming(selected) ? general : nullptr;
        if (!general || general->commandShot <= 0 || controledId < 0) return nullptr;
        const auto& led = general->generalLeadList;
        // Copies outlive changes of the list, so the place is checked every time: with three
        // archers left, the copy for place 3 gets null and hides its dots.
        if (static_cast<std::size_t>(controledId) >= led.size()) return nullptr;
        Unit* u = led[static_cast<std::size_t>(controledId)];
        return Aiming(u) ? dynamic_cast<Archer*>(u) : nullptr;
    }
    if (kind.Has(KindTrait::Aims)) return Aiming(selected) ? dynamic_cast<Archer*>(selected) : nullptr;
    return nullptr;
}

void ArcherPredictedArrowPath::update() {
    Archer* archer = GetAimingRodurivu();
    if (!archer) return HideDots();
    if (archer->type == UnitType::ZOZODO && !isGeneraled && archer->commandShot > 0) {
        // One path per led place, made the first time that place is needed.
        const std::size_t led = archer->generalLeadList.size();
        // Counting starts at the copies already made: with 2 copies and 5 led archers, places 2, 3
        // and 4 are added. A shorter list removes nothing.
        for (std::size_t i = archerPredictedArrowPaths.size(); i < led; ++i) {
            engine::Object& copy = world().createObject(gameObject().name() + " " + std::to_string(i));
            copy.transform().setParent(transform().parent(), false);
            copy.transform().setLocalPosition(transform().localPosition());
            auto& path = copy.addComponent<ArcherPredictedArrowPath>();
            // These values must be set before the copy's start runs, because MakeDots reads the
            // count, scale, radius and colour just once.
            path.numberOfPredictionsIntoFuture = numberOfPredictionsIntoFuture;
            path.timeBetweenPredictions = timeBetweenPredictions;
            path.dotScale = dotScale;
            path.dotRadius = dotRadius;
            path.dotColor = dotColor;
            path.gravity = gravity;
            // Marks the copy as a led path, which also keeps it from making copies of its own.
            path.isGeneraled = true;
            path.controledId = static_cast<std::int32_t>(i);
            archerPredictedArrowPaths.push_back(&path);
        }
    }
    UpdateAimPoints(*archer);
}

void ArcherPredictedArrowPath::HideDots() {
    for (engine::ShapeRenderer* d : dots)
        if (d) d->gameObject().setActive(false);
}

float ArcherPredictedArrowPath::TimeModifier() const {
    // The fraction is taken in double and narrowed afterwards, so the creep stays smooth when the
    // clock has grown large. At 12.75 s the result is 0.75.
    const double t = world().time().timeAsDouble();
    return static_cast<float>(t - std::floor(t));
}

engine::Vec3 ArcherPredictedArrowPath::ProjectilePositionOverTime(engine::Vec3 start, engine::Vec3 velocity,
                                                                  float t) const {
    // Constant acceleration in y only: from y 0 with speed 2 and gravity -10, the arrow is at 0.2
    // - 0.05 = 0.15 after 0.1 s.
    return {start.x + velocity.x * t, start.y + velocity.y * t + 0.5f * gravity * t * t, 0.0f};
}

void ArcherPredictedArrowPath::UpdateAimPoints(Archer& archer) {
    const engine::Vec3 s = archer.ArrowSpawnPosition(false);
    const engine::Vec3 u = archer.ArrowLaunchVector();
    const float y0 = archer.Position().y;
    const auto n = static_cast<float>(dots.size());
    const float span = timeBetweenPredictions * n;
    const float creep = TimeModifier();
    for (std::size_t k = 0; k < dots.size(); ++k) {
        engine::ShapeRenderer* dot = dots[k];
        if (!dot) continue;
        // With the default spacing of 0.025 s and a creep of 0.5, dot 3 sits at 0.0875 s. As creep
        // nears 1 each dot nears the next one's starting place, so the wrap back to 0 looks
        // continuous.
        const float t = timeBetweenPredictions * (creep + static_cast<float>(k));
        const engine::Vec3 p = ProjectilePositionOverTime(s, u, t);
        const bool shown = p.y >= y0;
        dot->gameObject().setActive(shown);
        if (!shown) continue;
        // The z comes from the archer's y and not from the dot's, so the whole arc keeps one depth
        // however high it climbs.
        dot->transform().setPosition({p.x, p.y, y0 + 0.1f});
        // A spacing of zero makes the span zero; the ratio 1 then avoids the division and gives
        // full transparency.
        const float r = span > 0.0f ? t / span : 1.0f;
        engine::Color c = dotColor;
        // Ten dots at 0.025 s span 0.25 s, so the dot at 0.0875 s has ratio 0.35, squared 0.1225,
        // and alpha 0.8775. Squaring keeps the near dots bright and fades mostly the far ones.
        c.a = 1.0f - std::min(1.0f, AlphaRatio(r));
        dot->color = c;
    }
}

}  // namespace ardenfall
