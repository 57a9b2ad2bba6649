/*
 * Builds prototype objects from JSON nodes and copies finished trees. buildNode recurses through a
 * document, appending objects to store_ and setting their values; lookups put off in ctx_.deferred
 * wait for resolveReferences, which needs the complete tree. A node that names a template starts
 * as a cloneTree copy of it, and remapReferences then turns the copy's references to its own
 * objects. adopt moves a finished store into a world. ctx_ is shared by these steps and carries
 * the source and object path that errors report.
 */
#include "engine/core/template_builder.h"

#include <array>

#include "engine/core/template.h"
#include "engine/core/world_impl.h"

namespace engine {

namespace {

// The last four keys are accepted by applyProperties but handled in buildNode, which knows the
// order they need.
constexpr std::array kNodeKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                  "scale", "components", "children", "template", "overrides"};
// No children, template or overrides here: an override changes an object that exists and cannot
// add objects below it.
constexpr std::array kOverrideKeys = {"path", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                      "components"};
// Counted in ancestors: the root has 0, a node with 63 still builds, and one with 64 is refused.
constexpr int kMaxDepth = 64;
constexpr std::array kComponentKeys = {"type", "enabled", "fields"};

template <std::size_t N>
bool known(const std::array<const char*, N>& keys, const std::string& key) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// With an empty parent path the name stands alone: "" and "Archer" give "Archer", then "Archer"
// and "Bow" give "Archer/Bow".
std::string childPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

TemplateBuilder::TemplateBuilder(std::string source, const TemplateResolver* resolver) {
    ctx_.source = std::move(source);
    ctx_.resolver = resolver;
}

// Sets the plain values of one object; keys that are absent leave it as it was, which is how an
// instance keeps its template's values. allowStructure picks the key list: true for nodes, false
// for overrides. An error returns at once with earlier keys already applied, so the caller has to
// give up the whole build.
Status TemplateBuilder::applyProperties(Object& object, const nlohmann::json& node, bool allowStructure) {
    Transform& t = object.transform_;
    FieldContext& ctx = ctx_;
    for (const auto& [key, value] : node.items()) {
        if (allowStructure ? !known(kNodeKeys, key) : !known(kOverrideKeys, key))
            return error(key, "unknown key");
        if (key == "name") {
            if (!value.is_string()) return error(key, "expected string");
            object.name_ = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string()) return error(key, "expected string");
            object.tag_ = value.get<std::string>();
        } else if (key == "layer") {
            // The type test comes first because get throws on a value that is not a number. It
            // also refuses 3.0, which is a float in JSON terms. An integer too large for int64
            // wraps to a negative and fails the range test.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 31)
                return error(key, "expected a layer number 0..31");
            object.layer_ = value.get<int>();
        } else if (key == "active") {
            if (!value.is_boolean()) return error(key, "expected bool");
            object.activeSelf_ = value.get<bool>();
        } else if (key == "position") {
            Vec3 p = t.localPosition();
            if (Status s = FieldCodec<Vec3>::read(value, p, ctx); !s) return error(key, s.error());
            t.setLocalPosition(p);
        } else if (key == "rotation") {
            // A single number turns about z and resets the other two angles: 90 gives (0, 0, 90),
            // even on an instance whose template was tilted.
            if (value.is_number()) {
                float z = 0;
                if (!detail::readFloat(value, z)) return error(key, "number out of range");
                t.setLocalEulerAngles({0, 0, z});
            } else {
                Vec3 e{};
                if (Status s = FieldCodec<Vec3>::read(value, e, ctx); !s)
                    return error(key, "expected z degrees or [x, y, z] degrees");
                t.setLocalEulerAngles(e);
            }
        } else if (key == "scale") {
            if (value.is_number()) {
                float s = 1;
                if (!detail::readFloat(value, s)) return error(key, "number out of range");
                t.setLocalScale({s, s, s});
            } else {
                Vec3 s = t.localScale();
                if (Status st = FieldCodec<Vec3>::read(value, s, ctx); !st) return error(key, st.error());
                t.setLocalScale(s);
            }
        }
    }
    return {};
}

// With reuseExisting (instances and overrides) an entry changes the component the object already
// has and adds one if there is none. Without it each entry attaches a new component, so listing a
// type twice makes two.
Status TemplateBuilder::applyComponents(Object& object, const nlohmann::json& list, bool reuseExisting) {
    if (!list.is_array()) return error("components", "expected a list");
    for (const auto& entry : list) {
        if (!entry.is_object()) return error("components", "expected {\"type\": ..., \"fields\": {...}}");
        for (const auto& [key, value] : entry.items())
            if (!known(kComponentKeys, key)) return error("components", "unknown key \"" + key + "\"");
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) return error("components", "component without a type");
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) return error("", "unknown component \"" + typeName + "\"");
        Component* c = reuseExisting ? object.getComponent(*type) : nullptr;
        if (!c) {
            // Reached only when a component has to be made; one that came with a template can
            // still have its fields set without a create function.
            if (!type->create) return error("", "component \"" + typeName + "\" cannot be made from data");
            c = &object.attach(type->create(), *type);
        }
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (!en->is_boolean()) return error(typeName + ".enabled", "expected bool");
            c->enabled_ = en->get<bool>();
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (!fields->is_object()) return error(typeName, "fields must be an object");
            for (const auto& [name, value] : fields->items())
                if (Status s = ComponentRegistry::setField(*c, name, value, ctx_); !s) return s;
        }
    }
    return {};
}

// Builds a node and everything below it, and returns the object, which store_ owns. The object
// path is put back only on success; after an error the build is over.
Result<Object*> TemplateBuilder::buildNode(const nlohmann::json& node, Object* parent, const std::string& parentPath) {
    const std::string savedPath = ctx_.objectPath;
    // The node's own name is not known yet, so errors up to that point name its parent.
    ctx_.objectPath = parentPath.empty() ? "(root)" : parentPath;
    if (!node.is_object()) return error("", "expected an object node");
    // Outside data: a hierarchy deeper than any real one would only exhaust the stack.
    int depth = 0;
    for (Object* p = parent; p; p = p->parent()) ++depth;
    if (depth >= kMaxDepth) return error("children", "nested deeper than " + std::to_string(kMaxDepth) + " levels");

    std::string name = "Object";
    // A name that is not a string is passed over here and refused by applyProperties below.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();

    Object* object = nullptr;
    const bool instance = node.contains("template");
    if (instance) {
        const auto& address = node["template"];
        if (!address.is_string()) return error("template", "expected a template address");
        // Both a null pointer and an empty function mean there is no resolver; calling an empty
        // one would throw.
        if (!ctx_.resolver || !*ctx_.resolver) return error("template", "no templates can be resolved here");
        auto nested = (*ctx_.resolver)(address.get<std::string>());
        if (!nested) return error("template", nested.error());
        ObjectRemap remap;
        // Marks where the copy begins, so that remapping leaves earlier objects alone: with 3
        // objects in the store, it starts at index 3.
        const std::size_t first = store_.size();
        object = cloneTree((*nested)->root(), nullptr, store_, remap);
        remapReferences(store_, first, remap);
        if (!node.contains("name")) name = object->name_;
    } else {
        store_.push_back(std::unique_ptr<Object>(new Object(nullptr, name)));
        object = store_.back().get();
    }
    object->name_ = name;
    // Must come before the children are built, as the depth count above follows parent links.
    if (parent) object->transform_.attachTo(&parent->transform_, -1);
    const std::string path = childPath(parentPath, name);
    ctx_.objectPath = path;

    if (Status s = applyProperties(*object, node, true); !s) return Error{s.error()};
    if (auto comps = node.find("components"); comps != node.end())
        if (Status s = applyComponents(*object, *comps, instance); !s) return Error{s.error()};
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return error("children", "expected a list");
        for (const auto& child : *children) {
            auto built = buildNode(child, object, path);
            if (!built) return built;
        }
    }
    // Overrides come last so that their paths can reach both the template's objects and the
    // children added just above.
    if (auto overrides = node.find("overrides"); overrides != node.end()) {
        if (!overrides->is_array()) return error("overrides", "expected a list");
        for (const auto& o : *overrides) {
            // The previous override left its target's path here.
            ctx_.objectPath = path;
            if (!o.is_object()) return error("overrides", "expected an object");
            auto p = o.find("path");
            if (p == o.end() || !p->is_string()) return error("overrides", "override without a path");
            Object* target = object->findChild(p->get<std::string>());
            if (!target) return error("overrides", "no object at \"" + p->get<std::string>() + "\"");
            ctx_.objectPath = childPath(path, p->get<std::string>());
            if (Status s = applyProperties(*target, o, false); !s) return Error{s.error()};
            if (auto comps = o.find("components"); comps != o.end())
                if (Status s = applyComponents(*target, *comps, true); !s) return Error{s.error()};
        }
    }
    ctx_.objectPath = savedPath;
    return object;
}

// Call after the outermost buildNode has returned. Stops at the first lookup that fails and leaves
// the list uncleared.
Status TemplateBuilder::resolveReferences(std::function<Object*(std::string_view)> findObject) {
    ctx_.findObject = std::move(findObject);
    for (auto& resolve : ctx_.deferred)
        if (Status s = resolve(); !s) return ctx_.error("", s.error());
    ctx_.deferred.clear();
    return {};
}

// Copies a tree depth first, parents before children, so the copied root is the first object added
// to the store. A null world makes prototypes. remap collects pairs of original and copy for
// remapReferences, which the caller runs afterwards.
Object* TemplateBuilder::cloneTree(const Object& original, World* world, std::vector<std::unique_ptr<Object>>& store,
                                   ObjectRemap& remap) {
    store.push_back(std::unique_ptr<Object>(new Object(world, original.name_)));
    Object* copy = store.back().get();
    remap.objects.emplace_back(&original, copy);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    const Transform& from = original.transform_;
    Transform& to = copy->transform_;
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    // The local values were written straight into the fields, so the flag is raised by hand.
    to.dirty_ = true;
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        const ComponentType& type = *c->type_;
        std::unique_ptr<Component> made;
        // A type's own clone function is preferred. Otherwise a fresh component gets the
        // registered fields, walking up the base types so that inherited ones are included; state
        // that is not a registered field keeps what create gave it.
        if (type.clone) {
            made = type.clone(*c);
        } else if (type.create) {
            made = type.create();
            for (const ComponentType* t = &type; t; t = t->base)
                for (const auto& f : t->fields) f.copy(*made, *c);
            made->enabled_ = c->enabled_;
        } else {
            // Not an error: the rest of the tree is still copied, and the skipped component gets
            // no pair in remap.
            logger("engine")->error("{} on \"{}\" cannot be copied; the copy goes without it", type.name,
                                    original.path());
            continue;
        }
        remap.components.emplace_back(c.get(), &copy->attach(std::move(made), type));
    }
    for (Transform* child : from.children_) {
        if (child->object_->destroyed_) continue;
        Object* childCopy = cloneTree(*child->object_, world, store, remap);
        childCopy->transform_.attachTo(&to, -1);
    }
    return copy;
}

// Needs the finished copy, since a component may refer to an object that was cloned after it. seal
// comes after the last pair is recorded and before the first lookup.
void TemplateBuilder::remapReferences(std::vector<std::unique_ptr<Object>>& store, std::size_t from,
                                      ObjectRemap& remap) {
    remap.seal();
    for (std::size_t i = from; i < store.size(); ++i)
        for (auto& c : store[i]->components_) {
            if (!c->type_->hasReferenceFields()) continue;
            for (const ComponentType* t = c->type_; t; t = t->base)
                for (const auto& f : t->fields)
                    if (f.remap) f.remap(*c, remap);
        }
}

// Hands the objects over in store order. Registration uses the object before its pointer is moved
// away; the moved-from entries are null, hence the final clear.
void TemplateBuilder::adopt(std::vector<std::unique_ptr<Object>>& store, World& world, Scene& scene) {
    for (auto& o : store) {
        world.impl_->registerObject(*o, &scene);
        o->inWorld_ = true;
        world.impl_->objects.push_back(std::move(o));
    }
    store.clear();
}

}  // namespace engine
