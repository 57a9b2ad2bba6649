/*
 * Keeps an object's own state (active flag, scene, component list) and hands the consequences to
 * its World. Changes to activity or parent are recorded here first, then refreshActive() or
 * activateComponent() runs the lifecycle callbacks they cause. Destruction is passed to the
 * object's own world, while creation, copying and searches go to the current one.
 */
#include "engine/core/object.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world_impl.h"

namespace engine {

namespace detail {
std::shared_ptr<bool> lifeToken(std::shared_ptr<bool>& slot, bool destroyed) {
    // Created on first request, so objects nobody tracks allocate nothing. A token first requested
    // after destruction starts out false; an earlier one is set to false through the shared bool
    // when its owner is destroyed.
    if (!slot) slot = std::make_shared<bool>(!destroyed);
    return slot;
}
}  // namespace detail

Object::Object(World* world, std::string name) : name_(std::move(name)), transform_(*this), world_(world) {}

Object::~Object() = default;

Object& Object::create(std::string name) { return World::current().createObject(std::move(name)); }

Object* Object::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->gameObject() : nullptr;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a world, or while a copy is still being built, only the flag changes and no
    // callbacks run.
    if (world_ && inWorld_) world_->impl_->refreshActive(*this);
}

void Object::parentChanged() {
    if (!world_ || !inWorld_) return;
    if (Object* p = parent()) {
        if (p->scene_ != scene_) {
            // The whole subtree takes the new scene before activity is refreshed, so callbacks
            // already see it. Moving to the root has no parent to copy from and keeps the current
            // scene.
            std::vector<Object*> stack{this};
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                o->scene_ = p->scene_;
                for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
            }
        }
    }
    // Needed even within one scene: the new parent may differ in activity from the old one.
    world_->impl_->refreshActive(*this);
}

std::string Object::path() const {
    std::string out = name_;
    // Built from the leaf upwards: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (const Object* p = parent(); p; p = p->parent()) out = p->name_ + "/" + out;
    return out;
}

Component& Object::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    assert(!destroyed_ && "adding a component to a destroyed object");
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    // Breaks ties in the update lists between components of equal executionOrder: the lower number
    // runs first.
    if (world_) c.sequence_ = world_->impl_->nextComponentSequence++;
    components_.push_back(std::move(component));
    // Comes last because awake() may look up this component or add others. Growing components_
    // moves only the pointers, so c stays valid. On an inactive object, awake() waits until
    // refreshActive() activates it.
    if (world_ && inWorld_ && activeInHierarchy_) world_->impl_->activateComponent(c);
    return c;
}

Component* Object::addComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    // A type that is abstract or lacks a default constructor has no create function.
    if (!type || !type->create) return nullptr;
    return &attach(type->create(), *type);
}

Component* Object::getComponent(const ComponentType& type) const {
    // Destroyed components stay listed until purge() removes them, so they must be skipped here.
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type_->isA(type)) return c.get();
    return nullptr;
}

Component* Object::getComponent(std::string_view typeName) const {
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    return type ? getComponent(*type) : nullptr;
}

Object* Object::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

bool Object::sendMessage(std::string_view method, std::string_view text) {
    bool taken = false;
    // Index loop: a receiver may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        const MethodInfo* m = c.type_->method(method);
        if (!m) continue;
        // One matching method on a live component is enough to count as received; the loop still
        // goes on to the others.
        taken = true;
        World::Impl::call(c, "message", [&] { m->call(c, text); });
    }
    if (!taken) logger("engine")->warn("message {} to \"{}\" has no receiver", method, path());
    return taken;
}

void Object::destroy(Object* object, float delaySeconds) {
    // Null and prototypes, which have no world, are ignored.
    if (object && object->world_) object->world_->destroy(*object, delaySeconds);
}

void Object::destroy(Component* component, float delaySeconds) {
    if (component && component->object_->world_) component->object_->world_->destroy(*component, delaySeconds);
}

void Object::destroyImmediate(Object* object) {
    if (object && object->world_) object->world_->destroyImmediate(*object);
}

void Object::destroyImmediate(Component* component) {
    if (component && component->object_->world_) component->object_->world_->destroyImmediate(*component);
}

void Object::dontDestroyOnLoad(Object* object) {
    if (object && object->world_) object->world_->dontDestroyOnLoad(*object);
}

Object& Object::instantiate(const Template& original, Transform* parent) {
    return World::current().instantiate(original, parent);
}

Object& Object::instantiate(const Object& original, Transform* parent) {
    return World::current().instantiate(original, parent);
}

Object& Object::instantiate(const Object& original, Vec3 position, Quaternion rotation, Transform* parent) {
    Object& copy = World::current().instantiate(original, parent);
    // Applied once the copy exists, so code running during instantiate() sees the original's local
    // values, not this pose.
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    return copy;
}

Object* Object::find(std::string_view nameOrPath) { return World::current().find(nameOrPath); }
Object* Object::findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
std::vector<Object*> Object::findGameObjectsWithTag(std::string_view tag) {
    return World::current().findGameObjectsWithTag(tag);
}

}  // namespace engine
