#pragma once
// Registry of component classes by name: how templates and scene files create them and
// set their fields, how delayed calls and messages find methods by name, and what
// debugging and snapshots read back. Register each class once at start-up (idempotent):
//
//   ComponentRegistry::instance().add<Statue>("Statue")
//       .base<Unit>()
//       .field("maxHealth", &Statue::maxHealth)
//       .field("statuePrefab", &Statue::statuePrefab)   // TemplateRef: an address
//       .method("DelayedWin", &Statue::DelayedWin);
//
// Field values are JSON. Supported field types: bool, integers, float, double,
// std::string, Vec3 ([x,y,z] or {"x":..}), enums (their integer), std::vector of those,
// TemplateRef (address string), Object* and pointers to components ({"ref": "Child/Path"}
// inside the template or scene, "" for the root; null for none). Other types can be
// added by specialising FieldCodec<T>.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/fwd.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/core/vec3.h"

namespace engine {

using TemplateRef = std::shared_ptr<const Template>;

namespace detail {
bool readFloat(const nlohmann::json& j, float& out);
}  // namespace detail

// Where a field is being set from: names the place in errors and resolves references.
struct FieldContext {
    std::string source;      // file or address
    std::string objectPath;  // object being built
    const TemplateResolver* resolver = nullptr;
    // Resolves {"ref": path} once the whole hierarchy exists.
    std::function<Object*(std::string_view path)> findObject;
    std::vector<std::function<Status()>> deferred;

    Error error(std::string_view field, std::string_view what) const;
};

// Maps originals to their copies after a clone, for reference fields. Filled while
// copying, sorted once (seal), then searched.
struct ObjectRemap {
    std::vector<std::pair<const Object*, Object*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;
    void seal() {
        std::sort(objects.begin(), objects.end());
        std::sort(components.begin(), components.end());
    }
    Object* map(Object* o) const { return find(objects, o); }
    Component* map(Component* c) const { return find(components, c); }

private:
    template <class T>
    static T* find(const std::vector<std::pair<const T*, T*>>& v, T* key) {
        auto it = std::lower_bound(v.begin(), v.end(), key, [](const auto& e, const T* k) { return e.first < k; });
        return it != v.end() && it->first == key ? it->second : key;
    }
};

// Conversion of one field type to and from JSON.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static Status read(const nlohmann::json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) return fail("expected bool");
        out = j.get<bool>();
        return {};
    }
    static nlohmann::json write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* name = "int";
    static Status read(const nlohmann::json& j, T& out, FieldContext&) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return fail("integer out of range");
                out = static_cast<T>(v);
            } else {
                auto v = j.get<std::int64_t>();
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                    return fail("integer out of range");
                out = static_cast<T>(v);
            }
            return {};
        }
        return fail("expected integer");
    }
    static nlohmann::json write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* name = "float";
    static Status read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number()) return fail("expected number");
        if constexpr (std::is_same_v<T, float>) {
            if (!detail::readFloat(j, out)) return fail("number out of range");
        } else {
            out = j.get<T>();
        }
        return {};
    }
    static nlohmann::json write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* name = "enum";
    static Status read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        std::underlying_type_t<T> v{};
        if (Status s = FieldCodec<std::underlying_type_t<T>>::read(j, v, ctx); !s) return fail("expected enum number");
        out = static_cast<T>(v);
        return {};
    }
    static nlohmann::json write(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* name = "string";
    static Status read(const nlohmann::json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) return fail("expected string");
        out = j.get<std::string>();
        return {};
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* name = "vec3";
    static Status read(const nlohmann::json& j, Vec3& out, FieldContext&);
    static nlohmann::json write(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* name = "list";
    static Status read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return fail("expected list");
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (Status s = FieldCodec<T>::read(j[i], items[i], ctx); !s)
                return fail("item " + std::to_string(i) + ": " + s.error());
        out = std::move(items);
        return {};
    }
    static nlohmann::json write(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
        return a;
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* name = "template";
    static Status read(const nlohmann::json& j, TemplateRef& out, FieldContext& ctx);
    static nlohmann::json write(const TemplateRef& v);
};

namespace detail {
// A JSON number as float; false when it is not a number or does not fit.
bool readFloat(const nlohmann::json& j, float& out);
// {"ref": "path"} or null → the path (empty optional for null).
Result<std::optional<std::string>> referencePath(const nlohmann::json& j);
Component* findComponentOfType(Object& object, const ComponentType& type);
}  // namespace detail

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A data member (of T or of a base of T).
    template <class C, class M>
    ComponentTypeBuilder& field(std::string fieldName, M C::*member);
    // A getter/setter pair: getter `V (T::*)() const`, setter `void (T::*)(V)`.
    template <class G, class S>
    ComponentTypeBuilder& property(std::string fieldName, G getter, S setter);
    // A value reached through a function of the component, such as a member of one of its
    // members: `[](Host& h) -> Vec2& { return h.inner().size; }`.
    template <class F>
    ComponentTypeBuilder& accessor(std::string fieldName, F access) {
        using M = std::remove_reference_t<std::invoke_result_t<F&, T&>>;
        return addField<M>(std::move(fieldName), [access](Component& c) -> M& { return access(static_cast<T&>(c)); });
    }
    // A method reachable by name from delayed calls and messages.
    template <class C>
    ComponentTypeBuilder& method(std::string methodName, void (C::*fn)());
    template <class C>
    ComponentTypeBuilder& method(std::string methodName, void (C::*fn)(const std::string&));
    template <class C>
    ComponentTypeBuilder& method(std::string methodName, void (C::*fn)(std::string_view));
    // Inherit the fields and methods registered for Base.
    template <class Base>
    ComponentTypeBuilder& base();
    ComponentTypeBuilder& executionOrder(int order) {
        type_.executionOrder = order;
        return *this;
    }

private:
    template <class M>
    ComponentTypeBuilder& addField(std::string fieldName, std::function<M&(Component&)> access);
    void replaceOrAdd(FieldInfo info);
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Registers (or re-opens) T under `name`.
    template <class T>
    ComponentTypeBuilder<T> add(std::string name) {
        ComponentType& type = detail::componentTypeOf<T>();
        enroll(type, std::move(name));
        return ComponentTypeBuilder<T>(type);
    }
    const ComponentType* find(std::string_view name) const;
    std::vector<const ComponentType*> types() const;

    // Sets one field from JSON; the error names source, object path and field.
    static Status setField(Component& component, std::string_view field, const nlohmann::json& value,
                           FieldContext& context);
    // Every registered field of a component / of an object and its children, for
    // debugging and state snapshots.
    static nlohmann::json snapshot(const Component& component);
    static nlohmann::json snapshot(const Object& object);

private:
    void enroll(ComponentType& type, std::string name);
    std::map<std::string, ComponentType*, std::less<>> byName_;
};

// ---------------------------------------------------------------------------------

template <class T>
template <class M>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::addField(std::string fieldName,
                                                          std::function<M&(Component&)> access) {
    FieldInfo info;
    info.name = std::move(fieldName);
    info.typeName = FieldCodec<M>::name;
    info.set = [access](Component& c, const nlohmann::json& j, FieldContext& ctx) -> Status {
        M value = access(c);
        if (Status s = FieldCodec<M>::read(j, value, ctx); !s) return s;
        access(c) = std::move(value);
        return {};
    };
    info.get = [access](const Component& c) { return FieldCodec<M>::write(access(const_cast<Component&>(c))); };
    info.copy = [access](Component& to, const Component& from) { access(to) = access(const_cast<Component&>(from)); };
    replaceOrAdd(std::move(info));
    return *this;
}

template <class T>
void ComponentTypeBuilder<T>::replaceOrAdd(FieldInfo info) {
    for (auto& f : type_.fields)
        if (f.name == info.name) {
            f = std::move(info);
            return;
        }
    type_.fields.push_back(std::move(info));
}

template <class T>
template <class C, class M>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::field(std::string fieldName, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    if constexpr (std::is_pointer_v<M> && (std::is_base_of_v<Object, std::remove_pointer_t<M>> ||
                                           std::is_base_of_v<Component, std::remove_pointer_t<M>>)) {
        // Object or component reference: resolved after the hierarchy is built, remapped on clone.
        using Target = std::remove_pointer_t<M>;
        constexpr bool isObject = std::is_base_of_v<Object, Target>;
        FieldInfo info;
        info.name = std::move(fieldName);
        info.typeName = isObject ? "object" : "component";
        info.set = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) -> Status {
            auto path = detail::referencePath(j);
            if (!path) return fail(path.error());
            T& t = static_cast<T&>(c);
            if (!path->has_value()) {
                t.*member = nullptr;
                return {};
            }
            std::string p = **path;
            ctx.deferred.push_back([&t, member, p, &ctx]() -> Status {
                Object* o = ctx.findObject ? ctx.findObject(p) : nullptr;
                if (!o) return fail("no object at \"" + p + "\"");
                if constexpr (std::is_base_of_v<Object, Target>) {
                    t.*member = o;
                } else {
                    Target* target = o->getComponent<Target>();
                    if (!target) return fail("object \"" + p + "\" has no such component");
                    t.*member = target;
                }
                return {};
            });
            return {};
        };
        info.get = [member](const Component& c) -> nlohmann::json {
            Target* target = static_cast<const T&>(c).*member;
            if (!target) return nlohmann::json();
            if constexpr (std::is_base_of_v<Object, Target>) return nlohmann::json{{"ref", target->path()}};
            else return nlohmann::json{{"ref", target->gameObject().path()}};
        };
        info.copy = [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        info.remap = [member](Component& c, const ObjectRemap& m) {
            T& t = static_cast<T&>(c);
            if (!(t.*member)) return;
            if constexpr (std::is_base_of_v<Object, Target>) t.*member = static_cast<M>(m.map(t.*member));
            else t.*member = static_cast<Target*>(m.map(static_cast<Component*>(t.*member)));
        };
        replaceOrAdd(std::move(info));
        return *this;
    } else {
        return addField<M>(std::move(fieldName),
                           [member](Component& c) -> M& { return static_cast<T&>(c).*member; });
    }
}

template <class T>
template <class G, class S>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::property(std::string fieldName, G getter, S setter) {
    using V = std::remove_cvref_t<decltype((std::declval<const T&>().*getter)())>;
    FieldInfo info;
    info.name = std::move(fieldName);
    info.typeName = FieldCodec<V>::name;
    info.set = [getter, setter](Component& c, const nlohmann::json& j, FieldContext& ctx) -> Status {
        T& t = static_cast<T&>(c);
        V value = (t.*getter)();
        if (Status s = FieldCodec<V>::read(j, value, ctx); !s) return s;
        (t.*setter)(std::move(value));
        return {};
    };
    info.get = [getter](const Component& c) { return FieldCodec<V>::write((static_cast<const T&>(c).*getter)()); };
    info.copy = [getter, setter](Component& to, const Component& from) {
        (static_cast<T&>(to).*setter)((static_cast<const T&>(from).*getter)());
    };
    replaceOrAdd(std::move(info));
    return *this;
}

template <class T>
template <class C>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::method(std::string methodName, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    type_.methods.push_back(
        MethodInfo{std::move(methodName), false, [fn](Component& c, std::string_view) { (static_cast<T&>(c).*fn)(); }});
    return *this;
}

template <class T>
template <class C>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::method(std::string methodName, void (C::*fn)(const std::string&)) {
    static_assert(std::is_base_of_v<C, T>);
    type_.methods.push_back(MethodInfo{std::move(methodName), true, [fn](Component& c, std::string_view text) {
                                           (static_cast<T&>(c).*fn)(std::string(text));
                                       }});
    return *this;
}

template <class T>
template <class C>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::method(std::string methodName, void (C::*fn)(std::string_view)) {
    static_assert(std::is_base_of_v<C, T>);
    type_.methods.push_back(MethodInfo{std::move(methodName), true, [fn](Component& c, std::string_view text) {
                                           (static_cast<T&>(c).*fn)(text);
                                       }});
    return *this;
}

template <class T>
template <class Base>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
    type_.base = &detail::componentTypeOf<Base>();
    return *this;
}

}  // namespace engine
