/*
 * Keeps the world's scenes and turns JSON descriptions into live objects. A load finds its entry
 * by name or address and builds the complete object list first; only a successful build reaches
 * activate(), which drops the old scenes in Single mode, adopts the objects and raises the events.
 * Asynchronous loads go through the same two steps from a queue that update() works off, and may
 * be held between them. Dropping a scene clears loaded_ but leaves the Scene in scenes_, so
 * lookups and counts test that flag.
 */
#include "engine/core/scene.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/template.h"
#include "engine/core/template_builder.h"
#include "engine/core/world_impl.h"

namespace engine {

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (Object* o : world_->objects())
        if (o->scene() == this && !o->parent()) out.push_back(o);
    return out;
}

SceneManager::SceneManager(World& world) : world_(world) {
    // The persistent flag keeps this scene out of sceneCount(), out of the drops of a Single load
    // and out of reach of unloadScene() and setActiveScene().
    persistent_ = &newScene("DontDestroyOnLoad", "");
    persistent_->persistent_ = true;
    // The world starts in an empty, unnamed scene so objects always have one.
    active_ = &newScene("", "");
}

SceneManager::~SceneManager() = default;

// Each Scene is a separate allocation, so pointers such as active_ stay valid when scenes_ grows.
Scene& SceneManager::newScene(std::string name, std::string address) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(world_, std::move(name), std::move(address), nextId_++)));
    return *scenes_.back();
}

void SceneManager::registerScene(std::string name, std::string address, SceneSource source) {
    // Registering a known name replaces its address and source in place. Addresses are not
    // compared, so of two entries sharing one, findEntry() returns the earlier.
    for (auto& e : entries_)
        if (e.name == name) {
            e.address = std::move(address);
            e.source = std::move(source);
            return;
        }
    entries_.push_back(Entry{std::move(name), std::move(address), std::move(source)});
}

void SceneManager::registerSceneFile(std::string name, std::string address, std::string filePath) {
    // The path is captured by value and the file is read on every load, so a changed file takes
    // effect the next time. Binary mode prevents line-end translation on Windows, which would
    // shift the byte position given for a syntax error.
    registerScene(std::move(name), std::move(address), [filePath]() -> Result<nlohmann::json> {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) return fail(filePath + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        try {
            return nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error& e) {
            return fail(filePath + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            return fail(filePath + ": bad JSON: " + e.what());
        }
    });
}

// An empty address is skipped, so an empty key cannot match an entry merely because it has none.
// The pointer leads into entries_ and may dangle after another registerScene().
const SceneManager::Entry* SceneManager::findEntry(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.name == key || (!e.address.empty() && e.address == key)) return &e;
    return nullptr;
}

bool SceneManager::isRegistered(std::string_view nameOrAddress) const { return findEntry(nameOrAddress) != nullptr; }

namespace {

Result<std::vector<std::unique_ptr<Object>>> buildScene(const nlohmann::json& doc, const std::string& source,
                                                        const TemplateResolver* resolver, std::string& sceneName) {
    if (!doc.is_object()) return fail(source + ": a scene is an object {\"name\": ..., \"objects\": [...]}");
    // Unknown keys are errors, so a misspelt "object" fails here instead of loading an empty
    // scene.
    for (const auto& [key, value] : doc.items())
        if (key != "name" && key != "objects") return fail(source + ": unknown scene key \"" + key + "\"");
    // Without a "name" key, sceneName keeps the default the caller put in.
    if (auto n = doc.find("name"); n != doc.end()) {
        if (!n->is_string()) return fail(source + ": scene name must be a string");
        sceneName = n->get<std::string>();
    }
    TemplateBuilder builder(source, resolver);
    std::vector<Object*> roots;
    if (auto objects = doc.find("objects"); objects != doc.end()) {
        if (!objects->is_array()) return fail(source + ": \"objects\" must be a list");
        for (const auto& node : *objects) {
            auto root = builder.buildNode(node, nullptr, "");
            if (!root) return Error{root.error()};
            roots.push_back(*root);
        }
    }
    // References wait until every root is built, since a field may point to an object further down
    // the list. For "Player/Hand" the root named "Player" is looked up and findChild() gets
    // "Hand"; plain "Player" gives the root itself. Among roots of the same name the first one
    // decides, even if only a later one has the child.
    Status refs = builder.resolveReferences([&roots](std::string_view path) -> Object* {
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (Object* r : roots)
            if (r->name() == first) return slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
        return nullptr;
    });
    if (!refs) return Error{refs.error()};
    return builder.takeObjects();
}

}  // namespace

Result<std::vector<std::unique_ptr<Object>>> SceneManager::build(const Entry& entry, std::string& sceneName) {
    sceneName = entry.name;
    if (!entry.source) return fail("scene \"" + entry.name + "\" has no source");
    Result<nlohmann::json> doc = entry.source();
    if (!doc) return fail(doc.error());
    std::string name = entry.name;
    // Error messages cite the address, or the registered name when there is no address.
    auto built = buildScene(*doc, entry.address.empty() ? entry.name : entry.address, &resolver_, name);
    // A scene is known by its registered name whatever the file calls itself.
    return built;
}

void SceneManager::dropScene(Scene& scene) {
    for (Object* o : world_.objects())
        if (o->scene() == &scene && !o->parent()) world_.impl_->destroyObjectNow(*o);
    // Cleared before the event, so handlers that count or look up scenes no longer find this one.
    scene.loaded_ = false;
    sceneUnloaded(scene);
}

Scene& SceneManager::activate(std::string name, std::string address, std::vector<std::unique_ptr<Object>> built,
                              LoadSceneMode mode) {
    // The old scenes go before the new one joins scenes_, so this loop cannot drop the scene being
    // loaded.
    if (mode == LoadSceneMode::Single) {
        for (auto& s : scenes_)
            if (s->loaded_ && !s->persistent_) dropScene(*s);
    }
    Scene& scene = newScene(std::move(name), std::move(address));
    std::vector<Object*> roots;
    // Roots are noted before adopt() takes the list over; they are activated only once they belong
    // to the world and the scene.
    for (auto& o : built)
        if (!o->parent()) roots.push_back(o.get());
    TemplateBuilder::adopt(built, world_, scene);
    Scene* previous = active_;
    // An additive load leaves the active scene alone unless that one is no longer loaded. The
    // switch comes before refreshActive(), so whatever activation triggers already sees the new
    // active scene. A dropped previous scene is still held in scenes_, which keeps the reference
    // passed to the event valid.
    if (mode == LoadSceneMode::Single || !active_->loaded_) active_ = &scene;
    for (Object* r : roots) world_.impl_->refreshActive(*r);
    if (active_ != previous) activeSceneChanged(*previous, *active_);
    sceneLoaded(scene, mode);
    return scene;
}

Result<Scene*> SceneManager::loadScene(std::string_view nameOrAddress, LoadSceneMode mode) {
    const Entry* entry = findEntry(nameOrAddress);
    if (!entry) return fail("unknown scene \"" + std::string(nameOrAddress) + "\"");
    std::string name;
    auto built = build(*entry, name);
    if (!built) return Error{built.error()};
    return &activate(entry->name, entry->address, std::move(built.value()), mode);
}

Result<Scene*> SceneManager::loadSceneFromJson(const nlohmann::json& description, std::string_view source,
                                               LoadSceneMode mode) {
    // Here source is only the default name, and a "name" in the description replaces it, unlike in
    // loadScene(). The address stays empty, so getSceneByAddress() cannot find such a scene.
    std::string name(source);
    auto built = buildScene(description, std::string(source), &resolver_, name);
    if (!built) return Error{built.error()};
    return &activate(name, "", std::move(built.value()), mode);
}

// Only queues the request: the name is looked up in update(), so an unknown scene shows up as an
// error on the operation and not here.
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view nameOrAddress, LoadSceneMode mode,
                                                                 bool activateOnLoad) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->key_ = std::string(nameOrAddress);
    op->mode_ = mode;
    op->allowActivation_ = activateOnLoad;
    pending_.push_back(op);
    return op;
}

void SceneManager::update() {
    // One load at a time, in request order: a held load holds the ones behind it.
    while (!pending_.empty()) {
        std::shared_ptr<SceneLoadOperation> op = pending_.front();
        // A held load comes back here on each update; the flag keeps it from being built again,
        // and its progress rests at 0.9 until activation is allowed.
        if (!op->built) {
            const Entry* entry = findEntry(op->key_);
            std::string name;
            if (!entry) {
                op->error_ = "unknown scene \"" + op->key_ + "\"";
            } else if (auto built = build(*entry, name); !built) {
                op->error_ = built.error();
            } else {
                op->built_ = std::move(built.value());
                op->sceneName_ = entry->name;
                op->sceneAddress_ = entry->address;
                op->built = true;
                op->progress_ = 0.9f;
            }
            if (!op->error_.empty()) {
                logger("engine")->error("scene load failed: {}", op->error_);
                // Taken off the queue before completed is raised, so a handler can request another
                // load without disturbing this entry. The local shared pointer keeps the operation
                // alive meanwhile.
                pending_.erase(pending_.begin());
                op->done_ = true;
                op->completed(*op);
                continue;
            }
        }
        if (!op->allowActivation_) return;
        // Removed before activation, because scene events may queue further loads; those are
        // handled by this same loop.
        pending_.erase(pending_.begin());
        op->scene_ = &activate(op->sceneName_, op->sceneAddress_, std::move(op->built_), op->mode_);
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed(*op);
    }
}

Status SceneManager::unloadScene(Scene& scene) {
    if (scene.persistent_) return fail("the persistent scene cannot be unloaded");
    if (!scene.loaded_) return fail("scene \"" + scene.name_ + "\" is not loaded");
    // Refusing the last scene leaves another loaded one to become active below. With A active and
    // B loaded, unloading A makes B active.
    if (sceneCount() <= 1) return fail("scene \"" + scene.name_ + "\" is the last loaded scene");
    dropScene(scene);
    if (active_ == &scene) {
        for (auto& s : scenes_)
            if (s->loaded_ && !s->persistent_) {
                active_ = s.get();
                break;
            }
        activeSceneChanged(scene, *active_);
    }
    return {};
}

bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.persistent_) return false;
    // Choosing the scene that is already active succeeds without raising the event.
    if (&scene == active_) return true;
    Scene* previous = active_;
    active_ = &scene;
    activeSceneChanged(*previous, scene);
    return true;
}

// Several loaded scenes may share a name; the one created first is returned.
Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

Scene* SceneManager::getSceneByAddress(std::string_view address) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && !s->address_.empty() && s->address_ == address) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->loaded_ && !s->persistent_) ++n;
    return n;
}

Scene& SceneManager::sceneAt(int index) const {
    int n = 0;
    // The counter advances only for loaded, non-persistent scenes. With the persistent scene, an
    // unloaded one, A and B in the list, index 1 passes over A and returns B.
    for (const auto& s : scenes_)
        if (s->loaded_ && !s->persistent_ && n++ == index) return *s;
    // With asserts compiled out, a bad index yields the active scene.
    assert(false && "scene index out of range");
    return *active_;
}

}  // namespace engine
