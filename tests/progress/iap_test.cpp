// Paid products bought through the real local store server: grants once per order, doubled
// by the rules in force when the payment started; declines, time-outs, cut connections and a
// crashed store; the same success delivered twice; successes that match no product; the game
// killed between the store's success and the grant; entitlements across a restart.
#include "progress/iap.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include <gtest/gtest.h>

#include "progress/deal_data.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"
#include "tests/platform/write_lock.h"
#include "tests/progress/store_fixture.h"
#include "tests/support/log_capture.h"

namespace shop_test {
namespace {

using store_test::PumpUntil;
using store_test::StoreServerProcess;

engine::DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return {year, month, day, hour, minute, second};
}
// 2026-12-30 is a Wednesday; 2027-01-01 a Friday.
const engine::DateTime kWednesday = At(2026, 12, 30, 10, 0);

// Fields not given here keep their defaults, so a product doubles, disables ads or sells once only
// where Products() sets that flag. Prices are in yuan, while the store server counts in
// hundredths: a price of 6 is an order amount of 600.
InAppPurchaseData Product(std::int32_t id, std::string sku, float price, std::int32_t gems) {
    InAppPurchaseData p;
    p.id = id;
    p.sku = std::move(sku);
    p.RbmValue = price;
    p.gems = gems;
    return p;
}

// Each product exercises another kind of grant: 1 can be doubled by all three rules, 7 is a
// one-time entitlement, 8 adds gems, chests and a second entitlement, 12 gives items only. Only 8
// has a discount price, which is why the deal must pick it; a second discounted product would make
// the deal tests depend on the draw.
std::vector<InAppPurchaseData> Products() {
    InAppPurchaseData gems = Product(1, "sku_gems_60", 6, 60);
    gems.AllowFirstDouble = gems.AllowHolidayDouble = gems.AllowWeeklyDouble = true;
    InAppPurchaseData noAds = Product(7, "sku_no_ads", 18, 0);
    noAds.IsOnetime = noAds.disableAds = true;
    InAppPurchaseData pack = Product(8, "sku_disable_ads_pack", 45, 300);
    pack.OffRbmValue = 25;
    pack.IsOnetime = pack.disableAds = pack.infinityPack = true;
    pack.chests = 2;
    InAppPurchaseData items = Product(12, "sku_heal_pack", 12, 0);
    items.itemPackData = {{Item::HEAL, 3}};
    return {gems, noAds, pack, items};
}

// Built from Products() so that the game and the server agree on ids, skus and prices. A product
// added there is for sale on both sides without a change here.
std::vector<StoreServerProcess::Product> Catalogue() {
    std::vector<StoreServerProcess::Product> list;
    for (const InAppPurchaseData& p : Products()) list.push_back({p.id, p.sku, p.RbmValue, p.OffRbmValue, p.IsOnetime});
    return list;
}

// Runs the billing code against a store server in a process of its own. Tests steer time through
// `clock` and read results from `shown` (texts for the player) and `outcomes` (how each purchase
// ended). Answers are handled only while PumpUntil() runs, so a test can act between a request and
// its answer.
class IapTest : public ShopStores {
protected:
    // The server's old state file goes before Start(), so that no earlier orders or balances are
    // picked up; the tests count on a wallet that begins at 100000. Wire() is last because it
    // needs the url of the running server. The channel and the settings are process-wide, so they
    // are saved here for TearDown() to put back.
    void SetUp() override {
        test::LogCapture();
        ShopStores::SetUp();
        shop.inAppPurchaseData = Products();
        ShopData::Adopt(&shop);
        savedChannel = QvCallback::Channel;
        QvCallback::Channel = "test";
        savedSettings = InAppBilling::settings;
        std::filesystem::remove(server.state());
        ASSERT_TRUE(server.Start());
        Wire();
    }
    void TearDown() override {
        InAppBilling::Reset();
        DealData::Reset();
        InAppBilling::settings = savedSettings;
        QvCallback::Channel = savedChannel;
        server.Kill();
        std::filesystem::remove_all(dir);
        ShopStores::TearDown();
    }
    // What a start of the game sets up.
    void Wire() {
        // Both resets come before the hooks are set, so that the hooks below belong to the new
        // start. They capture `this` and must not be called once the fixture is gone.
        InAppBilling::Reset();
        DealData::Reset();
        InAppBilling::settings.serverUrl = server.url();
        // Both clocks read the member when they are called, so assigning `clock` moves the time
        // for billing and deals together, also in the middle of a purchase.
        InAppBilling::now = [this] { return clock; };
        DealData::now = [this] { return clock; };
        // A fixed draw keeps the choice of the deal the same in each run.
        DealData::draw = [] { return 0.5f; };
        InAppBilling::showText = [this](const std::string& text) { shown.push_back(text); };
        InAppBilling::PurchaseEnded.add(
            [this](PurchaseOutcome outcome, const std::string&) { outcomes.push_back(outcome); });
    }
    // What was saved is still there afterwards and what was only in memory is lost. `shown` and
    // `outcomes` are not cleared, so a count of shown texts spans the restart.
    void NextStart() {
        Restart();
        Wire();
    }
    // Only the player's side starts afresh. The server keeps running with its balances and its
    // mode, and `clock` stays where it was, so loops over cases must set or restore these
    // themselves.
    void NewPlayer() {
        Fresh();
        Wire();
        shown.clear();
        outcomes.clear();
    }
    // A failed ASSERT here leaves only this helper: the calling test is marked as failed but
    // carries on with its next line.
    void Settle() {
        ASSERT_TRUE(PumpUntil([] { return InAppBilling::RequestsInFlight() == 0; }));
    }
    // The return value of Purchase() is dropped; a test that cares about a refusal reads
    // LastOutcome() or calls Purchase() itself.
    void Buy(const std::string& sku) {
        InAppBilling::Purchase(sku, 0);
        Settle();
    }
    // Has the store deliver again what it still holds open, as a start of the game does. Orders
    // that were acknowledged or closed bring nothing.
    void Reconcile() {
        InAppBilling::Reconcile();
        Settle();
    }
    // Loads the save data first, because after NextStart() nothing has read it yet.
    static std::int32_t Gems() {
        ShopSaveData::Load();
        return GemController::Gems();
    }
    // Reads the stored record, not the memory. -1 means that no gems were ever saved, which a
    // plain 0 could not tell apart.
    std::int32_t SavedGems() { return Saved().value("gems", -1); }
    // With no outcome recorded this also gives REFUSED, so a check for REFUSED proves something
    // only after another outcome came before it.
    PurchaseOutcome LastOutcome() const { return outcomes.empty() ? PurchaseOutcome::REFUSED : outcomes.back(); }

    // The process id keeps test processes running side by side out of each other's directories.
    // Must stay declared before `server`, whose initializer uses it.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("iap_" + std::to_string(::getpid()));
    StoreServerProcess server{dir, Catalogue()};
    engine::DateTime clock = kWednesday;
    std::vector<std::string> shown;
    std::vector<PurchaseOutcome> outcomes;
    std::string savedChannel;
    IapSettings savedSettings;
};

// The product holds 60 gems, so 120 means doubled. The weekly rule begins on Friday at 17:00:00
// sharp: 16:59:59 still gives 60. An empty channel switches off even the first purchase's
// doubling.
TEST_F(IapTest, ASuccessGrantsOnceDoubledByTheRulesInForce) {
    struct Case {
        const char* what;
        engine::DateTime when;
        const char* channel;
        bool boughtBefore;
        bool holiday;
        std::int32_t gems;
    };
    const Case cases[] = {
        {"first purchase", kWednesday, "test", false, false, 120},
        {"first purchase, no channel code", kWednesday, "", false, false, 60},
        {"first purchase, the channel in review", kWednesday, "huawei", false, false, 60},
        {"second purchase", kWednesday, "test", true, false, 60},
        {"second purchase on a Saturday", At(2027, 1, 2, 11, 0), "test", true, false, 120},
        {"second purchase on a Friday before 17:00", At(2027, 1, 1, 16, 59, 59), "test", true, false, 60},
        {"second purchase on a Friday from 17:00", At(2027, 1, 1, 17, 0), "test", true, false, 120},
        {"second purchase on a holiday", kWednesday, "test", true, true, 120},
    };
    for (const Case& c : cases) {
        NewPlayer();
        QvCallback::Channel = c.channel;
        // On for all cases, yet only the "huawei" one loses its doubling: the review period counts
        // for certain channels, not for the game as a whole.
        InAppBilling::settings.inReviewPeriod = true;
        InAppBilling::settings.holidays.clear();
        // Holidays are keyed by month and day; this is the date of kWednesday, a day on which no
        // weekly doubling applies.
        if (c.holiday) InAppBilling::settings.holidays["12-30"] = "Year's end";
        std::int32_t before = 0;
        if (c.boughtBefore) {
            QvCallback::Channel = "";  // no doubling for the earlier one
            Buy("sku_gems_60");
            QvCallback::Channel = c.channel;
            before = Gems();
            ASSERT_EQ(before, 60) << c.what;
        }
        // Moved only after the earlier purchase, so that one is made on the plain Wednesday and
        // its 60 gems stay out of the difference checked below.
        clock = c.when;
        shown.clear();
        Buy("sku_gems_60");
        EXPECT_EQ(LastOutcome(), PurchaseOutcome::GRANTED) << c.what;
        EXPECT_EQ(Gems() - before, c.gems) << c.what;
        EXPECT_EQ(SavedGems(), Gems()) << c.what << ": the grant is committed";
        EXPECT_EQ(shown, std::vector<std::string>{InAppBilling::settings.successText}) << c.what;
        EXPECT_TRUE(server.Open().empty()) << c.what << ": acknowledged";
        EXPECT_TRUE(InAppBilling::Orders().empty()) << c.what;
        clock = kWednesday;
    }
}

TEST_F(IapTest, ContentsOfEveryKindAreGrantedAndTheDiscountPriceIsPaidWhileTheDealRuns) {
    ASSERT_EQ(InAppBilling::GetCurOffSku(), "") << "nothing is picked before init";
    InAppBilling::init();
    ASSERT_EQ(InAppBilling::GetCurOffSku(), "sku_disable_ads_pack") << "the only product with a discount price";
    EXPECT_EQ(InAppBilling::GetPurchasePriceStr("sku_disable_ads_pack", true), "¥25");
    EXPECT_EQ(InAppBilling::GetPurchasePriceStr("sku_disable_ads_pack", false), "¥45");
    // A copy of the date, to compare with after the purchase has replaced the deal.
    const auto dealBefore = DealData::GetCurrentDeal()->dateCreated;

    // Five minutes into the deal, so the price is still 25 rather than 45, and the new deal's date
    // can be told from the old one.
    clock = At(2026, 12, 30, 10, 5);
    Buy("sku_disable_ads_pack");
    EXPECT_EQ(server.Balance(), 100000 - 2500);
    EXPECT_EQ(Gems(), 300) << "a product without doubling, also as a first purchase";
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 2);
    EXPECT_NE(DealData::GetCurrentDeal()->dateCreated, dealBefore) << "buying the discount product starts a new deal";
    EXPECT_EQ(DealData::GetCurrentDeal()->dateCreated, clock);

    Buy("sku_heal_pack");
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 3);
    NextStart();
    ShopSaveData::Load();
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 3);
    EXPECT_EQ(GemController::Gems(), 300);
    DealData::Load();
    EXPECT_EQ(DealData::GetCurrentDeal()->dateCreated, At(2026, 12, 30, 10, 5)) << "the renewed deal was saved";
}

// Covers a refusal for lack of money and one by the store's own decision. Both must leave the
// order closed on both sides, or a later Reconcile() would find it again.
TEST_F(IapTest, ADeclinedPaymentGrantsNothingAndClosesTheOrder) {
    struct Case {
        const char* what;
        const char* wallet;
        const char* mode;
    };
    for (const Case& c :
         {Case{"the wallet does not cover it", "poor", "normal"}, Case{"the store says no", "player", "decline"}}) {
        NewPlayer();
        InAppBilling::settings.wallet = c.wallet;
        // Set for each case, since NewPlayer() does not put the server's mode back.
        server.Mode(c.mode);
        const std::int64_t balance = server.Balance(c.wallet);
        Buy("sku_gems_60");
        EXPECT_EQ(LastOutcome(), PurchaseOutcome::DECLINED) << c.what;
        EXPECT_EQ(Gems(), 0) << c.what;
        EXPECT_TRUE(shown.empty()) << c.what;
        EXPECT_TRUE(InAppBilling::Orders().empty()) << c.what;
        EXPECT_TRUE(server.Open(c.wallet).empty()) << c.what << ": closed at the store";
        EXPECT_EQ(server.Balance(c.wallet), balance) << c.what;
        EXPECT_FALSE(InAppBilling::HavePayed()) << c.what;
    }
}

TEST_F(IapTest, APaymentWithoutAnAnswerIsGrantedOnceWhenTheStoreDeliversIt) {
    struct Case {
        const char* what;
        const char* mode;
    };
    for (const Case& c : {Case{"time-out", "delay"}, Case{"cut connection", "drop"}, Case{"crashed store", "crash"}}) {
        NewPlayer();
        // Shorter than the 1500 given to the server below, so in the "delay" case the client gives
        // up before the answer comes.
        InAppBilling::settings.requestTimeoutMs = 400;
        server.Mode(c.mode, 1500);
        Buy("sku_gems_60");
        EXPECT_EQ(LastOutcome(), PurchaseOutcome::PENDING) << c.what;
        EXPECT_EQ(Gems(), 0) << c.what;
        EXPECT_TRUE(shown.empty()) << c.what << ": no success is shown before the grant";
        ASSERT_EQ(InAppBilling::Orders().size(), 1u) << c.what;
        // Kept as a copy, because the order leaves the book once it is granted.
        const std::string order = InAppBilling::Orders()[0].order;
        EXPECT_EQ(InAppBilling::Orders()[0].state, "pending");

        if (std::string(c.mode) == "crash") {
            // Waits for the crash to be complete before starting again; the url is taken anew
            // because the settings still hold that of the dead process.
            EXPECT_EQ(server.WaitForExit(), 3);
            ASSERT_TRUE(server.Start());
            InAppBilling::settings.serverUrl = server.url();
        }
        // The store approves in its own time.
        ASSERT_TRUE(PumpUntil([&] {
            return server.Get("/orders/" + order + "?wallet=player").body.value("status", "") == "approved";
        })) << c.what;
        // The failure mode ends before Reconcile(), whose own requests would otherwise meet it
        // too.
        server.Mode("normal");
        Reconcile();
        EXPECT_EQ(Gems(), 120) << c.what << ": granted once, with the first purchase's doubling";
        EXPECT_EQ(shown.size(), 1u) << c.what;
        EXPECT_TRUE(server.Open().empty()) << c.what << ": acknowledged";
        Reconcile();
        EXPECT_EQ(Gems(), 120) << c.what;
        InAppBilling::settings.requestTimeoutMs = savedSettings.requestTimeoutMs;
    }
}

// The order id is what tells a repeated delivery from a new purchase. The paycode passed along is
// the product's id as text, "1" for the gems.
TEST_F(IapTest, TheSameSuccessDeliveredAgainGrantsNothingMore) {
    Buy("sku_gems_60");
    ASSERT_EQ(Gems(), 120);
    ASSERT_EQ(InAppBilling::SettledOrders().size(), 1u);
    const std::string order = InAppBilling::SettledOrders()[0];
    InAppBilling::PurchaseSucc(order, "1");
    Settle();
    Reconcile();
    EXPECT_EQ(Gems(), 120);
    NextStart();
    InAppBilling::PurchaseSucc(order, "1");
    Settle();
    EXPECT_EQ(Gems(), 120) << "the settled order ids are saved";
    EXPECT_EQ(shown.size(), 1u);

    // A one-time product is bought once.
    Buy("sku_no_ads");
    EXPECT_EQ(LastOutcome(), PurchaseOutcome::GRANTED);
    // The unchanged balance shows that the refused second purchase cost nothing.
    const std::int64_t balance = server.Balance();
    EXPECT_FALSE(InAppBilling::Purchase("sku_no_ads", 0));
    EXPECT_EQ(LastOutcome(), PurchaseOutcome::REFUSED);
    EXPECT_EQ(server.Balance(), balance);
    // ... and not granted again by a success of another order for it.
    Buy("sku_disable_ads_pack");
    const std::int32_t gems = Gems();
    // The game never opened this order, so the settled ids cannot stop it. Only the rule for
    // one-time products does; without it the pack's 300 gems would be added again.
    InAppBilling::PurchaseSucc("o500", "8");
    Settle();
    EXPECT_EQ(Gems(), gems);
}

TEST_F(IapTest, ASuccessMatchingNoProductIsKeptAndNeverShownAsASuccess) {
    // The log count is a running total, so it is compared with its value from before.
    const std::size_t logged = test::LogCounts().OfLogger("store");
    InAppBilling::PurchaseSucc("o77", "abc");
    Settle();
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(InAppBilling::Orders().size(), 1u);
    EXPECT_EQ(InAppBilling::Orders()[0].state, "unmatched");
    EXPECT_EQ(InAppBilling::Orders()[0].paycode, "abc");
    EXPECT_GT(test::LogCounts().OfLogger("store"), logged);
    NextStart();
    Reconcile();
    ASSERT_EQ(InAppBilling::Orders().size(), 1u) << "kept across a start, never dropped";

    // Paid while the game was away; the next start reconnects before the shop data is there.
    const auto order = server.Post("/orders", {{"wallet", "player"}, {"product", 1}, {"amount", 600}}).body;
    ASSERT_EQ(
        server.Post("/orders/" + order.value("order", "") + "/pay", {{"wallet", "player"}}).body.value("status", ""),
        "approved");
    NextStart();
    // Without shop data no product can be matched. The order must then stay open at the store,
    // since that is what brings it back in the second Reconcile().
    ShopData::Adopt(nullptr);
    Reconcile();
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(shown.empty()) << "nothing is shown before the grant";
    EXPECT_EQ(server.Open().size(), 1u) << "not acknowledged";
    ShopData::Adopt(&shop);
    Reconcile();
    EXPECT_EQ(Gems(), 120) << "granted once the shop data is loaded (a first purchase: doubled)";
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(server.Open().empty());
    Reconcile();
    EXPECT_EQ(Gems(), 120);
}

// The multiplier is fixed in Purchase() and stored with the order. A payment begun on Sunday night
// stays doubled on Monday (60 x 2 = 120), and one begun just before Friday 17:00 stays single
// (60).
TEST_F(IapTest, TheDoublingShownWhenThePaymentStartsIsTheOneGranted) {
    struct Case {
        const char* what;
        engine::DateTime started;
        engine::DateTime succeeded;
        std::int32_t gems;
    };
    const Case cases[] = {
        {"started Sunday 23:59:50, success Monday 00:00:10", At(2027, 1, 3, 23, 59, 50), At(2027, 1, 4, 0, 0, 10), 120},
        {"started Friday 16:59:55, success Friday 17:00:05", At(2027, 1, 1, 16, 59, 55), At(2027, 1, 1, 17, 0, 5), 60},
    };
    for (const Case& c : cases) {
        NewPlayer();
        // Uses up the first-purchase doubling without applying it, so only the weekly rule can
        // decide the purchase under test.
        QvCallback::Channel = "";
        Buy("sku_gems_60");  // the first purchase, undoubled
        QvCallback::Channel = "test";
        const std::int32_t before = Gems();
        clock = c.started;
        // Purchase() alone, without Settle(): nothing is pumped until the clock has moved, so the
        // success is handled at the later time.
        InAppBilling::Purchase("sku_gems_60", 0);
        clock = c.succeeded;  // the answers arrive only now
        Settle();
        EXPECT_EQ(Gems() - before, c.gems) << c.what;
        clock = kWednesday;
    }
}

TEST_F(IapTest, AClientKilledAfterTheStoresSuccessIsGrantedOnceAtTheNextStart) {
    struct Case {
        // The step the child is stopped in front of. Before "grant" nothing is saved yet, so the
        // restart finds 0 gems; before "acknowledge" the grant is already committed, so it finds
        // 120 and Reconcile() must only acknowledge.
        const char* killedBefore;
        std::int32_t gemsAtRestart;
    };
    for (const Case& c : {Case{"grant", 0}, Case{"acknowledge", 120}}) {
        NewPlayer();
        // Nothing of the parent's stores is shared with the child.
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Text still buffered at the fork would be written by both processes.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // The child opens stores of its own; the hook comes after this because a start sets
            // billing up anew.
            NextStart();
            InAppBilling::beforeStep = [out = fds[1], at = std::string(c.killedBefore)](const std::string&,
                                                                                        const std::string& step) {
                if (step != at) return;
                // One byte tells the parent that the step is reached. The child then holds still,
                // so the kill lands at exactly this point and no clean-up code runs.
                const char ready = 'k';
                if (write(out, &ready, 1) != 1) _exit(3);
                for (;;) pause();  // killed here
            };
            InAppBilling::Purchase("sku_gems_60", 0);
            // The condition is never true, so this pumps until the hook stops the child or 20
            // seconds are over. _exit() then skips the fixture's TearDown(), which would otherwise
            // stop the server the parent still uses.
            PumpUntil([] { return false; }, std::chrono::seconds(20));
            _exit(4);
        }
        // While the parent held the writing end open, read() would wait forever for a child that
        // ended without reaching the step; closed, it returns 0 and the assertion fails.
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << c.killedBefore << ": the child never got there";
        close(fds[0]);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before the parent opens the same stores; the next
        // check makes sure it died by the signal and did not exit by itself.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_EQ(server.Open().size(), 1u) << c.killedBefore << ": the store waits for the acknowledgement";
        NextStart();
        ASSERT_EQ(InAppBilling::Orders().size(), 1u) << c.killedBefore << ": the order was saved before the payment";
        EXPECT_EQ(InAppBilling::Orders()[0].multiplier, 2) << c.killedBefore;
        EXPECT_EQ(Gems(), c.gemsAtRestart) << c.killedBefore;
        Reconcile();
        EXPECT_EQ(Gems(), 120) << c.killedBefore;
        EXPECT_TRUE(server.Open().empty()) << c.killedBefore << ": acknowledged after the grant";
        EXPECT_EQ(InAppBilling::GethavePurchasedSku(), std::vector<std::int32_t>{1}) << c.killedBefore;
        NextStart();
        Reconcile();
        EXPECT_EQ(Gems(), 120) << c.killedBefore << ": exactly once";
    }
}

// The grant's commit fails (the storage refuses writes): the order is not marked granted,
// not acknowledged, and the store keeps it open. A delivery in the same run only tries the
// commit again (never a second grant); a run that ends first grants it at the next start.
TEST_F(IapTest, AGrantWhoseCommitFailsIsTriedAgainAndPaidOnce) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "tried again at the next start" : "tried again in the same run");
        NewPlayer();
        std::unique_ptr<platform_test::WriteLock> refused;
        // Takes the write lock at the first "grant" step only, so the order itself could still be
        // saved before it. The lock stays in `refused` until it is released below.
        InAppBilling::beforeStep = [&](const std::string&, const std::string& step) {
            if (step == "grant" && !refused) refused = std::make_unique<platform_test::WriteLock>(file);
        };
        Buy("sku_gems_60");
        ASSERT_TRUE(refused);
        EXPECT_EQ(LastOutcome(), PurchaseOutcome::PENDING);
        EXPECT_TRUE(shown.empty()) << "no success is shown for a grant that is not saved";
        EXPECT_EQ(server.Open().size(), 1u) << "not acknowledged";
        ASSERT_EQ(InAppBilling::Orders().size(), 1u);
        EXPECT_NE(InAppBilling::Orders()[0].state, "granted");
        // The hook refers to locals of this round and must not outlive it.
        InAppBilling::beforeStep = nullptr;
        Reconcile();  // delivered again while the writes are still refused
        EXPECT_EQ(server.Open().size(), 1u) << "still not acknowledged";
        // Read from memory without loading: the gems were added there once, while the stored
        // record still lacks them.
        EXPECT_EQ(GemController::Gems(), 120) << "delivered twice, granted once";
        refused->Release();
        if (restart) {
            NextStart();
            EXPECT_EQ(Gems(), 0) << "nothing of the grant was saved";
        }
        // Without a restart the 120 gems are already in memory and only the commit is made up for;
        // after a restart memory holds 0 and the whole grant is done anew. Both end at 120.
        Reconcile();
        EXPECT_EQ(Gems(), 120);
        EXPECT_EQ(SavedGems(), 120);
        EXPECT_TRUE(server.Open().empty()) << "acknowledged once saved";
        EXPECT_EQ(shown.size(), 1u);
        NextStart();
        Reconcile();
        EXPECT_EQ(Gems(), 120) << "exactly once";
    }
}

// The two flags live in memory only; init() sets them again from what was saved. Buying product 7
// must not bring the infinity pack, which belongs to product 8.
TEST_F(IapTest, EntitlementsSurviveARestart) {
    Buy("sku_no_ads");
    EXPECT_TRUE(InAppBilling::HasDisabledAds);
    EXPECT_FALSE(InAppBilling::HasInfinityPack);
    NextStart();
    EXPECT_FALSE(InAppBilling::HasDisabledAds) << "forgotten with the process";
    InAppBilling::init();
    EXPECT_TRUE(InAppBilling::HasDisabledAds);
    EXPECT_FALSE(InAppBilling::HasInfinityPack);

    Buy("sku_disable_ads_pack");
    NextStart();
    InAppBilling::init();
    EXPECT_TRUE(InAppBilling::HasDisabledAds);
    EXPECT_TRUE(InAppBilling::HasInfinityPack);
    EXPECT_FALSE(InAppBilling::CanUseSku("sku_disable_ads_pack")) << "sold once";
    EXPECT_TRUE(InAppBilling::HavePayed());
}

TEST_F(IapTest, OffersAndPricesFollowTheChannelTheProgressAndTheDeal) {
    // Lets each case decide whether ads are shown. It is a local object, so the port is
    // uninstalled below before it goes out of scope.
    struct AdsShown : PublisherPort {
        bool shown = true;
        bool IsSupportNoRewardAdv() const override { return shown; }
    } ads;
    InstallPublisherPort(&ads);
    struct Case {
        const char* what;
        const char* channel;
        bool adsShown;
        std::int32_t campaignLevel;  // -1: no campaign slot
        const char* sku;
        bool offered;
    };
    const Case cases[] = {
        {"no ads, early in the campaign", "test", true, 2, "sku_no_ads", false},
        {"no ads, later in the campaign", "test", true, 3, "sku_no_ads", true},
        {"no ads, no campaign yet", "test", true, -1, "sku_no_ads", false},
        {"no ads, while no ads are shown", "test", false, 3, "sku_no_ads", false},
        {"no ads on a channel without advertisement pay", "plam", true, -1, "sku_no_ads", true},
        {"above 30 yuan where big payments are off", "plam", true, 3, "sku_disable_ads_pack", false},
        {"above 30 yuan elsewhere", "test", true, 3, "sku_disable_ads_pack", true},
        {"an unknown product", "test", true, 3, "sku_nothing", false},
    };
    // "sku_no_ads" needs shown ads and campaign level 3: level 2, or no campaign, is too early.
    // The channel "plam" waives the campaign condition for it, but turns down the 45 yuan pack as
    // above 30.
    for (const Case& c : cases) {
        NewPlayer();
        if (c.campaignLevel >= 0) {
            // Written as saved text and followed by a start, so the level takes the way it takes
            // in the game: from the store through the campaign's own loading.
            plain->setString("campaign0", nlohmann::json{{"level", c.campaignLevel}}.dump());
            EXPECT_TRUE(GamePrefs::saveAll().ok());
            NextStart();
        }
        QvCallback::Channel = c.channel;
        ads.shown = c.adsShown;
        EXPECT_EQ(InAppBilling::CanUseSku(c.sku), c.offered) << c.what;
    }
    InstallPublisherPort(nullptr);

    QvCallback::Channel = "test";
    EXPECT_EQ(InAppBilling::GetPurchasePriceStr("sku_gems_60", false), "¥6");
    EXPECT_EQ(InAppBilling::GetPurchasePriceStr("sku_nothing", false), "");
    EXPECT_EQ(InAppBilling::GetPaycode(7), "sku_no_ads");
    // An unknown id gives "0", not an empty text.
    EXPECT_EQ(InAppBilling::GetPaycode(99), "0");
    // The last case left a deal begun at 10:00 by the test clock. It gives 25 now and 45 on a
    // channel without discounts; an hour later it has run out and the full price is back.
    EXPECT_EQ(InAppBilling::GetPurchasePriceOfid(8, true), 25.0f) << "the deal runs on the discount product";
    EXPECT_EQ(InAppBilling::GetPurchasePriceOfid(1, true), 6.0f) << "no discount on another product";
    QvCallback::Channel = "huawei";
    EXPECT_EQ(InAppBilling::GetPurchasePriceOfid(8, true), 45.0f) << "a channel without discounts";
    QvCallback::Channel = "test";
    clock = At(2026, 12, 30, 11, 0);
    EXPECT_EQ(InAppBilling::GetPurchasePriceOfid(8, true), 45.0f) << "the deal is over";
}

// The text breaks off in the middle of the list, as after an interrupted write. The last check
// comes after a purchase and another start, so neither may overwrite the copy kept aside.
TEST_F(IapTest, ADamagedOrderBookIsKeptAsideAndPurchasesGoOn) {
    plain->setString(InAppBilling::kOrdersKey, "{\"orders\": [");
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    NextStart();
    EXPECT_NO_THROW(InAppBilling::init());
    EXPECT_TRUE(InAppBilling::Orders().empty());
    Buy("sku_gems_60");
    EXPECT_EQ(Gems(), 120);
    NextStart();
    EXPECT_EQ(plain->getString(std::string(InAppBilling::kOrdersKey) + "_broken"), "{\"orders\": [");
}

}  // namespace
}  // namespace shop_test
