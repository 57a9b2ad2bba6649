/*
 * Runs the free chest as a cycle of four states, WAITING, READY, UNLOCKING, COLLECT and back to
 * WAITING, kept in preferences. UpdateState takes the two timed steps by comparing stored times
 * with the clock; StartUnlocking and Collect take the other two. Skipping pays gems and moves the
 * start time into the past, so the timed step then follows by itself. The component passes button
 * clicks to its data object and updates the state each frame before Show draws it. start has to
 * run first, as it loads the data; until then updates do nothing.
 */
#include "progress/screens/daily_chest.h"

#include <charconv>
#include <chrono>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_bindings.h"
#include "platform/prefs/game_prefs.h"
#include "progress/award_popups.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"

namespace ardenfall {
namespace {

using Data = DailyChest::DailyChestData;
using State = Data::DAILY_CHEST_STATE;

// Longer than both waits, 12 and 6 hours, so a time set this far back counts as run out at the
// next UpdateState. Raising either wait to 48 hours or more would break the defaults in Load or
// the skip.
constexpr DailyChest::Ticks kTwoDays = 48LL * 3600 * DailyChest::kTicksPerSecond;
constexpr std::uint64_t kUtcKind = 1ULL << 62;
// The low 62 bits. kMaxTicks, about 3.16e18, is below 2^62, about 4.61e18, so a valid time never
// reaches the bits above.
constexpr std::uint64_t kTickBits = kUtcKind - 1;

auto Log() { return engine::logger("progress"); }

const engine::ui::WidgetBindings<DailyChest>& Widgets() {
    static const engine::ui::WidgetBindings<DailyChest> bindings{{
        {"DailyChest/Waiting", &DailyChest::timeUntilNextAvailableChest},
        {"DailyChest/Ready", &DailyChest::startUnlockingChest},
        {"DailyChest/Unlocking", &DailyChest::unlockingChest},
        {"DailyChest/Collect", &DailyChest::collect},
        {"DailyChest/Ready/StartButton", &DailyChest::startUnlockingButton},
        {"DailyChest/Unlocking/SkipButton", &DailyChest::skipUnlockingButton},
        {"DailyChest/Collect/CollectButton", &DailyChest::collectButton},
        {"DailyChest/Unlocking/SkipButton/Cost", &DailyChest::gemCostToSkip},
        {"DailyChest/Waiting/TimeLeft", &DailyChest::timeLeftToWait},
        {"DailyChest/Unlocking/TimeLeft", &DailyChest::timeLeftToUnlock},
        {"DailyChest/Unlocking/Bar/Fill", &DailyChest::unlockTimerBar},
    }};
    return bindings;
}

}  // namespace

DailyChest::Ticks DailyChest::Now() {
    if (now) return now();
    const auto since =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    // A microsecond is ten ticks: one second after the Unix epoch adds 1,000,000 * 10 = 10,000,000
    // ticks.
    return kUnixEpochTicks + since.count() * 10;
}

std::string_view Data::StateName(State state) {
    switch (state) {
        case State::READY: return "READY";
        case State::UNLOCKING: return "UNLOCKING";
        case State::COLLECT: return "COLLECT";
        case State::WAITING: break;
    }
    return "WAITING";
}

std::optional<State> Data::StateFromName(std::string_view name) {
    // Compares with StateName's own output, so both directions share one set of names. A new state
    // has to join this loop too, or its stored name would not be read back.
    for (State s : {State::WAITING, State::READY, State::UNLOCKING, State::COLLECT})
        if (StateName(s) == name) return s;
    return std::nullopt;
}

std::string Data::ToBinaryText(Ticks t) {
    return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(t) | kUtcKind));
}

std::optional<DailyChest::Ticks> Data::FromBinaryText(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" stops early and an empty text has no digits, so both
    // give nullopt, as does a number beyond 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    // Only a UTC time (or one without a zone, read as UTC) compares with the UTC clock.
    if (bits >> 62 > 1) return std::nullopt;
    // Drops the UTC bit, so a text from ToBinaryText comes back as the same ticks.
    const auto ticks = static_cast<Ticks>(bits & kTickBits);
    if (ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

Data Data::Load() {
    Data d;
    const Ticks now = DailyChest::Now();
    // With nothing stored both waits count as over, so a new player's WAITING chest turns READY at
    // the first UpdateState.
    d.timeOfLastUnlock = d.timeStartedUnlocking = now - kTwoDays;
    auto* prefs = GamePrefs::store();
    if (!prefs) return d;
    if (prefs->hasKey(kOpenedKey)) d.hasBeenOpened = prefs->getInt(kOpenedKey) == 1;
    if (prefs->hasKey(kStateKey)) {
        if (auto s = StateFromName(prefs->getString(kStateKey))) d.currentState = *s;
        else Log()->warn("the daily chest's stored state \"{}\" names no state; it waits", prefs->getString(kStateKey));
    }
    const std::pair<const char*, Ticks*> times[] = {{kLastUnlockKey, &d.timeOfLastUnlock},
                                                    {kStartedKey, &d.timeStartedUnlocking}};
    for (auto [key, field] : times) {
        if (!prefs->hasKey(key)) continue;
        const std::string text = prefs->getString(key);
        if (auto t = FromBinaryText(text)) *field = *t;
        else Log()->warn("the daily chest's stored \"{}\" = \"{}\" is no time; taken as two days ago", key, text);
    }
    return d;
}

void Data::Save() const {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setInt(kOpenedKey, hasBeenOpened ? 1 : 0);
    prefs->setString(kStateKey, std::string(StateName(currentState)));
    prefs->setString(kLastUnlockKey, ToBinaryText(timeOfLastUnlock));
    prefs->setString(kStartedKey, ToBinaryText(timeStartedUnlocking));
    (void)prefs->save();
}

void Data::UpdateState() {
    const State before = currentState;
    const Ticks now = DailyChest::Now();
    // Strictly less: at the exact end tick the chest still waits, with 0 time left, and it turns
    // READY one tick later.
    if (currentState == State::WAITING && timeOfLastUnlock + TIME_UNTIL_NEXT < now) currentState = State::READY;
    if (currentState == State::UNLOCKING && timeStartedUnlocking + TIME_TO_UNLOCK < now) currentState = State::COLLECT;
    // Written only on a change, because this runs every frame.
    if (currentState != before) Save();
}

State Data::GetCurrentState() {
    UpdateState();
    return currentState;
}

DailyChest::Ticks Data::TimeLeftToWait() const { return timeOfLastUnlock + TIME_UNTIL_NEXT - DailyChest::Now(); }
DailyChest::Ticks Data::TimeLeftToUnlock() const { return timeStartedUnlocking + TIME_TO_UNLOCK - DailyChest::Now(); }

std::int32_t Data::GetGemCostToSkip() const {
    const Ticks left = TimeLeftToUnlock();
    if (left <= 0) return 0;
    constexpr Ticks step = 10 * kTicksPerSecond;
    // Rounds up: 25 seconds left cost 3 gems, exactly 20 cost 2, and the full 21,600 seconds cost
    // 2,160. Taking off one tick keeps an exact multiple from costing one gem more.
    return static_cast<std::int32_t>((left + step - 1) / step);
}

bool Data::StartUnlocking() {
    // GetCurrentState applies the clock first, so a click is judged by the state as of now, not by
    // the one last drawn.
    if (GetCurrentState() != State::READY) return false;
    timeStartedUnlocking = DailyChest::Now();
    currentState = State::UNLOCKING;
    Save();
    return true;
}

bool Data::SkipUnlocking() {
    if (GetCurrentState() != State::UNLOCKING) return false;
    const std::int32_t cost = GetGemCostToSkip();
    ShopSaveData::Load();
    // The unlock can end between the state check and the cost, which makes the cost 0; nothing is
    // charged then, and the timed step brings COLLECT.
    if (cost < 1 || GemController::Gems() < cost) return false;
    // Opened before the spend, so the gems and the new start time are committed together.
    GamePrefs::OneCommit together;
    if (!GemController::SpendGems(cost)) return false;
    // The state stays UNLOCKING here; the next UpdateState finds the 6 hours passed and sets
    // COLLECT. A second tap runs that update first and is refused, so it costs nothing.
    timeStartedUnlocking = DailyChest::Now() - kTwoDays;
    Save();
    return true;
}

bool Data::Collect() {
    if (GetCurrentState() != State::COLLECT) return false;
    {
        // The chest and the state that says it was taken land together.
        GamePrefs::OneCommit together;
        // Leaving COLLECT makes a second tap return false. The 12 hours then count from the moment
        // of collecting, not from the end of the unlock.
        currentState = State::WAITING;
        hasBeenOpened = true;
        timeOfLastUnlock = DailyChest::Now();
        InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1, false);
        Save();
    }
    // Stands outside the block above, so the commit is closed before the popup opens. Without a
    // world the chest is still given, just without a popup.
    if (engine::World::currentOrNull()) AwardedChestPopup::AwardedChest(false);
    return true;
}

std::string DailyChest::FormatTimeSpan(Ticks span) {
    // The parts of the span, as a clock shows them: a negative span has negative parts.
    const std::int64_t seconds = span / kTicksPerSecond;
    const std::int64_t hours = seconds / 3600;
    if (hours > 0) return std::to_string(hours) + " Hours";
    // Units are cut, not rounded: 5 h 59 min shows "5 Hours", 59 min 30 s shows "59 Minutes", and
    // the last minute shows "0 Minutes".
    return std::to_string((seconds / 60) % 60) + " Minutes";
}

void DailyChest::start() {
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        for (const auto* lacking : Widgets().bind(canvas->canvas(), *this))
            Log()->error("the daily chest has no {} \"{}\"", lacking->kind, lacking->path);
    }
    const std::pair<engine::ui::Button*, void (DailyChest::*)()> buttons[] = {
        {startUnlockingButton, &DailyChest::StartUnlocking},
        {skipUnlockingButton, &DailyChest::SkipUnlocking},
        {collectButton, &DailyChest::Collect}};
    for (auto [button, action] : buttons) {
        if (!button) continue;
        // Cleared first, so running start again does not leave two actions on one click.
        button->onClick.clear();
        button->onClick.push_back([this, action = action] { (this->*action)(); });
    }
    dailyChestData = DailyChestData::Load();
}

void DailyChest::StartUnlocking() {
    if (dailyChestData) dailyChestData->StartUnlocking();
}

void DailyChest::SkipUnlocking() {
    if (dailyChestData) dailyChestData->SkipUnlocking();
}

void DailyChest::Collect() {
    if (dailyChestData) dailyChestData->Collect();
}

void DailyChest::update() {
    if (!dailyChestData) return;
    dailyChestData->UpdateState();
    Show();
}

void DailyChest::Show() {
    if (!dailyChestData) return;
    const State s = dailyChestData->currentState;
    const std::pair<engine::ui::Widget*, State> parts[] = {{timeUntilNextAvailableChest, State::WAITING},
                                                           {startUnlockingChest, State::READY},
                                                           {unlockingChest, State::UNLOCKING},
                                                           {collect, State::COLLECT}};
    for (auto [w, state] : parts)
        if (w) w->active = s == state;
    if (s == State::WAITING && timeLeftToWait)
        timeLeftToWait->text = FormatTimeSpan(dailyChestData->TimeLeftToWait()) + " until next Chest available";
    if (s == State::UNLOCKING) {
        const Ticks left = dailyChestData->TimeLeftToUnlock();
        if (gemCostToSkip) gemCostToSkip->text = std::to_string(dailyChestData->GetGemCostToSkip());
        if (timeLeftToUnlock) timeLeftToUnlock->text = FormatTimeSpan(left) + " until Chest unlocked";
        // The bar runs from full to empty: 3 of 6 hours left fill 0.5. The division is done in
        // double because tick counts near 216,000,000,000 are beyond what a float holds exactly.
        if (unlockTimerBar)
            unlockTimerBar->fillAmount =
                static_cast<float>(static_cast<double>(left < 0 ? 0 : left) / static_cast<double>(TIME_TO_UNLOCK));
    }
}

void DailyChest::registerComponent() { engine::ComponentRegistry::instance().add<DailyChest>("DailyChest"); }

}  // namespace ardenfall
