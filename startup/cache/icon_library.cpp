/*
 * Loads the labelled shapes once, in a coroutine started by the first lookup, and answers later
 * lookups from the finished map. The map is published whole, so a lookup sees either nothing or
 * the complete set.
 */
#include "startup/cache/icon_library.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/catalog/asset.h"
#include "platform/skeleton/shape_icon.h"
#include "startup/aa.h"

namespace ardenfall {

const engine::ui::ShapeSprite* IconLibrary::Find(std::string_view name) {
    if (!icons_) {
        if (!loading_) {
            loading_ = true;
            Fetch(generation_).detach();
        }
        if (!icons_) return nullptr;
    }
    // The pointer handed out points into the held map, so it must not be kept across a Reset.
    auto it = icons_->find(name);
    return it == icons_->end() ? nullptr : &it->second;
}

engine::Task<> IconLibrary::Fetch(std::uint32_t generation) {
    std::shared_ptr<Icons> icons;
    // Runs only when the label loaded; a failure leaves `icons` null.
    co_await AA::Resources::LoadAll<platform::Asset>(
        [&icons](std::vector<std::shared_ptr<const platform::Asset>> assets) {
            icons = std::make_shared<Icons>();
            for (const auto& asset : assets) {
                auto shape = asset ? asset->get<platform::Attachment>() : nullptr;
                if (!shape) {
                    engine::logger("startup")->warn("{}: not a shape, no icon", asset ? asset->address : "null");
                    continue;
                }
                // When two shapes carry the same name, the later one wins.
                icons->insert_or_assign(shape->name, platform::ShapeIcon(*shape));
            }
        },
        kLabel);
    // For example, a fetch started at generation 0 ends after a Reset made it 1: it must leave
    // loading_ alone, since that may now belong to a newer fetch.
    if (generation != generation_) co_return;  // a Reset came between
    loading_ = false;
    if (!icons) {
        engine::logger("startup")->warn("the interface icons did not load: plain pictures stand in");
        // An empty map rather than null makes Settled true and keeps Find from fetching again.
        icons = std::make_shared<Icons>();
    }
    icons_ = std::move(icons);
}

void IconLibrary::Install() {
    engine::ui::Icon::source = [](std::string_view name) { return Find(name); };
}

namespace {
const engine::ResetRegistrar resetEntry("IconLibrary", &IconLibrary::Reset);
}  // namespace

void IconLibrary::Reset() {
    icons_.reset();
    loading_ = false;
    ++generation_;
}

}  // namespace ardenfall
