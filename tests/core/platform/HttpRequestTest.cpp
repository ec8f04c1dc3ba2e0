#include <gtest/gtest.h>

#include <optional>
#include <string_view>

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

// A judged exchange hands back every status, posts its body whole, follows no redirect and
// fails rather than take more than its largest reply.
TEST(HttpRequest, AnExchangeReturnsTheStatusAndBoundsItsReply) {
    test::ScriptedHttpServer server;
    server.reply("/missing", "gone", "text/plain", 404);
    server.redirect("/moved", "/x");
    server.handle("/x", [](const test::ScriptedHttpServer::Request& request) {
        return "got " + std::to_string(request.body.size());
    });
    const std::string base = "http://" + server.host();
    const std::string body("\0\xFF" "binary", 8);
    struct Case {
        const char* path;
        std::optional<std::string_view> post;
        std::size_t largest;
        long status;
        std::string reply;  // empty with status 0: the exchange fails
    };
    const Case cases[] = {
        {"/x", body, 64, 200, "got 8"},
        {"/x", std::nullopt, 64, 200, "got 0"},
        {"/missing", body, 64, 404, "gone"},
        {"/moved", std::nullopt, 64, 302, ""},
        {"/x", body, 4, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpCall call{
            .address = base + c.path, .postBody = c.post, .largestReply = c.largest};
        if (c.status == 0) {
            EXPECT_THROW(exchange(call), RequestError);
            continue;
        }
        const HttpReply reply = exchange(call);
        EXPECT_EQ(reply.status, c.status);
        if (c.status != 302) {
            EXPECT_EQ(reply.body, c.reply);
        }
    }
    const auto requests = server.requests();
    EXPECT_EQ(requests.front().line.substr(0, 7), "POST /x");
    EXPECT_EQ(requests.front().body, body);
    EXPECT_THROW(exchange({.address = "http://" + test::deadHost() + "/"}), RequestError);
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
