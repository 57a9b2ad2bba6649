/*
 * Turns JSON into shared prototype trees and caches them by address. Text and files go through
 * parse into fromJson, which has a TemplateBuilder make the objects and then takes them over.
 * TemplateLibrary holds documents unbuilt until get asks for them. Nested addresses come back into
 * get through the resolver it hands out, so one request can build a chain of templates.
 */
#include "engine/core/template.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/template_builder.h"

namespace engine {

Template::~Template() = default;

const std::string& Template::name() const { return root_->name(); }

Result<TemplateRef> Template::fromJson(const nlohmann::json& document, std::string source,
                                       const TemplateResolver& resolver) {
    TemplateBuilder builder(source, &resolver);
    auto root = builder.buildNode(document, nullptr, "");
    if (!root) return Error{root.error()};
    Object* r = *root;
    // Runs once the whole tree stands, so a field may refer to a node that comes later in the
    // document. r stays valid when the list is handed over below, because only the owning pointers
    // move.
    if (Status s = builder.resolveReferences([r](std::string_view path) { return r->findChild(path); }); !s)
        return Error{s.error()};
    std::shared_ptr<Template> t(new Template());
    t->source_ = std::move(source);
    t->objects_ = builder.takeObjects();
    t->root_ = r;
    return TemplateRef(std::move(t));
}

Result<TemplateRef> Template::parse(std::string_view text, std::string source, const TemplateResolver& resolver) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return fail(source + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        return fail(source + ": bad JSON: " + e.what());  // e.g. a number too large
    }
    return fromJson(document, std::move(source), resolver);
}

Result<TemplateRef> Template::loadFile(const std::string& path, const TemplateResolver& resolver) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, resolver);
}

struct TemplateLibrary::Entry {
    nlohmann::json document;
    std::string text;
    bool isText = false;
    bool building = false;
    TemplateRef built;
};

void TemplateLibrary::add(std::string address, nlohmann::json document) {
    auto e = std::make_shared<Entry>();
    e->document = std::move(document);
    entries_[std::move(address)] = std::move(e);
}

void TemplateLibrary::addText(std::string address, std::string text) {
    auto e = std::make_shared<Entry>();
    e->text = std::move(text);
    e->isText = true;
    entries_[std::move(address)] = std::move(e);
}

Result<TemplateRef> TemplateLibrary::get(std::string_view address) {
    auto it = entries_.find(address);
    if (it == entries_.end()) return fail("unknown template \"" + std::string(address) + "\"");
    // This copy keeps the entry alive during the build, even if add or clear drops it from the map
    // meanwhile.
    std::shared_ptr<Entry> e = it->second;
    if (e->built) return e->built;
    // If A nests B and B nests A, the second get("A") ends here instead of recursing without end.
    if (e->building) return fail("template \"" + std::string(address) + "\" contains itself");
    e->building = true;
    TemplateResolver nested = resolver();
    auto result = e->isText ? Template::parse(e->text, std::string(address), nested)
                            : Template::fromJson(e->document, std::string(address), nested);
    e->building = false;
    // A failure is not kept, so the next get tries the build again.
    if (result) e->built = result.value();
    return result;
}

TemplateResolver TemplateLibrary::resolver() {
    // Holds a plain pointer to the library, which must outlive the resolver.
    return [this](std::string_view address) { return get(address); };
}

void TemplateLibrary::clear() { entries_.clear(); }

}  // namespace engine
