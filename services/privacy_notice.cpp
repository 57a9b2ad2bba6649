/*
 * Fills the notice panel for one type: ShowContext sets the title, asks the host for the text
 * through QvCallback and plays the button sound. The widget pointers may be null and are then
 * skipped.
 */
#include "services/privacy_notice.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "services/gconfig_data.h"
#include "services/host_call.h"
#include "services/qv_callback.h"

namespace ardenfall {

std::string privacy::TitleOf(std::int32_t type) {
    switch (type) {
        case 0: return "隐私政策";
        case 1: return "服务协议";
        case 2: return "个人信息收集清单";
        case 3: return "第三方信息共享清单";
        default: return "信息";
    }
}

void privacy::ShowContext(std::int32_t type) {
    if (title) title->text = TitleOf(type);
    if (context) {
        // Markup in the host's text must not restyle the panel.
        context->style.richText = false;
        try {
            context->text = QvCallback::ShowPrivacyInfo(type);
        } catch (const HostError& e) {
            engine::logger("services")->warn("the host gave no notice {}: {}", type, e.what());
            // The title has already changed, so the old notice's text must not stay under it.
            context->text.clear();
        }
    }
    GConfigdata::PlayButtonSound();
}

void privacy::HidePrivacy() {
    if (panel) panel->active = false;
}

}  // namespace ardenfall
