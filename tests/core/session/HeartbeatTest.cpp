#include <gtest/gtest.h>

#include "core/platform/ServerHost.h"
#include "core/session/Heartbeat.h"
#include "support/ScriptedHttpServer.h"

namespace tl {
namespace {

TEST(Heartbeat, FirstBeatGoesOutAtOnceThenEveryPeriodWithServiceCredentials) {
    test::ScriptedHttpServer server;
    setServerHost(server.host());
    {
        Heartbeat beat("ann lee", std::chrono::milliseconds(50));
        ASSERT_TRUE(server.waitForRequests(3, 5000));
    }
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].line, "GET /RUViviride/RUViviride.asmx/HearBeat?Username=ann%20lee");
    EXPECT_EQ(requests[0].authorization, "Basic emV5YW46dmV4aWwmcW8=");
    setServerHost("");
}

TEST(Heartbeat, SurvivesADeadServerAndReachesItWhenItComesBack) {
    setServerHost(test::deadHost());
    Heartbeat beat("ann", std::chrono::milliseconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // several failed beats
    test::ScriptedHttpServer server;
    setServerHost(server.host());
    EXPECT_TRUE(server.waitForRequests(1, 5000));
    setServerHost("");
}

}  // namespace
}  // namespace tl
