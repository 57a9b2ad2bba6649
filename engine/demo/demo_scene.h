#pragma once
// The scene the game window shows until the start-up flow replaces it, and the one the
// screenshot test renders: stick figures in side colours sorted by depth, scenery in
// several sorting layers, a lightning line, a particle burst, an English and Chinese
// label and a few interface controls. Everything is seeded, so a given time always
// gives the same picture.
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

class DemoScene {
public:
    DemoScene();

    // Moves the scene to `seconds` after its start in fixed steps (deterministic).
    void advanceTo(float seconds);
    // Advances by a frame's time (the window loop).
    void advance(float dt);
    void render(RenderDevice& device, const Font& font, GlyphCache& glyphs);

    Camera& camera() { return camera_; }
    ui::Canvas& canvas() { return canvas_; }
    ui::EventSystem& events() { return events_; }
    RenderWorld& world() { return world_; }
    int clicks() const { return clicks_; }

private:
    ShapeRenderer& addShape(const char* layer, int order, Vec2 position);
    void addFigure(Vec2 feet, bool leftSide, float scale);

    RenderWorld world_;
    Camera camera_;
    std::vector<std::unique_ptr<Renderer>> renderers_;
    LineRenderer* bolt_ = nullptr;
    ParticleSystem* burst_ = nullptr;
    ui::Canvas canvas_;
    ui::EventSystem events_;
    ui::Image* cooldown_ = nullptr;
    ui::Image* health_ = nullptr;
    ui::Text* counter_ = nullptr;
    ui::ToggleGroup sides_;
    float time_ = 0;
    int clicks_ = 0;
};

}  // namespace engine
