#pragma once
// The tournament ladder: the whole tree on 31 cards, round 0 (the winner's slot) first and
// round 4 (the sixteen entrants) last, the player's path marked, the coming opponent's
// level and portrait beside it. Each time it is shown it refills, replays the last round
// (the beaten opponent out at 0.5 s, the player moving up at 1 s), holds the view on that
// pair for 3 s, glides to the coming pair and highlights it at 3.2 s, and hands the view to
// the player's drags at 4 s. Its continue control plays the coming round or, once the final
// is won, collects the crown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "modes/screens/tournament/tournament_card.h"
#include "modes/tournament/tournament_data.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class TournamentMenu;

// A label that names the player: "我" in a Chinese interface, "You" otherwise.
class TournamentName {
public:
    engine::ui::Text* selfname = nullptr;
    void Start();
};

class TournamentLadder : public engine::Component {
public:
    static constexpr std::int32_t kCardCount = 31;
    static constexpr float kLoserDelay = 0.5f;
    static constexpr float kProgressDelay = 0.5f;  // after the loser
    static constexpr float kWinnersDelay = 3.2f;
    static constexpr float kHoldPrevious = 3.0f;
    static constexpr float kOpening = 4.0f;
    static constexpr float kDragRest = 1.0f;
    static constexpr float kGlideRate = 0.025f;

    struct Widgets {
        static constexpr const char* viewport = "Viewport";
        static constexpr const char* content = "Viewport/Content";
        static constexpr const char* levelTitle = "RoundPanel/LevelTitle";
        static constexpr const char* levelDescription = "RoundPanel/LevelDescription";
        static constexpr const char* opponentName = "RoundPanel/OpponentName";
        static constexpr const char* opponentImage = "RoundPanel/OpponentProfileImage";
        static constexpr const char* continueButton = "RoundPanel/ContinueButton";
        static constexpr const char* continueText = "RoundPanel/ContinueButton/Label";
        static constexpr const char* selfName = "RoundPanel/SelfName";
    };

    // The looks of the five triggers (from the scene).
    std::vector<CardLook> cardLooks;

    engine::ui::Text* levelTitle = nullptr;
    engine::ui::Text* levelDescription = nullptr;
    engine::ui::Text* opponentName = nullptr;
    engine::ui::Image* opponentProfileImage = nullptr;
    TournamentCard* playerCard = nullptr;
    TournamentCard* opponentCard = nullptr;
    TournamentCard* winnerCard = nullptr;
    TournamentCard* previousRoundCard = nullptr;
    TournamentCard* previousRoundOpponentCard = nullptr;
    engine::ui::Text* continueText = nullptr;
    float lastDragTime = 0;
    engine::ui::Widget* scrollRect = nullptr;
    engine::ui::Widget* gameLadderTransform = nullptr;
    engine::ui::Widget* boundingBoxOfLadder = nullptr;
    float timeSinceScreenOpened = 0;
    bool isDragging = false;
    TournamentMenu* tournamentMenu = nullptr;
    TournamentName playerName;

    std::vector<TournamentCard> cards;
    // Fewer cards than tree entries: the screen shows nothing and plays nothing.
    bool refused = false;
    // The scene asked to leave (a round or the crown); a second tap does nothing.
    bool leaving = false;

    void FillTournamentLadder();
    void MoveScreenToPlayer(float rate);
    // The coming round's level; null when the data has none.
    const TournamentData::LevelData* getLevelToLoad() const;
    void AnimatePreviousRoundLoserDelayed();
    void AnimatePreviousRoundProgressDelayed();
    void AnimateCurrentRoundWinnersDelayed();
    void PlayNextRound();
    void ContinueIfTournamentFinished();
    void Reset();

    // Touch area handlers.
    void BeginDrag();
    void Drag(engine::Vec2 canvasDelta);
    void EndDrag();
    void Scroll();

    // The viewport's size in canvas units (as laid out, else as the canvas's reference size
    // would lay it out).
    engine::Vec2 ViewSize() const;

    // Card index of entry `p` of round `r`.
    static constexpr std::int32_t CardIndex(std::int32_t r, std::int32_t p) { return (1 << r) - 1 + p; }
    // "Grandma" for "GRANDMA": the sprites of a personality or avatar are named so.
    static std::string IconKey(const std::string& memberName);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void registerComponent();

private:
    void Bind();
    float Now() const;
    void Trigger(TournamentCard* c, const char* trigger);
    void ClampContent();
    bool bound_ = false;
};

}  // namespace ardenfall
