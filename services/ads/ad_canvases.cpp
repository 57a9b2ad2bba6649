// The persistent ad canvases the main menu asks for once: the ad controller's canvas, the
// cross-promotion canvas and the short-video host's service panel (hidden until that host
// shows it). Their looks are data of the canvas templates; what the code needs on them is
// the controller, which is made here with the canvas.
#include "engine/core/object.h"
#include "services/ads/advertisement.h"
#include "services/qv_callback.h"

namespace ardenfall {

void QvCallback::CreateQvAdvBg() {
    if (advertisement::instance) return;
    engine::Object& canvas = engine::Object::create("QvadvCanvasGo");
    canvas.addComponent<advertisement>();
    engine::Object::dontDestroyOnLoad(&canvas);
    engine::Object& jump = engine::Object::create("QvJumpCanvasGo");
    engine::Object::dontDestroyOnLoad(&jump);
    engine::Object& panel = engine::Object::create("BTAdcanvas");
    engine::Object::dontDestroyOnLoad(&panel);
    panel.setActive(false);
}

}  // namespace ardenfall
