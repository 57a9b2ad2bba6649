/*
 * Fills one canvas with reward cards, achievement cards, replay entries and the spell panel, and
 * links the lobby to it. start opens the chat and calls Rebuild, which binds the widgets once and
 * then runs the four builders. Each builder empties its list widget and makes it anew from the
 * profile's data; the three card and replay lists then go through ShowPage, which decides what is
 * visible. update pumps the chat and rewrites the status line. RegisterLobbyCards adds the lobby's
 * buttons and the step that completes the spell choice before a random match.
 */
#include "online/lobby/match_cards_panel.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_reader.h"
#include "frontend/scene_change.h"
#include "online/lobby/fight_back_chat.h"
#include "online/lobby/match_scene.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"

namespace ardenfall::lobby {

namespace {

auto Logger() { return engine::logger("online"); }

// The children are read again on every turn, because release changes the list being walked.
void Clear(engine::ui::Widget* list) {
    if (!list) return;
    while (!list->children().empty()) (void)list->release(*list->children().back());
}

engine::ui::Widget* Made(engine::ui::Widget& list) {
    return list.children().empty() ? nullptr : list.children().back().get();
}

// Lacking widgets are only logged; the callers go on with whatever was bound.
void Report(const char* what, const std::vector<std::string>& lacking) {
    for (const std::string& path : lacking) Logger()->error("the {} has no \"{}\"", what, path);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

engine::ui::Widget* MatchCardsPanel::Root() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

void MatchCardsPanel::start() {
    chat_ = FightBackChat::Open();
    Rebuild();
}

// Can be called repeatedly. The pagers' positions are not reset, so a rebuild stays on the page
// being shown, as far as that page still exists.
void MatchCardsPanel::Rebuild() {
    engine::ui::Widget* root = Root();
    if (!root) {
        Logger()->error("the match cards panel has no canvas");
        return;
    }
    // The handlers below are appended to the buttons' lists, so binding a second time would turn
    // two pages with one click.
    if (!bound_) {
        bound_ = true;
        rewardList_ = root->find("Rewards/List");
        achievementList_ = root->find("Achievements/List");
        replayList_ = root->find("Replays/List");
        spells_ = root->find("Spells");
        status_ = root->findAs<engine::ui::Text>("Status");
        if (auto* back = root->findAs<engine::ui::Button>("Back"))
            back->onClick.push_back([] { ChangeSceneThroughOverlay(kBackScene); });
        rewardPage.list = rewardList_;
        achievementPage.list = achievementList_;
        replayPage.list = replayList_;
        const std::pair<const char*, Pager*> pagers[] = {
            {"Rewards", &rewardPage}, {"Achievements", &achievementPage}, {"Replays", &replayPage}};
        for (auto [column, pager] : pagers) {
            // Joins column and button into a path: "Rewards/Up" turns rewardPage by -1,
            // "Rewards/Down" by +1.
            for (auto [button, pages] : {std::pair{"/Up", -1}, std::pair{"/Down", 1}})
                if (auto* b = root->findAs<engine::ui::Button>(std::string(column) + button))
                    b->onClick.push_back([this, pager = pager, pages = pages] { Turn(*pager, pages); });
        }
    }
    BuildRewards();
    BuildAchievements();
    BuildReplays();
    BuildSpells();
}

void MatchCardsPanel::BuildRewards() {
    // MatchReward's shared lists hold plain pointers to the cards owned by `rewards`, so they are
    // emptied before the cards are destroyed.
    MatchReward::ClearLists();
    rewards.clear();
    Clear(rewardList_);
    if (!rewardList_ || rewardCard.empty()) return;
    RankConfig& rank = RankConfig::Instance();
    const std::int32_t best = MatchData::Instance().maxScore;
    for (const auto& [score, reward] : RankRewardList::rewardLists) {
        rewardCard.instantiate(*rewardList_);
        engine::ui::Widget* made = Made(*rewardList_);
        if (!made) continue;
        made->name = "Reward" + std::to_string(score);
        auto card = std::make_unique<MatchReward>();
        Report("rank reward card", card->Bind(*made));
        card->score = score;
        // A card counts as claimable when its score is reached and not yet in the record. With a
        // best score of 500, unclaimed cards for 300 and 500 go to canRewardList, while one for
        // 700, or any claimed one, goes to cantRewardList.
        const bool claimed = Contains(rank.getRewardRecord, score);
        (claimed || best < score ? MatchReward::cantRewardList : MatchReward::canRewardList).push_back(card.get());
        card->Init(reward, claimed);
        // The card lives on the heap behind a unique_ptr, so this pointer stays valid while
        // `rewards` grows and after the move below.
        MatchReward* shown = card.get();
        // A claim re-orders the list: the page shown follows the new order.
        if (card->button) card->button->onClick.push_back([this, shown] {
            shown->GetReward();
            ShowPage(rewardPage);
        });
        rewards.push_back(std::move(card));
    }
    // Runs once both lists are complete, and before ShowPage, which pages through the list
    // widget's children in their current order.
    MatchReward::UpdateLayout();
    ShowPage(rewardPage);
}

// Follows BuildRewards, with one group of cards per type. The groups come in the order of kTypes,
// and a type without a table is skipped.
void MatchCardsPanel::BuildAchievements() {
    // As with the rewards, the shared lists let go of their pointers before the cards they point
    // to are destroyed.
    MatchAchievement::ClearLists();
    achievements.clear();
    Clear(achievementList_);
    if (!achievementList_ || achievementCard.empty()) return;
    RankConfig& rank = RankConfig::Instance();
    for (const auto type : MatchAchievementReward::kTypes) {
        const auto table = MatchAchievementReward::rewardLists.find(type);
        if (table == MatchAchievementReward::rewardLists.end()) continue;
        const auto& claims = rank.getAchievementRecord[type];
        const float progress = rank.maxAchievement[type];
        for (const auto& threshold : table->second) {
            achievementCard.instantiate(*achievementList_);
            engine::ui::Widget* made = Made(*achievementList_);
            if (!made) continue;
            // The name carries type and threshold, since two types may share a threshold: type 2
            // with threshold 10 becomes "Achievement2_10".
            made->name = "Achievement" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(threshold.num);
            auto card = std::make_unique<MatchAchievement>();
            Report("achievement card", card->Bind(*made));
            card->score = threshold.num;
            // Claims are recorded per type, so the same threshold claimed under another type
            // doesn't count here. Progress is a float, and reaching the threshold exactly is
            // enough.
            const bool claimed = Contains(claims, threshold.num);
            (claimed || progress < static_cast<float>(threshold.num) ? MatchAchievement::cantRewardList
                                                                      : MatchAchievement::canRewardList)
                .push_back(card.get());
            card->Init(threshold.reward, claimed, type);
            MatchAchievement* shown = card.get();
            if (card->button) card->button->onClick.push_back([this, shown] {
                shown->GetReward();
                ShowPage(achievementPage);
            });
            achievements.push_back(std::move(card));
        }
    }
    MatchAchievement::UpdateLayout();
    ShowPage(achievementPage);
}

void MatchCardsPanel::BuildReplays() {
    replays.clear();
    Clear(replayList_);
    if (!replayList_ || replayRow.empty()) return;
    // Loads the index before it is read, so the rows are built from what LoadData leaves in
    // fightBacks.
    FightBackList::LoadData();
    for (const FightBackList& entry : NewestFirst(FightBackList::fightBacks)) {
        replayRow.instantiate(*replayList_);
        engine::ui::Widget* made = Made(*replayList_);
        if (!made) continue;
        made->name = "Replay_" + entry.id;
        auto row = std::make_unique<MatchFightBack>();
        Report("replay entry", row->Bind(*made));
        row->Fill(entry);
        replays.push_back(std::move(row));
    }
    ShowPage(replayPage);
}

// Pages over the list widget's children and not over the card vectors, so it follows whatever
// order the widgets have now. Deleted replays are left out before counting, so the remaining
// entries close up and fill the page.
void MatchCardsPanel::ShowPage(Pager& pager) {
    if (!pager.list) return;
    std::vector<engine::ui::Widget*> entries;
    for (const auto& child : pager.list->children()) {
        bool deleted = false;
        // Only replays can be deleted. For the other two lists no root matches and every child is
        // kept.
        for (const auto& row : replays)
            if (row->root == child.get()) deleted = row->deleted;
        if (!deleted) entries.push_back(child.get());
        else child->active = false;
    }
    // A start past the end falls back to the first entry of the last page: with 9 entries, 4 to a
    // page and first = 12, (9 - 1) / 4 * 4 gives 8. The empty case is split off because size() - 1
    // would wrap around. `shown` must not be zero.
    if (pager.first >= entries.size()) pager.first = entries.empty() ? 0 : (entries.size() - 1) / pager.shown * pager.shown;
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->active = i >= pager.first && i < pager.first + pager.shown;
}

void MatchCardsPanel::Turn(Pager& pager, int pages) {
    // Signed arithmetic lets Up on the first page go below zero (0 - 11 = -11) and be raised to 0;
    // in size_t it would wrap. Going too far down is left to ShowPage to correct.
    const auto step = static_cast<long>(pager.shown) * pages;
    pager.first = static_cast<std::size_t>(std::max(0L, static_cast<long>(pager.first) + step));
    ShowPage(pager);
}

void MatchCardsPanel::BuildSpells() {
    if (!spells_) return;
    // The old entries and slots go first: their handlers refer to positions in the panel that is
    // reset just below, and Build adds its widgets to whatever is already there.
    if (auto* chooser = spells_->find("Chooser")) Clear(chooser);
    if (auto* slots = spells_->find("Slots")) Clear(slots);
    spellPanel = MatchAddSpell{};
    spellPanel.chooseSpell = chooseSpell;
    spellPanel.item = spellSlot;
    // The dragged picture sits on the canvas itself, above every list.
    if (engine::ui::Widget* root = Root()) spellPanel.dragged = root->findAs<engine::ui::Image>("Dragged");
    // The order of spellItems becomes the order of the chooser. An item without data still gets an
    // entry, with the default colour and no title.
    for (std::int32_t n : spellItems) {
        SpellBySprit entry;
        entry.item = static_cast<Item>(n);
        if (const ItemData* data = InventoryController::GetItemData(entry.item)) {
            entry.sprite = data->image;
            entry.color = data->color;
            entry.title = data->title;
        }
        spellPanel.spellBySprits.push_back(entry);
    }
    // Must come before Build, whose ResetSpells reads spellsNum to tell open slots from locked
    // ones.
    RankConfig::SetSpellsNum();
    Report("spell panel", spellPanel.Build(*spells_));
}

void MatchCardsPanel::update() {
    // Replays shared with this player arrive while the lists are shown.
    if (chat_) chat_->Pump();
    // The chat is pumped above this check, so a canvas without a status text still receives
    // replays.
    if (!status_) return;
    const MatchData& profile = MatchData::Instance();
    status_->text = "Best " + std::to_string(profile.maxScore) + "   Gems " + std::to_string(GemController::Gems()) +
                    "   Upgrade points " + std::to_string(CampaignData::upgradePoints()) + "   Spell slots " +
                    std::to_string(profile.spellsNum) + "/" + std::to_string(profile.spellsMax);
}

// The registered fields are the same ones the copy constructor takes over. A new card widget has
// to be added in both places, or copies of the template will lack it.
void MatchCardsPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MatchCardsPanel>("MatchCardsPanel")
        .field("rewardCard", &MatchCardsPanel::rewardCard)
        .field("achievementCard", &MatchCardsPanel::achievementCard)
        .field("replayRow", &MatchCardsPanel::replayRow)
        .field("chooseSpell", &MatchCardsPanel::chooseSpell)
        .field("spellSlot", &MatchCardsPanel::spellSlot)
        .field("spellItems", &MatchCardsPanel::spellItems);
}

namespace {

// `y` is the offset from the panel's top centre, so callers pass negative values to go down. Every
// button made here opens the same scene, whatever its name and label.
engine::ui::Button& LobbyButton(engine::ui::Widget& panel, const std::string& name, const std::string& label,
                                float y) {
    auto& button = panel.add<engine::ui::Button>(name);
    button.color = engine::Color::fromBytes(0x7a, 0x5a, 0x2e);
    button.rect = engine::ui::RectTransform::fixed({0.5f, 1.0f}, {0, y}, {220, 40});
    auto& text = button.add<engine::ui::Text>("Label", label);
    text.color = engine::Color::fromBytes(0xf8, 0xf0, 0xdc);
    text.style.size = 16;
    text.style.align = engine::TextAlign::Center;
    text.style.verticalAlign = engine::TextVerticalAlign::Middle;
    text.rect = engine::ui::RectTransform::stretch();
    // Keeps the label from catching the pointer, so a click on the text reaches the button beneath
    // it.
    text.raycastTarget = false;
    button.onClick.push_back([] { ChangeSceneThroughOverlay(MatchCardsPanel::kScene); });
    return button;
}

// Counts by the same rule as BuildRewards and BuildAchievements: reached and not in the record.
// With a best score of 500 and rewards at 300 (claimed), 500 and 700, the rewards add 1. A change
// to the rule must be made in all three places, or the lobby's number won't match the cards.
std::int32_t Claimable() {
    const MatchData& profile = MatchData::Instance();
    RankConfig& rank = RankConfig::Instance();
    std::int32_t n = 0;
    for (const auto& [score, reward] : RankRewardList::rewardLists)
        n += profile.maxScore >= score && !Contains(rank.getRewardRecord, score);
    for (const auto& [type, rows] : MatchAchievementReward::rewardLists)
        for (const auto& row : rows)
            n += rank.maxAchievement[type] >= static_cast<float>(row.num) &&
                 !Contains(rank.getAchievementRecord[type], row.num);
    return n;
}

}  // namespace

void RegisterLobbyCards() {
    MatchCardsPanel::registerComponent();
    // The builders are added once per run of the program; a second call would otherwise put each
    // button on its panel twice.
    static bool placed = false;
    if (placed) return;
    placed = true;
    // The lobby's panels lead to the card lists; the lists lead back to the lobby.
    MatchScene::AddPanelBuilder("reward", [](MatchScene&, engine::ui::Widget& panel) {
        // The count is taken when the panel is built, not at registration, so it reflects the
        // claims made up to then.
        LobbyButton(panel, "OpenRewards", "Rewards (" + std::to_string(Claimable()) + " to claim)", -20);
    });
    MatchScene::AddPanelBuilder("fightback", [](MatchScene&, engine::ui::Widget& panel) {
        // Loaded here as well, because the lobby can show this count before the replay list has
        // ever been built.
        FightBackList::LoadData();
        LobbyButton(panel, "OpenReplays", "Replays (" + std::to_string(FightBackList::fightBacks.size()) + ")", -66);
    });
    MatchScene::AddPanelBuilder("spells", [](MatchScene&, engine::ui::Widget& panel) {
        const MatchData& profile = MatchData::Instance();
        LobbyButton(panel, "OpenSpells",
                    "Spells " + std::to_string(profile.spells.size()) + "/" + std::to_string(profile.spellsNum), -52);
    });
    // A random match keeps the chosen spells still held and fills free open slots.
    MatchScene::chooseSpellsBeforeMatch = [] {
        MatchData& profile = MatchData::Instance();
        // Brings spellsNum up to date first, as it is the number of open slots handed to
        // RefillMatchSpells.
        RankConfig::SetSpellsNum();
        const std::vector<Item> order(InventoryController::CommonItem.begin(), InventoryController::CommonItem.end());
        std::vector<Item> held;
        // Only items in CommonItem can enter `held`, so a chosen spell outside that list is
        // dropped, however many the player has. The same list gives the order for filling free
        // slots.
        for (Item spell : order)
            if (InventoryController::GetNumberOfItemInInventory(spell) > 0) held.push_back(spell);
        const std::vector<Item> chosen = RefillMatchSpells(profile.spells, profile.spellsNum, order, held);
        // An unchanged list ends here, which spares a save before every match.
        if (chosen == profile.spells) return;
        profile.spells = chosen;
        profile.Save();
    };
}

}  // namespace ardenfall::lobby
