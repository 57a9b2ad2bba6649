// The persistent ad canvases the main menu asks for once: the ad controller's canvas with its
// banner frame, the WeChat side panel (hidden until a battle's end shows it) and the
// short-video host's service panel (hidden until that host shows it). Each builds its own widgets.
#include "engine/core/object.h"
#include "services/ads/advertisement.h"
#include "services/ads/bat_ad_service_manager.h"
#include "services/ads/share_manager.h"
#include "services/qv_callback.h"

namespace ardenfall {

void QvCallback::CreateQvAdvBg() {
    if (advertisement::instance) return;
    engine::Object& canvas = engine::Object::create("QvadvCanvasGo");
    advertisement::Build(canvas);
    engine::Object::dontDestroyOnLoad(&canvas);
    engine::Object& jump = engine::Object::create("QvJumpCanvasGo");
    ShareManager::Build(jump);
    engine::Object::dontDestroyOnLoad(&jump);
    ShareManager::HideShareBanner();
    engine::Object& panel = engine::Object::create("BTAdcanvas");
    BATAdServiceManager::Build(panel);
    engine::Object::dontDestroyOnLoad(&panel);
    panel.setActive(false);
    if (IsBT()) BATAdServiceManager::ShowBATAIcon();
}

}  // namespace ardenfall
