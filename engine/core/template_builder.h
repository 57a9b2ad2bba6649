#pragma once
// Builds prototype objects from template / scene nodes, and copies object trees (for
// nested templates and for instantiation). Internal to the object model.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace engine {

class TemplateBuilder {
public:
    TemplateBuilder(std::string source, const TemplateResolver* resolver);

    // Builds `node` (and its children) as prototypes under `parent` (nullptr: a root).
    Result<Object*> buildNode(const nlohmann::json& node, Object* parent, const std::string& parentPath);
    // Resolves the {"ref": path} fields met so far.
    Status resolveReferences(std::function<Object*(std::string_view)> findObject);
    std::vector<std::unique_ptr<Object>> takeObjects() { return std::move(store_); }
    const std::string& source() const { return ctx_.source; }

    // Copies `original` and its children into `store`, as objects of `world` (nullptr:
    // prototypes); no lifecycle calls. `remap` learns original -> copy.
    static Object* cloneTree(const Object& original, World* world, std::vector<std::unique_ptr<Object>>& store,
                             ObjectRemap& remap);
    // Re-points reference fields of the copies (store[from..]) into the copied tree.
    static void remapReferences(std::vector<std::unique_ptr<Object>>& store, std::size_t from, ObjectRemap& remap);
    // Makes prototypes in `store` live objects of `world` in `scene` (no callbacks yet).
    static void adopt(std::vector<std::unique_ptr<Object>>& store, World& world, Scene& scene);

private:
    Status applyProperties(Object& object, const nlohmann::json& node, bool allowStructure);
    Status applyComponents(Object& object, const nlohmann::json& list, bool reuseExisting);
    Error error(std::string_view field, std::string_view what) const { return ctx_.error(field, what); }

    FieldContext ctx_;
    std::vector<std::unique_ptr<Object>> store_;
};

}  // namespace engine
