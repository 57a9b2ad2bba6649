#include "modes/screens/tournament/tournament_ladder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "battle/control/level_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tournament/tournament_menu.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "services/gconfig_data.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

std::string Translate(const std::string& term) { return platform::Localizer::global().translate(term, term); }

// The card widgets under the ladder's content, depth first in tree order: "Card" + digits,
// active ones only.
void CollectCards(engine::ui::Widget& w, std::vector<engine::ui::Widget*>& out) {
    for (const auto& child : w.children()) {
        if (!child->active) continue;
        const std::string& n = child->name;
        const bool isCard = n.size() > 4 && n.compare(0, 4, "Card") == 0 &&
                            std::all_of(n.begin() + 4, n.end(), [](unsigned char c) { return std::isdigit(c); });
        if (isCard) out.push_back(child.get());
        else CollectCards(*child, out);
    }
}

const Personality* PersonalityOf(Personality::Type t) {
    if (!TournamentData::data) return nullptr;
    auto it = TournamentData::data->personalities.find(t);
    return it == TournamentData::data->personalities.end() ? nullptr : it->second;
}

engine::Vec2 PositionOf(const TournamentCard* c) { return c && c->card ? c->card->rect.anchoredPosition : engine::Vec2{}; }

}  // namespace

std::string TournamentLadder::IconKey(const std::string& memberName) {
    std::string out = memberName;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(out[i]))
                                          : std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

void TournamentName::Start() {
    if (selfname) selfname->text = LangSpecial::IsChinese() ? "我" : "You";
}

float TournamentLadder::Now() const { return world().time().unscaledTime(); }

void TournamentLadder::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    levelTitle = root.findAs<engine::ui::Text>(Widgets::levelTitle);
    levelDescription = root.findAs<engine::ui::Text>(Widgets::levelDescription);
    opponentName = root.findAs<engine::ui::Text>(Widgets::opponentName);
    opponentProfileImage = root.findAs<engine::ui::Image>(Widgets::opponentImage);
    continueText = root.findAs<engine::ui::Text>(Widgets::continueText);
    playerName.selfname = root.findAs<engine::ui::Text>(Widgets::selfName);
    scrollRect = root.find(Widgets::viewport);
    gameLadderTransform = root.find(Widgets::content);
    boundingBoxOfLadder = gameLadderTransform;
    if (gameLadderTransform)
        if (engine::ui::Widget* bounds = gameLadderTransform->find("Bounds")) boundingBoxOfLadder = bounds;
    if (auto* b = root.findAs<engine::ui::Button>(Widgets::continueButton))
        b->onClick.push_back([this] {
            PlayNextRound();
            ContinueIfTournamentFinished();
        });
    if (scrollRect) {
        scrollRect->handlers.onBeginDrag = [this](engine::ui::PointerEventData&) { BeginDrag(); };
        scrollRect->handlers.onDrag = [this](engine::ui::PointerEventData& e) {
            Drag({e.delta.x * e.canvasUnitsPerPixel, e.delta.y * e.canvasUnitsPerPixel});
        };
        scrollRect->handlers.onEndDrag = [this](engine::ui::PointerEventData&) { EndDrag(); };
    }
    std::vector<engine::ui::Widget*> found;
    if (gameLadderTransform) CollectCards(*gameLadderTransform, found);
    cards.clear();
    for (engine::ui::Widget* w : found) cards.push_back(TournamentCard::Bind(*w));
    if (static_cast<std::int32_t>(cards.size()) < kCardCount) {
        refused = true;
        engine::logger("modes")->error("the tournament ladder \"{}\" has {} of its {} cards; it shows no ladder",
                                       gameObject().path(), cards.size(), kCardCount);
    }
}

void TournamentLadder::awake() {
    Bind();
    playerName.Start();
}

void TournamentLadder::onEnable() {
    Bind();
    leaving = false;
    FillTournamentLadder();
    CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT);
    cancelInvoke();
    invoke([this] { AnimateCurrentRoundWinnersDelayed(); }, kWinnersDelay, "AnimateCurrentRoundWinnersDelayed");
    invoke([this] { AnimatePreviousRoundLoserDelayed(); }, kLoserDelay, "AnimatePreviousRoundLoserDelayed");
    invoke([this] { AnimatePreviousRoundProgressDelayed(); }, kLoserDelay + kProgressDelay, "AnimatePreviousRound");
    timeSinceScreenOpened = Now();
    lastDragTime = 0;
    isDragging = false;
    MoveScreenToPlayer(1);
    if (continueText)
        continueText->text = Translate(TournamentData::HasWonTournament() ? "RECEIVE CROWN" : "PLAY NEXT ROUND");
}

void TournamentLadder::onDisable() { cancelInvoke(); }

void TournamentLadder::FillTournamentLadder() {
    TournamentData::InitSpData();
    playerCard = opponentCard = previousRoundCard = previousRoundOpponentCard = nullptr;
    winnerCard = cards.empty() ? nullptr : &cards.front();
    if (refused) return;
    for (TournamentCard& c : cards) c.ResetLook();
    const std::int32_t tier = TournamentData::tier;
    const auto& tree = TournamentData::tournamentTree;
    const Personality* opponent = TournamentData::GetOpponent(0);
    const Personality* beaten = TournamentData::GetOpponent(1);
    const auto* avatars = tournamentMenu ? &tournamentMenu->avatars : nullptr;
    auto fromAvatars = [avatars](const std::string& key) -> TournamentMenu::Portrait {
        if (!avatars) return nullptr;
        auto it = avatars->find(key);
        return it == avatars->end() ? nullptr : it->second;
    };
    const std::int32_t rounds = std::min<std::int32_t>(TournamentData::NUM_ROUNDS, static_cast<std::int32_t>(tree.size()));
    for (std::int32_t r = 0; r < rounds; ++r) {
        const auto& round = tree[r];
        for (std::int32_t p = 0; p < static_cast<std::int32_t>(round.size()) && p < (1 << r); ++p) {
            TournamentCard& c = cards[CardIndex(r, p)];
            const Personality::Type t = round[p];
            if (c.star) c.star->active = false;
            if (r < tier) {
                if (c.nameText) c.nameText->text.clear();
                if (c.profileImage) c.profileImage->active = false;
                continue;
            }
            const Personality* who = PersonalityOf(t);
            if (c.nameText) c.nameText->text = who ? who->name : std::string();
            TournamentMenu::Portrait sprite = nullptr;
            if (t == Personality::PLAYER) {
                TournamentMenu::Portrait own = fromAvatars("Player");
                sprite = own ? own : TournamentData::GetPersonSp(TournamentData::avatar);
            } else {
                const std::string key = IconKey(Personality::TypeName(t));
                sprite = avatars && avatars->count(key) ? fromAvatars(key) : TournamentData::GetPersonSp(key);
            }
            if (opponent && t == opponent->type && !opponentCard) {
                opponentCard = &c;
                if (tier != TournamentData::NUM_ROUNDS - 1) Trigger(&c, "ToBeRevealed");
            }
            if (t == Personality::PLAYER && !playerCard) {
                playerCard = &c;
                if (tier != TournamentData::NUM_ROUNDS - 1) Trigger(&c, "ToBeRevealed");
                if (c.star) c.star->active = true;
            }
            if (beaten && t == beaten->type && r > tier && !previousRoundOpponentCard) previousRoundOpponentCard = &c;
            if (t == Personality::PLAYER && r > tier && !previousRoundCard) previousRoundCard = &c;
            if (r > tier && tier >= 1 && tier < rounds &&
                std::find(tree[tier].begin(), tree[tier].end(), t) == tree[tier].end())
                Trigger(&c, "AlreadyEliminated");
            if (sprite && c.profileImage) {
                c.profileImage->active = true;
                ShowPortrait(c.profileImage, sprite);
                const bool player = t == Personality::PLAYER;
                c.profileImage->rect.anchoredPosition.y = player ? 3.2f : 0.0f;
                c.profileImage->rect.localScale = player ? engine::Vec2{1.1f, 1.1f} : engine::Vec2{1, 1};
            }
        }
    }
    if (opponent) {
        if (const TournamentData::LevelData* level = getLevelToLoad()) {
            if (levelDescription) levelDescription->text = Translate(level->levelDescription);
            if (levelTitle) levelTitle->text = Translate(level->levelTitle);
        }
        if (opponentName) opponentName->text = opponent->name;
        ShowPortrait(opponentProfileImage, TournamentData::GetCharSp(IconKey(Personality::TypeName(opponent->type)) + "Full"));
    }
}

const TournamentData::LevelData* TournamentLadder::getLevelToLoad() const { return TournamentData::GetLevelOfRound(); }

void TournamentLadder::Trigger(TournamentCard* c, const char* trigger) {
    if (c) c->SetTrigger(trigger, cardLooks);
}

void TournamentLadder::MoveScreenToPlayer(float rate) {
    if (!playerCard || !gameLadderTransform) return;
    const float e = Now() - timeSinceScreenOpened;
    float s = e < kOpening ? 0.1f : rate;
    const engine::Vec2 toWinner = PositionOf(winnerCard) - PositionOf(playerCard);
    const float d = toWinner.length() < 0.00001f ? 0.0f : toWinner.normalized().x;
    TournamentCard* a = playerCard;
    TournamentCard* b = opponentCard;
    bool correct = TournamentData::tier >= 2;
    if (e < kHoldPrevious && previousRoundCard) {
        a = previousRoundCard;
        b = previousRoundOpponentCard;
        correct = TournamentData::tier >= 1;
        s = 1;
    }
    engine::Vec2 target = b ? (PositionOf(a) + PositionOf(b)) * -0.5f : PositionOf(a) * -1.0f;
    if (correct) {
        const float width = boundingBoxOfLadder ? boundingBoxOfLadder->rect.sizeDelta.x : 0.0f;
        target.x -= d * (width / 3.5f - playerCard->card->rect.sizeDelta.x);
    }
    s = std::clamp(s, 0.0f, 1.0f);
    engine::Vec2& at = gameLadderTransform->rect.anchoredPosition;
    at = at + (target - at) * s;
    ClampContent();
}

// The content never leaves the viewport (a scroll view held to 0..1 on both axes).
engine::Vec2 TournamentLadder::ViewSize() const {
    if (!scrollRect) return {};
    const engine::Rect laid = scrollRect->canvasRect();
    if (laid.w > 0 && laid.h > 0) return {laid.w, laid.h};
    const auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return {};
    const engine::Vec2 ref = canvas->canvas().referenceResolution;
    return scrollRect->rect.size(engine::Rect{0, 0, ref.x, ref.y});
}

void TournamentLadder::ClampContent() {
    if (!scrollRect || !gameLadderTransform) return;
    const engine::Vec2 view = ViewSize();
    if (view.x <= 0 || view.y <= 0) return;
    const engine::Vec2 content = gameLadderTransform->rect.sizeDelta;
    engine::Vec2& at = gameLadderTransform->rect.anchoredPosition;
    const float mx = std::max(0.0f, (content.x - view.x) * 0.5f);
    const float my = std::max(0.0f, (content.y - view.y) * 0.5f);
    at.x = std::clamp(at.x, -mx, mx);
    at.y = std::clamp(at.y, -my, my);
}

void TournamentLadder::update() {
    const float dt = world().time().unscaledDeltaTime();
    for (TournamentCard& c : cards) c.Step(dt);
    const float e = Now() - timeSinceScreenOpened;
    const bool released = e > kOpening;
    if (scrollRect) scrollRect->interactable = released;
    if (!released) {
        isDragging = false;
        MoveScreenToPlayer(kGlideRate);
    } else if (!isDragging && Now() - lastDragTime > kDragRest) {
        MoveScreenToPlayer(kGlideRate);
    }
}

void TournamentLadder::BeginDrag() {
    if (Now() - timeSinceScreenOpened <= kOpening) return;
    isDragging = true;
    lastDragTime = Now();
}

void TournamentLadder::Drag(engine::Vec2 canvasDelta) {
    if (!isDragging) return;
    lastDragTime = Now();
    if (gameLadderTransform) gameLadderTransform->rect.anchoredPosition = gameLadderTransform->rect.anchoredPosition + canvasDelta;
    ClampContent();
}

void TournamentLadder::EndDrag() {
    isDragging = false;
    lastDragTime = Now();
}

void TournamentLadder::Scroll() { lastDragTime = Now(); }

void TournamentLadder::AnimatePreviousRoundLoserDelayed() {
    if (!gameObject().activeInHierarchy()) return;
    if (previousRoundOpponentCard) {
        Trigger(previousRoundOpponentCard, "Eliminated");
        GConfigdata::PlayInterfaceSound("Eliminated");
    }
}

void TournamentLadder::AnimatePreviousRoundProgressDelayed() {
    if (!gameObject().activeInHierarchy()) return;
    Trigger(previousRoundCard, "Progress");
}

void TournamentLadder::AnimateCurrentRoundWinnersDelayed() {
    if (!gameObject().activeInHierarchy()) return;
    Trigger(playerCard, "Highlight");
    Trigger(opponentCard, "Highlight");
}

void TournamentLadder::PlayNextRound() {
    Personality* opponent = TournamentData::GetOpponent(0);
    if (!opponent || leaving || refused) return;
    LoadingScreen::Show();
    TournamentData::Load();
    const TournamentData::LevelData* level = getLevelToLoad();
    if (!level || !LevelLoader::SetLevelToLoad("tournament/" + level->levelName, opponent)) {
        engine::logger("modes")->error("the tournament round \"{}\" cannot be loaded: {}",
                                       level ? level->levelName : std::string("(none)"), LevelLoader::lastError());
        LoadingScreen::Hide();
        return;
    }
    leaving = true;
    const std::int32_t points = level->upgradePoints;
    CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT);
    CampaignData::ResetActiveSlot();
    CampaignData::upgradePoints(points);
    CampaignData::level(12);
    CampaignData::difficulty(TournamentData::difficulty);
    CampaignData::Save();
    const std::string scene = points > 0 ? "Armory" : "Game";
    MenuSceneChange::lastRequested = scene;
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::LoadLevelAsync(scene, true, 0.25f);
}

void TournamentLadder::ContinueIfTournamentFinished() {
    if (!TournamentData::HasWonTournament() || leaving) return;
    leaving = true;
    LoadingScreen::Show();
    TournamentData::FinishTournament();
    MenuSceneChange::Load("Tournament", true);
}

void TournamentLadder::Reset() {
    TournamentData::Reset();
    FillTournamentLadder();
}

void TournamentLadder::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("TournamentLadder")) return;
    registry.add<TournamentLadder>("TournamentLadder")
        .field("cardLooks", &TournamentLadder::cardLooks)
        .method("PlayNextRound", &TournamentLadder::PlayNextRound)
        .method("ContinueIfTournamentFinished", &TournamentLadder::ContinueIfTournamentFinished)
        .method("Reset", &TournamentLadder::Reset);
}

}  // namespace ardenfall
