#pragma once
// A live copy of a shown widget and its children (buttons, images, texts and plain widgets),
// without its listeners: how a screen makes more rows like one laid out in its scene.
#include <memory>

#include "engine/ui/widget.h"

namespace engine::ui {

std::unique_ptr<Widget> CopyWidget(const Widget& from);

}  // namespace engine::ui
