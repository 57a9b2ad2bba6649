/*
 * Decides which enemies a night brings and when each one appears. GetWaveRating turns the day into
 * a budget, StandardWave chooses kinds for that day, BuildWave spends the budget on units, and
 * SpreadWave gives units their spawn times. The list of seen kinds links the nights: BuildWave
 * extends it and PickUnseen prefers what is not on it. Random numbers come from draws(), and their
 * order and number shape the result, so adding, removing or moving one draw shifts those after it.
 */
#include "modes/endless/endless_waves.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ardenfall {
namespace {

using enum UnitType;

// Stands for 1.0 in whole-number arithmetic, so 1.5 is 6144. A value scaled by 1 << 24, which is
// kOne squared, keeps 12 fraction bits after division by one scaled by kOne.
constexpr std::int64_t kOne = 4096;  // 12 fraction bits

// A zero divisor gives 0 instead of a crash: if every weight is drawn as 0, or a row's value is 0,
// the kind simply gets no units.
std::int32_t Div(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : static_cast<std::int32_t>(a / b); }

bool Contains(const std::vector<UnitType>& kinds, UnitType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// Order matters in the pools: PickN and PickUnseen choose by index, so moving an entry changes
// which kind the same draw yields.
const std::vector<UnitType>& EndlessWaves::ThreeKindPool() {
    static const std::vector<UnitType> pool = {ZOMBIE, ZOMBIE_RISER, ZOMBIE_THROWER};
    return pool;
}
const std::vector<UnitType>& EndlessWaves::FourKindPool() {
    static const std::vector<UnitType> pool = {ZOMBIE, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER};
    return pool;
}
const std::vector<UnitType>& EndlessWaves::FiveKindPool() {
    static const std::vector<UnitType> pool = {ZOMBIE, ZOMBIE_RUNNER, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER,
                                               ZOMBIE_THROWER};
    return pool;
}
const std::vector<UnitType>& EndlessWaves::SixKindPool() {
    static const std::vector<UnitType> pool = {ZOMBIE,       ZOMBIE_TANK,          ZOMBIE_RUNNER,
                                               ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER};
    return pool;
}
const std::vector<UnitType>& EndlessWaves::EightKindPool() {
    static const std::vector<UnitType> pool = {ZOMBIE_LEADER, ZOMBIE_TANK_LEADER, ZOMBIE,
                                               ZOMBIE_TANK,   ZOMBIE_RUNNER,      ZOMBIE_RISER,
                                               ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER};
    return pool;
}
const std::vector<UnitType>& EndlessWaves::LeaderPair() {
    static const std::vector<UnitType> pool = {ZOMBIE_LEADER, ZOMBIE_TANK_LEADER};
    return pool;
}

std::int32_t EndlessWaves::GetWaveRating(std::int32_t day) {
    // Drawn before the day is checked, so days 0 and 1 use two draws and later days one; moving it
    // below the returns would shift the draws that follow.
    const float r1 = draws().Range(0.0f, 1.0f);
    const float t = std::clamp((static_cast<float>(day) + 2.0f * r1) / 15.0f, 0.0f, 1.0f);
    if (day == 0) return static_cast<std::int32_t>(std::ceil(50.0f + 30.0f * draws().Range(0.0f, 1.0f)));
    if (day == 1) return static_cast<std::int32_t>(std::ceil(65.0f + 30.0f * draws().Range(0.0f, 1.0f)));
    // On day 5 with r1 at 0.5, t is 6 / 15 = 0.4 and the rating 80 + 68 = 148. From day 15 on t
    // stays at 1, which caps the rating at 250.
    return static_cast<std::int32_t>(std::ceil(80.0f + 170.0f * t));
}

std::vector<UnitType> EndlessWaves::StandardWave(std::int32_t rating, std::int32_t day) {
    std::vector<UnitType> kinds;
    // Set on days whose wave also gets plain zombies on top of the budget; BuildWave adds them.
    bool throwIn = false;
    const auto add = [&kinds](const std::vector<UnitType>& more) { kinds.insert(kinds.end(), more.begin(), more.end()); };
    const auto maybeTul = [&] {
        if (draws().Range(0.0f, 1.0f) > 0.5f) kinds.push_back(ZOMBIE_TUL);
    };
    switch (day) {
        case 0: kinds = {ZOMBIE}; break;
        case 1: add(PickUnseen(ThreeKindPool())); throwIn = true; break;
        case 2: add(PickUnseen(FourKindPool())); throwIn = true; break;
        case 3: add(FourKindPool()); break;
        case 4: add(PickUnseen(FiveKindPool())); throwIn = true; break;
        case 5: add(PickN(FiveKindPool(), 3)); break;
        case 6: add(PickUnseen(SixKindPool())); throwIn = true; break;
        // The two extra picks may repeat the unseen one. BuildWave looks up rows by kind, so a
        // repeat gets no second share and the budget is split between two kinds.
        case 7: add(PickUnseen(SixKindPool())); add(PickN(SixKindPool(), 2)); break;
        case 8: add(PickN(SixKindPool(), 3)); throwIn = true; break;
        case 9: add(PickN(SixKindPool(), 3)); kinds.push_back(ZOMBIE_TUL); break;
        case 10: add(PickN(SixKindPool(), 3)); maybeTul(); break;
        case 11: add(PickN(SixKindPool(), 3)); add(PickUnseen(LeaderPair())); maybeTul(); break;
        case 12: add(PickN(EightKindPool(), 4)); maybeTul(); break;
        case 13: add(PickN(EightKindPool(), 3)); maybeTul(); break;
        default:
            if (day < 20) {
                const float x = draws().Range(0.0f, 1.0f);
                // An even draw gives one kind in 10% of waves, two in 20%, three in 30% and four
                // in 40%.
                add(PickN(EightKindPool(), x < 0.1f ? 1 : x < 0.3f ? 2 : x < 0.6f ? 3 : 4));
                maybeTul();
            } else {
                const float x = draws().Range(0.0f, 1.0f);
                if (x < 0.1f) add(PickN(EightKindPool(), 2));
                else if (x < 0.3f) add(PickN(EightKindPool(), 3));
                else add(EightKindPool());
                maybeTul();
                // The giant is paid from the budget like ordinary kinds, so it needs a row in
                // waveUnits and enough of a share to appear.
                if (draws().Range(0.0f, 1.0f) > 0.75f) kinds.push_back(ZOMBIE_TUL_GIANT);
            }
            break;
    }
    return BuildWave(rating, kinds, throwIn);
}

std::vector<UnitType> EndlessWaves::PickUnseen(const std::vector<UnitType>& kinds) {
    if (kinds.empty()) return {};
    std::vector<UnitType> unseen;
    for (UnitType k : kinds)
        if (!Contains(seen, k)) unseen.push_back(k);
    // Once every kind in the pool has been seen, the whole pool is open again. Nothing is marked
    // as seen here, so a second call before BuildWave may return the same kind.
    const std::vector<UnitType>& from = unseen.empty() ? kinds : unseen;
    const std::int32_t count = static_cast<std::int32_t>(from.size());
    // The clamp keeps the index valid even if the draw returns its upper bound.
    const std::int32_t index = std::clamp(draws().Range(0, count), 0, count - 1);
    return {from[static_cast<std::size_t>(index)]};
}

// Draws without putting back, so a kind comes out no more often than it stands in the pool; asking
// for more than the pool holds returns all of it in drawn order.
std::vector<UnitType> EndlessWaves::PickN(const std::vector<UnitType>& kinds, std::int32_t n) {
    std::vector<UnitType> copy = kinds;
    std::vector<UnitType> out;
    for (std::int32_t i = 0; i < n && !copy.empty(); ++i) {
        const std::int32_t count = static_cast<std::int32_t>(copy.size());
        const std::int32_t index = std::clamp(draws().Range(0, count), 0, count - 1);
        out.push_back(copy[static_cast<std::size_t>(index)]);
        copy.erase(copy.begin() + index);
    }
    return out;
}

// The result follows the order of waveUnits, not of `kinds`, and leaves out kinds without a row.
// The pointers reach into waveUnits and hold only while that list is unchanged.
std::vector<const EndlessWaves::WaveUnit*> EndlessWaves::GetWaveUnitsFromTypes(const std::vector<UnitType>& kinds) const {
    std::vector<const WaveUnit*> rows;
    for (const WaveUnit& row : waveUnits)
        if (Contains(kinds, row.unitType)) rows.push_back(&row);
    return rows;
}

// Leaders and ZOMBIE_TUL are added outside the budget; the other kinds divide the rating among
// themselves by random weights.
std::vector<UnitType> EndlessWaves::BuildWave(std::int32_t rating, const std::vector<UnitType>& kinds,
                                              bool shouldThrowInAFewGhouls) {
    for (UnitType k : kinds) {
        // Marks the chosen kinds before any are counted out, so a kind counts as seen even when
        // its share is too small for one unit.
        if (Contains(seen, k)) continue;
        seen.push_back(k);
        if (onSeen) onSeen(k);
    }
    std::vector<UnitType> wave;
    std::vector<UnitType> rated;
    for (UnitType k : kinds) {
        if (k == ZOMBIE_LEADER || k == ZOMBIE_TANK_LEADER) {
            wave.push_back(k);
            // One leader is certain, a second has an even chance, and a third follows in 30% of
            // those cases, or 15% overall.
            if (draws().Range(0.0f, 1.0f) < 0.5f) {
                wave.push_back(k);
                if (draws().Range(0.0f, 1.0f) < 0.3f) wave.push_back(k);
            }
        } else if (k == ZOMBIE_TUL) {
            wave.push_back(k);
            if (draws().Range(0.0f, 1.0f) < 0.2f) wave.push_back(k);
        } else {
            rated.push_back(k);
        }
    }
    const std::vector<const WaveUnit*> rows = GetWaveUnitsFromTypes(rated);
    std::vector<float> weights;
    weights.reserve(rows.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        weights.push_back(draws().Range(0.0f, 1.0f));
        sum += weights.back();
    }
    const std::int64_t s = static_cast<std::int64_t>(std::floor(static_cast<double>(sum) * kOne));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With weights 0.25 and 0.75, s is 4096 and the first share 1024, a quarter. A rating of
        // 100 makes its budget 102400; at a value of 10 that is 10240 per unit, or 2.5, and 2
        // units are added. The fraction is dropped, so a wave may cost less than its rating.
        const std::int64_t share = Div(static_cast<std::int64_t>(std::floor(static_cast<double>(weights[i]) * (1 << 24))), s);
        const std::int64_t budget = share * rating;
        const std::int32_t perUnit = Div(budget, rows[i]->value);
        const std::int32_t count = perUnit >= kOne ? static_cast<std::int32_t>(perUnit / kOne) : 0;
        wave.insert(wave.end(), static_cast<std::size_t>(count), rows[i]->unitType);
    }
    // A rating of 148 adds 14 zombies. They bypass the seen list, which only takes the chosen
    // kinds.
    if (shouldThrowInAFewGhouls && rating >= 10) wave.insert(wave.end(), static_cast<std::size_t>(rating / 10), ZOMBIE);
    return wave;
}

// Walks the wave in groups of neighbouring units that share a base start time. Units passed over
// between groups are not scheduled, so the result can be shorter than the wave.
std::vector<EndlessWaves::Scheduled> EndlessWaves::SpreadWave(const std::vector<UnitType>& wave, float timeToSpawnOver,
                                                              float delay, bool inMatch) {
    std::vector<Scheduled> out;
    // Times are counted in 4096ths. For a span of 60, T is 245760, Q a quarter of it (61440), and
    // Q3 and R3 three quarters (184320). R3 rounds the quarter down first, so it can fall slightly
    // below Q3 for other spans.
    const std::int32_t T = static_cast<std::int32_t>(std::floor(timeToSpawnOver * 4096.0f));
    const std::int32_t D = static_cast<std::int32_t>(std::floor(delay * 4096.0f));
    const std::int32_t Q = static_cast<std::int32_t>(std::floor(timeToSpawnOver * 1024.0f));
    const std::int32_t Q3 = static_cast<std::int32_t>(std::floor(timeToSpawnOver * 4096.0f * 0.75f));
    const std::int32_t R3 = 3 * (T / 4);
    const std::size_t n = wave.size();
    std::size_t i = 0;
    // A group of size 0 draws again at the same place; the draws bound how long that lasts.
    std::size_t guard = 0;
    // Every pass counts towards the guard, skipped units included; a wave of 10 may take 704
    // passes.
    while (i < n && guard++ < 64 * (n + 1)) {
        // In a match only even positions open a group: one of 3 starting at 0 ends at position 3,
        // which is skipped, and the next opens at 4.
        const bool starts = inMatch ? (i % 2 == 0) : draws().Range(0.0f, 1.0f) < 0.5f;
        if (!starts) {
            ++i;
            continue;
        }
        const std::size_t left = n - i;
        const std::size_t size = std::min<std::size_t>(
            left, static_cast<std::size_t>(std::max(0.0f, std::ceil(draws().Range(0.0f, 6.0f)))));
        if (size == 0) continue;
        std::int32_t start = 0;
        // The group's first unit sets the window for all of it, whatever the others are. For a
        // span of 60 without delay, risers start within 0 to 45, runners 15 to 60, leaders 0 to 15
        // and the rest 0 to 60.
        switch (wave[i]) {
            case ZOMBIE_RISER: start = D + draws().Range(0, Q3); break;
            case ZOMBIE_RUNNER: start = D + Q + draws().Range(0, R3); break;
            case ZOMBIE_LEADER:
            case ZOMBIE_TANK_LEADER: start = D + draws().Range(0, Q); break;
            default: start = D + draws().Range(0, T); break;
        }
        for (std::size_t k = 0; k < size; ++k) {
            Scheduled s;
            s.kind = wave[i + k];
            if (inMatch) {
                // Each unit gets its own offset of up to 2 (8192 / 4096), so a group does not
                // appear all at once and may run past the span. In a match the whole number is
                // drawn and the float derived from it; otherwise it is the reverse.
                s.matchDelay = start + draws().Range(0, 8192);
                s.delay = static_cast<float>(s.matchDelay) / 4096.0f;
            } else {
                s.delay = static_cast<float>(start) / 4096.0f + 2.0f * draws().Range(0.0f, 1.0f);
                s.matchDelay = static_cast<std::int32_t>(s.delay * 4096.0f);
            }
            out.push_back(s);
        }
        i += size;
    }
    return out;
}

float EndlessWaves::GetScalingFactor(std::int32_t day, Difficulty difficulty) const {
    // Difficulty has no effect on these first days either: the modifier applies only once scaling
    // begins.
    if (numberOfNoScalingLevelsAtStart >= day) return 1.0f;
    const std::int64_t s = static_cast<std::int64_t>(std::floor(scalingFactor * 4096.0f));
    const std::int64_t m = static_cast<std::int64_t>(std::floor(DifficultyToModifier(difficulty) * 4096.0f));
    // Both factors carry 12 fraction bits, hence the division by 1 << 24 below. With a
    // scalingFactor of 0.25, two days past the start on HARD give (2 * 1024 + 4096) * 4710, or
    // about 1.725.
    const std::int64_t product = ((day - numberOfNoScalingLevelsAtStart) * s + kOne) * m;
    return static_cast<float>(static_cast<double>(product) / static_cast<double>(1 << 24));
}

float EndlessWaves::DifficultyToModifier(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::NORMAL: return 1.0f;
        case Difficulty::HARD: return 1.15f;
        case Difficulty::INSANE: return 1.3f;
    }
    // Reached only by a value outside the three cases; a new difficulty needs its own case above
    // or scaled days will throw.
    throw std::out_of_range("difficulty: out of range");
}

}  // namespace ardenfall
