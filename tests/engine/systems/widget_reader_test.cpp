// Widget trees declared in data: a canvas's "widgets" in a template or scene file gives
// the widget tree the same code would build, each instance gets its own copy, the data
// form reads back what it wrote, and a bad document fails naming the widget.
#include "engine/ui/widget_reader.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"

namespace {

using namespace engine;
using namespace engine::ui;
using nlohmann::json;

// Checks that a list of widgets in JSON becomes the widget tree a canvas should hold. hudDocument
// wraps the list in a one-object document with a Canvas component, and hudTemplate parses that
// into a template or an error. Two tables drive most of the work: good lists are instantiated,
// laid out and handed to a check of their own, and also written out and read again, while bad
// lists must fail with an exact message. The last three tests bring their own input, for the depth
// limit, for separate copies per instance and for a canvas inside a scene.
json hudDocument(const json& widgets, json canvasFields = json::object()) {
    // canvasFields is taken by value, so this changes a local copy and the caller's JSON stays as
    // it was. A "widgets" key already in it would be replaced.
    canvasFields["widgets"] = widgets;
    // nlohmann turns a braced list into an object when each item is a pair that starts with a
    // string, which is how the inner braces become objects. json::array keeps the component list
    // an array whatever it holds.
    return json{{"name", "Hud"}, {"components", json::array({{{"type", "Canvas"}, {"fields", canvasFields}}})}};
}

// The component types are registered before parsing, because the document names its component by
// the string "Canvas". Tests call this repeatedly, so registering must tolerate repeats. The
// second argument of fromJson is the place that error messages start with, and BadDocuments
// expects that same text.
Result<TemplateRef> hudTemplate(const json& widgets) {
    registerUiComponents();
    return Template::fromJson(hudDocument(widgets), "hud.template");
}

// Compares the laid-out rectangle, so layoutAll must have run first. The tolerance absorbs float
// rounding in values such as 720 * 0.62f - 60. The null check returns from this helper only: the
// calling check goes on after it, with the failure recorded.
void expectRect(const Widget* w, Rect expected) {
    ASSERT_NE(w, nullptr);
    const Rect& r = w->canvasRect();
    EXPECT_NEAR(r.x, expected.x, 1e-3f) << w->name;
    EXPECT_NEAR(r.y, expected.y, 1e-3f) << w->name;
    EXPECT_NEAR(r.w, expected.w, 1e-3f) << w->name;
    EXPECT_NEAR(r.h, expected.h, 1e-3f) << w->name;
}

// Compares the declared transform rather than the laid-out result, and without a tolerance. It
// therefore holds only if the reader reaches the same floats as the code helper it is compared
// with.
void expectSame(const RectTransform& a, const RectTransform& b) {
    EXPECT_EQ(a.anchorMin, b.anchorMin);
    EXPECT_EQ(a.anchorMax, b.anchorMax);
    EXPECT_EQ(a.pivot, b.pivot);
    EXPECT_EQ(a.anchoredPosition, b.anchoredPosition);
    EXPECT_EQ(a.sizeDelta, b.sizeDelta);
    EXPECT_EQ(a.localScale, b.localScale);
}

// One row of the good table. The widgets text is the bare JSON list that hudDocument wraps. Both
// tests parse it, but only the first runs check.
struct GoodCase {
    const char* name;
    const char* widgets;
    // Checks the live canvas of an instance, laid out on a 1280 x 720 screen.
    std::function<void(const Canvas&)> check;
};
// GoogleTest finds this by argument lookup and uses it to describe the parameter. Without it a
// struct holding a std::function has no readable form to print.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodDocuments : public testing::TestWithParam<GoodCase> {
protected:
    // GoogleTest builds a new fixture for each test, so objects from one case are not there for
    // the next.
    World world;
};

TEST_P(GoodDocuments, GiveTheWidgetTreeTheyDeclare) {
    auto hud = hudTemplate(json::parse(GetParam().widgets));
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a result that holds a template.
    ASSERT_TRUE(hud) << hud.error();
    // The first star takes the TemplateRef out of the Result, the second reaches the template
    // itself.
    Object& object = world.instantiate(**hud);
    auto* host = object.getComponent<CanvasComponent>();
    ASSERT_NE(host, nullptr);
    // The screen size has to be set before the layout runs, since anchors are fractions of the
    // area they sit in. The rectangles in the table are worked out for exactly this size.
    host->canvas().setScreenSize({1280, 720});
    host->canvas().layoutAll();
    // An ASSERT inside check returns from the lambda, not from this test. As this is the last
    // statement, nothing runs on a bad state afterwards.
    GetParam().check(host->canvas());
}

// Works on the template's own component, so no world, instance or layout is needed. The written
// form is compared with a second writing of itself and not with the source text, which leaves the
// writer free to spell a value in another way than the table does.
TEST_P(GoodDocuments, ReadBackWhatTheyWrite) {
    auto hud = hudTemplate(json::parse(GetParam().widgets));
    ASSERT_TRUE(hud) << hud.error();
    const json written = writeWidgetTree((*hud)->getComponent<CanvasComponent>()->widgets());
    auto again = hudTemplate(written);
    // A failure here means the writer produced something the reader rejects, so the written JSON
    // is printed along with the error.
    ASSERT_TRUE(again) << again.error() << "\n" << written.dump(1);
    EXPECT_EQ(writeWidgetTree((*again)->getComponent<CanvasComponent>()->widgets()), written);
}

// Each row runs through both tests of the fixture. No name generator is given, so test names carry
// the row's index, and inserting a row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Widgets, GoodDocuments,
    testing::Values(
        GoodCase{"outlined_images_and_buttons",
                 R"([{"type": "Image", "name": "Glow", "outline": {"color": "#ffd040", "distance": [2, -3]}},
                     {"type": "Button", "name": "Build", "outline": {"distance": [1, 1], "enabled": false}},
                     {"type": "Image", "name": "Plain"}])",
                 [](const Canvas& c) {
                     auto* glow = c.findAs<ui::Image>("Glow");
                     ASSERT_NE(glow, nullptr);
                     EXPECT_TRUE(glow->outline.enabled);  // declared means shown
                     // The hex pairs are read as red, green, blue: ff is 255, d0 is 208 and 40 is
                     // 64.
                     EXPECT_EQ(glow->outline.color, Color::fromBytes(255, 208, 64));
                     EXPECT_EQ(glow->outline.distance, (Vec2{2, -3}));
                     auto* build = c.findAs<Button>("Build");
                     ASSERT_NE(build, nullptr);
                     // An explicit "enabled": false wins over the rule that declaring an outline
                     // turns it on.
                     EXPECT_FALSE(build->outline.enabled);
                     EXPECT_EQ(build->outline.color, (Color{0, 0, 0, 0.5f}));  // untouched keys keep the default
                     // With no "outline" key at all the outline stays off.
                     EXPECT_FALSE(c.findAs<ui::Image>("Plain")->outline.enabled);
                 }},
        GoodCase{"a_styled_label", R"([{"type": "Text", "name": "Title", "text": "HELLO", "color": "#ecd6a0",
                   "rect": {"anchor": [0.5, 0.62], "size": [900, 120]},
                   "style": {"size": 88, "align": "center", "verticalAlign": "middle", "outline": 3,
                             "wrap": false, "lineSpacing": 1.5, "outlineColor": [1, 0, 0]}}])",
                 [](const Canvas& c) {
                     ASSERT_EQ(c.children().size(), 1u);
                     auto* t = c.findAs<Text>("Title");
                     ASSERT_NE(t, nullptr);
                     EXPECT_EQ(t->text, "HELLO");
                     EXPECT_EQ(t->color, Color::fromBytes(236, 214, 160));
                     EXPECT_EQ(t->style.size, 88);
                     EXPECT_EQ(t->style.align, TextAlign::Center);
                     EXPECT_EQ(t->style.verticalAlign, TextVerticalAlign::Middle);
                     EXPECT_EQ(t->style.outline, 3);
                     EXPECT_FALSE(t->style.wrap);
                     EXPECT_TRUE(t->style.richText);  // untouched keys keep the default
                     EXPECT_FLOAT_EQ(t->style.lineSpacing, 1.5f);
                     // A colour may also be a list of numbers from 0 to 1. Three of them leave
                     // alpha at 1.
                     EXPECT_EQ(t->style.outlineColor, (Color{1, 0, 0, 1}));
                     // A single "anchor" point sets both anchors, and a missing "position" means
                     // no offset from it.
                     expectSame(t->rect, RectTransform::fixed({0.5f, 0.62f}, {0, 0}, {900, 120}));
                     // The label is centred on its anchor. Horizontally that is 1280 * 0.5 - 900 /
                     // 2 = 190, vertically 720 * 0.62 - 120 / 2 = 386.4.
                     expectRect(t, {190, 720 * 0.62f - 60, 900, 120});
                 }},
        GoodCase{
            "a_bar_with_an_inset_fill_and_a_label",
            R"([{"type": "Image", "name": "Bar", "color": "#18161ee6",
                 "rect": {"anchor": [0.5, 0.14], "size": [820, 30]},
                 "children": [
                   {"type": "Image", "name": "Fill", "fillMethod": "horizontal", "fillAmount": 0.25, "fillOrigin": 1,
                    "rect": {"anchor": "stretch", "offsetMin": [4, 4], "offsetMax": [-4, -4]}},
                   {"type": "Text", "name": "Label", "text": "25%", "rect": {"anchor": "stretch"}}]}])",
            [](const Canvas& c) {
                auto* bar = c.findAs<ui::Image>("Bar");
                ASSERT_NE(bar, nullptr);
                // An eight-digit colour carries alpha in its last pair: e6 is 230.
                EXPECT_EQ(bar->color, Color::fromBytes(24, 22, 30, 230));
                // The size is asserted before the children are indexed, because a short list would
                // make the next lines read past its end.
                ASSERT_EQ(bar->children().size(), 2u);
                EXPECT_EQ(bar->children()[0]->name, "Fill");  // declared order is drawing order
                EXPECT_EQ(bar->children()[1]->name, "Label");
                // A slash in the name walks down the tree, so this finds Fill as a child of Bar.
                auto* fill = c.findAs<ui::Image>("Bar/Fill");
                ASSERT_NE(fill, nullptr);
                EXPECT_EQ(fill->parent(), bar);
                EXPECT_EQ(fill->fillMethod, FillMethod::Horizontal);
                EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
                EXPECT_EQ(fill->fillOrigin, 1);
                // Exactly what the code helpers give, so a screen moved to data looks the same.
                expectSame(fill->rect, RectTransform::stretch({4, 4}, {-4, -4}));
                // "stretch" without offsets means no inset, so the label covers the bar exactly,
                // as its rectangle below confirms.
                expectSame(c.findAs<Text>("Bar/Label")->rect, RectTransform::stretch());
                // The bar's edge is 720 * 0.14 - 30 / 2 = 85.8, and its left side is 640 - 820 / 2
                // = 230.
                const float y = 720 * 0.14f - 15;
                expectRect(bar, {230, y, 820, 30});
                // An inset of 4 on each side moves the corner by 4 and takes 8 from both sizes:
                // 820 - 8 = 812 and 30 - 8 = 22.
                expectRect(fill, {234, y + 4, 812, 22});
                expectRect(c.find("Bar/Label"), {230, y, 820, 30});
            }},
        GoodCase{"groups_and_unnamed_widgets",
                 R"([{"type": "Widget", "name": "Panel", "active": false, "alpha": 0.5, "blocksRaycasts": false,
                      "interactable": false, "clipChildren": true, "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1],
                      "pivot": [0, 0], "position": [10, 20], "size": [-20, -40], "scale": [2, 1]},
                      "children": [{"type": "Image"}, {"type": "Image", "raycastTarget": false},
                                   {"type": "Widget"}]}])",
                 [](const Canvas& c) {
                     // find returns the panel although it is inactive, and its rectangle is still
                     // worked out below.
                     Widget* panel = c.find("Panel");
                     ASSERT_NE(panel, nullptr);
                     EXPECT_FALSE(panel->active);
                     EXPECT_FLOAT_EQ(panel->alpha, 0.5f);
                     EXPECT_FALSE(panel->blocksRaycasts);
                     EXPECT_FALSE(panel->interactable);
                     EXPECT_TRUE(panel->clipChildren);
                     // With the anchors apart, "size" is added to the anchored area: 1280 * 0.5 -
                     // 20 = 620 wide and 720 - 40 = 680 high. The scale then doubles the width to
                     // 1240. Since the pivot is the corner at [0, 0], scaling leaves that corner
                     // at 10, 20.
                     expectRect(panel, {10, 20, (640 - 20) * 2, 680});
                     // Two of these children are unnamed Images and so share a name. The document
                     // still loads, so the rule against siblings of one name does not stop widgets
                     // that were given none.
                     ASSERT_EQ(panel->children().size(), 3u);
                     // Unnamed widgets take their type's name and keep its defaults.
                     EXPECT_EQ(panel->children()[0]->name, "Image");
                     EXPECT_TRUE(panel->children()[0]->raycastTarget);
                     EXPECT_FALSE(panel->children()[1]->raycastTarget);
                     EXPECT_EQ(panel->children()[2]->name, "Widget");
                     // The default depends on the type: an Image takes raycasts unless told
                     // otherwise, a plain Widget does not.
                     EXPECT_FALSE(panel->children()[2]->raycastTarget);
                 }},
        GoodCase{
            "a_button_row",
            R"([{"type": "HorizontalLayout", "name": "Row", "padding": 6, "spacing": 4,
                 "childAlignment": "middleCenter", "rect": {"anchor": [0.5, 0.5], "size": [400, 60]},
                 "children": [{"type": "Button", "name": "Ok", "rect": {"size": [100, 40]},
                               "colors": {"normal": "#ff0000", "pressed": [0, 0, 1]}},
                              {"type": "Button", "name": "Cancel", "rect": {"size": [100, 40]}}]},
                {"type": "GridLayout", "name": "Grid", "padding": {"left": 1, "top": 2}, "cellSize": [32, 32],
                 "spacing": [3, 5], "constraintCount": 4},
                {"type": "VerticalLayout", "name": "Column", "spacing": 7}])",
            [](const Canvas& c) {
                auto* row = c.findAs<HorizontalLayoutGroup>("Row");
                ASSERT_NE(row, nullptr);
                EXPECT_FLOAT_EQ(row->padding.left, 6);
                // A single number for "padding" applies to the sides alike. The grid below uses
                // the object form instead.
                EXPECT_FLOAT_EQ(row->padding.bottom, 6);
                EXPECT_FLOAT_EQ(row->spacing, 4);
                EXPECT_EQ(row->childAlignment, ChildAlignment::MiddleCenter);
                auto* ok = c.findAs<Button>("Row/Ok");
                ASSERT_NE(ok, nullptr);
                EXPECT_EQ(ok->colors.normal, (Color{1, 0, 0, 1}));
                EXPECT_EQ(ok->colors.pressed, (Color{0, 0, 1, 1}));
                // Button states not listed under "colors" keep the values of a default ColorBlock.
                EXPECT_EQ(ok->colors.disabled, ColorBlock{}.disabled);
                // The row places its buttons side by side about its centre.
                const Rect rowRect = row->canvasRect();
                // The content is 100 + 4 + 100 = 204 wide, so it starts 102 left of the row's
                // centre, and Cancel follows 2 right of it. Vertically (60 - 40) / 2 = 10 remains
                // above and below. The padding is equal on opposite sides, so it does not shift
                // the centre.
                expectRect(ok, {rowRect.x + 200 - 102, rowRect.y + 10, 100, 40});
                expectRect(c.find("Row/Cancel"), {rowRect.x + 200 + 2, rowRect.y + 10, 100, 40});
                auto* grid = c.findAs<GridLayoutGroup>("Grid");
                ASSERT_NE(grid, nullptr);
                EXPECT_FLOAT_EQ(grid->padding.left, 1);
                EXPECT_FLOAT_EQ(grid->padding.top, 2);
                // Sides left out of the object form are zero.
                EXPECT_FLOAT_EQ(grid->padding.right, 0);
                EXPECT_EQ(grid->cellSize, (Vec2{32, 32}));
                // "spacing" is a pair for a grid, but a single number for a row or a column.
                EXPECT_EQ(grid->spacing, (Vec2{3, 5}));
                EXPECT_EQ(grid->constraintCount, 4);
                auto* column = c.findAs<VerticalLayoutGroup>("Column");
                ASSERT_NE(column, nullptr);
                EXPECT_FLOAT_EQ(column->spacing, 7);
            }},
        GoodCase{"no_widgets", "[]", [](const Canvas& c) { EXPECT_TRUE(c.children().empty()); }}));

// One row of the bad table. The error is compared in full, so rewording a message in the reader
// means editing its row here.
struct BadCase {
    const char* name;
    const char* widgets;
    const char* error;  // the whole message after the template's own place
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Needs no world, because these documents fail while the template is being built, before anything
// could be instantiated.
class BadDocuments : public testing::TestWithParam<BadCase> {};

TEST_P(BadDocuments, FailNamingTheWidgetAndTheField) {
    auto hud = hudTemplate(json::parse(GetParam().widgets));
    ASSERT_FALSE(hud);
    // The prefix names the template, the object and the field, and the row supplies the rest. For
    // the first row the whole text ends in: field "Canvas.widgets": expected a list of widgets.
    EXPECT_EQ(hud.error(), std::string("hud.template: object \"Hud\": field \"Canvas.widgets\": ") + GetParam().error);
}

// The messages locate a widget by its path of names, as in "Bar/Fill". A widget without a usable
// name is given by its position in brackets, counted from zero: the second child of Tip is
// "Tip/[1]", and an Image whose name is the number 7 is "[0]". Inside "rect", "style" and
// "outline" the message also names the key at fault. Keys that would set the same thing twice,
// such as "anchor" with "anchorMin", are refused rather than ranked.
INSTANTIATE_TEST_SUITE_P(
    Widgets, BadDocuments,
    testing::Values(
        BadCase{"not_a_list", R"({"type": "Text"})", "expected a list of widgets"},
        BadCase{"not_an_entry", R"([{"type": "Text", "name": "A"}, 3])",
                "widget \"[1]\": expected {\"type\": ..., ...}"},
        BadCase{"no_type", R"([{"name": "A"}])", "widget \"A\": no \"type\""},
        BadCase{"unknown_type", R"([{"type": "Sprite", "name": "Logo"}])",
                "widget \"Logo\": unknown widget type \"Sprite\""},
        BadCase{"a_base_is_no_type", R"([{"type": "Graphic"}])", "widget \"[0]\": unknown widget type \"Graphic\""},
        BadCase{"unknown_field", R"([{"type": "Text", "name": "Title", "colour": "#fff"}])",
                "widget \"Title\": unknown field \"colour\" for a Text"},
        BadCase{"a_field_of_another_type", R"([{"type": "Text", "name": "Title", "fillAmount": 1}])",
                "widget \"Title\": unknown field \"fillAmount\" for a Text"},
        BadCase{
            "a_nested_bad_value",
            R"([{"type": "Image", "name": "Bar",
                 "children": [{"type": "Image", "name": "Fill", "fillMethod": "sideways"}]}])",
            "widget \"Bar/Fill\": field \"fillMethod\": expected one of \"none\", \"horizontal\", \"vertical\", "
            "\"radial360\""},
        BadCase{"an_unnamed_nested_widget",
                R"([{"type": "Widget", "name": "Tip", "children": [{"type": "Text"}, {"text": "x"}]}])",
                "widget \"Tip/[1]\": no \"type\""},
        BadCase{"a_style_value", R"([{"type": "Text", "name": "Title", "style": {"size": "big"}}])",
                "widget \"Title\": field \"style\": \"size\": expected integer"},
        BadCase{"a_style_range", R"([{"type": "Text", "name": "Title", "style": {"outline": 100}}])",
                "widget \"Title\": field \"style\": \"outline\": 100 is outside 0..64"},
        BadCase{"a_style_key", R"([{"type": "Text", "name": "Title", "style": {"colour": "#fff"}}])",
                "widget \"Title\": field \"style\": unknown style key \"colour\""},
        BadCase{"an_alignment", R"([{"type": "Text", "name": "Title", "style": {"align": "centre"}}])",
                "widget \"Title\": field \"style\": \"align\": expected one of \"left\", \"center\", \"right\""},
        BadCase{"a_rect_key", R"([{"type": "Image", "name": "Bar", "rect": {"width": 3}}])",
                "widget \"Bar\": field \"rect\": unknown rect key \"width\""},
        BadCase{"a_rect_anchor", R"([{"type": "Image", "name": "Bar", "rect": {"anchor": "fill"}}])",
                "widget \"Bar\": field \"rect\": \"anchor\": expected [x, y] or \"stretch\""},
        BadCase{"a_rect_vector", R"([{"type": "Image", "name": "Bar", "rect": {"size": [3]}}])",
                "widget \"Bar\": field \"rect\": \"size\": expected [x, y]"},
        BadCase{"offsets_and_size",
                R"([{"type": "Image", "name": "Bar", "rect": {"offsetMin": [1, 1], "size": [3, 3]}}])",
                "widget \"Bar\": field \"rect\": \"offsetMin\" and \"offsetMax\" place the corners: give them or "
                "\"position\" and \"size\", not both"},
        BadCase{"anchor_and_anchor_min",
                R"([{"type": "Image", "name": "Bar", "rect": {"anchor": [0, 0], "anchorMin": [0, 0]}}])",
                "widget \"Bar\": field \"rect\": \"anchor\" sets both anchors: give it or \"anchorMin\" and "
                "\"anchorMax\", not both"},
        BadCase{"a_colour", R"([{"type": "Image", "name": "Bar", "color": "gold"}])",
                "widget \"Bar\": field \"color\": expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        BadCase{"an_outline_key", R"([{"type": "Image", "name": "Glow", "outline": {"width": 2}}])",
                "widget \"Glow\": field \"outline\": unknown outline key \"width\""},
        BadCase{"an_outline_distance", R"([{"type": "Image", "name": "Glow", "outline": {"distance": 2}}])",
                "widget \"Glow\": field \"outline\": \"distance\": expected [x, y]"},
        BadCase{"an_outline_on_a_label", R"([{"type": "Text", "name": "Title", "outline": {}}])",
                "widget \"Title\": unknown field \"outline\" for a Text"},
        BadCase{"a_padding", R"([{"type": "VerticalLayout", "name": "List", "padding": [1, 2]}])",
                "widget \"List\": field \"padding\": expected a number or {\"left\", \"right\", \"top\", \"bottom\"}"},
        BadCase{"a_name", R"([{"type": "Image", "name": 7}])", "widget \"[0]\": \"name\": expected a non-empty string"},
        BadCase{"children_not_a_list", R"([{"type": "Image", "name": "Bar", "children": {"type": "Image"}}])",
                "widget \"Bar\": \"children\": expected a list"},
        // Code finds widgets by name, so a second sibling of a name could never be found.
        BadCase{
            "two_siblings_of_one_name",
            R"([{"type": "Widget", "name": "Tip",
                 "children": [{"type": "Text", "name": "A"}, {"type": "Image", "name": "A"}]}])",
            "widget \"Tip/A\": a sibling before it has the same name"}));

TEST(WidgetDocuments, NestingBeyondAnyRealScreenFails) {
    // This is the innermost widget. The repeated name W is allowed, since the rule on names
    // concerns siblings and each level has one widget.
    json deep = json::array({{{"type", "Widget"}, {"name", "W"}}});
    // Each pass hangs the tree so far under a new widget, so the result is 41 levels deep, above
    // the limit of 32.
    for (int i = 0; i < 40; ++i) deep = json::array({{{"type", "Widget"}, {"name", "W"}, {"children", deep}}});
    auto hud = hudTemplate(deep);
    ASSERT_FALSE(hud);
    // Only part of the message is checked, which spares the test from spelling out the long path
    // to the widget.
    EXPECT_NE(hud.error().find("nested deeper than 32 levels"), std::string::npos) << hud.error();
}

TEST(WidgetDocuments, EachInstanceGetsItsOwnWidgetsAndTheCanvasSettings) {
    registerUiComponents();
    // Only the entries that start with a string become key and value, so {640, 360} stays a list
    // of two numbers.
    json fields = {{"referenceResolution", {640, 360}},
                   {"matchWidthOrHeight", 1},
                   {"sortingOrder", 5},
                   {"scaleMode", "constantPixelSize"},
                   {"constantScaleFactor", 2}};
    // The template is parsed directly because hudTemplate has no way to pass further canvas
    // fields.
    auto hud = Template::fromJson(hudDocument(json::parse(R"([{"type": "Text", "name": "Score", "text": "0",
                                      "children": [{"type": "Image", "name": "Icon"}]}])"),
                                              fields),
                                  "hud.template");
    ASSERT_TRUE(hud) << hud.error();
    World world;
    Object& a = world.instantiate(**hud);
    Object& b = world.instantiate(**hud);
    Canvas& first = a.getComponent<CanvasComponent>()->canvas();
    Canvas& second = b.getComponent<CanvasComponent>()->canvas();
    for (Canvas* c : {&first, &second}) {
        EXPECT_EQ(c->referenceResolution, (Vec2{640, 360}));
        EXPECT_FLOAT_EQ(c->matchWidthOrHeight, 1);
        EXPECT_EQ(c->sortingOrder, 5);
        EXPECT_EQ(c->scaleMode, ScaleMode::ConstantPixelSize);
        EXPECT_FLOAT_EQ(c->constantScaleFactor, 2);
        // Looking up the nested Icon shows that the whole tree was built for each instance, not
        // just its top level.
        ASSERT_NE(c->find("Score/Icon"), nullptr);
    }
    auto* score = first.findAs<Text>("Score");
    ASSERT_NE(score, nullptr);
    // Different addresses prove that the instances do not share the widget. The write below then
    // shows that a change to one text does not reach the other.
    EXPECT_NE(score, second.findAs<Text>("Score"));
    score->text = "12";
    EXPECT_EQ(second.findAs<Text>("Score")->text, "0");
    // And a copy of a live instance starts from the declared widgets again.
    Object& c = world.instantiate(a);
    // The text of a is "12" by now, so "0" shows that changes made to live widgets are not carried
    // into a copy.
    EXPECT_EQ(c.getComponent<CanvasComponent>()->canvas().findAs<Text>("Score")->text, "0");
    EXPECT_EQ((*hud)->getComponent<CanvasComponent>()->canvas().findAs<Text>("Score")->text, "0");
}

TEST(WidgetDocuments, AScenesCanvasHasItsWidgetsWhenTheSceneIsLoaded) {
    registerUiComponents();
    World world;
    // Object::find takes no world as an argument, so the test's world is made the current one
    // before it is used.
    world.makeCurrent();
    // A scene's "objects" take the same object form as a template, which is why hudDocument serves
    // both.
    const json scene = {
        {"name", "Menu"},
        {"objects", json::array({hudDocument(json::parse(R"([{"type": "Text", "name": "Title", "text": "MENU"}])"))})}};
    auto loaded = world.scenes().loadSceneFromJson(scene, "scenes/Menu.scene", LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    Object* hud = Object::find("Hud");
    ASSERT_NE(hud, nullptr);
    // Nothing is instantiated by hand here: loading the scene is enough for the canvas to hold its
    // widgets.
    auto* title = hud->getComponent<CanvasComponent>()->canvas().findAs<Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "MENU");

    // The wrong key "nmae" leaves the widget without a name, so the error must fall back to its
    // position, "[0]".
    const json bad = {{"name", "Menu"},
                      {"objects", json::array({hudDocument(json::parse(R"([{"type": "Text", "nmae": "Title"}])"))})}};
    auto failed = world.scenes().loadSceneFromJson(bad, "scenes/Menu.scene", LoadSceneMode::Single);
    ASSERT_FALSE(failed);
    // The message has the same shape as for a template, with the scene's path as the place in
    // front.
    EXPECT_EQ(failed.error(),
              "scenes/Menu.scene: object \"Hud\": field \"Canvas.widgets\": widget \"[0]\": unknown "
              "field \"nmae\" for a Text");
}

}  // namespace
