#pragma once
// Behaviours that fit the interface and the cameras to the screen: its shape (aspect),
// its density, the safe area of notched phones, the interface language and the platform.
// Each reads the screen afresh every frame; only the safe area writes when it changed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/vec2.h"

namespace engine {
class Camera;
class Object;
}
namespace engine::ui {
class Canvas;
class Widget;
}

namespace ardenfall {

// The main camera's width over its height (16:9 when there is none).
float MainCameraAspect();

class AspectRatioScaler : public engine::Component {
public:
    struct ScaleGroup {
        float min = 0;
        float scale = 1;
    };
    std::vector<ScaleGroup> groups;
    std::vector<float> groupMins, groupScales;  // scene data, parallel columns
    // The scale for an aspect: the last group whose min is below it, else 1.
    float ScaleFor(float aspect) const;
    void Step();
    void start() override;
    void update() override;
};

class AspectRatioDisabler : public engine::Component {
public:
    float aspectRatio = 0;
    std::string targetPath;
    engine::Object* target = nullptr;
    bool ifLessThan = true;
    static bool Shown(float aspect, float aspectRatio, bool ifLessThan);
    void start() override;
    void update() override;
};

// Narrows the view angle as the screen widens, so the visible width stays about the same.
// Our cameras are orthographic: with a referenceDistance the angle becomes the camera's
// visible height at that distance.
class CameraSetConstantWidth : public engine::Component {
public:
    float aspectRatioFactor = 0.08f;
    float fieldOfViewMin = 16.7f;
    float fieldOfViewMax = 13.0f;
    float aspectRatioMin = 1.333333f;
    float aspectRatioMax = 2.222222f;
    float referenceDistance = 0;
    float fieldOfView = 0;  // degrees, the last one set
    float FieldOfViewFor(float aspect) const;
    void start() override;
    void update() override;
};

class CanvasScalerPhysicalSizeModifier : public engine::Component {
public:
    float normalizeAroundWidthInInches = 3;
    float modifier = 1;
    float scaleLowerBound = 0.7f;
    float scaleUpperBound = 1.5f;
    engine::ui::Canvas* canvasScaler = nullptr;
    float ScaleFor(float widthPixels, float dpi) const;
    void awake() override;
    void update() override;
};

class RectScaler : public engine::Component {
public:
    float scalingFactor = 1.69f;
    float exponent = 1;
    bool invert = false;
    float baseAspectRatio = 1.74f;
    float baseScale = 1;
    float maxScale = 2;
    float ScaleFor(float aspect) const;
    void update() override;
};

class SafeAreaRect : public engine::Component {
public:
    std::string target;  // the layout rectangle on the object's canvas
    engine::ui::Widget* Panel = nullptr;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    bool adjustX = true;
    bool adjustY = true;
    void Refresh();
    void start() override;
    void update() override;
};

class SetRenderLayer : public engine::Component {
public:
    void start() override;
};

// Sets the "_GrassHeight" the renderer's material reads.
class SetShaderObjectHeight : public engine::Component {
public:
    static constexpr const char* kGrassHeight = "_GrassHeight";
    float height = 0.3f;
    void start() override;
};

class ShowOrHideEnglish : public engine::Component {
public:
    std::string englishPath, alternatePath;
    engine::Object* english = nullptr;
    engine::Object* alternate = nullptr;
    void Apply(const std::string& languageName);
    void start() override;
    void update() override;
};

class OnlyShowOnWebGL : public engine::Component {
public:
    void start() override;
};

void RegisterScreenShape();

}  // namespace ardenfall
