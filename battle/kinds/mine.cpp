#include "battle/kinds/mine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "battle/kinds/miner/miner_ai.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

using FixedPoint::VInt3;

namespace {
const std::vector<Mine*>* installedMines = nullptr;
const std::vector<Mine*> noMines;
}  // namespace

const std::vector<Mine*>& BattleMines() { return installedMines ? *installedMines : noMines; }
void InstallBattleMines(const std::vector<Mine*>* mines) { installedMines = mines; }

void Mine::awake() {
    _startingGold = gold;
    _startingScale = goldToScale ? goldToScale->transform().localScale().x : 0.0f;
}

void Mine::start() {
    // A mine raised in a match is started at once; the engine's own start must not clear
    // the miners it has gathered since.
    if (started) return;
    // The sprites' sorting layer and the battlefield's perspective scale belong to the battle's
    // presenter. The depth order is the mine's own: a miner's reach is measured in x, y and
    // depth, so the mine stands at the depth of its height as the units do.
    RenderLayer::SetRenderLayer(&gameObject(), nullptr, 0.0f);
    miners.clear();
    started = true;
    ScaleGold();
}

std::vector<Miner*> Mine::Miners() const {
    std::vector<Miner*> out;
    for (const Spot& s : miners) out.push_back(s.miner);
    return out;
}

std::int64_t Mine::GoldRatio() const {
    if (_startingGold == 0) return 0;
    return (static_cast<std::int64_t>(gold) << 24) / (static_cast<std::int64_t>(_startingGold) * 4096);
}

void Mine::ScaleGold() {
    if (!goldToScale) return;
    const float product = _startingScale * 4096.0f;
    const std::int64_t s = std::isinf(product) || std::isnan(product) ? std::numeric_limits<std::int64_t>::min()
                                                                       : static_cast<std::int64_t>(product);
    // On the 1/4096 grid of the starting size; the product stays in 64 bits for any sane scale.
    const float scale = static_cast<float>(static_cast<double>(s * GoldRatio()) / 16777216.0);
    goldToScale->transform().setLocalScale({scale, scale, 1.0f});
}

float Mine::GoalScale() const { return static_cast<float>(GoldRatio()) / 4096.0f; }

void Mine::UpdateMiners() {
    if (!started) return;
    std::erase_if(miners, [this](const Spot& s) {
        if (!s.alive || !*s.alive || s.miner->IsDead()) return true;
        const Ai* ai = s.miner->ai.get();
        // The miner AI itself is found without a search of the class tree; any other AI is cast.
        const MineWorker* worker = ai && typeid(*ai) == typeid(MinerAi) ? static_cast<const MinerAi*>(ai)
                                                                         : dynamic_cast<const MineWorker*>(ai);
        return !worker || worker->CurrentMine() != this;
    });
}

bool Mine::HasSpaceForMiner(Miner* miner) {
    if (!started) return false;
    UpdateMiners();
    if (static_cast<std::int32_t>(miners.size()) < MAX_MINERS_PER_MINE) return true;
    return MinerAlreadyHasSpot(miner);
}

bool Mine::MinerAlreadyHasSpot(const Miner* miner) const {
    return std::any_of(miners.begin(), miners.end(), [miner](const Spot& s) { return s.miner == miner; });
}

bool Mine::ReserveSpotForMiner(Miner* miner) {
    if (!miner || !HasSpaceForMiner(miner) || MinerAlreadyHasSpot(miner)) return false;
    miners.push_back({miner, miner->lifeToken()});
    return true;
}

engine::Vec3 Mine::GetMiningSpotForMiner(const Miner* miner) const {
    std::ptrdiff_t index = -1;
    for (std::size_t i = 0; i < miners.size(); ++i) {
        const Spot& s = miners[i];
        if (s.alive && *s.alive && s.miner->id == miner->id) index = static_cast<std::ptrdiff_t>(i);
    }
    const float f = index == 0 ? MINING_OFFSET : -MINING_OFFSET;
    const std::int32_t direction = miner->team ? miner->team->direction : 1;
    const VInt3 spot = VInt3(transform().position()) + VInt3::left * f * direction;
    return spot.vec3();
}

void Mine::RelinquishSpotForMiner(Miner* miner) {
    UpdateMiners();
    std::erase_if(miners, [miner](const Spot& s) { return s.miner == miner; });
}

std::int32_t Mine::ExtractGold(std::int32_t amount) {
    if (amount < 0 && !gameObject().activeSelf()) return 0;
    const std::int32_t taken = std::min(amount, gold);
    gold -= taken;
    ScaleGold();
    if (gold == 0) gameObject().setActive(false);
    return taken;
}

void Mine::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Mine>("Mine")
        .field("gold", &Mine::gold)
        .field("goldToScale", &Mine::goldToScale);
}

}  // namespace ardenfall
