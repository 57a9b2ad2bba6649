#include "battle/control/hud/best_moment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "battle/control/game_controller.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/level.h"
#include "battle/ai/personality.h"
#include "battle/control/small_components.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/wait.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/texture2d.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget_reader.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_manager.h"
#include "startup/texture_annotator.h"

namespace ardenfall {

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// Armies closer than this (world units between their average military x) count as close.
constexpr float kArmiesCloseDistance = 8.0f;
constexpr float kFightingWithinSeconds = 3.0f;
constexpr float kSpellBarOpenFactor = 0.1f;

engine::RenderDevice* DeviceOf(engine::World& world) {
    engine::RenderSystem* render = engine::RenderSystem::of(world);
    return render ? &render->device() : nullptr;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A texture on the world's render device, let go without a word to the device when the
// device's render system is gone by then (a test may drop its device before its world):
// only its pixels are freed, as its destructor would call the device.
std::shared_ptr<engine::Texture2D> MakeDeviceTexture(engine::World& world, engine::RenderDevice& device,
                                                     engine::Image pixels) {
    struct Storage {
        alignas(engine::Texture2D) unsigned char bytes[sizeof(engine::Texture2D)];
    };
    auto* storage = new Storage;
    auto* texture = new (storage->bytes) engine::Texture2D(device, std::move(pixels));
    const engine::RenderSystem* system = engine::RenderSystem::of(world);
    return std::shared_ptr<engine::Texture2D>(texture, [storage, &world, system](engine::Texture2D* t) {
        if (engine::RenderSystem::of(world) == system) t->~Texture2D();
        else t->pixels() = engine::Image();
        delete storage;
    });
}

std::string Filled(std::string text, const std::string& a, const std::string& b = {}) {
    for (const auto& [mark, with] : {std::pair<const char*, const std::string&>{"{0}", a}, {"{1}", b}})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
            text.replace(at, 3, with);
    return text;
}

std::string DifficultyName(Difficulty d) {
    const char* term = d == Difficulty::HARD ? "Hard" : d == Difficulty::INSANE ? "Insane" : "Normal";
    return Localization::Localize(term, term);
}

}  // namespace

// ---------------------------------------------------------------- tilted image

void TiltedRawImage::draw(engine::ui::DrawContext& ctx) {
    const engine::Rect box = canvasRect();
    const engine::Vec2 c = box.center();
    const float cs = std::cos(angle * kDegreesToRadians), sn = std::sin(angle * kDegreesToRadians);
    const engine::Vec2 corners[4] = {{box.x, box.y}, {box.xMax(), box.y}, {box.xMax(), box.yMax()}, {box.x, box.yMax()}};
    const engine::Vec2 uvs[4] = {
        {uvRect.x, uvRect.yMax()}, {uvRect.xMax(), uvRect.yMax()}, {uvRect.xMax(), uvRect.y}, {uvRect.x, uvRect.y}};
    engine::Mesh m;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p{corners[i].x - c.x, corners[i].y - c.y};
        m.addVertex({c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs}, color, uvs[i]);
    }
    m.addTriangle(0, 1, 2);
    m.addTriangle(0, 2, 3);
    ctx.addMesh(m, texture);
}

// ---------------------------------------------------------------- scoring and capture

ScreenshotAtBestMomentOfGame::ScreenshotAtBestMomentOfGame(const ScreenshotAtBestMomentOfGame& o)
    : engine::Component(o),
      populationScoreMultiplier(o.populationScoreMultiplier),
      populationScoreMultiplierFriendly(o.populationScoreMultiplierFriendly),
      isControllingAUnitMultiplier(o.isControllingAUnitMultiplier),
      armiesAreCloseMultiplier(o.armiesAreCloseMultiplier),
      controlledUnitIsAttackMultiplier(o.controlledUnitIsAttackMultiplier),
      armiesAreFightingMultiplier(o.armiesAreFightingMultiplier),
      attackingMultiplier(o.attackingMultiplier),
      hasBothArmiesInScreenshotMultiplier(o.hasBothArmiesInScreenshotMultiplier) {}

engine::RectI ScreenshotAtBestMomentOfGame::GetScreenShotRect(int screenWidth, int screenHeight) {
    const int w = static_cast<int>(static_cast<float>(screenWidth) * FractionOfScreen);
    const int h = static_cast<int>(static_cast<float>(screenHeight) * FractionOfScreen);
    return {w - w / 2, 0, w, h};
}

void ScreenshotAtBestMomentOfGame::awake() { Instance = this; }

engine::Texture2D* ScreenshotAtBestMomentOfGame::CaptureTexture() {
    if (_bestMomentOfGameTexture) return _bestMomentOfGameTexture.get();
    engine::RenderDevice* device = DeviceOf(world());
    if (!device) return nullptr;  // nothing is drawn here, so nothing can be captured
    const engine::Vec2 screen = device->targetSize();
    const engine::RectI rect = GetScreenShotRect(static_cast<int>(screen.x), static_cast<int>(screen.y));
    _bestMomentOfGameTexture = MakeDeviceTexture(world(), *device, engine::Image(rect.w, rect.h));
    return _bestMomentOfGameTexture.get();
}

void ScreenshotAtBestMomentOfGame::start() {
    _hasAScreenshot = false;
    if (!_camera) _camera = engine::Camera::main();
    if (!hudInventory) hudInventory = HudInventory::Instance;
    invokeRepeating([this] { TakeScreenShotWhenAtHighestScore(); }, kFirstRatingSeconds, kRatingPeriodSeconds,
                    "TakeScreenShotWhenAtHighestScore");
}

void ScreenshotAtBestMomentOfGame::onDestroy() {
    if (Instance == this) Instance = nullptr;
    // The texture belongs to the device, which may go right after the scene.
    _bestMomentOfGameTexture.reset();
}

float ScreenshotAtBestMomentOfGame::Focus(float unitX, float cameraX, float screenWidthInUnits) {
    const float quarter = 0.25f * screenWidthInUnits;
    if (!(quarter > 0.0f)) return 0.0f;
    const float r = 1.0f - std::fabs(unitX - cameraX) / quarter;
    if (r < 0.05f) return 0.0f;
    return std::min(std::sqrt(std::min(r, 1.0f)) + 0.4f, 1.0f);
}

float ScreenshotAtBestMomentOfGame::PopulationScore(const Team* friendly, const Team* enemy, float cameraX,
                                                    float widthInUnits) const {
    if (!friendly) return 0.0f;
    bool anyFriendly = false, anyEnemy = false;
    float p = 0.0f;
    const auto add = [&](const Team* side, float weight, bool& any) {
        if (!side) return;
        for (const Unit* u : side->units) {
            if (!u) continue;
            const float term =
                weight * Focus(u->transform().position().x, cameraX, widthInUnits) * static_cast<float>(u->population());
            if (term > 0.0f) any = true;
            p += term;
        }
    };
    add(friendly, populationScoreMultiplierFriendly, anyFriendly);
    add(enemy, populationScoreMultiplier, anyEnemy);
    if (anyFriendly && anyEnemy) p *= hasBothArmiesInScreenshotMultiplier;
    return p;
}

float ScreenshotAtBestMomentOfGame::CurrentMomentScore() const {
    const Battle* gc = Battle::Controlled();
    const Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    const Team* enemy = gc ? gc->EnemyTeam : nullptr;
    const engine::Camera* camera = _camera ? _camera : engine::Camera::main();
    if (!camera) return 0.0f;
    const float widthInUnits = 2.0f * BattlefieldPresenter::GetWidthOfGameScreenInGameUnits(*camera);
    float score = PopulationScore(friendly, enemy, camera->transform().position().x, widthInUnits);
    if (score == 0.0f) return 0.0f;

    const Unit* selected = UserInterface::instance ? UserInterface::instance->UnitSelected() : nullptr;
    if (selected) score *= isControllingAUnitMultiplier;
    if (friendly && enemy && enemy->averageMilitaryPositionX - friendly->averageMilitaryPositionX < kArmiesCloseDistance)
        score *= armiesAreCloseMultiplier;
    if (selected && selected->IsAttacking(false)) score *= controlledUnitIsAttackMultiplier;
    const float now = MatchHandle::time();
    const auto hitLately = [now](const Team* side) {
        return side && now - side->lastTeamDamagedTime < kFightingWithinSeconds;
    };
    if (hitLately(friendly) || hitLately(enemy)) score *= armiesAreFightingMultiplier;
    if (friendly && friendly->stance == Team::Stance::ATTACK) score *= attackingMultiplier;
    const HudInventory* bar = hudInventory ? hudInventory : HudInventory::Instance;
    if (bar && bar->Toggle()) score *= kSpellBarOpenFactor;
    return score;
}

void ScreenshotAtBestMomentOfGame::TakeScreenShotWhenAtHighestScore() {
    if (const Hud* hud = Hud::Instance; hud && hud->pauseMenu && hud->pauseMenu->activeInHierarchy()) return;
    if (ArcherControls::IsControled) return;
    const float score = CurrentMomentScore();
    if (!(score > _bestScoreSoFar)) return;
    startRoutine(CaptureScreenshot());
    _bestScoreSoFar = score;
}

engine::Routine ScreenshotAtBestMomentOfGame::CaptureScreenshot() {
    // The capture is of a drawn frame: a stretch stepped without drawing would leave the
    // last picture drawn (or nothing) on the screen.
    engine::RenderSystem* render = engine::RenderSystem::of(world());
    const std::uint64_t drawnBefore = render ? render->framesDrawn() : 0;
    co_await engine::WaitEndOfFrame{};
    while (render && render->framesDrawn() == drawnBefore) co_await engine::WaitEndOfFrame{};
    engine::RenderDevice* device = DeviceOf(world());
    engine::Texture2D* texture = CaptureTexture();
    if (!device || !texture) co_return;
    _hasAScreenshot = true;
    const engine::Vec2 screen = device->targetSize();
    const engine::RectI r = GetScreenShotRect(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The device counts rows from the top.
    const int top = static_cast<int>(screen.y) - r.y - r.h;
    texture->readPixels({r.x, top, r.w, r.h}, 0, 0);
    texture->apply();
}

void ScreenshotAtBestMomentOfGame::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ScreenshotAtBestMomentOfGame>("ScreenshotAtBestMomentOfGame")
        .field("populationScoreMultiplier", &ScreenshotAtBestMomentOfGame::populationScoreMultiplier)
        .field("populationScoreMultiplierFriendly", &ScreenshotAtBestMomentOfGame::populationScoreMultiplierFriendly)
        .field("isControllingAUnitMultiplier", &ScreenshotAtBestMomentOfGame::isControllingAUnitMultiplier)
        .field("armiesAreCloseMultiplier", &ScreenshotAtBestMomentOfGame::armiesAreCloseMultiplier)
        .field("controlledUnitIsAttackMultiplier", &ScreenshotAtBestMomentOfGame::controlledUnitIsAttackMultiplier)
        .field("armiesAreFightingMultiplier", &ScreenshotAtBestMomentOfGame::armiesAreFightingMultiplier)
        .field("attackingMultiplier", &ScreenshotAtBestMomentOfGame::attackingMultiplier)
        .field("hasBothArmiesInScreenshotMultiplier",
               &ScreenshotAtBestMomentOfGame::hasBothArmiesInScreenshotMultiplier);
}

// ---------------------------------------------------------------- card animation

HighlightAnimator::HighlightAnimator(const HighlightAnimator& o)
    : engine::Component(o),
      animateInLength(o.animateInLength),
      animateViewLength(o.animateViewLength),
      goalScale(o.goalScale),
      restingAngle(o.restingAngle) {}

void HighlightAnimator::awake() { BindWidgets(); }

void HighlightAnimator::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    if (!_rectTransform) _rectTransform = hud_widgets::Find(o, "Card");
    if (!viewButton) viewButton = hud_widgets::Find(o, "ViewButton");
    if (!shareButton) shareButton = hud_widgets::Find(o, "ShareButton");
    if (!closeButton) closeButton = hud_widgets::Find(o, "CloseButton");
    if (auto* view = dynamic_cast<engine::ui::Button*>(viewButton)) view->onClick.push_back([this] { ViewHighlight(); });
    if (auto* close = dynamic_cast<engine::ui::Button*>(closeButton)) close->onClick.push_back([this] { AnimateIn(); });
    if (!_rectTransform) return;
    const auto* tilted = dynamic_cast<const TiltedRawImage*>(_rectTransform);
    _originalRotation = tilted && tilted->angle != 0.0f ? tilted->angle : restingAngle;
    _originalPosition = _rectTransform->rect.anchoredPosition;
    _originalScale = _rectTransform->rect.localScale;
}

float HighlightAnimator::RotationAt(float originalDegrees, float mix) {
    // Half-angle quaternions about z, blended component-wise toward identity and normalised.
    const float half = originalDegrees * kDegreesToRadians * 0.5f;
    const float w = (1.0f - mix) * std::cos(half) + mix;
    const float z = (1.0f - mix) * std::sin(half);
    return 2.0f * std::atan2(z, w) / kDegreesToRadians;
}

void HighlightAnimator::AnimateIn() {
    BindWidgets();
    r = 1.0f;
    _goalR = 0.0f;
    _fromR = 1.0f;
    _timeAnimationTriggered = world().time().unscaledTime();
    _animationLength = animateInLength;
    if (viewButton) viewButton->active = true;
    if (shareButton) shareButton->active = false;
    if (closeButton) closeButton->active = false;
    AnimationStep();
}

void HighlightAnimator::ViewHighlight() {
    BindWidgets();
    r = 0.0f;
    _goalR = 1.0f;
    _fromR = 0.0f;
    _timeAnimationTriggered = world().time().unscaledTime();
    _animationLength = animateViewLength;
    if (viewButton) viewButton->active = false;
    if (shareButton) shareButton->active = true;
    if (closeButton) closeButton->active = true;
    AnimationStep();
    if (tournamentTrans && tournamentTrans->activeInHierarchy()) tournamentDepth = 10.0f;
}

void HighlightAnimator::update() { AnimationStep(); }

void HighlightAnimator::AnimationStep() {
    if (!_rectTransform) return;
    const float elapsed = world().time().unscaledTime() - _timeAnimationTriggered;
    const float t = _animationLength > 0.0f ? Clamp01(elapsed / _animationLength) : 1.0f;
    const float k = Clamp01(std::pow(t, 0.4f));
    r = _fromR + (_goalR - _fromR) * k;
    const float mix = Clamp01(r);
    const float angle = RotationAt(_originalRotation, r);
    // The frame and every tilted picture inside it turn together.
    const auto tilt = [angle](auto& self, engine::ui::Widget& w) -> void {
        if (auto* t = dynamic_cast<TiltedRawImage*>(&w)) t->angle = angle;
        for (const auto& child : w.children()) self(self, *child);
    };
    tilt(tilt, *_rectTransform);
    _rectTransform->rect.anchoredPosition = _originalPosition * (1.0f - mix);
    _rectTransform->rect.localScale = _originalScale + (engine::Vec2{goalScale, goalScale} - _originalScale) * mix;
}

void HighlightAnimator::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<HighlightAnimator>("HighlightAnimator")
        .field("animateInLength", &HighlightAnimator::animateInLength)
        .field("animateViewLength", &HighlightAnimator::animateViewLength)
        .field("goalScale", &HighlightAnimator::goalScale)
        .field("restingAngle", &HighlightAnimator::restingAngle);
}

// ---------------------------------------------------------------- the card on the win screen

void ShowBestMoment::awake() {
    BindWidgets();
    _highlightAnimator = getComponent<HighlightAnimator>();
    _screenshotAtBestMomentOfGame = ScreenshotAtBestMomentOfGame::Instance;
    if (!_screenshotAtBestMomentOfGame)
        _screenshotAtBestMomentOfGame = world().findObjectOfType<ScreenshotAtBestMomentOfGame>(true);
}

void ShowBestMoment::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    if (!panel) panel = hud_widgets::Find(o, "Panel");
    if (!image) image = dynamic_cast<TiltedRawImage*>(hud_widgets::Find(o, "Screenshot"));
    if (!_aspectRatioFitter)
        _aspectRatioFitter = dynamic_cast<engine::ui::AspectRatioFitter*>(hud_widgets::Find(o, "Fitter"));
    if (auto* share = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(o, "ShareButton")))
        share->onClick.push_back([this] { ShareButton(); });
}

void ShowBestMoment::ShowImage() {
    if (!image || !_screenshotAtBestMomentOfGame) return;
    if (const auto& texture = _screenshotAtBestMomentOfGame->BestMomentOfGameTexture()) {
        image->texture = texture->id();
        image->uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
    }
}

void ShowBestMoment::start() { ShowImage(); }

void ShowBestMoment::onEnable() {
    BindWidgets();
    if (!_screenshotAtBestMomentOfGame) _screenshotAtBestMomentOfGame = ScreenshotAtBestMomentOfGame::Instance;
    if (panel) panel->active = false;
    if (_screenshotAtBestMomentOfGame && _screenshotAtBestMomentOfGame->HasABestMomentScreenshot() && SetTexture() &&
        _highlightAnimator)
        _highlightAnimator->AnimateIn();
    if (QvCallback::IsWeixin() || QvCallback::IsBT() || QvCallback::IsEditor())
        if (panel) panel->active = true;
}

bool ShowBestMoment::SetTexture() {
    const ScreenshotAtBestMomentOfGame* shot = _screenshotAtBestMomentOfGame;
    if (!shot || !shot->HasABestMomentScreenshot()) {
        if (panel) panel->active = false;
        return false;
    }
    if (panel) panel->active = true;
    ShowImage();
    if (_aspectRatioFitter)
        if (const engine::Camera* camera = engine::Camera::main()) _aspectRatioFitter->aspectRatio = camera->aspect();
    // The caption goes onto the picture once; a second showing would write it twice.
    const auto& texture = shot->BestMomentOfGameTexture();
    if (texture && annotated_ != texture.get()) {
        annotated_ = texture.get();
        AnnotateTextureWithTextImpl::Annotate(texture, ScreenShotOverlayVictoryText(),
                                              [](std::shared_ptr<engine::Texture2D>) {});
    }
    return true;
}

void ShowBestMoment::ShareButton() {
    if (QvCallback::IsWeixin()) {
        isShare = true;
    } else if (QvCallback::IsBT() && Publisher().HasScreenRecorder()) {
        Publisher().ScreenRecordingLogic(ScreenRecording::END);
        Publisher().ScreenRecordingLogic(ScreenRecording::SHARE);
    } else {
        SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono");
        if (_highlightAnimator) _highlightAnimator->AnimateIn();
    }
    if (tournamentTrans && tournamentTrans->active && _highlightAnimator) _highlightAnimator->tournamentDepth = -3.0f;
}

void ShowBestMoment::update() {
    if (!QvCallback::IsWeixin() || !isShare || screenshotState == 0) return;
    isShare = false;
    screenshotState = 0;
}

void ShowBestMoment::SharedReset() {
    if (_highlightAnimator) _highlightAnimator->AnimateIn();
}

void ShowBestMoment::registerComponents() {
    engine::ComponentRegistry::instance().add<ShowBestMoment>("ShowBestMoment");
}

// ---------------------------------------------------------------- caption

namespace {

// The caption in the interface language: the term's text with {0} and {1} filled in, the
// English text where the tables lack the term.
std::string Caption(const char* term, const char* english, const std::string& a = {}, const std::string& b = {}) {
    return Filled(Localization::Localize(term, english), a, b);
}

}  // namespace

std::string ScreenShotOverlayVictoryText() {
    const auto* level = dynamic_cast<const Level*>(Battle::CurrentLevel());
    if (!level) return "";
    ProgressPort& progress = Progress();
    const std::string mapLevel = std::to_string(progress.CampaignMapLevelSelected());
    using Kind = GameRules::WinCaption;
    switch (Modes().Rules(level->GetGameType()).caption) {
        case Kind::CAMPAIGN: {
            const Difficulty d = progress.CampaignDifficulty();
            if (d != Difficulty::NORMAL)
                return Caption("best_moment_campaign_difficulty", "I won level {0} of the campaign on {1}!", mapLevel,
                               DifficultyName(d));
            return Caption("best_moment_campaign", "I won level {0} of the campaign!", mapLevel);
        }
        case Kind::ENDLESS_NIGHTS:
            return Caption("best_moment_endless", "I survived {0} nights of the undead!",
                           std::to_string(Modes().EndlessCurrentDay()));
        case Kind::TOURNAMENT_OPPONENT:
            if (!level->personality) return "";
            return Caption("best_moment_tournament", "I beat {0} in the tournament!", level->personality->name);
        case Kind::TOWER: return Caption("best_moment_tower", "I took the tower of level {0}!", mapLevel);
        case Kind::MATCH: {
            const OnlineProfile* profile = Online().Profile();
            const std::int32_t wins = profile ? profile->winTimes : 0;
            if (wins < 2) return Caption("best_moment_first_match", "My first match won!");
            return Caption("best_moment_match", "Another match won: {0} wins so far!", std::to_string(wins));
        }
        case Kind::PLAIN: break;
    }
    return Caption("best_moment_win", "Victory!");
}

void RegisterBestMoment() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ui::registerUiComponents();
    engine::ui::registerAspectRatioFitter();
    engine::ui::WidgetRegistry::instance()
        .add<TiltedRawImage>("TiltedRawImage")
        .base<engine::ui::Graphic>()
        .field("angle", &TiltedRawImage::angle);
    ScreenshotAtBestMomentOfGame::registerComponents();
    HighlightAnimator::registerComponents();
    ShowBestMoment::registerComponents();
}

}  // namespace ardenfall
