#include "platform/skeleton/skeleton_renderer.h"

#include "platform/skeleton/shape_icon.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_fields.h"

namespace platform {
namespace {

SkeletonRenderer::DataSource& dataSource() {
    static SkeletonRenderer::DataSource source;
    return source;
}

}  // namespace

void SkeletonRenderer::setDataSource(DataSource source) { dataSource() = std::move(source); }

std::shared_ptr<const SkeletonData> SkeletonRenderer::findData(std::string_view address) {
    return dataSource() && !address.empty() ? dataSource()(address) : nullptr;
}

void SkeletonRenderer::setSkeletonAddress(std::string address) {
    address_ = std::move(address);
    if (address_.empty()) return;
    auto data = dataSource() ? dataSource()(address_) : nullptr;
    if (!data) {
        engine::logger("skeleton")->error("no skeleton at \"{}\"", address_);
        return;
    }
    setSkeletonData(std::move(data));
}

void SkeletonRenderer::start() {
    if (!skeleton_) return;
    if (!startSkin.empty()) skeleton_->setSkin(startSkin);
    state_->timeScale = startTimeScale;
    if (!startAnimation.empty() && !state_->setAnimation(0, startAnimation, startLoop))
        engine::logger("skeleton")->error("{}: no animation \"{}\"", address_, startAnimation);
    refreshPose();
}

void registerSkeletonComponents() {
    engine::registerRenderComponents();
    engine::ComponentRegistry::instance()
        .add<SkeletonRenderer>("SkeletonRenderer")
        .base<engine::Renderer>()
        .property("skeleton", &SkeletonRenderer::skeletonAddress, &SkeletonRenderer::setSkeletonAddress)
        .field("animation", &SkeletonRenderer::startAnimation)
        .field("loop", &SkeletonRenderer::startLoop)
        .field("skin", &SkeletonRenderer::startSkin)
        .field("timeScale", &SkeletonRenderer::startTimeScale)
        .field("drivenByEngine", &SkeletonRenderer::drivenByEngine);
    registerFigureWidget();
}

void SkeletonRenderer::setSkeletonData(std::shared_ptr<const SkeletonData> data,
                                       std::shared_ptr<AnimationStateData> mixes) {
    if (!mixes) mixes = std::make_shared<AnimationStateData>(data);
    skeleton_ = std::make_unique<Skeleton>(std::move(data));
    state_ = std::make_unique<AnimationState>(std::move(mixes));
    overlays_.clear();  // they name slots of the old skeleton
    dirty_ = true;
}

void SkeletonRenderer::step(float dt) {
    if (!skeleton_) return;
    state_->update(dt);
    refreshPose();
}

void SkeletonRenderer::refreshPose() {
    if (!skeleton_) return;
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    dirty_ = true;
}

void SkeletonRenderer::update() {
    if (drivenByEngine && skeleton_) step(engine::World::current().time().deltaTime());
}

bool SkeletonRenderer::setSlotOverlay(const std::string& slotName, Attachment shape) {
    if (!skeleton_) return false;
    const auto& slots = skeleton_->slots();
    int index = -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].data && slots[i].data->name == slotName) index = static_cast<int>(i);
    if (index < 0) return false;
    std::erase_if(overlays_, [index](const SlotOverlay& o) { return o.slot == index; });
    overlays_.push_back({index, std::move(shape)});
    dirty_ = true;
    return true;
}

void SkeletonRenderer::clearSlotOverlays() {
    if (overlays_.empty()) return;
    overlays_.clear();
    dirty_ = true;
}

const engine::Mesh& SkeletonRenderer::mesh() {
    if (!dirty_ || !skeleton_) return mesh_;
    dirty_ = false;
    drawList_.clear();
    drawSkeleton(*skeleton_, drawList_, curveSegments, overlays_);
    mesh_.clear();
    mesh_.vertices.reserve(drawList_.vertices.size());
    mesh_.indices.reserve(drawList_.vertices.size());
    for (const SkeletonVertex& v : drawList_.vertices) {
        const int i = mesh_.addVertex({v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a});
        mesh_.indices.push_back(i);
    }
    return mesh_;
}

}  // namespace platform
