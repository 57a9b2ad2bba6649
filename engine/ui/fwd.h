#pragma once
// Forward declarations of engine/ui's classes, for headers that only name them.

namespace engine::ui {

class Canvas;
class Icon;
class Image;
class Text;
class ToggleGroup;
class Widget;
struct WidgetType;

}  // namespace engine::ui
