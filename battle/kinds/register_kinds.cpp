#include "battle/kinds/register_kinds.h"

#include <memory>

#include "battle/kinds/miner/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_components.h"
#include "battle/kinds/charge_indicator.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/spells/spell_catalogue.h"
// sword
#include "battle/kinds/units/special_moves.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
// spear
#include "battle/kinds/raruzeze/raruzeze.h"
// archer
#include "battle/kinds/archer/archer_registration.h"
// giant
#include "battle/kinds/giant/giant.h"
// mage
#include "battle/kinds/dorururu/dorururu.h"
// stealth
#include "battle/kinds/brammokan/brammokan.h"
#include "battle/kinds/king/king.h"
#include "battle/kinds/vesparo/vesparo.h"
// arrows
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "battle/kinds/projectiles/arrow_rules.h"
// ashen
#include "battle/kinds/projectiles/other_projectiles.h"
#include "battle/kinds/ashen_giant/ashen_giant.h"
// elements
#include "battle/kinds/element/element_kinds.h"
// bomber
#include "battle/kinds/units/conversion_channel.h"
#include "battle/kinds/voltaic_defence.h"
// undead
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void RegisterKindUnitComponents() {
    registerUnitComponents();
    Miner::registerComponents();
    // A steered miner's held second button mines at its current mine (nothing with a full
    // bag), and blocks away from one, in a match as offline.
    Kinds::Describe(UnitType::MINER).actions.secondary = [](Unit& u) {
        auto* miner = dynamic_cast<Miner*>(&u);
        const auto* worker = miner ? dynamic_cast<const MineWorker*>(u.ai.get()) : nullptr;
        Mine* mine = worker ? worker->CurrentMine() : nullptr;
        if (!mine) {
            u.Block();
        } else if (!miner->IsBagFull()) {
            miner->MineGold(mine);
        }
    };
    // The kinds without an AI of their own fight under the base AI.
    Unit::InstallFightingAi(
        [](const Ai& plain) -> std::unique_ptr<Ai> { return std::make_unique<UnitAi>(plain); });
    // sword: the sword fighters, and the special moves that frame commands reach the kinds by.
    Zazevovaro::registerComponents();
    special_moves::Install();
    RegisterSwordMoves();
    // spear: the spear fighters under their own AI, and their head butt and spear throw.
    Raruzeze::registerComponents();
    RegisterSpearMoves();
    // archer: the bowmen and castle archers under their own AI, and their bow draws from frame commands.
    RegisterArcherKind();
    // giant: the club giants and the giant boss, and their earthquake from frame commands and the
    // steered giant's secondary button.
    Giant::registerComponents();
    GiantBoss::registerComponents();
    RegisterGiantMoves();
    // mage: the summoners and their minions, and the steered summoner's secondary button.
    Dorururu::registerComponents();
    Minion::registerComponents();
    RegisterMageMoves();
    // stealth: the stealth swordsman, the king and the charging knight, and the steered
    // swordsman's parry and stealth and the steered knight's charge.
    Vesparo::registerComponents();
    King::registerComponents();
    Brammokan::registerComponents();
    RegisterStealthMoves();
    RegisterChargeMoves();
    // arrows: the flying arrow of every bow, spear thrower and volley.
    ArrowProjectile::registerComponents();
    // ashen: the homing shots, fireballs, catapult stones, shock zones and thrown guts, and the
    // catapult giant under its own AI.
    RegisterOtherProjectiles();
    RegisterAshenGiantKind();
    // elements: the elementals (plain, air and fire), their skins and their merging.
    RegisterElementKinds();
    // The kinds that register themselves from their own folders.
    RegisterKindFolders();
    // bomber: the undead's reaping channel and the statues' lightning defence.
    ConversionChannel::registerComponents();
    VoltaicDefence::registerComponents();
    // undead: every undead kind under its own AI; in a match arrows never stick in them.
    Zombie::registerComponents();
    ArrowQueries().arrowsDoNotStick = [](const Unit& u) { return dynamic_cast<const Zombie*>(&u) != nullptr; };
    // Kinds named by the tables and the interface that have no figure here yet.
    Kinds::Describe(UnitType::THERA).roleName = "希拉";
    Kinds::Describe(UnitType::VELSHARA).roleName = "维尔莎拉";
    Kinds::Describe(UnitType::SELUVARI).With(KindTrait::NoBlockButton);
    Kinds::Describe(UnitType::THERA).skillButtons.label = "FLIGHT";
    Kinds::Describe(UnitType::OSSEN_TUL).skillButtons.label = "FIST";
}

void RegisterKindComponents() {
    RegisterKindUnitComponents();
    ChargeIndicator::registerComponents();
    Mine::registerComponents();
    RegisterSpellKinds();
}

}  // namespace ardenfall
