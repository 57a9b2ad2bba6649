#pragma once
// What the engine knows about one component class: its name, how to make and copy it,
// which frame calls it overrides, its execution-order key, and the fields and methods
// that templates, scene files, delayed calls and messages reach by name.
// Filled by ComponentRegistry (component_registry.h); one instance per C++ class.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/fwd.h"
#include "engine/core/result.h"

namespace engine {

struct FieldInfo {
    std::string name;
    // Type as shown in errors and snapshots: "bool", "int", "float", "string", "vec3",
    // "template", "object", "component", "list<...>", or a registered enum/struct name.
    std::string typeName;
    // Sets the field from a JSON value; the error names the expected type.
    std::function<Status(Component&, const nlohmann::json&, FieldContext&)> set;
    std::function<nlohmann::json(const Component&)> get;
    // Copies the field from another component of the same class (clones of
    // non-copyable classes are made field by field).
    std::function<void(Component& to, const Component& from)> copy;
    // Set for object/component reference fields: re-points a reference into the copied
    // hierarchy after a clone.
    std::function<void(Component&, const ObjectRemap&)> remap;
};

struct MethodInfo {
    std::string name;
    bool takesText = false;
    std::function<void(Component&, std::string_view)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    const ComponentType* base = nullptr;  // registered base class, for inherited fields/methods
    int executionOrder = 0;               // lower runs first within a phase
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    bool registered = false;              // known to the registry by name
    std::unique_ptr<Component> (*create)() = nullptr;               // null: not default-constructible
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;  // null: copy field by field
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Own and inherited members by name; nullptr when absent.
    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    bool hasReferenceFields() const;
    // True when this type is `other` or registered as derived from it.
    bool isA(const ComponentType& other) const;
};

}  // namespace engine
