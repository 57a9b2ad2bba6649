// The WeChat side panel's customer-service page against our publisher server: which texts
// go out as report 7777, how far apart, and that the page says "sent" only when the report
// server took the text (a refusal keeps the text for another try).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "services/ads/share_manager.h"
#include "tests/services/publisher_fixture.h"

using namespace ardenfall;
using services_test::PublisherLayer;

namespace {

class CustomerService : public PublisherLayer {};

TEST_F(CustomerService, FeedbackIsToldAsSentOnlyWhenTheServerTookIt) {
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    QvCallback::CreateQvAdvBg();
    ShareManager* panel = ShareManager::Instance;
    ASSERT_NE(panel, nullptr);
    panel->JumpService();
    ASSERT_TRUE(panel->Servicego->active);
    ServiceManager& page = panel->service;
    ASSERT_NE(page.input, nullptr);

    const std::string ten = "一二三四五六七八九十";
    const std::string eleven = ten + "!";
    struct Step {
        const char* what;
        std::string text;
        int minutesLater;
        const char* fault;  // on the report route, "" none
        bool reported;
        std::string field, status;
    };
    const std::vector<Step> steps = {
        {"ten characters are too few", ten, 0, "", false, ten, ""},
        {"a refused report keeps the text", eleven, 0, "refuse", true, eleven, ServiceManager::kNotSent},
        {"an error page with 200 is no delivery", eleven, 0, "malformed:html", true, eleven, ServiceManager::kNotSent},
        {"the retry goes through", eleven, 0, "", true, ServiceManager::kSent, ""},
        {"a second text within 600 s", eleven + "again", 9, "", false, eleven + "again", ""},
        {"past 600 s", eleven + "again", 2, "", true, ServiceManager::kSent, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        clockNow.minute += s.minutesLater;
        server->clearFaults();
        const std::string fault = s.fault;
        if (fault == "refuse") server->setFault("report", {ardenfall_tools::PublisherFault::Refuse, 0, ""});
        if (fault == "malformed:html")
            server->setFault("report", {ardenfall_tools::PublisherFault::Malformed, 0, "html"});
        server->clearRequests();
        page.input->setText(s.text);
        page.status->text.clear();
        page.SaveService(*panel);
        ASSERT_TRUE(Settle());
        world.step(0.02f);
        const auto r = Reports();
        ASSERT_EQ(r.size(), s.reported ? 1u : 0u);
        if (s.reported) {
            EXPECT_EQ(Value(r[0], "action"), "7777");
            EXPECT_EQ(Value(r[0], "remark"), s.text);
        }
        EXPECT_EQ(page.input->text(), s.field);
        EXPECT_EQ(page.status->text, s.status);
    }
    // The field takes 500 characters at most, so the query stays short.
    clockNow.minute += 20;
    page.input->setText(std::string(501, 'x'));
    EXPECT_EQ(page.input->text(), std::string(500, 'x'));
}

}  // namespace
