#pragma once
// A game object: name, tag, layer, active flag, one transform and components in creation
// order. Objects live in a World (world.h) and belong to a scene; objects built by a
// template (template.h) that are not in any world are prototypes: they hold values and
// never receive lifecycle calls.
//
// Raw Object* / Component* pointers stay valid until the end of the frame in which the
// object is destroyed; keep a Ref<T> (ref.h) across frames to see a destroyed target as
// null.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

namespace detail {
// The per-class record, made on first use; registration by name fills in the rest.
template <class T>
ComponentType& componentTypeOf();
std::shared_ptr<bool> lifeToken(std::shared_ptr<bool>& slot, bool destroyed);
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // A new object in the current world's active scene (at the root).
    static Object& create(std::string name = "New Object");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const;

    // nullptr for prototypes (template contents).
    World* world() const { return world_; }
    Scene* scene() const { return scene_; }
    bool isPrototype() const { return world_ == nullptr; }
    bool isDestroyed() const { return destroyed_; }
    // "Root/Child/Leaf", for logs and errors.
    std::string path() const;

    // --- components ---
    template <class T, class... Args> T& addComponent(Args&&... args);
    // By registered class name; nullptr when the name is unknown or not constructible.
    Component* addComponent(std::string_view typeName);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    // Self first, then children depth-first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Self first, then up the parents.
    template <class T> T* getComponentInParent(bool includeInactive = false) const;
    Component* getComponent(const ComponentType& type) const;
    Component* getComponent(std::string_view typeName) const;
    std::size_t componentCount() const { return components_.size(); }
    Component& componentAt(std::size_t i) const { return *components_.at(i); }

    // Child object by name or path below this one ("Panel/Button").
    Object* findChild(std::string_view path) const;

    // Calls the method registered under `method` on every component that has it.
    // Returns false when no component took it.
    bool sendMessage(std::string_view method, std::string_view text = {});

    // Destroy at the end of this frame (or once `delaySeconds` of scaled time passed).
    static void destroy(Object* object, float delaySeconds = 0.0f);
    static void destroy(Component* component, float delaySeconds = 0.0f);
    // Destroy now: callbacks run at once, the memory is freed at the end of the frame.
    static void destroyImmediate(Object* object);
    static void destroyImmediate(Component* component);
    // Keep a root object (and its children) across single scene loads.
    static void dontDestroyOnLoad(Object* object);

    // Copies into the current world, placed at the root of the active scene or under
    // `parent` with the original's local values; the copy's root is named
    // original + "(Clone)" (game code compares such names). Components are copied with
    // their copy constructor (or field by field through the registry); registered
    // object/component references into the copied hierarchy are re-pointed to the copy.
    static Object& instantiate(const Template& original, Transform* parent = nullptr);
    static Object& instantiate(const Object& original, Transform* parent = nullptr);
    static Object& instantiate(const Object& original, Vec3 position, Quaternion rotation,
                               Transform* parent = nullptr);

    // --- world queries (current world; active objects only) ---
    // By name, or by path from a root when it contains '/'.
    static Object* find(std::string_view nameOrPath);
    static Object* findWithTag(std::string_view tag);
    static std::vector<Object*> findGameObjectsWithTag(std::string_view tag);
    template <class T> static T* findObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> findObjectsOfType(bool includeInactive = false);

    // Weak-reference token: false once destroyed.
    std::shared_ptr<bool> lifeToken() { return detail::lifeToken(life_, destroyed_); }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Template;
    friend class TemplateBuilder;
    friend class SceneManager;
    friend struct ComponentAccess;

    Object(World* world, std::string name);
    // The transform's parent changed: scene membership and activity follow the parent.
    void parentChanged();
    Component& attach(std::unique_ptr<Component> component, const ComponentType& type);
    template <class Visit>
    bool visitDepthFirst(bool includeInactive, Visit&& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    std::shared_ptr<bool> life_;
    std::uint64_t sequence_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // prototypes are never active in a hierarchy
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool inWorld_ = false;  // registered and built; false while a copy is being made
};

// ---------------------------------------------------------------------------------

namespace detail {

template <class T>
constexpr bool overridesUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
template <class T>
constexpr bool overridesLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
template <class T>
constexpr bool overridesFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;

void initComponentType(ComponentType& type, const std::type_info& info);

template <class T>
ComponentType& componentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static ComponentType type = [] {
        ComponentType t;
        initComponentType(t, typeid(T));
        t.hasUpdate = overridesUpdate<T>;
        t.hasLateUpdate = overridesLateUpdate<T>;
        t.hasFixedUpdate = overridesFixedUpdate<T>;
        if constexpr (requires { T::executionOrderKey; }) t.executionOrder = T::executionOrderKey;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            t.clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        return t;
    }();
    return type;
}

template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) return c;
    else return dynamic_cast<T*>(c);
}

}  // namespace detail

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), detail::componentTypeOf<T>());
    return ref;
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (T* t = detail::componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void Object::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (T* t = detail::componentCast<T>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    getComponents(out);
    return out;
}

template <class Visit>
bool Object::visitDepthFirst(bool includeInactive, Visit&& visit) const {
    if (destroyed_) return false;
    if (!includeInactive && !activeInHierarchy_ && !isPrototype()) return false;
    if (visit(*this)) return true;
    for (Transform* child : transform_.children())
        if (child->gameObject().visitDepthFirst(includeInactive, visit)) return true;
    return false;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitDepthFirst(includeInactive, [&](const Object& o) { return (found = o.getComponent<T>()) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    visitDepthFirst(includeInactive, [&](const Object& o) {
        o.getComponents(out);
        return false;
    });
    return out;
}

template <class T>
T* Object::getComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->parent())
        if (includeInactive || o->activeInHierarchy_ || o->isPrototype())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T>
std::vector<T*> Component::getComponents() const { return object_->getComponents<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return object_->getComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return object_->getComponentInParent<T>(includeInactive);
}
template <class T, class... Args>
T& Component::addComponent(Args&&... args) {
    return object_->addComponent<T>(std::forward<Args>(args)...);
}

}  // namespace engine

#include "engine/core/world.h"

namespace engine {

template <class T>
T* Object::findObjectOfType(bool includeInactive) {
    return World::current().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> Object::findObjectsOfType(bool includeInactive) {
    return World::current().findObjectsOfType<T>(includeInactive);
}

}  // namespace engine
