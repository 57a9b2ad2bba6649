// Purchases through the host: the request with its lock and the mini-game spending rules,
// the results the hosts send back, the delivery with its totals and report, and the pay poll
// of the mini-game host. A host order is delivered once, whatever the host repeats.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/prefs/game_prefs.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/gtools.h"
#include "services/http_client.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

constexpr const char* kDeliveredKey = "qvDeliveredOrders";
// Pay codes delivered whose clear the pay server has not confirmed, kept across runs.
constexpr const char* kUnclearedKey = "qvPayUncleared";
// Beyond this the oldest ids go first, and only orders still in the list are recognised as
// repeats.
constexpr std::size_t kDeliveredKept = 200;
// The pause between two requests of the pay poll.
constexpr double kPayPollSeconds = 4.0;
// For ten minutes after a payment ShowPurchase refuses the same product to iOS players of the
// mini-game host.
constexpr double kSameItemSeconds = 600.0;

std::shared_ptr<spdlog::logger> log() { return engine::logger("services"); }

// The one time base for the purchase lock, the same-item window and the pay poll, so their values
// can be compared with each other.
double nowSeconds() { return static_cast<double>(Gtools::Now().localMilliseconds()) / 1000.0; }

// Empty fields are kept, so positions hold: "a##b" gives three fields.
std::vector<std::string> splitHash(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t hash = text.find('#', start);
        out.push_back(text.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) return out;
        start = hash + 1;
    }
}

// The whole text must be a number; `out` may have been written even when the result is false.
bool readInt(const std::string& s, std::int32_t& out) {
    const char* first = s.data();
    if (!s.empty() && s.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Anything unreadable becomes product 0, and priceOf then decides whether such a product is sold.
std::int32_t lenientInt(const std::string& s) {
    std::int32_t v = 0;
    return readInt(s, v) ? v : 0;
}

// An order id the store can take: 1 to 40 letters, digits, "-" or "_".
bool usableOrder(const std::string& id) {
    if (id.empty() || id.size() > 40) return false;
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// State of the pay poll, plus the pay codes that must not be delivered a second time.
struct PayPoll {
    // The preferences store the uncleared codes were read from.
    const void* loadedFrom = nullptr;
    bool running = false;
    // In nowSeconds time; no request goes out before it.
    double nextAt = 0;
    // Codes delivered whose clear at the pay server has not been confirmed.
    std::set<std::int32_t> uncleared;
};

// A function-local static is built on first use, so it exists whenever the reset entry or a
// payment asks for it.
PayPoll& poll() {
    static PayPoll p;
    return p;
}

// Read on first use, and again when the preferences store is another object. Without a store the
// set lives in memory only.
std::set<std::int32_t>& uncleared() {
    PayPoll& p = poll();
    auto* prefs = GamePrefs::store();
    if (prefs && p.loadedFrom != prefs) {
        p.loadedFrom = prefs;
        p.uncleared.clear();
        if (prefs->hasKey(kUnclearedKey)) {
            // Parsing with exceptions off: damaged text is no array and reads as an empty set.
            const auto j = nlohmann::json::parse(prefs->getString(kUnclearedKey), nullptr, false);
            if (j.is_array())
                for (const auto& c : j)
                    if (c.is_number_integer()) p.uncleared.insert(c.get<std::int32_t>());
        }
    }
    return p.uncleared;
}

// Staged; the user record's save (or the next one) commits it.
void stageUncleared() {
    if (auto* prefs = GamePrefs::store()) prefs->setString(kUnclearedKey, nlohmann::json(uncleared()).dump());
}

// This also forgets loadedFrom, so the next use reads the stored codes back; the preferences are
// not touched.
void forgetPayPoll() { poll() = PayPoll{}; }
const engine::ResetRegistrar payPollReset("QvCallback pay poll", &forgetPayPoll);

// Read from the store on each call, with no copy to keep in step. A missing or damaged list gives
// none, and entries that are not texts are skipped.
std::vector<std::string> deliveredOrders() {
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kDeliveredKey)) return {};
    const auto j = nlohmann::json::parse(prefs->getString(kDeliveredKey), nullptr, false);
    std::vector<std::string> out;
    if (j.is_array())
        for (const auto& e : j)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

bool wasDelivered(const std::string& order) {
    const auto list = deliveredOrders();
    return std::find(list.begin(), list.end(), order) != list.end();
}

// Staged in the preferences; the user record's save commits it with the totals.
void markDelivered(const std::string& order) {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    auto list = deliveredOrders();
    list.push_back(order);
    // Cut from the front, where the oldest ids are: the 201st entry pushes out the first.
    if (list.size() > kDeliveredKept) list.erase(list.begin(), list.end() - kDeliveredKept);
    prefs->setString(kDeliveredKey, nlohmann::json(list).dump());
}

// Empty when the store does not sell the product or no hook is set. The delivery paths treat both
// as nothing to grant.
std::optional<float> priceOf(std::int32_t product) {
    auto& hooks = QvCallback::purchaseHooks;
    return hooks.priceOf ? hooks.priceOf(product) : std::nullopt;
}

// Tells the store that a request ended without a delivery. It does not open the lock; the callers
// clear IsPurchaseing themselves.
void released() {
    if (QvCallback::purchaseHooks.failed) QvCallback::purchaseHooks.failed();
}

// A paid product delivered: the grant, and the totals every delivery path counts.
void deliver(const std::string& order, std::int32_t product, float price) {
    // The time and the product index feed the same-item check of the next ShowPurchase.
    QvCallback::PrePaytime = nowSeconds();
    QvCallback::IsPurchaseing = false;
    QvCallback::Prepayidx = product;
    // Without a load first, Save would do nothing and a later load would overwrite the raised
    // counts.
    UserData::Load();
    ++UserData::PayNum;
    // Whole units only: a price of 6.99 adds 6.
    UserData::TotalCharge += static_cast<std::int32_t>(std::trunc(price));
    // Before Save, so the order id and the totals are committed together and a repeated result
    // finds the order listed.
    markDelivered(order);
    UserData::Save();
    // Last, so the hook runs with the lock open and the totals already counted.
    if (QvCallback::purchaseHooks.grant) QvCallback::purchaseHooks.grant(order, product);
}

// Makes up an id where the host gives none, such as "pay-7-" and the current milliseconds. As the
// time is part of it, such ids cannot reveal a repeat; IOSPurchaseSucc relies on the uncleared
// codes for that.
std::string orderOfThisRun(const char* kind, std::int32_t product) {
    return std::string(kind) + "-" + std::to_string(product) + "-" + std::to_string(Gtools::Now().localMilliseconds());
}

}  // namespace

// to_chars writes the shortest form, so 6 becomes "6.00" while 0.99 and 4.5 stay as they are.
std::string QvCallback::PriceText(float price) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') == std::string::npos) text += ".00";
    return text;
}

// Eight values joined by "|": price, first login day, login count, finished battles, pay code or
// "0", payments, total charge and retention day. The price is left without ".00" here, so 6 stays
// "6".
std::string QvCallback::PurchaseRemark(float price, const std::string& paycode) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
    const std::string priceText(buffer, ec == std::errc() ? end : buffer);
    return priceText + "|" + std::to_string(UserData::LoginDays) + "|" + std::to_string(UserData::LoginNums) + "|" +
           std::to_string(UserData::FinishBattleNum) + "|" + (paycode.empty() ? "0" : paycode) + "|" +
           std::to_string(UserData::PayNum) + "|" + std::to_string(UserData::TotalCharge) + "|" +
           std::to_string(GetRetainDayNum());
}

// False means the request was refused. True means it went to a host, whose result arrives through
// another method, or that it was handled on the spot in debug and editor runs.
bool QvCallback::ShowPurchase(std::int32_t purchasetype, const std::string& paycode, std::int32_t payposid,
                              const std::string& attachstr) {
    const double now = nowSeconds();
    // The lock counts from the accepted request (or the pay poll's start), so a second tap
    // while the host still pays the first is refused; after the window a new request goes.
    if (IsPurchaseing && now - std::max(PurchaseRequestTime, PrePaytime) < kPurchaseLockSeconds) {
        ++LockRefusals;
        if (purchaseHooks.errorSound) purchaseHooks.errorSound();
        else Gtools::PlayErrSound();
        return false;
    }
    const std::int32_t product = lenientInt(paycode);
    const std::optional<float> price = priceOf(product);
    if (IsWeixin()) {
        UserData::Load();
        if (UserData::LoginNums <= 1 && UserData::TotalCharge > 1600) {
            IsPurchaseing = false;
            released();
            return false;
        }
        if (price && IsIOS()) {
            // The total counts whole units while the new price counts in full: 1194 plus 6 still
            // passes, 1195 plus 6 is refused. The refusal also stores IsAdult as 0.
            if (*price + static_cast<float>(UserData::TotalCharge) > 1200.0f) {
                IsPurchaseing = false;
                UserData::IsAdult = 0;
                UserData::Save();
                released();
                return false;
            }
            // Prepayidx is -1 until something was delivered. PrePaytime is also moved by the start
            // of a pay poll, not only by a delivery.
            if (Prepayidx >= 0 && Prepayidx == product && now - PrePaytime < kSameItemSeconds) {
                IsPurchaseing = false;
                if (purchaseHooks.tell) purchaseHooks.tell("你已购买了相同的资源,可能重复购买了,可以先看看其它的...");
                released();
                return false;
            }
        }
    }
    Payposid = payposid;
    // Debug runs deliver at once and never take the lock.
    if (IsDebug()) {
        PurchaseSucc(paycode, orderOfThisRun("dev", product));
        return true;
    }
    // Taken before the host is called, so a result that arrives during the call can already open
    // it again.
    IsPurchaseing = true;
    PurchaseRequestTime = now;
    if (IsBT() && ROZoVadodev::Instance) {
        // The short-video host answers later, if at all; the lock stays until then.
        ROZoVadodev::Instance->launchPurchase(paycode, lenientInt(attachstr));
        return true;
    }
    if (OnAndroid() && !IsBT()) {
        // A host error reaches the store's caller; the lock stays until the window ends.
        (void)callHost("ShowPurchase", {purchasetype, paycode, payposid, attachstr});
        return true;
    }
    if (IsEditor()) {
        PurchaseSucc(paycode, orderOfThisRun("dev", product));
        return true;
    }
    // No host is left that could answer, so the lock is opened at once instead of running out.
    if (!IsWeixin()) {
        PurchaseFail(paycode);
        return false;
    }
    return true;  // the mini-game host answers by message
}

// For results that name a product; an empty order gets a made-up id. Unlike SavePurchaseData it
// sends no report.
void QvCallback::PurchaseSucc(const std::string& skuidx, const std::string& order) {
    const std::int32_t product = lenientInt(skuidx);
    const std::optional<float> price = priceOf(product);
    if (!price) {
        // Nothing to grant: no thanks, no count, no report.
        log()->warn("a purchase result names product {}, which the store does not sell; nothing delivered", product);
        IsPurchaseing = false;
        released();
        return;
    }
    deliver(order.empty() ? orderOfThisRun("host", product) : order, product, *price);
}

void QvCallback::PurchaseFail(const std::string&) {
    IsPurchaseing = false;
    released();
}

// A state above 0 means paid, anything else failed.
void QvCallback::ClaimPurchase(const std::string& skuidx, std::int32_t state) {
    IsPurchaseing = false;
    if (state <= 0) {
        PurchaseFail(skuidx);
        return;
    }
    PurchaseSucc(skuidx, orderOfThisRun("mg", lenientInt(skuidx)));
}

// Takes "order#product#state" and ignores further fields: "A1#7#1" delivers product 7 under order
// A1 and reports 20007. State, order id, repeat and price are checked in that sequence before
// anything is counted.
void QvCallback::SavePurchaseData(const std::string& purchasedata) {
    const auto f = splitHash(purchasedata);
    // Opened before the checks, so none of the exits below leaves the store locked.
    IsPurchaseing = false;
    if (f.size() < 3) {
        released();
        return;
    }
    std::int32_t state = 0;
    if (!readInt(f[2], state)) {
        // The store is told first, because the exception skips the rest of the method.
        released();
        throw HostError("purchase result: the state is not an integer");
    }
    if (state <= 0) {
        PurchaseFail(f[1]);
        return;
    }
    const std::string& order = f[0];
    if (!usableOrder(order)) {
        log()->warn("a purchase result without a usable order id ({} bytes) is not delivered", order.size());
        released();
        return;
    }
    if (wasDelivered(order)) {
        log()->info("purchase order {} was delivered already; the repeat is ignored", order);
        // No failure is signalled here, since the player already has the product.
        return;
    }
    const std::int32_t product = lenientInt(f[1]);
    const std::optional<float> price = priceOf(product);
    if (!price) {
        log()->warn("purchase order {} names product {}, which the store does not sell; nothing delivered", order,
                    product);
        released();
        return;
    }
    // Must come before the report, whose remark carries the payment count and total with this
    // purchase included.
    deliver(order, product, *price);
    const std::string paycode = purchaseHooks.paycodeOf ? purchaseHooks.paycodeOf(product) : std::string("0");
    // Marked as repeatable, so the id is not listed and a later sale of the same product is
    // reported too.
    ReportData(20000 + product, true, 0, true, PurchaseRemark(*price, paycode));
    if (NeedReportApi()) ReportAdvApIData(3, PriceText(*price));
}

// Allows two requests: one at once and one after four seconds. If no result came, the step after
// eight seconds ends the poll and opens the lock.
void QvCallback::MonitorIOSPay() {
    IOSRepeatMaxNum = 2;
    IsPurchaseing = true;
    PrePaytime = nowSeconds();
    poll().running = true;
    poll().nextAt = PrePaytime;
    IOSClaimPay();
}

// Runs from the frame step and returns at once unless a request is due.
void QvCallback::IOSClaimPay() {
    PayPoll& p = poll();
    if (!p.running || nowSeconds() < p.nextAt) return;
    // A result sets the count to 0, so the next due step stops the poll here. Below 0 is possible
    // too, when the result arrives inside DoIOSPay and the count is lowered afterwards.
    if (IOSRepeatMaxNum <= 0 || !HttpClient::instance) {
        ResetIOSPay();
        return;
    }
    HttpClient::instance->DoIOSPay();
    --IOSRepeatMaxNum;
    p.nextAt = nowSeconds() + kPayPollSeconds;
}

// The server lists a paid code until it is cleared, so the same code can arrive again. A code in
// the uncleared set is not delivered; only the clear is repeated. An empty code counts as a failed
// payment.
void QvCallback::IOSPurchaseSucc(const std::string& paycode) {
    IOSRepeatMaxNum = 0;
    if (paycode.empty()) {
        PurchaseFail();
        return;
    }
    const std::int32_t code = lenientInt(paycode);
    if (uncleared().count(code)) {
        // Delivered before, and the list was not cleared since: clear it again, deliver nothing.
        log()->info("pay code {} is still listed after its delivery; only the clear is sent again", code);
        IsPurchaseing = false;
        if (HttpClient::instance) HttpClient::instance->DoClearIOSPayState();
        return;
    }
    const std::optional<float> price = priceOf(code);
    if (!price) {
        log()->warn("pay code {} names no product; nothing delivered", code);
        IsPurchaseing = false;
        released();
        return;
    }
    // Marked before the delivery's save, so both land in one commit.
    uncleared().insert(code);
    stageUncleared();
    deliver(orderOfThisRun("pay", code), code, *price);
    // Sent after the delivery is saved; until PayListCleared runs, the code stays blocked.
    if (HttpClient::instance) HttpClient::instance->DoClearIOSPayState();
}

// Empties the whole set, after which the same code counts as a new purchase. It commits by itself,
// as no save of the user record follows here.
void QvCallback::PayListCleared() {
    if (uncleared().empty()) return;
    uncleared().clear();
    stageUncleared();
    if (GamePrefs::store()) (void)GamePrefs::saveAll();
}

void QvCallback::IOSPurchaseFail() {
    IOSRepeatMaxNum = 0;
    PurchaseFail();
}

// Only a negative state cancels; other values leave the poll running.
void QvCallback::CancleIOSPay(std::int32_t state) {
    if (state < 0 && instance) ResetIOSPay();
}

// Stops the poll and opens the lock without telling the store's failure hook.
void QvCallback::ResetIOSPay() {
    IsPurchaseing = false;
    IOSRepeatMaxNum = 0;
    poll().running = false;
}

}  // namespace ardenfall
