#include "startup/logo_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/text_renderer.h"
#include "services/gconfig_data.h"
#include "services/version_info.h"
#include "texts/lang_special.h"

namespace ardenfall {

void logomanager::start() {
    // The channel state, which may switch the language, is read when the loading scene's
    // controller starts; that object comes first in the scene, so the choice is known here.
    const bool chinese = LangSpecial::IsChinese();
    if (logoc) logoc->setActive(chinese);
    if (logo) logo->setActive(!chinese);
    if (version) version->text = GConfigdata::GetVersionShow();
}

void logomanager::update() {
    if (version) version->text = GConfigdata::GetVersionShow();
}

void VersionManager::onEnable() {
    if (context) context->text = VersionInfo::FormatVersioninfo();
}

void registerLogoComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<logomanager>("logomanager")
        .field("logoc", &logomanager::logoc)
        .field("logo", &logomanager::logo)
        .field("version", &logomanager::version);
    registry.add<VersionManager>("VersionManager").field("context", &VersionManager::context);
}

}  // namespace ardenfall
