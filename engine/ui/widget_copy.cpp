/*
 * Clones a widget and its descendants into a new tree that the caller owns. CopyWidget() picks the
 * class of the copy from the source's run-time type, carries over that class's fields, then the
 * ones common to all widgets, and recurses into the children in order. Pointer handlers are not
 * among the fields copied.
 */
#include "engine/ui/widget_copy.h"

#include <typeinfo>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

void CopyBase(Widget& to, const Widget& from) {
    to.rect = from.rect;
    to.active = from.active;
    to.raycastTarget = from.raycastTarget;
    to.alpha = from.alpha;
    to.blocksRaycasts = from.blocksRaycasts;
    to.interactable = from.interactable;
    to.clipChildren = from.clipChildren;
}

void CopyImage(Image& to, const Image& from) {
    to.color = from.color;
    to.sprite = from.sprite;
    to.fillMethod = from.fillMethod;
    to.fillAmount = from.fillAmount;
    to.fillOrigin = from.fillOrigin;
    to.fillClockwise = from.fillClockwise;
    to.outline = from.outline;
}

}  // namespace

std::unique_ptr<Widget> CopyWidget(const Widget& from) {
    std::unique_ptr<Widget> to;
    if (const auto* b = dynamic_cast<const Button*>(&from)) {
        auto c = std::make_unique<Button>(from.name);
        CopyImage(*c, *b);
        c->colors = b->colors;
        to = std::move(c);
    } else if (const auto* i = dynamic_cast<const Image*>(&from); i && typeid(from) == typeid(Image)) {
        // The exact type test above keeps other subclasses of Image out: as a plain Image, one
        // would lose what it adds.
        auto c = std::make_unique<Image>(from.name);
        CopyImage(*c, *i);
        to = std::move(c);
    } else if (const auto* t = dynamic_cast<const Text*>(&from)) {
        auto c = std::make_unique<Text>(from.name, t->text);
        c->color = t->color;
        c->style = t->style;
        to = std::move(c);
    } else {
        // Any other type keeps its name, common fields and children, but not its own behaviour.
        to = std::make_unique<Widget>(from.name);
    }
    CopyBase(*to, from);
    for (const auto& child : from.children()) to->adopt(CopyWidget(*child));
    return to;
}

}  // namespace engine::ui
