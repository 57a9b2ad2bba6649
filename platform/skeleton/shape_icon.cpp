/*
 * Turns posed or plain vector shapes into icon meshes. A shape or a figure is first drawn into a
 * SkeletonDrawList, whose triangle runs FitToUnitBox then scales into the unit box. The interface
 * widget builds its picture through FigureIcon on the first draw and keeps it until one of its
 * fields changes.
 */
#include "platform/skeleton/shape_icon.h"

#include <algorithm>

#include "engine/render/vec2.h"
#include "engine/ui/widget_reader.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace platform {

engine::ui::ShapeSprite FitToUnitBox(const SkeletonDrawList& list, std::string name) {
    engine::ui::ShapeSprite icon;
    icon.name = std::move(name);
    engine::Bounds bounds;
    for (const auto& run : list.runs) {
        if (run.sprite >= 0) continue;
        for (int i = run.firstVertex; i < run.firstVertex + run.vertexCount; ++i)
            bounds.add({list.vertices[i].x, list.vertices[i].y});
    }
    if (bounds.empty()) return icon;
    // The longer side sets one scale for both axes, so proportions hold: bounds 4 wide and 2 high
    // span 0 to 1 in x and 0.25 to 0.75 in y. The small floor keeps a single point from dividing
    // by zero.
    const float side = std::max({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, 1e-6f});
    const engine::Vec2 centre = (bounds.min + bounds.max) * 0.5f;
    for (const auto& run : list.runs) {
        if (run.sprite >= 0) continue;
        // A run's triangles index from where the run begins in the icon.
        const int first = static_cast<int>(icon.mesh.vertices.size());
        for (int i = run.firstVertex; i < run.firstVertex + run.vertexCount; ++i) {
            const SkeletonVertex& v = list.vertices[i];
            const engine::Vec2 p = (engine::Vec2{v.x, v.y} - centre) * (1.0f / side) + engine::Vec2{0.5f, 0.5f};
            icon.mesh.addVertex(p, engine::Color{v.color.r, v.color.g, v.color.b, v.color.a});
        }
        for (int i = 0; i + 2 < run.vertexCount; i += 3) icon.mesh.addTriangle(first + i, first + i + 1, first + i + 2);
    }
    return icon;
}

engine::ui::ShapeSprite ShapeIcon(const Attachment& shape) {
    SkeletonDrawList list;
    drawShape(shape, 0, 0, 0, 1, 1, {}, list, 32);
    return FitToUnitBox(list, shape.name);
}

engine::ui::ShapeSprite FigureIcon(const std::shared_ptr<const SkeletonData>& data, const std::string& animation,
                                   float time, const std::string& skin, std::string name) {
    if (!data) return {std::move(name), {}};
    Skeleton skeleton(data);
    if (!skin.empty()) skeleton.setSkin(skin);
    // Must follow setSkin: set-up attachments are looked up through the current skin, and setSkin
    // passes over empty slots, so a part found only in the new skin appears through this reset.
    skeleton.setToSetupPose();
    if (!animation.empty() && data->findAnimation(animation)) {
        AnimationState state(std::make_shared<AnimationStateData>(data));
        if (state.setAnimation(0, animation, true)) {
            state.update(time);
            state.apply(skeleton);
        }
    }
    // The world matrices still hold the set-up pose from the constructor until this recomputes
    // them.
    skeleton.updateWorldTransform();
    SkeletonDrawList list;
    drawSkeleton(skeleton, list, 16);
    return FitToUnitBox(list, std::move(name));
}

bool FigureImage::resolve() {
    const std::string key = skeleton + "|" + animation + "|" + std::to_string(time) + "|" + skin;
    if (shape && posed_ == key) return true;
    auto data = SkeletonRenderer::findData(skeleton);
    if (!data) {
        // Dropping the picture also makes the next call try the data again, even if the key still
        // equals posed_.
        shape.reset();
        return false;
    }
    shape = FigureIcon(data, animation, time, skin, skeleton);
    posed_ = key;
    return true;
}

void FigureImage::draw(engine::ui::DrawContext& ctx) {
    if (resolve()) ShapeImage::draw(ctx);
}

void registerFigureWidget() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ui::registerUiComponents();
    engine::ui::WidgetRegistry::instance()
        .add<FigureImage>("Figure")
        .base<engine::ui::Graphic>()
        .field("skeleton", &FigureImage::skeleton)
        .field("animation", &FigureImage::animation)
        .field("time", &FigureImage::time)
        .field("skin", &FigureImage::skin);
}

}  // namespace platform
