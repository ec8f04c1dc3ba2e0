#include <gtest/gtest.h>

#include "core/platform/ServerHost.h"
#include "core/service/ServiceRequest.h"
#include "core/session/Login.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedUi.h"

namespace tl {
namespace {

using Boxes = std::vector<ScriptedUi::Box>;

struct LoginRequestTest : ::testing::Test {
    test::ScriptedHttpServer server;
    ScriptedUi ui;
    test::ScopedServerHost host{server.host()};
};

TEST_F(LoginRequestTest, ProbesThenSendsTheLoginWithServiceCredentials) {
    server.reply("/tradeloom/app/login.asp", "0");
    EXPECT_EQ(loginRequest("ann", "p&ss #1"), kLoginOk);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].line, "GET /");
    EXPECT_EQ(requests[0].authorization, "");
    EXPECT_EQ(requests[1].line, "GET /tradeloom/app/login.asp?username=ann&password=p%26ss%20%231");
    EXPECT_EQ(requests[1].authorization, "Basic emV5YW46dmV4aWwmcW8=");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(LoginRequestTest, ReplyTextsAreComparedExactly) {
    const std::pair<const char*, int> cases[] = {
        {"0", kLoginOk},          {"-1", kLoginUnknownUser},   {"-2", kLoginMismatch},
        {"0 ", kLoginOtherReply}, {"0\r\n", kLoginOtherReply}, {"", kLoginOtherReply},
        {"OK", kLoginOtherReply}};
    for (const auto& [reply, code] : cases) {
        server.reply("/tradeloom/app/login.asp", reply);
        EXPECT_EQ(loginRequest("", ""), code) << '"' << reply << '"';
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(LoginRequestTest, UnreachableServerShowsConnectionErrorAndSendsNoLogin) {
    host.set(test::deadHost());
    EXPECT_EQ(loginRequest("ann", "pw"), kLoginUnreachable);
    EXPECT_EQ(ui.boxes(), (Boxes{{kNetworkErrorCaption, kNetworkErrorText}}));
}

TEST_F(LoginRequestTest, LoginRequestThatFailsAfterTheProbeCountsAsAMismatch) {
    // The probe is answered, then the login request times out.
    server.handle("/tradeloom/app/login.asp", [](const test::ScriptedHttpServer::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return std::string("0");
    });
    const test::ScopedRequestTimeouts quick(
        {std::chrono::milliseconds(500), std::chrono::milliseconds(300)});
    EXPECT_EQ(loginRequest("ann", "pw"), kLoginMismatch);
    EXPECT_EQ(ui.boxes(), (Boxes{{kErrorCaption, kConnectionErrorText}}));
}

}  // namespace
}  // namespace tl
