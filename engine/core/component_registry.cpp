/*
 * Looks up component classes, fields and methods by name, and moves field values between JSON and
 * live components. Setting a field finds its FieldInfo along the chain of base classes and lets
 * that field's codec convert the value; errors gain the source, object and field on the way out.
 * Snapshots go the other way, reading each registered field back through its getter. Lookups rest
 * on there being one ComponentType per class, linked to its base by pointer.
 */
#include "engine/core/component_registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/template.h"

namespace engine {

// Goes from the class towards its bases, so a field registered on a derived class hides a base
// field of the same name.
const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// Same order as for fields. Registering a method appends it, so among equal names within one class
// the first registered is found.
const MethodInfo* ComponentType::method(std::string_view methodName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// Only object and component pointer fields carry a remap function, so this tells whether a clone
// has pointers to redirect to the copies.
bool ComponentType::hasReferenceFields() const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.remap) return true;
    return false;
}

bool ComponentType::isA(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace detail {

void initComponentType(ComponentType& type, const std::type_info& info) {
    type.type = std::type_index(info);
    // Unregistered classes are named after their C++ type in logs.
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, or null on failure, so the name is copied before
    // free, which accepts null. On failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    type.name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
}

bool readFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The range is checked as a double, since converting a value too large for float is undefined.
    // 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// Success has two forms: null gives an empty optional, meaning no reference, while {"ref": ""}
// gives an empty path, which names the root. An object with further keys is an error.
Result<std::optional<std::string>> referencePath(const nlohmann::json& j) {
    if (j.is_null()) return std::optional<std::string>{};
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string())
        return std::optional<std::string>{j["ref"].get<std::string>()};
    return fail("expected {\"ref\": \"path\"} or null");
}

Component* findComponentOfType(Object& object, const ComponentType& type) { return object.getComponent(type); }

}  // namespace detail

// Source "a.json", object "Door" and field "Statue.maxHealth" give: a.json: object "Door": field
// "Statue.maxHealth": expected integer. An empty field leaves that part out.
Error FieldContext::error(std::string_view field, std::string_view what) const {
    std::string m = source + ": object \"" + objectPath + "\"";
    if (!field.empty()) m += ": field \"" + std::string(field) + "\"";
    return fail(m + ": " + std::string(what));
}

Status FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, FieldContext&) {
    // An array replaces the whole vector: [1, 2] sets z to 0, whatever it was.
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        float c[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!detail::readFloat(j[i], c[i])) return fail("expected [x, y] or [x, y, z] numbers");
        out = Vec3{c[0], c[1], c[2]};
        return {};
    }
    if (j.is_object()) {
        // An object changes only the keys it names. With (1, 2, 3) in out, {"y": 5} gives (1, 5,
        // 3). This relies on callers passing the current value in out, as the field setters do.
        Vec3 v = out;
        for (const auto& [k, val] : j.items()) {
            float f = 0;
            if (!detail::readFloat(val, f)) return fail("expected a number for " + k);
            if (k == "x") v.x = f;
            else if (k == "y") v.y = f;
            else if (k == "z") v.z = f;
            else return fail("unknown vector key " + k);
        }
        out = v;
        return {};
    }
    return fail("expected [x, y, z]");
}

Status FieldCodec<TemplateRef>::read(const nlohmann::json& j, TemplateRef& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return {};
    }
    if (!j.is_string()) return fail("expected a template address");
    // Both the pointer and the function it points to may be empty. A null value has already been
    // handled, so clearing a reference needs no resolver.
    if (!ctx.resolver || !*ctx.resolver) return fail("no templates can be resolved here");
    auto t = (*ctx.resolver)(j.get<std::string>());
    if (!t) return fail(t.error());
    out = std::move(t.value());
    return {};
}

// Writes the template's source, the counterpart of the address that read takes, or null for no
// template.
nlohmann::json FieldCodec<TemplateRef>::write(const TemplateRef& v) {
    return v ? nlohmann::json(v->source()) : nlohmann::json();
}

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so registration during static initialisation works in any order.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::enroll(ComponentType& type, std::string name) {
    // Must run before the name is overwritten, or the old key would be lost and keep finding this
    // type. An unregistered type has only its C++ name, which is not a key of its own.
    if (type.registered && type.name != name) byName_.erase(type.name);
    type.name = std::move(name);
    type.registered = true;
    // The latest type enrolled under a name takes it over.
    byName_[type.name] = &type;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::types() const {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : byName_) out.push_back(type);
    return out;
}

Status ComponentRegistry::setField(Component& component, std::string_view field, const nlohmann::json& value,
                                   FieldContext& context) {
    const ComponentType& type = component.type();
    const std::string label = type.name + "." + std::string(field);
    const FieldInfo* f = type.field(field);
    if (!f) return context.error(label, "unknown field");
    // For a reference field, success means only that the JSON had the right shape. The lookup
    // waits in context.deferred and can still fail there.
    if (Status s = f->set(component, value, context); !s) return context.error(label, s.error());
    return {};
}

nlohmann::json ComponentRegistry::snapshot(const Component& component) {
    nlohmann::json fields = nlohmann::json::object();
    std::vector<const ComponentType*> chain;
    for (const ComponentType* t = &component.type(); t; t = t->base) chain.push_back(t);
    // Base classes go first, so a derived field of the same name overwrites the base's value,
    // matching what field() would find.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) fields[f.name] = f.get(component);
    return {{"type", component.type().name}, {"enabled", component.enabled()}, {"fields", std::move(fields)}};
}

nlohmann::json ComponentRegistry::snapshot(const Object& object) {
    const Transform& t = object.transform();
    nlohmann::json j = {{"name", object.name()},
                        {"tag", object.tag()},
                        {"layer", object.layer()},
                        {"active", object.activeSelf()},
                        {"position", FieldCodec<Vec3>::write(t.localPosition())},
                        {"rotation", FieldCodec<Vec3>::write(t.localEulerAngles())},
                        {"scale", FieldCodec<Vec3>::write(t.localScale())}};
    auto components = nlohmann::json::array();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.componentAt(i);
        // Destroyed components and children stay in memory until the end of the frame, so they are
        // skipped here and below.
        if (!c.isDestroyed()) components.push_back(snapshot(c));
    }
    j["components"] = std::move(components);
    auto children = nlohmann::json::array();
    for (Transform* c : t.children())
        if (!c->gameObject().isDestroyed()) children.push_back(snapshot(c->gameObject()));
    j["children"] = std::move(children);
    return j;
}

}  // namespace engine
