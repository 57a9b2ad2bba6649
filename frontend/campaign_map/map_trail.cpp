/*
 * Draws the dotted trail between the map's points, brings the flag to the current level and starts
 * the battle from there. start builds the dots from mapPoints; then, in each update,
 * UpdateFlagForSelectedLevel glides the flag to a chosen level, RevealPass switches on dots, and
 * StepFlag raises the flag once levelDisplayedTo reaches level - 1. That static value and
 * levelDisplayedSlot outlast a visit, so a stretch walked once is not walked again for the same
 * slot. The flag's arrival sets off the effects and may bring up the reward card. PlayButton loads
 * the level and leaves the map.
 */
#include "frontend/campaign_map/map_trail.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/control/user_interface.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_bindings.h"
#include "frontend/campaign_map/campaign_finished_map.h"
#include "frontend/campaign_map/map_widgets.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "progress/campaign_data.h"
#include "progress/loot_box_data.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

using engine::ui::Widget;

spdlog::logger& Log() { return *engine::logger("frontend"); }

const engine::ResetRegistrar resetEntry("MapTrail", [] {
    MapTrail::Reset();
    MapTrail::instance = nullptr;
    MapTrail::rewardSource = nullptr;
    MapTrail::leave = nullptr;
});

// Game time, not real time: the dots and the tip wait while the world's time stands still.
float Now() { return engine::World::current().time().time(); }

// Rounds halves to the even neighbour.
std::int32_t RoundHalfEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A random point inside the unit circle.
engine::Vec3 InsideUnitCircle() {
    // Draws from the enclosing square and throws away points outside the circle, which keeps the
    // spread even; about 79 of 100 draws are kept.
    engine::Random& random = engine::currentRandom();
    for (;;) {
        const float x = random.range(-1.0f, 1.0f), y = random.range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y, 0};
    }
}

void Trigger(engine::Object* o, const char* trigger) {
    if (!o) return;
    if (auto* animator = o->getComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void PlayOn(engine::Object* o) {
    if (!o) return;
    if (auto* source = o->getComponent<engine::AudioSource>()) source->play();
}

void GiveClip(engine::AudioSource* source, const std::string& group) {
    if (!source || source->clip() || group.empty() || !SoundManager::instance()) return;
    source->setClip(SoundManager::RetrieveRandomSoundOfType(group));
}

std::int32_t SelectedLevel() { return CampaignData::campaignMapLevelSelected; }

std::string RewardName(const LevelReward& reward) {
    return LootBoxData::LootBoxItem::FromLevelReward(reward).GetName();
}

}  // namespace

// --- rules

std::int32_t MapTrail::DotsFor(float d, float spacing) {
    // Fits a whole number of gaps into the length, with a tie going to the even count. A length of
    // 10 with spacing 3 gives 3.33, so 3 dots; 2.5 with spacing 1 gives 2. Zero or negative input
    // gives no dots, and neither does a length of half the spacing or less.
    if (spacing <= 0 || d <= 0) return 0;
    const std::int32_t n = RoundHalfEven(d / spacing);
    if (n <= 0) return 0;
    const float step = d / static_cast<float>(n);
    return RoundHalfEven(d / step);
}

float MapTrail::ExtraRewardFill(std::int32_t level) {
    // The levels already passed, as a share of 3 up to level 2 and of 7 after that. Level 2 gives
    // 1/3 and level 4 gives 3/7; the max holds level 0 at 0.
    const float done = static_cast<float>(std::max(level - 1, 0));
    return level <= 2 ? done / 3.0f : done / 7.0f;
}

std::string MapTrail::ExtraRewardTip(float fill) {
    // Rounded up, so a bar that has begun to fill does not read 0%: 1/3 shows as 34%, 3/7 as 43%.
    return std::to_string(static_cast<std::int32_t>(std::ceil(fill * 100.0f))) + "%";
}

bool MapTrail::CanLevel3Reward() {
    // Best progress is taken over the save files, so starting a new slot after getting past 4 in
    // another does not bring this reward back.
    return CampaignData::BestCampaignProgressOverSaveFiles() <= 4 && SelectedLevel() == 3;
}

bool MapTrail::CanBonusReward() {
    return SelectedLevel() >= 13 && !CampaignData::IsBonusLevelCompleted(SelectedLevel());
}

bool MapTrail::DeveloperKeysAllowed() {
    return QvCallback::IsEditor() || UserInterface::IsInDevMode();
}

void MapTrail::Reset() {
    levelDisplayedTo = 0;
    levelDisplayedSlot = -1;
}

bool MapTrail::FlagShown() const { return playButton && playButton->activeSelf(); }

std::string MapTrail::ShownTip() const { return tip && tip->active ? tip->text : std::string(); }

// --- life

void MapTrail::Bind() {
    // awake and start both call this, and click handlers are appended, so without the flag one tap
    // would run its action twice.
    if (bound_) return;
    bound_ = true;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    static const engine::ui::WidgetBindings<MapTrail> bindings{{
        {"ComingSoon", &MapTrail::comingSoon, false},
        {"PlayButtonBottomRight", &MapTrail::playButtonBottomRight, false},
        {"ExtraRewardPanel", &MapTrail::extrarewardpannel, false},
        {"ExtraRewardPanel/RewardCard/Name", &MapTrail::rewardItemName, false},
        {"ExtraRewardProgress/ExtraRewardUnlockButton", &MapTrail::extrarewardunlockbtn, false},
        {"ExtraRewardProgress/ExtraRewardUnlockButton/Bar/Fill", &MapTrail::extrarewardprocess, false},
        {"ExtraRewardProgress/ExtraRewardUnlockButton/Tip", &MapTrail::extrarewardprocessTip, false},
        {"ExtraRewardProgress/ExtraRewardUnlockButton/Title", &MapTrail::extrarewardprocessTile, false},
        {"ExtraRewardUnlockPanel", &MapTrail::extrarewardunlockpannel, false},
        {"Tip", &MapTrail::tip, false},
    }};
    Widget& root = canvas->canvas();
    bindings.bind(root, *this);
    auto on = [&root](const char* path, std::function<void()> action) {
        if (auto* button = root.findAs<engine::ui::Button>(path)) button->onClick.push_back(std::move(action));
    };
    on("PlayButtonBottomRight", [this] { PlayButton(); });
    on("ExtraRewardProgress/ExtraRewardUnlockButton", [this] { ShowExtraRewardLeveltip(); });
    on("ExtraRewardUnlockPanel/Close", [this] {
        GConfigdata::PlayButtonSound();
        if (extrarewardunlockpannel) extrarewardunlockpannel->active = false;
    });
    if (playButton)
        if (auto* tap = playButton->getComponent<MapPointButton>()) tap->onClick = [this] { PlayButton(); };
}

void MapTrail::awake() { Bind(); }

void MapTrail::start() {
    Bind();
    framecount = 0;
    instance = this;
    hasSelectedALevelManually = false;
    // Stretches shown for another slot say nothing about this one.
    if (levelDisplayedSlot != CampaignData::saveSlotIndex) {
        levelDisplayedTo = 0;
        levelDisplayedSlot = CampaignData::saveSlotIndex;
    }
    // A visit starts with the current level chosen, which drops a choice left from an earlier
    // visit.
    CampaignData::SetCampaignMapLevelSelected(CampaignData::level());
    CampaignData::Save();

    // Positions are copied in child order, and that order is the level numbering used below:
    // campaignPoints[level] is where the flag stands.
    campaignPoints.clear();
    if (mapPoints)
        for (engine::Transform* child : mapPoints->transform().children()) campaignPoints.push_back(child->position());
    CreateTrail();
    // Hidden after CreateTrail, which copies its dots from this one.
    if (firstDot) firstDot->setActive(false);
    if (playButton) playButton->setActive(false);
    GiveClip(marchingSound, marchingClip);
    if (playButton) GiveClip(playButton->getComponent<engine::AudioSource>(), arrivalClip);
    // The first pass of a visit runs at once.
    lastDotTime = Now() - rate - 1.0f;

    // The markers must stand as the visit starts before the bonus effects run on them.
    if (campaignFinishedMap) campaignFinishedMap->EnsureInit();
    // A finished campaign has no walk, so the flag's arrival is set up at once. If
    // levelDisplayedTo is already level - 1, the last stretch counts as shown: level 5 with 4
    // displayed needs no march. Otherwise the marching sound starts and RevealPass walks the last
    // stretch.
    if (CampaignData::isCampaignFinished()) {
        March(false);
        isPlayButtonMovingInCampaignFinishedMode = true;
        if (campaignFinishedMap) campaignFinishedMap->ShowCurrentBonusLevelAfterFlagMoves();
    } else if (CampaignData::level() == levelDisplayedTo + 1) {
        if (CampaignData::level() <= 2) March(true);
        if (campaignFinishedMap) campaignFinishedMap->ShowCurrentBonusLevelAfterFlagMoves();
    } else {
        March(true);
    }
    // A step of 1 puts the flag straight on its target, with no glide as the visit opens. In an
    // unfinished campaign it moves nothing here, because no level has been chosen by hand yet.
    UpdateFlagForSelectedLevel(1);
    InitQv();
    ShowExtraReward();
    // The map opens where the flag stands.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* drag = camera->getComponent<MapCameraDrag>()) {
            const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(SelectedLevel(), 0, 18));
            if (at < campaignPoints.size()) drag->follow(campaignPoints[at].x);
        }
}

void MapTrail::onDestroy() {
    // Another map may have become the instance already; the test keeps this one from wiping it.
    if (instance == this) instance = nullptr;
    Publisher().ForceCloseHisQv(true);
    SoundManager::ShowSound();
}

void MapTrail::CreateTrail() {
    trail.clear();
    // Stretch i joins points i and i + 1, so 4 points give 3 stretches. Writing index + 1 < size()
    // keeps an empty list from wrapping the unsigned count.
    for (std::size_t index = 0; index + 1 < campaignPoints.size(); ++index) CreateSubTrail(index);
}

void MapTrail::CreateSubTrail(std::size_t index) {
    const engine::Vec3 a = campaignPoints[index];
    const engine::Vec3 b = campaignPoints[index + 1];
    const float d = Distance(a, b);
    // Added before the early return, so trail keeps one entry per stretch. An empty one counts as
    // fully shown in RevealPass, and the flag still gets through.
    trail.emplace_back();
    if (!firstDot) return;
    const std::int32_t count = DotsFor(d, SPACING);
    const float step = count > 0 ? d / static_cast<float>(count) : 0.0f;
    const engine::Vec3 dir = d <= 0.00001f ? engine::Vec3{0, 0, 0} : (b - a) * (1.0f / d);
    engine::Transform* parent = firstDot->transform().parent();
    for (std::int32_t i = 0; i < count; ++i) {
        engine::Object& dot = engine::Object::instantiate(*firstDot, parent);
        dot.transform().setLocalScale({1, 1, 1});
        // The half step keeps the dots off both end points: a length of 10 with 3 dots puts them
        // at 1.67, 5 and 8.33, before a random shift of up to RANDOMNESS.
        dot.transform().setPosition(a + dir * (step * (static_cast<float>(i) + 0.5f)) + InsideUnitCircle() * RANDOMNESS);
        dot.setActive(false);
        trail.back().push_back(&dot);
    }
}

void MapTrail::update() {
    UpdateFlagForSelectedLevel(0.3f);

    bool stepBack = false;
    if (engine::Input* input = engine::Input::current()) {
        // Stays set after the key is released, so later stretches appear whole too until something
        // clears it.
        if (input->getKeyDown(engine::Key::Space)) shouldSkip = true;
        // Keys that change saved progress are a developer's, never a player's.
        if (DeveloperKeysAllowed()) {
            if (input->getKeyDown(engine::Key::R)) {
                CampaignData::Reset();
                // With the progress gone, the trail has to count as unwalked when the scene loads
                // again.
                levelDisplayedTo = 0;
                AA::ReleaseSceneHandle();
                startRoutine(AA::LoadSceneAsync(std::string("Assets/_Scenes/Map") + AA::kSceneExtension, nullptr,
                                                nullptr, engine::LoadSceneMode::Single, true));
                return;
            }
            if (input->getKeyDown(engine::Key::N)) {
                CampaignData::NextLevel();
                CampaignData::SetCampaignMapLevelSelected(CampaignData::level());
                CampaignData::Save();
                // Init, not EnsureInit: the view has been built once and has to be rebuilt for the
                // new level.
                if (campaignFinishedMap) campaignFinishedMap->Init();
                shouldSkip = false;
            }
            if (input->getKeyDown(engine::Key::P)) {
                CampaignData::PreviousLevel();
                shouldSkip = true;
                stepBack = true;
            }
        }
    }

    // Normally a pass waits until `rate` seconds have gone by since the last dot. Once no dot is
    // left to show, lastDotTime stops moving, and passes run each frame without changing anything
    // on screen.
    if (stepBack || shouldSkip || CampaignData::isCampaignFinished() || Now() - lastDotTime > rate) RevealPass();
    StepFlag();

    if (playButtonBottomRight) playButtonBottomRight->active = true;
    if (comingSoon) comingSoon->active = false;
    if (tip && tip->active && Now() >= tipUntil_) tip->active = false;

    ++framecount;
    if (framecount == 3 && UserData::FinishBattleNum >= 1) SoundManager::LoadInMainmenuUnit();
    if (framecount == 10 && UserData::FinishBattleNum >= 3) SoundManager::LoadInMainmenuEnd();
}

// Earlier stretches are switched on whole, while the last one gets one dot per pass. Take level 3
// with nothing shown: the first pass fills stretches 0 and 1, shows one dot of stretch 2 and
// returns. Later passes add a dot each. The pass after the last dot finds nothing hidden and sets
// levelDisplayedTo to 2, which is level - 1 and lets StepFlag raise the flag.
void MapTrail::RevealPass() {
    const std::int32_t level = CampaignData::level();
    const bool finished = CampaignData::isCampaignFinished();
    for (std::size_t s = 0; static_cast<std::int32_t>(s) < level && s < trail.size(); ++s) {
        bool anyHidden = false;
        for (engine::Object* dot : trail[s]) {
            if (dot->activeSelf()) continue;
            anyHidden = true;
            dot->setActive(true);
            lastDotTime = Now();
            // The final test lets a stretch that already counts as shown appear whole. On the
            // walking path hasMarched tells StepFlag that the arrival effects are due.
            if (!finished && !shouldSkip && static_cast<std::int32_t>(s) == level - 1 &&
                levelDisplayedTo != level - 1) {
                hasMarched = true;
                return;
            }
        }
        // A stretch completed during this pass counts from the next one, since anyHidden was true
        // when the pass reached it.
        if (!anyHidden) levelDisplayedTo = static_cast<std::int32_t>(s);
    }
}

void MapTrail::StepFlag() {
    if (!playButton) return;
    const std::int32_t level = CampaignData::level();
    if (CampaignData::isCampaignFinished()) {
        // hasMarched has a second use here: this branch runs each frame, and the flag keeps it
        // from repeating the bonus effects.
        if (!hasMarched && campaignFinishedMap) campaignFinishedMap->ShowCurrentBonusLevelAfterFlagMoves();
        hasMarched = true;
        playButton->setActive(true);
        return;
    }
    // The flag stays hidden while its stretch is being walked.
    if (levelDisplayedTo != level - 1) {
        playButton->setActive(false);
        return;
    }
    // An active flag has been placed already; going on would pull it back to the current level
    // each frame and undo a glide to a chosen one.
    if (playButton->activeSelf()) return;
    playButton->setActive(true);
    if (level >= 0 && static_cast<std::size_t>(level) < campaignPoints.size()) {
        const engine::Vec3 p = campaignPoints[static_cast<std::size_t>(level)];
        playButton->transform().setPosition({p.x, p.y, playButton->transform().position().z});
    }
    // A flag that appears without a walk gets no trigger or sound; clearing hasMarched keeps the
    // effects to one run per walk.
    if (hasMarched) {
        March(false);
        FlagArrivedEffects();
        if (campaignFinishedMap) campaignFinishedMap->ShowCurrentBonusLevelAfterFlagMoves();
        hasMarched = false;
    }
}

void MapTrail::FlagArrivedEffects() {
    ++arrivalsShown;
    Trigger(playButton, kArrivedTrigger);
    PlayOn(playButton);
}

void MapTrail::March(bool on) {
    marching = on;
    if (!marchingSound) return;
    if (on) marchingSound->play();
    else marchingSound->stop();
}

void MapTrail::UpdateFlagForSelectedLevel(float step) {
    // In an unfinished campaign with no manual choice, StepFlag places the flag and this function
    // does not move it.
    if (CampaignData::isCampaignFinished() || hasSelectedALevelManually) {
        if (!playButton || !mapPoints || mapPoints->transform().childCount() == 0) return;
        const std::size_t last = mapPoints->transform().childCount() - 1;
        const std::size_t index = static_cast<std::size_t>(
            std::clamp<std::int32_t>(SelectedLevel(), 0, CampaignData::NUM_LEVELS_TOTAL));
        const engine::Vec3 t = mapPoints->transform().child(std::min(index, last))->position();
        engine::Vec3 p = playButton->transform().position();
        const engine::Vec3 q{t.x, t.y, p.z};
        // Covers a share of what is left: at 0.3 per frame a distance of 1 shrinks to 0.7, then
        // 0.49, and falls below 0.01 on the 13th frame.
        p = p + (q - p) * std::clamp(step, 0.0f, 1.0f);
        playButton->transform().setPosition(p);
        const float d = Distance(p, q);
        // Two thresholds: with more than 0.1 left the flag counts as moving, and below 0.01 it has
        // arrived. Between them it glides on without any change of state.
        if (d > 0.1f) {
            isPlayButtonMovingInCampaignFinishedMode = true;
            return;
        }
        if (isPlayButtonMovingInCampaignFinishedMode && d < 0.01f) {
            playButton->setActive(true);
            FlagArrivedEffects();
            isPlayButtonMovingInCampaignFinishedMode = false;
            if ((CanBonusReward() || CanLevel3Reward()) && prehaveshowrewardlevelidx != SelectedLevel()) {
                Showextrarewardpannel();
            } else {
                prehaveshowrewardlevelidx = SelectedLevel();
                if (extrarewardpannel) extrarewardpannel->active = false;
            }
        }
        return;
    }
    // Reached each frame while level 3 is the current one; the remembered level keeps this to a
    // single request.
    if (CanLevel3Reward() && prehaveshowrewardlevelidx != SelectedLevel()) Showextrarewardpannel();
}

void MapTrail::InitQv() {
    PublisherPort& publisher = Publisher();
    if (!publisher.IsSupportNoRewardAdv()) return;
    std::int32_t showType = 1;
    std::int32_t place = 5;
    if (QvCallback::IsWeixin()) {
        if (publisher.IsInReCheckState()) return;
        showType = 3;
        place = 115;
    }
    // Tested after the branch above, because it overrides the place chosen there.
    if (publisher.NoNeedAdvBg()) place = 105;
    PublisherPort::CombinQv qv;
    qv.showId = 133;
    qv.showType = showType;
    qv.place = place;
    // 200 ms plus a random share of another 200: a draw of 0.5 gives 300.
    qv.delayMs = static_cast<std::int32_t>(200.0f + 200.0f * engine::currentRandom().value());
    qv.bannerMode = 0;
    qv.reward = 0;
    qv.reportType = 0;
    qv.forceBanner = true;
    qv.bannerStyleOnly = false;
    publisher.CreateCombinQv(qv);
}

// --- extra reward under the flag

void MapTrail::ShowRewardOnCard(const LevelReward& reward) {
    if (extrarewardpannel) extrarewardpannel->active = true;
    if (rewardItemName) rewardItemName->text = RewardName(reward);
}

void MapTrail::Showextrarewardpannel() {
    // The lookup may finish after another level was chosen: its answer belongs to the
    // level it was asked for, and shows only while that level is still the chosen one.
    const std::int32_t asked = SelectedLevel();
    // Set before the lookup, not in its answer: UpdateFlagForSelectedLevel runs each frame and
    // would otherwise start new lookups until the answer came.
    prehaveshowrewardlevelidx = asked;
    if (const auto it = rewarddic.find(asked); it != rewarddic.end()) {
        // An entry without a value means the level was looked up and has no reward, which differs
        // from having no entry.
        if (it->second) ShowRewardOnCard(*it->second);
        else if (extrarewardpannel) extrarewardpannel->active = false;
        return;
    }
    // The answer may come after the map is gone, so the closure holds the life token and tests it
    // before touching `this`.
    std::shared_ptr<bool> alive = gameObject().lifeToken();
    ShowExtraRewardType([this, alive, asked](const std::vector<LevelReward>* rewards) {
        if (!alive || !*alive) return;
        const bool stillChosen = SelectedLevel() == asked;
        if (rewards && !rewards->empty()) {
            // Stored even if another level is chosen by now, so coming back to this one needs no
            // second lookup.
            rewarddic[asked] = rewards->front();
            if (stillChosen) ShowRewardOnCard(rewards->front());
        } else {
            rewarddic[asked] = std::nullopt;
            if (stillChosen && extrarewardpannel) extrarewardpannel->active = false;
        }
    });
}

void MapTrail::ShowExtraRewardType(std::function<void(const std::vector<LevelReward>*)> action) {
    if (!CanBonusReward() && !CanLevel3Reward()) {
        action(nullptr);
        return;
    }
    const std::int32_t selected = SelectedLevel();
    const std::string address =
        "levels/" + (selected == 3 ? std::string("Level3RodurivuTutorial") : "Level" + std::to_string(selected));
    if (rewardSource) return rewardSource(address, std::move(action));
    AA::LoadAsset<engine::Template>(
        [action = std::move(action), address](std::shared_ptr<const engine::Template> found) {
            if (!found) {
                Log().warn("the map cannot look up the rewards of {}", address);
                return;
            }
            const Level* level = found->root().getComponent<Level>();
            // The pointer leads into the template, which `found` holds for the length of this
            // call. A receiver that keeps a reward has to copy it, as Showextrarewardpannel does.
            action(level ? &level->rewards : nullptr);
        },
        AA::ConvertAssetPath(address));
}

void MapTrail::ShowExtraReward() {
    if (extrarewardpannel) extrarewardpannel->active = false;
    if (extrarewardunlockpannel) extrarewardunlockpannel->active = false;
    const std::int32_t level = CampaignData::level();
    // Hidden at level 3 itself and from a best progress of 8 on. Otherwise level 2 shows 34% with
    // the level 3 title, and level 5 shows 4/7, so 58%, with the level 7 title.
    const bool shown = CampaignData::BestCampaignProgressOverSaveFiles() < 8 && level != 3;
    if (extrarewardunlockbtn) extrarewardunlockbtn->active = shown;
    if (!shown) return;
    const float fill = ExtraRewardFill(level);
    if (extrarewardunlockbtn) extrarewardunlockbtn->rect.anchoredPosition = {level <= 2 ? 125.0f : -100.0f, 0.0f};
    if (extrarewardprocessTile) extrarewardprocessTile->text = level <= 2 ? kLevel3Title : kLevel7Title;
    if (extrarewardprocess) extrarewardprocess->fillAmount = fill;
    if (extrarewardprocessTip) extrarewardprocessTip->text = ExtraRewardTip(fill);
}

void MapTrail::ShowExtraLevelTip() { ShowExtraRewardLeveltip(); }

void MapTrail::ShowExtraRewardLeveltip() {
    if (extrarewardunlockpannel) extrarewardunlockpannel->active = true;
}

void MapTrail::UpdateExtraRewardProcess() {
    if (extrarewardunlockpannel) extrarewardunlockpannel->active = true;
}

// --- play

void MapTrail::ShowTip(const std::string& text) {
    if (!tip) return;
    tip->text = text;
    tip->active = true;
    // A second tip takes the place of the first and starts its 2 seconds anew; update hides it
    // when they are over.
    tipUntil_ = Now() + 2.0f;
}

void MapTrail::PlayButton() {
    // The flag and the corner button both lead here, and a second tap during the scene change
    // would start the load twice.
    if (leaving_) return;
    GConfigdata::PlayButtonSound();
    LoadingScreen::Show();
    std::int32_t n = CampaignData::level();
    CampaignData::Save();
    // The chosen level replaces the current one only if it passes the unlock test.
    if (CampaignData::IsLevelUnlocked(SelectedLevel(), 1))
        n = std::clamp<std::int32_t>(SelectedLevel(), 1, CampaignData::NUM_LEVELS_TOTAL);
    const std::string name = "Level" + std::to_string(n);
    // A level that cannot be loaded must not start whatever was loaded before it.
    if (!LevelLoader::SetLevelToLoad(name, nullptr)) {
        Log().error("the map cannot start {}", name);
        // The loading screen went up before the level was checked, so it has to come down here.
        // leaving_ is still false, and the player can try again.
        LoadingScreen::Hide();
        ShowTip("This level cannot be loaded.");
        return;
    }
    leaving_ = true;
    if (leave) return leave("Game");
    MenuSceneChange::lastRequested = "Game";
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::LoadLevelAsync("Game", true, 0.25f);
}

void MapTrail::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MapTrail>("MapTrail")
        .field("firstDot", &MapTrail::firstDot)
        .field("rate", &MapTrail::rate)
        .field("SPACING", &MapTrail::SPACING)
        .field("RANDOMNESS", &MapTrail::RANDOMNESS)
        .field("playButton", &MapTrail::playButton)
        .field("mapPoints", &MapTrail::mapPoints)
        .field("campaignFinishedMap", &MapTrail::campaignFinishedMap)
        .field("marchingSound", &MapTrail::marchingSound)
        .field("marchingClip", &MapTrail::marchingClip)
        .field("arrivalClip", &MapTrail::arrivalClip);
}

}  // namespace ardenfall
