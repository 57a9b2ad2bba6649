#include "startup/logo_manager.h"

#include "engine/core/object.h"
#include "services/gconfig_data.h"
#include "services/version_info.h"
#include "platform/loc/localizer.h"
#include "startup/language_test.h"

namespace ardenfall {

void logomanager::start() {
    // The same test as LangSpecial::IsChinese, on the localisation's current language.
    const bool chinese = LanguageNameIsChinese(platform::Localizer::global().currentLanguage());
    if (logoc) logoc->setActive(chinese);
    if (logo) logo->setActive(!chinese);
    if (hasVersion) version = GConfigdata::GetVersionShow();
}

void logomanager::update() {
    if (hasVersion) version = GConfigdata::GetVersionShow();
}

void VersionManager::onEnable() { context = VersionInfo::FormatVersioninfo(); }

}  // namespace ardenfall
