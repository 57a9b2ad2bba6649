// Object templates: building, instancing, nested templates with overrides, references
// inside a hierarchy, clones of live objects, and the errors of bad documents.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::Object;
using engine::Template;
using engine::TemplateLibrary;
using engine::World;
using nlohmann::json;

// Checks how JSON documents become object templates and how templates become live objects.
// registerTestComponents makes three component types known by name, and the fixture then fills a
// library with an "arrow" and a "unit" template that the tests fetch through get. Most tests
// instantiate one into the fixture's world and compare the copy with the template. A table of bad
// documents checks the error texts, and two further tests call Template directly, for a missing
// file and for extreme nesting.
enum class Kind { Sword = 0, Archer = 1 };

// Carries one field for each kind of value a document can set, from numbers to references and
// templates. changed and awakes are not registered, so a document cannot set them.
struct Health : Component {
    int maxHealth = 10;
    float speed = 1.0f;
    std::string title = "none";
    engine::Vec3 offset{};
    Kind kind = Kind::Sword;
    std::vector<int> levels;
    Object* target = nullptr;
    // Written in a document as a reference to an object, from which the Health component on it is
    // taken. An empty reference means the object that holds this component.
    Health* buddy = nullptr;
    engine::TemplateRef projectile;
    engine::Event<int> changed;
    // Tells a prototype from a live copy: it stays 0 in the template and is 1 after instantiating.
    int awakes = 0;
    void awake() override { ++awakes; }
};

struct Tagger : Component {
    std::string note;
};

// Without a default constructor it can be registered but not built from a document, which the
// NotConstructible row relies on.
struct NoDefault : Component {
    explicit NoDefault(int) {}
};

// Runs before each test of the fixture but writes to the one shared registry, so adding a name
// again has to work.
void registerTestComponents() {
    auto& r = engine::ComponentRegistry::instance();
    // These strings are the keys used in documents, and error messages join them to the type, as
    // in "Health.maxHealth".
    r.add<Health>("Health")
        .field("maxHealth", &Health::maxHealth)
        .field("speed", &Health::speed)
        .field("title", &Health::title)
        .field("offset", &Health::offset)
        .field("kind", &Health::kind)
        .field("levels", &Health::levels)
        .field("target", &Health::target)
        .field("buddy", &Health::buddy)
        .field("projectile", &Health::projectile);
    r.add<Tagger>("Tagger").field("note", &Tagger::note);
    r.add<NoDefault>("NoDefault");
}

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        library.add("arrow", json::parse(R"({"name": "Arrow", "components": [{"type": "Tagger", "fields": {"note": "pointy"}}]})"));
        // References are relative to the object holding the component, so "Body/Arm" is Unit's
        // grandchild. Enum values are given as numbers, and "projectile" names the template added
        // above by its address.
        library.add("unit", json::parse(R"({
            "name": "Unit", "tag": "Unit", "layer": 8, "position": [1, 2, 3], "scale": [-1, 1, 1],
            "components": [{"type": "Health", "fields": {"maxHealth": 40, "speed": 2.5, "title": "Bowman",
                            "offset": [0, 1], "kind": 1, "levels": [1, 2, 3],
                            "target": {"ref": "Body/Arm"}, "buddy": {"ref": ""}, "projectile": "arrow"}}],
            "children": [{"name": "Body", "children": [{"name": "Arm", "rotation": 45,
                          "components": [{"type": "Tagger", "enabled": false, "fields": {"note": "arm"}}]}]}]
        })"));
    }
    // Uses EXPECT because ASSERT needs a function that returns void. After a failure the caller
    // receives null.
    engine::TemplateRef get(const std::string& address) {
        auto t = library.get(address);
        EXPECT_TRUE(t.ok()) << t.error();
        return t.ok() ? t.value() : nullptr;
    }
    World world;
    TemplateLibrary library;
};

TEST_F(Templates, BuildsPrototypesThatInstancesCopy) {
    auto unit = get("unit");
    ASSERT_TRUE(unit);
    Health* proto = unit->getComponent<Health>();
    ASSERT_TRUE(proto);
    EXPECT_EQ(proto->awakes, 0);  // prototypes never run
    // Building a template puts nothing into the world.
    EXPECT_EQ(world.objectCount(), 0u);

    Object& a = world.instantiate(*unit);
    Object& b = Object::instantiate(*unit);
    EXPECT_EQ(a.name(), "Unit(Clone)");
    EXPECT_EQ(a.tag(), "Unit");
    EXPECT_EQ(a.layer(), 8);
    EXPECT_EQ(a.transform().position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(a.transform().localScale().x, -1);
    Health* h = a.getComponent<Health>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->awakes, 1);
    EXPECT_EQ(h->maxHealth, 40);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->title, "Bowman");
    // The document gives two numbers, and the missing z becomes 0.
    EXPECT_EQ(h->offset, (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(h->kind, Kind::Archer);
    EXPECT_EQ(h->levels, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(h->projectile);
    EXPECT_EQ(h->projectile->name(), "Arrow");
    // References point into each copy, not into the template.
    EXPECT_EQ(h->target, a.findChild("Body/Arm"));
    // The empty reference leads each copy's buddy to its own Health.
    EXPECT_EQ(h->buddy, h);
    EXPECT_EQ(b.getComponent<Health>()->target, b.findChild("Body/Arm"));
    Tagger* arm = a.findChild("Body/Arm")->getComponent<Tagger>();
    ASSERT_TRUE(arm);
    EXPECT_FALSE(arm->enabled());
    EXPECT_NEAR(a.findChild("Body/Arm")->transform().localAngleZ(), 45, 1e-3);
    // Each instance is three objects, Unit, Body and Arm, so two make six. The arrow is only
    // referred to as a template and adds none.
    EXPECT_EQ(world.objectCount(), 6u);
    // Changing an instance leaves the template alone.
    h->maxHealth = 1;
    EXPECT_EQ(proto->maxHealth, 40);
}

TEST_F(Templates, InstantiateUnderAParentKeepsTheTemplatesLocalValues) {
    auto unit = get("unit");
    Object& holder = world.createObject("holder");
    holder.transform().setPosition({100, 0, 0});
    Object& a = Object::instantiate(*unit, &holder.transform());
    EXPECT_EQ(a.parent(), &holder);
    EXPECT_EQ(a.transform().localPosition(), (engine::Vec3{1, 2, 3}));
    // The template's position is kept as a local one, so the parent's 100 is added to its x of 1.
    EXPECT_EQ(a.transform().position(), (engine::Vec3{101, 2, 3}));
}

TEST_F(Templates, ChildrenWithoutAPositionOfTheirOwnStandWhereTheirParentStands) {
    auto unit = get("unit");
    ASSERT_TRUE(unit);
    // In the template itself and in a copy: Body gives no position, so it stands at Unit's.
    EXPECT_EQ(unit->root().findChild("Body")->transform().position(), (engine::Vec3{1, 2, 3}));
    Object& a = world.instantiate(*unit);
    EXPECT_EQ(a.findChild("Body/Arm")->transform().position(), (engine::Vec3{1, 2, 3}));
    a.transform().setPosition({5, 0, 0});
    // Body and Arm sit at local zero, so they follow the root exactly. Its mirrored x scale has no
    // effect on a zero offset.
    EXPECT_EQ(a.findChild("Body/Arm")->transform().position(), (engine::Vec3{5, 0, 0}));
}

TEST_F(Templates, NestedTemplatesWithOverrides) {
    // An entry with "template" starts from that template, and its other keys change the result. A
    // component type already present has the given fields changed, and one not present is added.
    // Paths under "overrides" start at the nested root.
    library.add("squad", json::parse(R"({
        "name": "Squad",
        "children": [
          {"template": "unit"},
          {"template": "unit", "name": "Captain", "position": [5, 0, 0],
           "components": [{"type": "Health", "fields": {"maxHealth": 99}},
                          {"type": "Tagger", "fields": {"note": "added"}}],
           "overrides": [{"path": "Body/Arm", "active": false,
                          "components": [{"type": "Tagger", "fields": {"note": "captain arm"}}]}]}
        ]
    })"));
    auto squad = get("squad");
    ASSERT_TRUE(squad);
    Object& s = world.instantiate(*squad);
    Object* plain = s.findChild("Unit");
    Object* captain = s.findChild("Captain");
    ASSERT_TRUE(plain && captain);
    EXPECT_EQ(plain->getComponent<Health>()->maxHealth, 40);
    EXPECT_EQ(captain->getComponent<Health>()->maxHealth, 99);
    // Overriding one field leaves the others as the nested template set them.
    EXPECT_EQ(captain->getComponent<Health>()->title, "Bowman");  // not overridden
    EXPECT_EQ(captain->getComponent<Tagger>()->note, "added");
    EXPECT_EQ(captain->transform().localPosition(), (engine::Vec3{5, 0, 0}));
    Object* arm = captain->findChild("Body/Arm");
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(arm->getComponent<Tagger>()->note, "captain arm");
    EXPECT_TRUE(plain->findChild("Body/Arm")->activeSelf());
    // The nested instance's own reference still points inside that instance.
    EXPECT_EQ(captain->getComponent<Health>()->target, arm);
    // The nested template is unchanged.
    EXPECT_EQ(get("unit")->root().findChild("Body/Arm")->getComponent<Tagger>()->note, "arm");
}

TEST_F(Templates, CloneOfALiveObjectCopiesItsCurrentValues) {
    auto unit = get("unit");
    Object& a = world.instantiate(*unit);
    Health* h = a.getComponent<Health>();
    h->maxHealth = 7;
    int raised = 0;
    // The handler counts into a local variable by reference, so a call through the copy's event
    // would show up in raised.
    h->changed += [&](int) { ++raised; };
    a.findChild("Body")->setActive(false);
    Object& copy = Object::instantiate(a);
    Health* c = copy.getComponent<Health>();
    EXPECT_EQ(copy.name(), "Unit(Clone)(Clone)");
    // A clone of a live object takes the current 7, not the template's 40.
    EXPECT_EQ(c->maxHealth, 7);
    EXPECT_EQ(c->target, copy.findChild("Body/Arm"));
    EXPECT_FALSE(copy.findChild("Body")->activeSelf());
    c->changed(1);  // handlers belong to the original
    EXPECT_EQ(raised, 0);
    h->changed(1);
    EXPECT_EQ(raised, 1);
}

TEST_F(Templates, SnapshotReadsRegisteredFields) {
    auto unit = get("unit");
    json snap = engine::ComponentRegistry::snapshot(unit->root());
    EXPECT_EQ(snap["name"], "Unit");
    EXPECT_EQ(snap["components"][0]["type"], "Health");
    EXPECT_EQ(snap["components"][0]["fields"]["maxHealth"], 40);
    // A template field is written back as its address.
    EXPECT_EQ(snap["components"][0]["fields"]["projectile"], "arrow");
    // Object references are written as a path that includes the root's name, unlike the relative
    // "Body/Arm" in the document.
    EXPECT_EQ(snap["components"][0]["fields"]["target"]["ref"], "Unit/Body/Arm");
    EXPECT_EQ(snap["children"][0]["name"], "Body");
}

struct ErrorCase {
    const char* name;
    // A std::string rather than a literal, because one row builds its text at run time.
    std::string text;
    std::vector<std::string> mentions;  // each must appear in the error
};

// WithParamInterface adds the parameter, since the fixture already derives from Test through
// Templates.
class TemplateErrors : public Templates, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TemplateErrors, FailWithAMessageNamingWhere) {
    const ErrorCase& c = GetParam();
    // The SelfInclusion row names this same address, so changing it here would break that row.
    library.addText("bad/file", c.text);
    auto t = library.get("bad/file");
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("bad/file"), std::string::npos) << t.error();
    // Each mention is searched separately, so their order and the words between them are free to
    // change.
    for (const auto& m : c.mentions) EXPECT_NE(t.error().find(m), std::string::npos) << t.error() << " lacks " << m;
}

// Numbers fail at different stages. 99999999999 is valid JSON but does not fit an int, and 1e300
// does not fit a float, so the field reports both. 1e999 is too large even for a double, so the
// JSON parser rejects it. List items count from zero, which makes "x" item 1. The TooDeep text is
// already a syntax error at its second brace, as a key must follow the first. The function at the
// end names the tests, so row names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateErrors,
    ::testing::Values(
        ErrorCase{"Syntax", R"({"name": "A", "components": [)", {"syntax error"}},
        ErrorCase{"UnknownComponent", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
                  {"A/B", "unknown component \"Nope\""}},
        ErrorCase{"UnknownField", R"({"name": "A", "components": [{"type": "Health", "fields": {"hp": 1}}]})",
                  {"\"A\"", "Health.hp", "unknown field"}},
        ErrorCase{"WrongType", R"({"name": "A", "components": [{"type": "Health", "fields": {"maxHealth": "lots"}}]})",
                  {"Health.maxHealth", "expected integer"}},
        ErrorCase{"WrongTypeInList", R"({"name": "A", "components": [{"type": "Health", "fields": {"levels": [1, "x"]}}]})",
                  {"Health.levels", "item 1"}},
        ErrorCase{"OutOfRange", R"({"name": "A", "components": [{"type": "Health", "fields": {"maxHealth": 99999999999}}]})",
                  {"Health.maxHealth", "out of range"}},
        ErrorCase{"FloatOutOfRange", R"({"name": "A", "components": [{"type": "Health", "fields": {"speed": 1e300}}]})",
                  {"Health.speed", "out of range"}},
        ErrorCase{"NumberBeyondJson", R"({"name": "A", "position": [1e999, 0]})", {"bad JSON"}},
        ErrorCase{"TooDeep", std::string(200, '{') , {"syntax error"}},
        ErrorCase{"BadPosition", R"({"name": "A", "position": "here"})", {"position"}},
        ErrorCase{"UnknownKey", R"({"name": "A", "colour": 1})", {"colour", "unknown key"}},
        ErrorCase{"BadReference", R"({"name": "A", "components": [{"type": "Health", "fields": {"target": {"ref": "Missing"}}}]})",
                  {"Missing"}},
        ErrorCase{"MissingNestedTemplate", R"({"name": "A", "children": [{"template": "ghost"}]})", {"ghost"}},
        ErrorCase{"NotConstructible", R"({"name": "A", "components": [{"type": "NoDefault"}]})", {"NoDefault"}},
        ErrorCase{"SelfInclusion", R"({"name": "A", "children": [{"template": "bad/file"}]})", {"contains itself"}},
        ErrorCase{"BadOverridePath", R"({"name": "A", "children": [{"template": "arrow", "overrides": [{"path": "No/Such"}]}]})",
                  {"No/Such"}},
        ErrorCase{"NotAnObject", R"([1, 2])", {"expected an object"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is repeated in the error, so a caller can tell which file was not found.
TEST_F(Templates, LoadFileReportsMissingFiles) {
    auto t = Template::loadFile("/nonexistent/dir/unit.json");
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("/nonexistent/dir/unit.json"), std::string::npos);
}

}  // namespace

namespace {

TEST(TemplateLimits, DeepHierarchiesFailInsteadOfExhaustingTheStack) {
    engine::ComponentRegistry::instance();
    std::string text;
    // Opens 200 objects, each inside the "children" list of the one before. The second loop closes
    // them again, so the text is well formed and the failure has to come from its depth.
    for (int i = 0; i < 200; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < 200; ++i) text += "]}";
    auto t = engine::Template::parse(text, "deep");
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("nested deeper"), std::string::npos) << t.error();
}

}  // namespace
