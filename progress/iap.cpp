/*
 * Sells products through the host's payment screen or the store server and hands out what was paid
 * for. An order book in the prefs follows an order from "pending" through "granting" to "granted";
 * once the server has confirmed the acknowledgement, only its id is kept as settled. Successes
 * from both routes meet in Deliver, which uses the book to keep an order from being granted twice,
 * lets Grant stage the contents for one commit and acknowledges only after that commit landed.
 * Reconcile compares the book with the server's list and finishes what a lost answer or a failed
 * save left open.
 */
#include "progress/iap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/json/json.h"
#include "platform/net/http_service.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/deal_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/inventory_controller.h"
#include "progress/saved_json.h"
#include "progress/store_answer.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

using Json = nlohmann::ordered_json;

auto Logger() { return engine::logger("store"); }

// Ids of closed orders are remembered so that a late repeat of a success is recognised. When a
// closing order takes the list past this number, the oldest ids go first.
constexpr std::size_t kSettledKept = 200;
// An order whose contents are staged for a commit that has not landed yet (it failed): it is
// neither granted again nor acknowledged until a commit lands it.
constexpr const char* kGranting = "granting";
// How long a running payment keeps a second one from starting on the store server route. Begun at
// second 1000, it blocks through 1034 and no longer at 1035, so an answer that never comes cannot
// block buying for good.
constexpr std::int64_t kPaymentGapSeconds = 35;
// An order the book holds as pending while the server still has it unpaid is given up
// after this long (the game died between recording it and paying).
constexpr std::int64_t kUnpaidGiveUpSeconds = 600;

// The open orders in full, and the closed ones as bare ids with the oldest in front. The flag
// tells a book that was read and found empty from one not read yet.
struct Book {
    bool loaded = false;
    std::vector<InAppBilling::Order> orders;
    std::deque<std::string> settled;
};

Book& TheBook() {
    static Book book;
    return book;
}

// Filled by the first Send and emptied by Reset.
std::unique_ptr<platform::HttpService>& Http() {
    static std::unique_ptr<platform::HttpService> http;
    return http;
}

// Answers of requests sent before a Reset are dropped.
std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

// One check for ids from the book, the server and the host. An accepted id is later put into
// request paths as it stands.
bool ValidOrderId(const std::string& id) { return UsableOrderId(id); }

void LoadBook() {
    Book& book = TheBook();
    if (book.loaded) return;
    // Set before reading, so a missing or unreadable book is looked at once and then counts as
    // empty until Reset.
    book.loaded = true;
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(InAppBilling::kOrdersKey)) return;
    const std::string text = prefs->getString(InAppBilling::kOrdersKey);
    const Json tree = platform::parseRecordJson<Json>(text);
    if (!tree.is_object()) {
        // Kept aside, never written over: it may hold paid orders.
        std::string error;
        const std::string aside =
            platform::keepBrokenRecordAside(*prefs, InAppBilling::kOrdersKey, &error, GamePrefs::sealedStore());
        Logger()->error("the saved order book does not read; kept as \"{}\"{}{}", aside, error.empty() ? "" : ": ",
                        error);
        return;
    }
    if (const Json* orders = saved_json::Find(tree, "orders"); orders && orders->is_array())
        for (const Json& o : *orders) {
            if (!o.is_object()) continue;
            InAppBilling::Order order;
            order.order = saved_json::Text(o.value("order", Json()));
            // An entry without a usable id could be neither matched nor acknowledged, so it is
            // left out and the rest of the book is still read.
            if (!ValidOrderId(order.order)) continue;
            // -1 stands for an unknown product; Deliver looks up no product below 0.
            order.product = saved_json::Int(o.value("product", Json(-1)));
            order.paycode = saved_json::Text(o.value("paycode", Json("")));
            // 0 means that no doubling was fixed for the order, and Deliver then decides it by the
            // rules of the day.
            order.multiplier = std::clamp(saved_json::Int(o.value("multiplier", Json(0))), 0, 2);
            // An order without a state is read as pending, so Reconcile checks it against the
            // server and nothing is taken as granted.
            order.state = saved_json::Text(o.value("state", Json("pending")));
            const Json started = o.value("startedAt", Json(0));
            // An unreadable time becomes 0, which makes a pending order look long overdue:
            // Reconcile closes it if the server still has it unpaid.
            order.startedAt = started.is_number_integer() ? started.get<std::int64_t>() : 0;
            book.orders.push_back(order);
        }
    if (const Json* settled = saved_json::Find(tree, "settled"); settled && settled->is_array())
        for (const Json& id : *settled)
            if (id.is_string()) book.settled.push_back(id.get<std::string>());
}

// Writes the book for the next commit.
void StageBook() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    Json orders = Json::array();
    // A grant staged with the order ("granting") is saved as granted: whichever commit
    // lands the contents lands the mark with them.
    for (const InAppBilling::Order& o : TheBook().orders)
        orders.push_back({{"order", o.order},
                          {"product", o.product},
                          {"paycode", o.paycode},
                          {"multiplier", o.multiplier},
                          {"state", o.state == kGranting ? std::string("granted") : o.state},
                          {"startedAt", o.startedAt}});
    Json settled = Json::array();
    for (const std::string& id : TheBook().settled) settled.push_back(id);
    // Only staged here. SaveBook commits it at once, while Grant lets it wait for the contents of
    // the purchase.
    prefs->setString(InAppBilling::kOrdersKey, Json{{"orders", orders}, {"settled", settled}}.dump());
}

// Whether the commit landed: nothing of the stores is left unsaved (a save staged inside a
// held commit has not landed yet).
bool Commit(const char* what) {
    auto* plain = GamePrefs::store();
    // Without a store nothing can land, so this counts as a failure and no order is taken as
    // saved.
    if (!plain) return false;
    if (auto saved = GamePrefs::saveAll(); !saved.ok()) {
        Logger()->error("saving {} failed: {}", what, saved.error());
        return false;
    }
    const auto* sealed = GamePrefs::sealedStore();
    // A successful result alone is not enough, because a save inside a held commit can report
    // success while its changes still wait. Both stores have to be free of unsaved changes.
    return !plain->hasUnsavedChanges() && !(sealed && sealed->hasUnsavedChanges());
}

bool SaveBook() {
    StageBook();
    return Commit("the order book");
}

// The pointer leads into the book's vector, so adding or dropping an order can make it invalid.
// Look the order up again after such a step.
InAppBilling::Order* FindOrder(const std::string& id) {
    for (InAppBilling::Order& o : TheBook().orders)
        if (o.order == id) return &o;
    return nullptr;
}

// Changes the book in memory only, so the caller has to save it. An id that is not there changes
// nothing.
void DropOrder(const std::string& id) {
    auto& orders = TheBook().orders;
    orders.erase(std::remove_if(orders.begin(), orders.end(), [&](const auto& o) { return o.order == id; }),
                 orders.end());
}

bool IsSettled(const std::string& id) {
    const auto& settled = TheBook().settled;
    return std::find(settled.begin(), settled.end(), id) != settled.end();
}

using Answer = StoreAnswer;

// Multiplied in 64 bits and capped: 2 times 1,500,000,000 would be 3,000,000,000 and gives
// 2,147,483,647 instead of wrapping to a negative count.
std::int32_t Multiplied(std::int32_t m, std::int32_t count) {
    const std::int64_t v = static_cast<std::int64_t>(m) * count;
    return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

// Rounds instead of cutting off. A float price of 6.99 lies slightly below that value, so cutting
// would give 698 where 699 is meant.
std::int64_t Fen(float yuan) { return std::llround(static_cast<double>(yuan) * 100.0); }

// Carries the result of the commit out of the callback that Grant passes to CommitWith, which
// captures nothing; Grant reads it right after.
bool g_commitOk = false;

// One request to the store server; the answer comes on the main thread.
void Send(platform::HttpMethod method, const std::string& path, const Json& body,
          std::function<void(const Answer&)> done) {
    auto& http = Http();
    if (!http) {
        platform::HttpClientOptions options;
        options.connectTimeoutMs = InAppBilling::settings.requestTimeoutMs;
        options.timeoutMs = InAppBilling::settings.requestTimeoutMs;
        options.maxReplyBytes = 1024 * 1024;
        http = std::make_unique<platform::HttpService>(options);
    }
    platform::HttpRequest request;
    request.method = method;
    request.url = InAppBilling::settings.serverUrl + path;
    // The body is used for a Post only; a Get carries its input in the path.
    if (method == platform::HttpMethod::Post) {
        request.body = body.dump();
        request.headers = {{"Content-Type", "application/json"}};
    }
    request.timeoutMs = InAppBilling::settings.requestTimeoutMs;
    const std::uint64_t generation = Generation();
    http->send(std::move(request), [generation, done = std::move(done)](const platform::HttpResponse& response) {
        // Reset sets inFlight_ back to 0 and empties the book. An answer from before it would
        // lower the counter below 0 and act on orders that are no longer there, so it ends here.
        if (generation != Generation()) return;
        done(ReadStoreAnswer(response.ok, response.status, response.text, response.error));
    });
}
}  // namespace

// --- state and clock

engine::DateTime InAppBilling::Now() { return now ? now() : engine::localNow(); }

namespace {

// Purchases the host's payment screens take: a channel SDK host, or the mini-game host.
bool HostPays() {
    // Debug builds on Android do not count as host-paid by the first test, which lets them reach
    // the developer branch of Purchase.
    return (QvCallback::OnAndroid() && QvCallback::hostCall && !QvCallback::IsDebug() && !QvCallback::IsBT()) ||
           QvCallback::IsWeixin();
}

// Writes the fewest digits that read back as the same float: "6.99" and not a long tail of digits,
// and "6" for a whole price. If the conversion fails the text is empty.
std::string ShortestPrice(float price) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, price);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

// Connects the host's messages to this class. A success goes through PurchaseSucc, and so through
// the same order book as a payment made over the store server.
void InAppBilling::InstallHostPurchases() {
    QvCallback::PurchaseHooks hooks;
    hooks.priceOf = [](std::int32_t id) -> std::optional<float> {
        // No value tells the host side that the product is unknown, which a price of 0 could not
        // tell apart from a free one.
        if (!InAppPurchaseData::GetPurchaseDataOfSkuidx(id)) return std::nullopt;
        // The host is given the full price, never the discounted one; Purchase passes it the full
        // price too.
        return GetPurchasePriceOfid(id, false);
    };
    hooks.paycodeOf = [](std::int32_t id) { return GetPaycode(id); };
    hooks.grant = [](const std::string& order, std::int32_t id) { PurchaseSucc(order, std::to_string(id)); };
    hooks.failed = [] {
        // A failure message with no payment running is ignored, so listeners do not hear of the
        // end of a purchase that never began.
        if (purchasing_) EndPurchase(PurchaseOutcome::DECLINED, "");
    };
    hooks.tell = [](const std::string& text) {
        // Looked up when the message comes, so a showText set later is the one used.
        if (showText) showText(text);
    };
    QvCallback::purchaseHooks = std::move(hooks);
    // The thank-you text floats over whatever screen the payment ends on.
    if (!showText) showText = [](const std::string& text) { QvCallback::ShowFlyText(text); };
}

// The hooks are installed on every call, even after the first, so hooks or a showText cleared in
// between come back. The rest runs once until Reset. The book and the entitlements are in place
// before an offer is picked.
void InAppBilling::init() {
    InstallHostPurchases();
    if (_isinited) return;
    _isinited = true;
    LoadBook();
    updateDisableState();
    SetCurOffsku(false);
}

void InAppBilling::Reset() {
    _isinited = false;
    _curoffsku.clear();
    purchasing_ = false;
    purchaseStartedAt_ = 0;
    HasDisabledAds = false;
    HasInfinityPack = false;
    // Raised before the service is dropped, so an answer that still arrives from here on is
    // already out of date for Send.
    ++Generation();
    Http().reset();
    inFlight_ = 0;
    // A fresh book has its loaded flag down, so the next use reads the saved one again.
    TheBook() = Book{};
    now = nullptr;
    beforeStep = nullptr;
    showText = nullptr;
    PurchaseEnded.clear();
}

namespace {
// Hands Reset to the registry when the program starts, so that it runs with the other registered
// resets.
const engine::ResetRegistrar resetEntry("InAppBilling", &InAppBilling::Reset);
}  // namespace

// --- products, prices and offers

void InAppBilling::SetCurOffsku(bool) {
    // Cleared first, so that without shop data or candidates no product is on offer, and none
    // keeps the offer of an earlier pick.
    _curoffsku.clear();
    if (!ShopData::data) return;
    std::vector<std::string> candidates;
    const GlobalData& record = GlobalData::GD();
    for (const std::string& sku : ShopData::OffSkuList) {
        const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
        if (p && (!record.HasPurchasedSku(p->id) || p->IsOnetime)) candidates.push_back(sku);
    }
    if (candidates.empty()) return;
    const int count = static_cast<int>(candidates.size());
    int pick = 0;
    // Uses the random source of the running world when there is one; outside a world a generator
    // of its own, kept between calls, takes its place.
    if (engine::World* world = engine::World::currentOrNull()) pick = world->random().range(0, count);
    else {
        static engine::Random fallback;
        pick = fallback.range(0, count);
    }
    // The limits keep the index inside the list even if the generator were to return the upper
    // bound itself.
    _curoffsku = candidates[static_cast<std::size_t>(std::clamp(pick, 0, count - 1))];
}

// The deal must still be running and the channel must be allowed discounts. An empty channel name
// never gets them; without that test it would be found in any list text.
bool InAppBilling::IsDealing() {
    DealData::Load();
    const std::string& channel = QvCallback::Channel;
    const bool canUseOff = !channel.empty() && settings.noDiscountChannels.find(channel) == std::string::npos;
    return !DealData::IsExpired() && canUseOff;
}

std::string InAppBilling::GetPurchaseName(const std::string& sku) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    return p ? p->name : std::string();
}

std::int32_t InAppBilling::GetPurchaseGems(const std::string& sku) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    return p ? p->gems : 0;
}

std::int32_t InAppBilling::GetPurchaseChests(const std::string& sku) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    return p ? p->chests : 0;
}

// The lower price needs all three: the caller asks for it, the product is the one on offer and the
// deal is running. An unknown product costs 0, which GetPurchasePriceStr turns into an empty text.
float InAppBilling::GetPurchasePrice(const std::string& sku, bool offprice) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    if (!p) return 0.0f;
    return offprice && sku == _curoffsku && IsDealing() ? p->OffRbmValue : p->RbmValue;
}

std::string InAppBilling::GetPurchasePriceStr(const std::string& sku, bool offprice) {
    const float price = GetPurchasePrice(sku, offprice);
    if (price == 0.0f) return "";
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, price);
    // No terminator is written into the buffer, so the end of the text comes from the returned
    // pointer.
    return settings.priceSign + std::string(text, written.ptr);
}

float InAppBilling::GetPurchasePriceOfid(std::int32_t id, bool offprice) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseDataOfSkuidx(id);
    return p ? GetPurchasePrice(p->sku, offprice) : 0.0f;
}

std::string InAppBilling::GetPaycode(std::int32_t payid) {
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseDataOfSkuidx(payid);
    return p ? p->sku : "0";
}

// Decides whether a product may be shown for sale. It calls init first, so it can be used before
// anything else of this class.
bool InAppBilling::CanUseSku(const std::string& sku) {
    init();
    if (!ShopData::data) return false;
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    if (!p) return false;
    if (p->IsOnetime && GlobalData::GD().HasPurchasedSku(p->id)) return false;
    if (sku == "sku_no_ads" && !Publisher().IsSupportNoRewardAdv()) return false;
    const bool noBigPay = QvCallback::Channel.find(settings.noBigPayChannelPart) != std::string::npos;
    if (noBigPay && p->RbmValue > settings.bigPayLimit) return false;
    // Outside the limited channels the product without ads waits for some progress: a best
    // campaign progress of 2 still hides it, 3 shows it.
    if (!noBigPay && sku == "sku_no_ads" && CampaignData::BestCampaignProgressOverSaveFiles() <= 2) return false;
    return true;
}

bool InAppBilling::CanShowNoAdvPay() { return Publisher().IsSupportNoRewardAdv(); }

// One bought id is enough. CanDouble relies on this, so the first-purchase doubling ends with the
// first product recorded.
bool InAppBilling::HavePayed() { return !GlobalData::GD().havePurchasedSku.empty(); }

bool InAppBilling::IsSkuOfNeedPay(const std::string& sku) { return InAppPurchaseData::GetPurchaseData(sku) != nullptr; }

bool InAppBilling::IsHoliday() {
    const engine::DateTime t = Now();
    char full[16], yearly[8];
    std::snprintf(full, sizeof full, "%04d-%02d-%02d", t.year, t.month, t.day);
    std::snprintf(yearly, sizeof yearly, "%02d-%02d", t.month, t.day);
    // Looks for the date with its year and then for month and day alone, so an entry in the short
    // form holds every year. An entry with an empty text does not count as a holiday.
    for (const char* key : {full, yearly})
        if (auto it = settings.holidays.find(key); it != settings.holidays.end() && !it->second.empty()) return true;
    return false;
}

bool InAppBilling::IsWeekend() {
    const engine::DateTime t = Now();
    // 1970-01-01 was a Thursday; 0 is Sunday.
    const std::int64_t days = engine::daysFromCivil(t.year, t.month, t.day);
    // Day 0 gives 4, Thursday; day 2 gives 6, Saturday, and day 3 gives 0, Sunday. The second step
    // keeps days before 1970 in range: day -5 leaves -1, which becomes 6.
    const int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
    // The weekend begins on Friday at 17:00.
    return weekday == 0 || weekday == 6 || (weekday == 5 && t.hour >= 17);
}

// One of the three occasions is enough, provided the product allows doubling for it. The answer
// changes with date and purchases, which is why Purchase stores it with the order.
bool InAppBilling::CanDouble(const std::string& sku) {
    const std::string& channel = QvCallback::Channel;
    if (channel.empty() || (channel == settings.reviewChannel && settings.inReviewPeriod)) return false;
    const InAppPurchaseData* p = InAppPurchaseData::GetPurchaseData(sku);
    if (!p) return false;
    return (!HavePayed() && p->AllowFirstDouble) || (IsHoliday() && p->AllowHolidayDouble) ||
           (IsWeekend() && p->AllowWeeklyDouble);
}

// --- bought products and entitlements

void InAppBilling::AddSkuValue(std::int32_t v, bool update) {
    // An id recorded before is not added again. The change is in memory only; Grant stages and
    // commits it with the rest of the purchase.
    GlobalData::GD().AddPurchasedSku(v);
    if (update) updateDisableState();
}

// Raises the flags from the recorded ids and never lowers them; Reset does that. So it can be
// called again after each purchase.
void InAppBilling::updateDisableState() {
    const GlobalData& record = GlobalData::GD();
    if (const auto* p = InAppPurchaseData::GetPurchaseData("sku_no_ads"); p && record.HasPurchasedSku(p->id))
        HasDisabledAds = true;
    if (const auto* p = InAppPurchaseData::GetPurchaseData("sku_disable_ads_pack");
        p && record.HasPurchasedSku(p->id)) {
        HasDisabledAds = true;
        HasInfinityPack = true;
    }
}

const std::vector<std::int32_t>& InAppBilling::GethavePurchasedSku() { return GlobalData::GD().havePurchasedSku; }

std::vector<InAppBilling::Order> InAppBilling::Orders() {
    LoadBook();
    return TheBook().orders;
}

std::vector<std::string> InAppBilling::SettledOrders() {
    LoadBook();
    return {TheBook().settled.begin(), TheBook().settled.end()};
}

// --- payments

void InAppBilling::EndPurchase(PurchaseOutcome outcome, const std::string& sku) {
    // A refusal may come because another payment is running, and that one must keep its lock. The
    // flag is lowered before the listeners are called, so a listener can start the next purchase.
    if (outcome != PurchaseOutcome::REFUSED) purchasing_ = false;
    PurchaseEnded.invoke(outcome, sku);
}

// True means that the payment was taken on, not that anything was granted: the outcome comes
// through PurchaseEnded, usually later. The refusals are reported there as well as by the false
// result.
bool InAppBilling::Purchase(const std::string& sku, std::int32_t pos) {
    init();
    const InAppPurchaseData* data = InAppPurchaseData::GetPurchaseData(sku);
    if (!data) {
        Logger()->warn("purchase of \"{}\" refused: no such product (or no shop data yet)", sku);
        EndPurchase(PurchaseOutcome::REFUSED, sku);
        return false;
    }
    if (data->IsOnetime && GlobalData::GD().HasPurchasedSku(data->id)) {
        Logger()->warn("purchase of \"{}\" refused: it is sold once and already owned", sku);
        EndPurchase(PurchaseOutcome::REFUSED, sku);
        return false;
    }
    const std::int64_t startedAt = Now().secondsSinceEpoch();
    if (HostPays()) {
        // The host's payment screen takes it; its lock decides, and its result comes back as
        // a host message that grants the product once per order.
        bool sent = false;
        try {
            sent = QvCallback::ShowPurchase(-1, std::to_string(data->id), pos, ShortestPrice(data->RbmValue));
        } catch (const HostError& e) {
            Logger()->warn("the host did not take the purchase of \"{}\": {}", sku, e.what());
            EndPurchase(PurchaseOutcome::DECLINED, sku);
            return false;
        }
        if (!sent) {
            EndPurchase(PurchaseOutcome::REFUSED, sku);
            return false;
        }
        // Follows the host's own lock as it stands after the call. With purchasing_ set, a later
        // failure message from the host is passed on as the end of this payment.
        if (QvCallback::IsPurchaseing) {
            purchasing_ = true;
            purchaseStartedAt_ = startedAt;
        }
        return true;
    }
    if (purchasing_ && startedAt - purchaseStartedAt_ < kPaymentGapSeconds) {
        Logger()->info("purchase of \"{}\" refused: another payment is running", sku);
        EndPurchase(PurchaseOutcome::REFUSED, sku);
        return false;
    }
    // The doubling shown when the payment starts is the one granted, however late the
    // success arrives.
    const std::int32_t multiplier = CanDouble(sku) ? 2 : 1;
    purchasing_ = true;
    purchaseStartedAt_ = startedAt;
    if (QvCallback::IsDebug() || QvCallback::IsEditor()) {
        // The prefix marks an order the server knows nothing of, and Acknowledge skips it. It
        // stays in the book as granted until a Reconcile finds it missing from the server's list
        // and moves it to the settled ids.
        const std::string order = "dev-" + std::to_string(startedAt);
        Logger()->info("developer build: \"{}\" succeeds at once as {}", sku, order);
        if (Grant(*data, order, multiplier)) {
            if (showText) showText(settings.successText);
            EndPurchase(PurchaseOutcome::GRANTED, sku);
        }
        return true;
    }
    // A product on offer without a discount price above 0 is sold at its full price.
    const bool discounted = IsDealing() && sku == _curoffsku && data->OffRbmValue > 0.0f;
    const float price = discounted ? data->OffRbmValue : data->RbmValue;
    // Id and sku are copied for the callback, because the answer comes later and should not depend
    // on the shop data still being in the same place.
    const std::int32_t product = data->id;
    const std::string productSku = data->sku;
    Json order{{"wallet", settings.wallet}, {"product", product}, {"amount", Fen(price)}, {"pos", pos}};
    // The store takes a discount price only for the deal it was told of.
    if (discounted) order["deal"] = {{"secondsLeft", DealData::SecondsLeft()}, {"length", DealData::Length()}};
    // Raised before sending and lowered first thing in the answer, so the early returns below
    // cannot leave it too high.
    ++inFlight_;
    Send(platform::HttpMethod::Post, "/orders", order,
         [product, productSku, multiplier, startedAt](const Answer& answer) {
             --inFlight_;
             const std::string order = saved_json::Text(answer.body.value("order", Json()));
             if (!answer.ok || !ValidOrderId(order)) {
                 Logger()->warn("the store did not open an order for \"{}\": {} {}", productSku, answer.error,
                                answer.body.dump());
                 EndPurchase(PurchaseOutcome::DECLINED, productSku);
                 return;
             }
             // The order is on disk before the payment is asked for.
             TheBook().orders.push_back(Order{order, product, "", multiplier, "pending", startedAt});
             if (!SaveBook()) {
                 // No payment is asked for when the order could not be saved. The server still
                 // holds it as created, and the next Reconcile finds no entry for it here and
                 // closes it.
                 DropOrder(order);
                 EndPurchase(PurchaseOutcome::DECLINED, productSku);
                 return;
             }
             Pay(order, productSku);
         });
    return true;
}

// Asks the server to take the payment for an order that is already in the saved book. Three ends
// are possible: no answer leaves it pending, an approval goes to Deliver, and any other status
// closes it.
void InAppBilling::Pay(const std::string& order, const std::string& sku) {
    ++inFlight_;
    Send(platform::HttpMethod::Post, "/orders/" + order + "/pay", Json{{"wallet", settings.wallet}},
         [order, sku](const Answer& answer) {
             --inFlight_;
             if (!answer.ok) {
                 // The payment may still go through: the order stays pending for Reconcile.
                 Logger()->warn("no answer to the payment of {} (\"{}\"): {}; it is settled later", order, sku,
                                answer.error);
                 EndPurchase(PurchaseOutcome::PENDING, sku);
                 return;
             }
             const std::string status = saved_json::Text(answer.body.value("status", Json()));
             if (status == "approved") {
                 // The product comes from the server's answer. If it is missing, -1 makes Deliver
                 // keep the order as unmatched instead of granting a guess.
                 Deliver(order, saved_json::Int(answer.body.value("product", Json(-1))), "");
                 return;
             }
             Logger()->info("payment of {} (\"{}\") {}: {}", order, sku, status,
                            saved_json::Text(answer.body.value("reason", Json())));
             // Taken out of the book before it is acknowledged, so the answer to that finds no
             // granted entry and does not count it among the settled orders.
             DropOrder(order);
             SaveBook();
             Acknowledge(order);
             EndPurchase(PurchaseOutcome::DECLINED, sku);
         });
}

// Entry point for a success reported by the host, which gives the product as a text. A repeat for
// the same order does no harm, as Deliver checks the book.
void InAppBilling::PurchaseSucc(const std::string& order, const std::string& paycode) {
    init();
    if (!ValidOrderId(order)) {
        Logger()->error("a purchase success without a usable order id (\"{}\", code \"{}\") is ignored", order,
                        paycode);
        return;
    }
    std::int32_t product = -1;
    const auto parsed = std::from_chars(paycode.data(), paycode.data() + paycode.size(), product);
    // The whole text must be a number: "12" is product 12, but "12x" would also have left 12
    // behind and is set back to -1. Deliver then keeps the order with its code.
    if (parsed.ec != std::errc() || parsed.ptr != paycode.data() + paycode.size()) product = -1;
    Deliver(order, product, paycode);
}

// Successes from Pay, the host and Reconcile all come here, and the same order may come more than
// once. The order's state in the book decides whether it is granted, only committed again or only
// acknowledged.
void InAppBilling::Deliver(const std::string& order, std::int32_t product, const std::string& paycode) {
    LoadBook();
    Order* entry = FindOrder(order);
    if (IsSettled(order) || (entry && entry->state == "granted")) {
        Logger()->info("order {} was granted already; only acknowledged", order);
        // Sent again because an earlier acknowledgement may have failed; otherwise the server
        // would keep listing the order.
        Acknowledge(order);
        return;
    }
    // The product is looked up before the state is examined, since the branch for a waiting commit
    // needs the sku for its report.
    const InAppPurchaseData* data = product >= 0 ? InAppPurchaseData::GetPurchaseDataOfSkuidx(product) : nullptr;
    if (entry && entry->state == kGranting) {
        // Its contents wait in the stores for a commit: only the commit is tried again.
        if (!Commit("a purchase")) {
            Logger()->error("the grant of order {} is still not saved; it is tried again", order);
            return;
        }
        entry->state = "granted";
        if (showText) showText(settings.successText);
        EndPurchase(PurchaseOutcome::GRANTED, data ? data->sku : std::string());
        Acknowledge(order);
        return;
    }
    if (!data) {
        Logger()->warn("the success of order {} (product {}, code \"{}\") matches no product; kept to be granted later",
                       order, product, paycode);
        if (!entry)
            TheBook().orders.push_back(Order{order, product, paycode, 0, "unmatched", Now().secondsSinceEpoch()});
        else {
            // An entry already in the book keeps its multiplier, so the doubling promised at the
            // start survives. A new one is stored with 0, and the rules at the time of the grant
            // decide.
            entry->state = "unmatched";
            entry->product = product;
            entry->paycode = paycode;
        }
        // Saved but not acknowledged, so the server goes on listing the order until its product is
        // known.
        SaveBook();
        EndPurchase(PurchaseOutcome::PENDING, "");
        return;
    }
    if (data->IsOnetime && GlobalData::GD().HasPurchasedSku(data->id)) {
        Logger()->warn("order {} is for \"{}\", sold once and already owned; nothing is granted again", order,
                       data->sku);
        // Marked as granted although nothing is handed out, so that a repeat takes the short way
        // at the top.
        if (!entry) TheBook().orders.push_back(Order{order, product, "", 1, "granted", Now().secondsSinceEpoch()});
        else entry->state = "granted";
        SaveBook();
        EndPurchase(PurchaseOutcome::DECLINED, data->sku);
        Acknowledge(order);
        return;
    }
    // An order this device did not start (paid elsewhere, a lost book) is doubled by today's rules.
    const std::int32_t multiplier = entry && entry->multiplier > 0 ? entry->multiplier : (CanDouble(data->sku) ? 2 : 1);
    // An optional hook that is told the order and the step about to happen; Acknowledge calls it
    // in the same way.
    if (beforeStep) beforeStep(order, "grant");
    // Do not use entry after this call: Grant may add to the book, which can move its elements.
    if (!Grant(*data, order, multiplier)) {
        // Kept unacknowledged: the server delivers it again (at the latest at the next start).
        EndPurchase(PurchaseOutcome::PENDING, data->sku);
        return;
    }
    if (showText) showText(settings.successText);
    EndPurchase(PurchaseOutcome::GRANTED, data->sku);
    Acknowledge(order);
}

// Gives the contents, records the id and marks the order, all staged for one commit. False means
// that the commit did not land: the contents are already in memory, the order stays in "granting",
// and Deliver then tries only the commit again.
bool InAppBilling::Grant(const InAppPurchaseData& data, const std::string& order, std::int32_t multiplier) {
    // Records read for the first time save themselves at once: read them before the scope,
    // so nothing of the grant is committed on its own.
    GlobalData::GD();
    ShopSaveData::Load();
    DealData::Load();
    ShopSaveData::OneCommit together;
    for (const auto& entry : data.itemPackData)
        InventoryController::GiveItem(entry.item, Multiplied(multiplier, entry.count));
    if (data.chests > 0) InventoryController::GiveItem(Item::BASIC_LOOT_BOX, Multiplied(multiplier, data.chests));
    if (data.gems > 0) GemController::GiveGems(Multiplied(multiplier, data.gems), "Purchase Gems");
    if (data.disableAds) HasDisabledAds = true;
    if (data.infinityPack) HasInfinityPack = true;
    // Remembered before SetCurOffsku picks another offer further down.
    const bool wasDiscountProduct = data.sku == _curoffsku;
    AddSkuValue(data.id, true);
    if (wasDiscountProduct) {
        // Buying the discounted product uses up the offer, so a new deal period begins and a new
        // product is picked.
        DealData::StartNew();
        DealData::Stage();
        SetCurOffsku(true);
    }
    // Granted only once the commit has landed: a mark set before would let a failed commit
    // acknowledge (and so lose) a paid order.
    Order* entry = FindOrder(order);
    if (entry) {
        entry->state = kGranting;
        // Keeps the multiplier that was really used in the book beside the order.
        entry->multiplier = multiplier;
    } else {
        TheBook().orders.push_back(Order{order, data.id, "", multiplier, kGranting, Now().secondsSinceEpoch()});
    }
    // Has to come after the mark is set, because it writes a "granting" order as granted and that
    // text belongs in the commit below.
    StageBook();
    // The contents, the bought id, the deal and the order's mark: one commit.
    together.CommitWith([] {
        // Staged without a commit of its own, so the bought id cannot land apart from the
        // contents.
        GlobalData::GD().Saveglobalkey(false);
        g_commitOk = Commit("a purchase");
    });
    if (!g_commitOk) {
        Logger()->error("the grant of order {} was not saved; it is tried again", order);
        return false;
    }
    // The entry exists in either case by now. It is looked up again because the pointer above is
    // null when the order was only just added.
    FindOrder(order)->state = "granted";
    return true;
}

// Tells the server that the order is finished here; the book is changed only when it confirms.
// After a failure a granted order stays as it is, and a later Reconcile sends this again.
void InAppBilling::Acknowledge(const std::string& order) {
    if (order.rfind("dev-", 0) == 0) return;
    if (beforeStep) beforeStep(order, "acknowledge");
    ++inFlight_;
    Send(platform::HttpMethod::Post, "/orders/" + order + "/ack", Json{{"wallet", settings.wallet}},
         [order](const Answer& answer) {
             --inFlight_;
             if (!answer.ok) {
                 Logger()->warn("acknowledging {} failed ({}); the next start does it", order, answer.error);
                 return;
             }
             const Order* entry = FindOrder(order);
             // Worked out before the order is dropped, since its state goes with it.
             const bool granted = (entry && entry->state == "granted") || IsSettled(order);
             if (entry && entry->state == "unmatched") return;  // never closed before it is granted
             DropOrder(order);
             // Only a granted order is remembered as settled; a declined or cancelled one leaves
             // no trace.
             if (granted && !IsSettled(order)) {
                 TheBook().settled.push_back(order);
                 while (TheBook().settled.size() > kSettledKept) TheBook().settled.pop_front();
             }
             SaveBook();
         });
}

// Brings book and server together: first the kept successes that can be matched now, then the
// server's open orders, and last the orders it no longer lists.
void InAppBilling::Reconcile() {
    init();
    // Successes kept while their product was unknown: the shop data may be here now.
    for (const Order& kept : std::vector<Order>(TheBook().orders))
        if (kept.state == "unmatched" && kept.product >= 0 && InAppPurchaseData::GetPurchaseDataOfSkuidx(kept.product))
            Deliver(kept.order, kept.product, kept.paycode);
    // Only orders already in the book when the list is asked for can be missing from it.
    std::vector<std::string> known;
    // An order opened while the request is under way is not in this list, so its absence from the
    // answer does not get it dropped.
    for (const Order& o : TheBook().orders) known.push_back(o.order);
    ++inFlight_;
    Send(platform::HttpMethod::Get, "/orders?wallet=" + platform::percentEncode(settings.wallet), Json(),
         [known = std::move(known)](const Answer& answer) {
             --inFlight_;
             const auto open = answer.ok ? ListedOrders(answer.body) : std::nullopt;
             // An unreadable answer must not pass for an empty list, or the pending orders would
             // be dropped as closed.
             if (!open) {
                 Logger()->warn("the store's open orders could not be read: {}", answer.error);
                 return;
             }
             std::vector<std::string> listed;
             const std::int64_t t = Now().secondsSinceEpoch();
             for (const ListedOrder& o : *open) {
                 const std::string& id = o.order;
                 listed.push_back(id);
                 const std::string& status = o.status;
                 const Order* entry = FindOrder(id);
                 // Covers a payment whose answer was lost, a grant whose commit failed and one
                 // that was never acknowledged; Deliver tells them apart by the book.
                 if (status == "approved") Deliver(id, o.product, "");
                 else if (status == "declined" || status == "cancelled") {
                     if (entry) {
                         // Dropped and saved before the acknowledgement, as after a declined
                         // payment.
                         DropOrder(id);
                         SaveBook();
                     }
                     Acknowledge(id);
                 } else if (status == "created" &&
                            (!entry || (entry->state == "pending" && t - entry->startedAt > kUnpaidGiveUpSeconds))) {
                     // An unpaid order with no entry here is closed at once, a pending one only
                     // when its time is up: started at second 1000, it is kept at 1600 and closed
                     // from 1601 on.
                     Acknowledge(id);  // never paid: closing it cancels it
                 }
             }
             // Pending orders the server no longer lists were closed there.
             bool changed = false;
             // Goes through a copy, because the loop drops orders from the book itself.
             for (const Order& o : std::vector<Order>(TheBook().orders)) {
                 if (std::find(listed.begin(), listed.end(), o.order) != listed.end() ||
                     std::find(known.begin(), known.end(), o.order) == known.end())
                     continue;
                 // A pending order goes without a grant, and a granted one whose acknowledgement
                 // evidently arrived becomes settled. Orders in "granting" or "unmatched" stay,
                 // since their contents are still owed to the player.
                 if (o.state == "pending") {
                     DropOrder(o.order);
                     changed = true;
                 } else if (o.state == "granted") {
                     DropOrder(o.order);
                     if (!IsSettled(o.order)) TheBook().settled.push_back(o.order);
                     changed = true;
                 }
             }
             // One save covers all the changes of the loop, and none is made when nothing changed.
             if (changed) SaveBook();
         });
}

}  // namespace ardenfall
