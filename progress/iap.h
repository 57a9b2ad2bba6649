#pragma once
// The store side of paid products (InAppBilling): which products may be offered and at what
// price, payments through the store server, the grant of a paid product's contents (doubled
// under the promotion rules), the bought products and the two entitlements they give (no
// advertisements, the infinity pack), and the current discount product the deal sells.
//
// A payment is an order of the store server. Its id is kept, with the doubling decided
// when the payment started, in the saved order book ("iapOrders") before the payment is
// asked for. A success is granted once per order id: the contents, the bought id and the
// order's "granted" mark land in one commit, and only then is the order acknowledged to the
// server. The server delivers every unacknowledged success again when the game reconnects
// (Reconcile, at start), so a success that arrives while the game is down, or just before
// it is killed, is granted at the next start. A success whose product cannot be found (the
// shop data is not loaded yet, or a bad pay code) is kept in the book, logged and tried
// again, never shown as a success. Main thread only; server answers arrive through the
// engine's main-thread queue.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "progress/shop_data.h"

namespace ardenfall {

// What the store side reads from the settings.
struct IapSettings {
    // The store server, "http://host:port" (scripts/play starts one on this port).
    std::string serverUrl = "http://127.0.0.1:7681";
    // The player's wallet at the store.
    std::string wallet = "player";
    std::int32_t requestTimeoutMs = 5000;
    // Holiday names by "yyyy-mm-dd", or "mm-dd" for every year.
    std::map<std::string, std::string> holidays;
    // Channels that allow no discount: the channel code is found inside this text (an empty
    // code counts as found).
    std::string noDiscountChannels = "|huawei|plam";
    // Channels whose code holds this text sell nothing above `bigPayLimit` yuan.
    std::string noBigPayChannelPart = "plam";
    float bigPayLimit = 30.0f;
    // The channel without the doubling promotion during its review period.
    std::string reviewChannel = "huawei";
    bool inReviewPeriod = false;
    std::string priceSign = "¥";
    std::string successText = "购买道具已成功,感谢支持,祝你玩得开心...";
};

// How a payment ended, as the shop shows it.
enum class PurchaseOutcome {
    GRANTED,   // the contents are saved
    DECLINED,  // the store said no; nothing was taken
    PENDING,   // no answer (time-out, lost connection): settled by a later Reconcile
    REFUSED,   // not started: unknown product, one already owned, another payment running
};

class InAppBilling {
public:
    static constexpr const char* kOrdersKey = "iapOrders";

    static inline IapSettings settings;

    static void init();
    // Hands the bridge what purchases through the host need (prices, the grant, the end of a
    // payment); init does it.
    static void InstallHostPurchases();
    static void SetCurOffsku(bool excludecur);
    static const std::string& GetCurOffSku() { return _curoffsku; }
    static bool IsDealing();

    static std::string GetPurchaseName(const std::string& sku);
    static std::int32_t GetPurchaseGems(const std::string& sku);
    static std::int32_t GetPurchaseChests(const std::string& sku);
    static float GetPurchasePrice(const std::string& sku, bool offprice);
    static std::string GetPurchasePriceStr(const std::string& sku, bool offprice);
    static float GetPurchasePriceOfid(std::int32_t id, bool offprice);
    static std::string GetPaycode(std::int32_t payid);
    static bool CanUseSku(const std::string& sku);
    static bool CanUseGiantThree() { return CanUseSku("sku_three_giant"); }
    static bool CanShowNoAdvPay();
    static bool HavePayed();
    static bool IsSkuOfNeedPay(const std::string& sku);
    static bool CanDouble(const std::string& sku);

    // Starts a payment; the end is reported through PurchaseEnded. `pos` is the caller's
    // position code. False when no payment started (REFUSED is reported too).
    static bool Purchase(const std::string& sku, std::int32_t pos);
    // The host bridge's success report: a pay code text for an order.
    static void PurchaseSucc(const std::string& order, const std::string& paycode);
    // Asks the server for every unacknowledged order and settles them: successes granted
    // (once), acknowledged ones closed, refused ones forgotten. Also retries successes kept
    // because their product could not be found.
    static void Reconcile();

    static void AddSkuValue(std::int32_t v, bool update);
    static void updateDisableState();
    static const std::vector<std::int32_t>& GethavePurchasedSku();
    static void RestoreTransactions() { Reconcile(); }

    static inline bool HasDisabledAds = false;
    static inline bool HasInfinityPack = false;
    // A payment is running (started and not yet ended).
    static bool IsPurchaseing() { return purchasing_; }
    // Requests to the server still waiting for their answer.
    static std::int32_t RequestsInFlight() { return inFlight_; }

    // One order of the saved book.
    struct Order {
        std::string order;
        std::int32_t product = -1;
        std::string paycode;          // the reported code when it named no product
        std::int32_t multiplier = 1;  // decided when the payment started; 0 = not started here
        // "pending", "granted", "unmatched", or "granting": the grant is staged for a commit
        // that has not landed (it failed); it is committed again, never granted again.
        std::string state;
        std::int64_t startedAt = 0;   // seconds of the local clock
    };
    static std::vector<Order> Orders();
    // The order ids granted and acknowledged (the newest ones; a repeated delivery of one
    // grants nothing).
    static std::vector<std::string> SettledOrders();

    // Raised when a payment ends, with the product's sku.
    static inline engine::Event<PurchaseOutcome, std::string> PurchaseEnded;
    // The thank-you text, shown only after the grant is saved.
    static inline std::function<void(const std::string&)> showText;
    // The local clock (weekends, holidays, order times); tests set their own.
    static inline std::function<engine::DateTime()> now;
    // Runs just before a success is granted ("grant") and before its acknowledgement is
    // sent ("acknowledge"); tests stop the process there.
    static inline std::function<void(const std::string& order, const std::string& step)> beforeStep;

    static bool IsHoliday();
    static bool IsWeekend();

    // Forgets the process's state (between tests and starts); the settings stay.
    static void Reset();

private:
    static void Deliver(const std::string& order, std::int32_t product, const std::string& paycode);
    static bool Grant(const InAppPurchaseData& data, const std::string& order, std::int32_t multiplier);
    static void Acknowledge(const std::string& order);
    static void Pay(const std::string& order, const std::string& sku);
    static void EndPurchase(PurchaseOutcome outcome, const std::string& sku);
    static engine::DateTime Now();

    static inline bool _isinited = false;
    static inline std::string _curoffsku;
    static inline bool purchasing_ = false;
    static inline std::int64_t purchaseStartedAt_ = 0;
    static inline std::int32_t inFlight_ = 0;
};

}  // namespace ardenfall
