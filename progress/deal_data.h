#pragma once
// The timed discount deal: one paid product (the purchase layer's current discount product)
// sells at its discount price for 12 to 42 minutes. One deal at a time, decided once per
// process: the stored deal is kept when its end falls on today's day of the month, else a
// new one starts. Saved under "currentDeal", "currentDealCreated" and "currentDealExpired"
// (local times as "MM/dd/yyyy HH:mm:ss"). A stored date that does not read counts as no
// deal at all: a new one starts. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

namespace ardenfall {

class DealData {
public:
    static constexpr const char* kDealKey = "currentDeal";
    static constexpr const char* kCreatedKey = "currentDealCreated";
    static constexpr const char* kExpiresKey = "currentDealExpired";

    // What an empty stored date stands for.
    static constexpr engine::DateTime kEarliest{1, 1, 1, 0, 0, 0};
    struct Deal {
        Deal();
        engine::DateTime dateCreated;
        engine::DateTime dateExpires;
    };

    static void Load();
    static const std::optional<Deal>& GetCurrentDeal() { return currentDeal; }
    // Over, or not begun yet (the clock was set back); false without a deal.
    static bool IsExpired();
    // The running deal's seconds left and whole length (the store is told both); 0 without one.
    static std::int64_t SecondsLeft();
    static std::int64_t Length();
    // Begins a new deal now and saves it (`infure` has no effect).
    static void CreateDeal(bool infure);
    // The purchase layer's renewal after the discount product was bought.
    static void CreateDealforce() { CreateDeal(false); }
    // Writes the three keys and commits them; nothing without a deal.
    static void Save();
    // Writes the three keys for the caller's next commit (a purchase renews the deal in the
    // commit of its grant).
    static void Stage();
    // Begins a new deal without committing it.
    static void StartNew();
    // The current discount product's sku; "" when there is none.
    static std::string sku();

    // "MM/dd/yyyy HH:mm:ss"; the parse takes one- or two-digit fields and a date alone, and
    // answers none for anything else or a date that is not in the calendar.
    static std::string FormatDate(const engine::DateTime& t);
    static std::optional<engine::DateTime> ParseDate(std::string_view text);
    // Seconds since 1970 of the unzoned calendar, and back.
    static engine::DateTime FromSeconds(std::int64_t seconds);

    // The local clock and the draw in [0, 1] for the length; tests set their own.
    static inline std::function<engine::DateTime()> now;
    static inline std::function<float()> draw;

    static void Reset();

private:
    static engine::DateTime Now();
    static inline std::optional<Deal> currentDeal;
    static inline bool hasLoaded = false;
};

// Out of the class: DealData's static optional<Deal> must see a default constructor.
inline DealData::Deal::Deal() : dateCreated(kEarliest), dateExpires(kEarliest) {}

}  // namespace ardenfall
