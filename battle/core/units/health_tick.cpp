/*
 * Launches a floating number with a sideways and upward velocity, then moves and fades it until
 * its lifetime runs out and its object is switched off. The init overloads all end in the one that
 * takes a message and sets position, colour, text and speed; those given an amount format it first
 * and size it afterwards. counted_ pairs an init that raised the battle's tick count with one
 * report from onDisable.
 */
#include "battle/core/units/health_tick.h"

#include <algorithm>
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/render_fields.h"
#include "engine/render/text_renderer.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

namespace {

// A visual random value in [0, 1]: numbers are not part of the simulation.
float Visual() { return engine_clock::RandomRange(0.0f, 1.0f); }

}  // namespace

// Adds a comma wherever the digits still to come are a nonzero multiple of three: 1234567 gets one
// with six left and one with three left, giving 1,234,567. The sign goes back on last, so -1500
// gives -1,500.
std::string HealthTick::FormatAmount(std::int32_t amount) {
    if (amount == 0) return {};
    const bool negative = amount < 0;
    // Widened first, because the lowest int32 value has no positive counterpart in 32 bits.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(amount)));
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return negative ? "-" + out : out;
}

void HealthTick::init(float direction, engine::Vec3 position, const std::string& message, DisplayType type,
                      bool isCrit, float percentOfTotal) {
    // The sign of direction picks the side: at 1 the sideways speed is 0.8 to 2.0, and an
    // initialUpSpeed of 6 gives 4.8 to 5.6 upwards.
    velocity = {(Visual() * 1.5f + 1.0f) * direction * 0.8f, (initialUpSpeed + Visual()) * 0.8f, 0.0f};
    transform().setPosition(position);
    transform().setPosition(transform().position() + engine::Vec3{0.0f, 0.0f, -5.0f});
    elapsedTime = 0.0f;
    if (text) {
        text->text = message;
        text->setSortingLayer("Stage");
        text->sortingOrder = 1;
    }
    engine::Color color = normalColor;
    bool known = true;
    switch (type) {
        case DisplayType::NORMAL: color = {1, 0, 0, 1}; break;
        case DisplayType::FIRE: color = poisionColor; break;
        case DisplayType::POISON: color = {0, 1, 0, 1}; break;
        case DisplayType::CRIT: color = {1, 0.92156863f, 0.015686275f, 1}; break;
        case DisplayType::HEALING:
            color = healingColor;
            velocity = {(Visual() * 1.5f + 0.2f) * direction * 0.5f, (initialUpSpeed + Visual()) * 0.5f, 0.0f};
            if (text) text->text = "+" + text->text;
            break;
        case DisplayType::VOLTAIC: color = voltaicColor; break;
        default: known = false; break;
    }
    // An unlisted type keeps the previous displayType, which Step reads, and shows in normalColor.
    if (known) displayType = type;
    if (text) text->style.color = color;
    // counted_ keeps a second init before onDisable from counting the same number twice.
    if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager && !counted_) {
        ++gc->memoryManager->healthTickActives;
        counted_ = true;
    }
    (void)isCrit;
    (void)percentOfTotal;
}

void HealthTick::init(float direction, engine::Vec3 position, DisplayType type, const std::string& message) {
    init(direction, position, message, type, false, 0.0f);
}

void HealthTick::init(float direction, engine::Vec3 position, std::int32_t amount, DisplayType type, bool isCrit,
                      float percentOfTotal) {
    init(direction, position, FormatAmount(amount), type, isCrit, percentOfTotal);
    // Has to follow init, which overwrites the text that a crit wraps in bold tags here.
    AdjustSize(amount, isCrit, percentOfTotal);
}

void HealthTick::init(float direction, engine::Vec3 position, std::int32_t amount, DisplayType type) {
    init(direction, position, amount, type, false, 0.0f);
}

void HealthTick::AdjustSize(std::int32_t amount, bool isCrit, float percentOfTotal) {
    if (!(percentOfTotal > 0.0f) || !text) return;
    float size;
    if (percentOfTotal > maxPercent) {
        size = static_cast<float>(maxSize) + 10.0f;
    } else {
        const float share = maxPercent != 0.0f ? std::clamp(percentOfTotal / maxPercent, 0.0f, 1.0f) : 1.0f;
        // With the default sizes, 150 at 0.25 of the total gives a share of 0.5, so 25 + 7.5 + 2 =
        // 34.5, cut to 34; amount / 75 is whole-number division.
        size = minSize + (static_cast<float>(maxSize) - minSize) * share + static_cast<float>(amount / 75);
    }
    if (isCrit) {
        size += 5.0f;
        if (text->text.rfind("<b>", 0) != 0) text->text = "<b>" + text->text + "</b>";
    }
    text->style.size = static_cast<int>(size);
}

void HealthTick::Step(float dt) {
    elapsedTime += dt;
    // With a lifeTime of 1.2 fading starts at 0.96 s. A step of 0.02 s keeps 0.94 of the alpha,
    // and the clamp stops a very long step from turning it negative.
    if (text && elapsedTime >= 0.8f * lifeTime) text->style.color.a *= 1.0f - std::clamp(3.0f * dt, 0.0f, 1.0f);
    // Relies on the enum's order: the types before HEALING are pulled down, while HEALING and
    // VOLTAIC only slow down.
    if (static_cast<std::int32_t>(displayType) < static_cast<std::int32_t>(DisplayType::HEALING)) {
        velocity.y -= 6.0f * dt;
        velocity = velocity * 0.98f;
    } else {
        velocity = velocity * 0.95f;
    }
    transform().setPosition(transform().position() + velocity * dt);
}

void HealthTick::update() {
    Step(MatchHandle::deltaTime());
    if (elapsedTime >= lifeTime) gameObject().setActive(false);
}

void HealthTick::onDisable() {
    if (!counted_) return;
    counted_ = false;
    if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) gc->memoryManager->DeletActive("HealthTick");
}

void HealthTick::registerComponents() {
    engine::registerRenderComponents();
    engine::ComponentRegistry::instance()
        .add<HealthTick>("HealthTick")
        .field("text", &HealthTick::text)
        .field("normalColor", &HealthTick::normalColor)
        .field("healingColor", &HealthTick::healingColor)
        .field("poisionColor", &HealthTick::poisionColor)
        .field("voltaicColor", &HealthTick::voltaicColor)
        .field("initialUpSpeed", &HealthTick::initialUpSpeed)
        .field("minSize", &HealthTick::minSize)
        .field("maxSize", &HealthTick::maxSize)
        .field("maxPercent", &HealthTick::maxPercent)
        .field("lifeTime", &HealthTick::lifeTime);
}

}  // namespace ardenfall
