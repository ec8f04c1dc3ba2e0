#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/platform/ServerHost.h"
#include "core/session/Heartbeat.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedHttpServer.h"
#include "support/WaitFor.h"

namespace tl {
namespace {

TEST(Heartbeat, FirstBeatGoesOutAtOnceThenEveryPeriodWithServiceCredentials) {
    test::ScriptedHttpServer server;
    test::ScopedServerHost host(server.host());
    {
        Heartbeat beat("ann lee", std::chrono::milliseconds(50));
        ASSERT_TRUE(server.waitForRequests(3, 5000));
    }
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].line, "GET /RUViviride/RUViviride.asmx/HearBeat?Username=ann%20lee");
    EXPECT_EQ(requests[0].authorization, "Basic emV5YW46dmV4aWwmcW8=");
}

TEST(Heartbeat, SurvivesADeadServerAndReachesItWhenItComesBack) {
    test::ScopedServerHost host(test::deadHost());
    Heartbeat beat("ann", std::chrono::milliseconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // several failed beats
    test::ScriptedHttpServer server;
    host.set(server.host());
    EXPECT_TRUE(server.waitForRequests(1, 5000));
}

TEST(Heartbeat, StoppingAbandonsABeatInFlight) {
    std::atomic<bool> released = false;
    test::ScriptedHttpServer server;
    server.handle("/RUViviride/RUViviride.asmx/HearBeat", [&](const auto&) {
        test::waitFor([&] { return released.load(); }, std::chrono::seconds(3));
        return std::string();
    });
    test::ScopedServerHost host(server.host());
    auto beat = std::make_unique<Heartbeat>("ann", std::chrono::milliseconds(50));
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto stopping = std::chrono::steady_clock::now();
    beat.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(1500));
    released = true;
}

}  // namespace
}  // namespace tl
