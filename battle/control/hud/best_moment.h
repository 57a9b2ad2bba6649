#pragma once
// The battle's best moment: ScreenshotAtBestMomentOfGame rates the scene every few seconds
// (first after 20 s, then every 3 s of game time) and captures the middle of the lower half
// of the screen whenever a rating beats the best so far; the win screen's card
// (ShowBestMoment with its HighlightAnimator) shows that capture with the level's victory
// caption written onto it. Template: assets/templates/hud/BestMomentCard.template.
//
// Card widgets: "Panel" holding "Card" (a TiltedRawImage, the animated frame) with the
// "Fitter" (an AspectRatioFitter) around "Screenshot" (a TiltedRawImage), and the buttons
// "ViewButton", "ShareButton", "CloseButton".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/vec2.h"
#include "engine/ui/image.h"
#include "services/qv_callback.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine
namespace engine::ui {
class AspectRatioFitter;
class Button;
}  // namespace engine::ui

namespace ardenfall {

class HudInventory;
class Team;
class Unit;

// A raw image (or, without a texture, a plain colour) drawn turned by `angle` degrees
// about its centre.
class TiltedRawImage : public engine::ui::RawImage {
public:
    explicit TiltedRawImage(std::string name = "TiltedRawImage") : RawImage(std::move(name)) {}
    float angle = 0.0f;
    void draw(engine::ui::DrawContext& ctx) override;
};

class ScreenshotAtBestMomentOfGame : public engine::Component {
public:
    ScreenshotAtBestMomentOfGame() = default;
    ScreenshotAtBestMomentOfGame(const ScreenshotAtBestMomentOfGame& other);

    static inline ScreenshotAtBestMomentOfGame* Instance = nullptr;
    static constexpr float FractionOfScreen = 0.5f;
    static constexpr float kFirstRatingSeconds = 20.0f;
    static constexpr float kRatingPeriodSeconds = 3.0f;

    HudInventory* hudInventory = nullptr;
    float populationScoreMultiplier = 1.0f;
    float populationScoreMultiplierFriendly = 1.0f;
    float isControllingAUnitMultiplier = 1.3f;
    float armiesAreCloseMultiplier = 1.0f;
    float controlledUnitIsAttackMultiplier = 1.0f;
    float armiesAreFightingMultiplier = 1.0f;
    float attackingMultiplier = 1.2f;
    float hasBothArmiesInScreenshotMultiplier = 1.6f;
    float _bestScoreSoFar = 0.0f;
    std::shared_ptr<engine::Texture2D> _bestMomentOfGameTexture;
    engine::Camera* _camera = nullptr;
    bool _hasAScreenshot = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    const std::shared_ptr<engine::Texture2D>& BestMomentOfGameTexture() const { return _bestMomentOfGameTexture; }
    // The capture's texture, made at the first capture: a texture lives on its device, and a
    // battle that never captures holds none when the device goes first. Null where nothing
    // is drawn.
    engine::Texture2D* CaptureTexture();
    bool HasABestMomentScreenshot() const { return _hasAScreenshot; }

    // The capture rectangle in screen pixels, origin bottom left.
    static engine::RectI GetScreenShotRect(int screenWidth, int screenHeight);
    // How much a unit at x counts: fully at the camera's x, nothing a quarter screen away.
    static float Focus(float unitX, float cameraX, float screenWidthInUnits);

    // Rates the scene now and captures it when the rating is the best so far; nothing while
    // the pause menu is up or an archer is being aimed by hand.
    void TakeScreenShotWhenAtHighestScore();
    float CurrentMomentScore() const;
    // Reads the capture rectangle once the frame is fully drawn.
    engine::Routine CaptureScreenshot();

    static void registerComponents();

private:
    float PopulationScore(const Team* friendly, const Team* enemy, float cameraX, float widthInUnits) const;
};

class HighlightAnimator : public engine::Component {
public:
    HighlightAnimator() = default;
    HighlightAnimator(const HighlightAnimator& other);

    float r = 0.0f;
    engine::ui::Widget* _rectTransform = nullptr;
    // Resting rotation about z (degrees), anchored position and scale of the card.
    float _originalRotation = 0.0f;
    engine::Vec2 _originalPosition;
    engine::Vec2 _originalScale{1.0f, 1.0f};
    float _timeAnimationTriggered = 0.0f;
    float _goalR = 0.0f;
    float _fromR = 0.0f;
    float _animationLength = 0.0f;
    float animateInLength = 0.6f;
    float animateViewLength = 0.25f;
    float goalScale = 2.0f;
    // The resting tilt the card is given when the scene sets none.
    float restingAngle = -6.0f;
    engine::ui::Widget* closeButton = nullptr;
    engine::ui::Widget* shareButton = nullptr;
    engine::ui::Widget* viewButton = nullptr;
    engine::ui::Widget* tournamentTrans = nullptr;
    // Where the tournament element stands in depth (it goes behind the enlarged card).
    float tournamentDepth = 0.0f;

    void awake() override;
    void update() override;
    void AnimateIn();
    void ViewHighlight();
    // One step at the unscaled engine time.
    void AnimationStep();
    // The card's turn (degrees) at mix r: the normalised blend of the resting turn and none.
    static float RotationAt(float originalDegrees, float r);

    static void registerComponents();

private:
    bool bound_ = false;
    void BindWidgets();
};

class ScreenshotAtBestMomentOfGame;

class ShowBestMoment : public engine::Component {
public:
    ShowBestMoment() = default;
    ShowBestMoment(const ShowBestMoment& other) : engine::Component(other) {}

    // The host's answer to a share request (positive done, negative failed, 0 none): the
    // mini-game host's "ClaimScreenshot" sets it on the bridge.
    static inline std::int32_t& screenshotState = QvCallback::screenshotState;

    ScreenshotAtBestMomentOfGame* _screenshotAtBestMomentOfGame = nullptr;
    engine::ui::AspectRatioFitter* _aspectRatioFitter = nullptr;
    TiltedRawImage* image = nullptr;
    engine::ui::Widget* panel = nullptr;
    engine::ui::Widget* tournamentTrans = nullptr;
    HighlightAnimator* _highlightAnimator = nullptr;
    bool isShare = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    bool SetTexture();
    void ShareButton();
    void SharedReset();

    static void registerComponents();

private:
    bool bound_ = false;
    const engine::Texture2D* annotated_ = nullptr;
    void BindWidgets();
    void ShowImage();
};

// The caption of the best moment on the win screen, by game type, in the interface language
// ("" without a level).
std::string ScreenShotOverlayVictoryText();

// The widget types and components above; idempotent.
void RegisterBestMoment();

}  // namespace ardenfall
