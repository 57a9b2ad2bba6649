// The game installs the store's side of host purchases and routes the host's purchase and
// mini-game messages to the bridge: nothing here reaches the bridge only through a test's fake.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "services/js_call.h"
#include "services/qv_callback.h"

using namespace ardenfall;

TEST(PublisherWiring, TheGameInstallsHostPurchasesAndMessageRoutes) {
    engine::ResetAll();
    engine::World world;
    world.makeCurrent();
    QvCallback::purchaseHooks = {};
    InAppBilling::init();
    const auto& hooks = QvCallback::purchaseHooks;
    ASSERT_TRUE(hooks.priceOf && hooks.paycodeOf && hooks.grant && hooks.failed && hooks.tell);
    EXPECT_FALSE(hooks.priceOf(999999).has_value());
    for (std::int32_t id = 0; id < 64; ++id)
        if (InAppPurchaseData::GetPurchaseDataOfSkuidx(id)) {
            ASSERT_TRUE(hooks.priceOf(id).has_value()) << id;
            EXPECT_EQ(*hooks.priceOf(id), InAppBilling::GetPurchasePriceOfid(id, false)) << id;
            EXPECT_EQ(hooks.paycodeOf(id), InAppBilling::GetPaycode(id)) << id;
        }

    // The publisher start-up routes the host's messages: a result of a declined purchase
    // reaches the bridge and clears its lock.
    QvCallback::InitQvPrefab();
    QvCallback::IsPurchaseing = true;
    QvCallback::PostHostMessage({"QvPrefab", "SavePurchaseData", "ord1#5#0"});
    QvCallback::PostHostMessage({"JSCall", "UpdateWxState", "2"});
    EXPECT_EQ(QvCallback::DispatchHostMessages(), 2);
    EXPECT_FALSE(QvCallback::IsPurchaseing);
    EXPECT_EQ(JSCall::WxState(), 2);
    engine::ResetAll();
}
