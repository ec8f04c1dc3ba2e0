#include <gtest/gtest.h>

#include "core/platform/HttpRequest.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedHttpServer.h"

namespace tl {
namespace {

TEST(HttpRequest, StyleAReturnsTheBodyOfASuccessAndFailsOnAnErrorStatus) {
    test::ScriptedHttpServer server;
    const struct {
        int status;
        bool fails;
    } cases[] = {{200, false}, {204, false}, {399, false}, {400, true}, {404, true}, {500, true}};
    for (const auto& c : cases) {
        server.reply("/x", "<page/>", "text/plain", c.status);
        const std::string address = "http://" + server.host() + "/x";
        if (c.fails)
            EXPECT_THROW(fetchText(address, std::nullopt), RequestError) << c.status;
        else
            EXPECT_EQ(fetchText(address, std::nullopt), c.status == 204 ? "" : "<page/>")
                << c.status;
    }
    // Style B only needs an answer: an error page is still one.
    EXPECT_NO_THROW(sendRequest(server.host(), "/missing"));
}

TEST(HttpRequest, StyleAFollowsAtMostFiveRedirects) {
    test::ScriptedHttpServer server;
    server.reply("/r0", "done");
    for (int hop = 1; hop <= 6; ++hop)
        server.redirect("/r" + std::to_string(hop), "/r" + std::to_string(hop - 1));
    const std::string base = "http://" + server.host();
    EXPECT_EQ(fetchText(base + "/r1", std::nullopt), "done");
    EXPECT_EQ(fetchText(base + "/r5", std::nullopt), "done");
    EXPECT_THROW(fetchText(base + "/r6", std::nullopt), RequestError);
}

TEST(HttpRequest, StyleASendsBasicAuthOnlyWhenGiven) {
    test::ScriptedHttpServer server;
    server.reply("/x", "hello");
    EXPECT_EQ(fetchText("http://" + server.host() + "/x", BasicAuth{"zeyan", "vexil&qo"}), "hello");
    EXPECT_EQ(fetchText("http://" + server.host() + "/x", std::nullopt), "hello");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].authorization, "Basic emV5YW46dmV4aWwmcW8=");
    EXPECT_EQ(requests[1].authorization, "");
}

TEST(HttpRequest, StyleBSendsThePathAsWrittenAndFailsOnADeadHost) {
    test::ScriptedHttpServer server;
    sendRequest(server.host(), "//tradeLoom//index.html");
    EXPECT_EQ(server.targets(), std::vector<std::string>{"//tradeLoom//index.html"});
    EXPECT_THROW(sendRequest(test::deadHost(), "/"), RequestError);
    EXPECT_THROW(fetchText("http://" + test::deadHost() + "/", std::nullopt), RequestError);
}

TEST(HttpRequest, AServerThatNeverAnswersTimesOut) {
    test::ScriptedHttpServer server;
    server.handle("/slow", [](const test::ScriptedHttpServer::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return std::string("late");
    });
    const test::ScopedRequestTimeouts quick(
        {std::chrono::milliseconds(500), std::chrono::milliseconds(300)});
    EXPECT_THROW(fetchText("http://" + server.host() + "/slow", std::nullopt), RequestError);
}

}  // namespace
}  // namespace tl
