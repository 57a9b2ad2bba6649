#pragma once
// A busy battle for the HUD benchmarks: the level whose side may build every kind with a
// fixed button, 50 units a side holding their ground, six more build buttons of a unit team
// (12 in all) and the spell bar open with 10 cards holding three spells each. HudFrame is
// what the engine runs of the HUD in one offline frame: its frame logic and fixed step, every
// build button and the spell bar with its cards.
#include <memory>
#include <string>
#include <vector>

#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/core/team/team.h"
#include "battle/ports/progress_port.h"
#include "bench/battle/control/battle_scene_harness.h"

namespace ardenfall::bench {

// The game's answers, and three of every spell in the inventory.
class ThreeOfEverySpell : public ProgressPort {
public:
    explicit ThreeOfEverySpell(const ProgressPort& game) : items_(game.StoreItems()) {}
    std::vector<ItemData> StoreItems() const override { return items_; }
    std::int32_t NumberOfItemToDisplay(Item) const override { return 3; }
    bool ConsumeItem(Item) override { return true; }
    bool HasAChaosItem() const override { return false; }

private:
    std::vector<ItemData> items_;
};

class HudBattle {
public:
    // Without a device the world draws nothing (logic only).
    explicit HudBattle(engine::RenderDevice* device = nullptr, const engine::Font* font = nullptr)
        : scene_(std::make_unique<BattleScene>(device, font)) {}
    ~HudBattle() {
        scene_.reset();
        if (port_) InstallProgressPort(game_);
    }
    HudBattle(const HudBattle&) = delete;
    HudBattle& operator=(const HudBattle&) = delete;

    bool Start() {
        if (!scene_->StartToMainMenu()) return Fail(scene_->error());
        game_ = &Progress();
        port_ = std::make_unique<ThreeOfEverySpell>(*game_);
        InstallProgressPort(port_.get());
        if (!scene_->PlayLevel("fixtures/AllBuildButtons")) return Fail(scene_->error());
        if (!scene_->StaffMines(20)) return Fail(scene_->error());
        GameController& gc = *GameController::Instance;
        Hud* hud = Hud::Instance;
        HudInventory* bar = HudInventory::Instance;
        if (!hud || !bar) return Fail("the battle scene has no HUD or no spell bar");
        // Swordsmen up to 50 units a side; both sides keep to their ground.
        for (Team* side : {gc.FriendlyTeam, gc.EnemyTeam}) {
            while (side->units.size() < 50)
                if (!side->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1)) return Fail("no swordsman");
            side->Defend(1, {}, true);
        }
        const UnitType team[] = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                 UnitType::RARUZEZE, UnitType::DORURURU, UnitType::GIANT};
        for (int i = 0; i < 6; ++i) hud->CreateHudBuildButton(team[i], i, 1);
        bar->ShowInventory();
        // Ten cards on show: the spell bar's set-up gave every in-battle spell one.
        int shown = 0;
        for (auto& [item, card] : bar->ItemToButtons) {
            (void)item;
            if (card.button && shown < 10) ++shown;
        }
        cards_ = shown;
        // A queue on the fixed buttons, so the spinners turn.
        Team& own = *gc.FriendlyTeam;
        own.Gold(1000000);
        for (int i = 0; i < 3; ++i) own.QueueUnit(UnitType::MINER, false, 1);
        own.QueueUnit(UnitType::ZAZEVOVARO, false, 1);
        for (int i = 0; i < 120; ++i) {
            StepBattle();
            HudFrame();
        }
        return true;
    }

    // One frame of the battle, HUD included.
    void StepBattle() {
        scene_->world().step(kFrame);
        // The purse changes every frame as the miners pay in.
        if (Team* own = GameController::Instance->FriendlyTeam) own->Gold(own->Gold() + 7);
    }

    // The HUD's share of an offline frame.
    void HudFrame() {
        Hud& hud = *Hud::Instance;
        hud.update();
        hud.fixedUpdate();
        for (HudUnitButton* b : hud.unitBuildButtons)
            if (b) b->update();
        for (HudUnitButton* b : hud.teamUnitButtons)
            if (b) b->update();
        HudInventory::Instance->update();
    }

    std::size_t Buttons() const {
        const Hud* hud = Hud::Instance;
        std::size_t n = hud ? hud->teamUnitButtons.size() : 0;
        if (hud)
            for (const HudUnitButton* b : hud->unitBuildButtons) n += b ? 1 : 0;
        return n;
    }
    int Cards() const { return cards_; }
    std::size_t Units() const {
        const GameController* gc = GameController::Instance;
        return gc ? gc->FriendlyTeam->units.size() + gc->EnemyTeam->units.size() : 0;
    }
    engine::World& world() { return scene_->world(); }
    engine::RenderSystem* render() { return scene_->render(); }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    std::unique_ptr<BattleScene> scene_;
    ProgressPort* game_ = nullptr;
    std::unique_ptr<ThreeOfEverySpell> port_;
    std::string error_;
    int cards_ = 0;
};

}  // namespace ardenfall::bench
