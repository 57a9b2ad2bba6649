/*
 * Sorts a skin title into a look family by its word parts and registers the offer's fields by
 * name.
 */
#include "progress/skin_offer.h"

#include <cctype>

#include "engine/core/component_registry.h"

namespace ardenfall {

SkinOffer::SkinTypes SkinOffer::GetSkinType(std::string_view title) {
    if (title.empty()) return SkinTypes::DEFAULT;
    std::string t(title);
    // tolower is only defined for unsigned char values and EOF, so a negative char is cast first.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&t](std::string_view part) { return t.find(part) != std::string::npos; };
    // The order decides a title with two parts: "Savage Ice" gives FUR, not ICE. Parts also match
    // inside longer words.
    if (has("savage") || has("fur")) return SkinTypes::FUR;
    if (has("ice")) return SkinTypes::ICE;
    if (has("lava")) return SkinTypes::LAVA;
    if (has("vamp") || has("purple")) return SkinTypes::PURPLE;
    if (has("undead")) return SkinTypes::Undead;
    if (has("leaf")) return SkinTypes::LEAF;
    if (has("voltaic")) return SkinTypes::VOLTAIC;
    return SkinTypes::DEFAULT;
}

void SkinOffer::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<SkinOffer>("SkinOffer")
        .field("cost", &SkinOffer::cost)
        .field("isInDevelopment", &SkinOffer::isInDevelopment)
        .field("title", &SkinOffer::title)
        .field("description", &SkinOffer::description);
}

}  // namespace ardenfall
