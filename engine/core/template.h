#pragma once
// Object templates: a hierarchy of objects with components and field values, read from
// JSON and kept as prototypes outside any world. Instantiating copies the prototypes
// into the world (Object::instantiate / World::instantiate).
//
// Node format (templates and scene files alike):
//   { "name": "Archer", "tag": "Unit", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": zDegrees | [x, y, z], "scale": s | [x, y, z],
//     "components": [ { "type": "Unit", "enabled": true, "fields": { "health": 40 } } ],
//     "children": [ node, ... ],
//     "template": "units/Bow",        // this node is an instance of another template;
//                                     // its other keys override the instance's root,
//                                     // components of a type the root has set fields
//     "overrides": [ { "path": "Body/Arm", "active": false,
//                      "components": [ { "type": "Sprite", "fields": { ... } } ] } ] }
// A bad document fails as a whole, with an error naming the source, the object path and
// the field.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/fwd.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace engine {

using TemplateRef = std::shared_ptr<const Template>;

class Template {
public:
    ~Template();

    // Builds a template from a parsed document; `source` names it in errors.
    static Result<TemplateRef> fromJson(const nlohmann::json& document, std::string source,
                                        const TemplateResolver& resolver = {});
    // From JSON text (syntax errors are reported with their position).
    static Result<TemplateRef> parse(std::string_view text, std::string source,
                                     const TemplateResolver& resolver = {});
    static Result<TemplateRef> loadFile(const std::string& path, const TemplateResolver& resolver = {});

    // The prototype root: read its values or components, never a live object.
    const Object& root() const { return *root_; }
    Object& root() { return *root_; }
    const std::string& source() const { return source_; }
    const std::string& name() const;
    template <class T>
    T* getComponent() const;

private:
    friend class World;
    friend class SceneManager;
    friend class TemplateBuilder;
    Template() = default;

    std::string source_;
    std::vector<std::unique_ptr<Object>> objects_;  // the prototypes, root first
    Object* root_ = nullptr;
};

// An in-memory set of templates by address (tests, tools, and the asset catalog's cache).
// Documents are parsed on first use; a template referring to itself through its nested
// templates is an error.
class TemplateLibrary {
public:
    void add(std::string address, nlohmann::json document);
    void addText(std::string address, std::string text);
    Result<TemplateRef> get(std::string_view address);
    TemplateResolver resolver();
    void clear();

private:
    struct Entry;
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> entries_;
};

}  // namespace engine

#include "engine/core/object.h"

template <class T>
T* engine::Template::getComponent() const {
    return root_->getComponent<T>();
}
