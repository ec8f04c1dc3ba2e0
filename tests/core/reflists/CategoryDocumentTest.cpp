#include <gtest/gtest.h>

#include "core/platform/ServerHost.h"
#include "core/reflists/CategoryDocument.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempProgramDirectory.h"

namespace tl {
namespace {

using Names = std::vector<std::string>;

// Every (element, parent) pair the reader walks, in order.
std::vector<std::pair<std::string, std::string>> walk(CategoryDocument& document) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (int at = 0; at < document.Count(); ++at) {
        document.NextElement();
        seen.emplace_back(document.ElementName(), document.ParentName());
    }
    return seen;
}

TEST(CategoryDocumentTest, WalksEveryElementOfAFileInDocumentOrder) {
    test::TempProgramDirectory home;
    home.write("tree.xml", "<root attr=\"x\"><Antiques>text<Furniture/></Antiques><Toys/></root>");
    CategoryDocument document;
    ASSERT_TRUE(document.LoadFile(home.path() + "tree.xml"));
    EXPECT_EQ(document.Count(), 4);
    EXPECT_EQ(
        walk(document),
        (std::vector<std::pair<std::string, std::string>>{
            {"root", ""}, {"Antiques", "root"}, {"Furniture", "Antiques"}, {"Toys", "root"}}));
    document.NextElement();  // past the end: nothing current
    EXPECT_EQ(document.ElementName(), "");
}

TEST(CategoryDocumentTest, MissingOrMalformedFileIsNotLoadedAndForgetsTheOldOne) {
    test::TempProgramDirectory home;
    home.write("good.xml", "<root><A/></root>");
    home.write("bad.xml", "<root><A></root>");
    CategoryDocument document;
    ASSERT_TRUE(document.LoadFile(home.path() + "good.xml"));
    EXPECT_FALSE(document.LoadFile(home.path() + "bad.xml"));
    EXPECT_EQ(document.Count(), 0);
    EXPECT_FALSE(document.LoadFile(home.path() + "missing.xml"));
    EXPECT_EQ(document.Count(), 0);
}

struct ClubListTest : ::testing::Test {
    test::ScriptedHttpServer server;
    test::ScopedServerHost host{server.host()};

    // The club service's reply: its payload escaped inside the "string" wrapper.
    std::string wrapped(const std::string& escapedPayload) const {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<string xmlns=\"http://" +
               server.host() + "/\">" + escapedPayload + "</string>";
    }
};

TEST_F(ClubListTest, UnwrapsTheServiceReplyAndListsTheClubsAfterTheCount) {
    server.reply("/RUViviride/clubs.asmx/ListClubs",
                 wrapped("&lt;Clubs&gt;&lt;Count&gt;3&lt;/Count&gt;&lt;Club&gt;Stamp "
                         "Collectors&lt;/Club&gt;&lt;Club&gt;Vintage Radios&lt;/Club&gt;"
                         "&lt;Club&gt;Quilters&lt;/Club&gt;&lt;/Clubs&gt;"));
    CategoryDocument document;
    ASSERT_TRUE(document.LoadClubs());
    EXPECT_EQ(walk(document).front(), (std::pair<std::string, std::string>{"categories", ""}));
    EXPECT_EQ(document.ClubNames(), (Names{"Stamp Collectors", "Vintage Radios", "Quilters"}));

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].line, "GET /RUViviride/clubs.asmx/ListClubs");
    EXPECT_EQ(server.requests()[0].authorization, "Basic emV5YW46dmV4aWwmcW8=");  // zeyan:vexil&qo
}

TEST_F(ClubListTest, ClubsWithOnlyTheCountOrNoClubsElementGiveNoNames) {
    server.reply("/RUViviride/clubs.asmx/ListClubs",
                 wrapped("&lt;Clubs&gt;&lt;Count&gt;0&lt;/Count&gt;&lt;/Clubs&gt;"));
    EXPECT_EQ(loadClubNames(), Names{});
    server.reply("/RUViviride/clubs.asmx/ListClubs", wrapped("&lt;Clubs/&gt;"));
    EXPECT_EQ(loadClubNames(), Names{});
    server.reply("/RUViviride/clubs.asmx/ListClubs", wrapped("&lt;Other&gt;x&lt;/Other&gt;"));
    EXPECT_EQ(loadClubNames(), Names{});
}

TEST_F(ClubListTest, AnUnloadableReplyOrAFailedRequestGivesFalse) {
    server.reply("/RUViviride/clubs.asmx/ListClubs", "Service Unavailable");
    CategoryDocument document;
    EXPECT_FALSE(document.LoadClubs());
    EXPECT_EQ(document.Count(), 0);
    EXPECT_EQ(loadClubNames(), std::nullopt);

    // A wrapper naming another host is left as it is; its end tag then no longer matches.
    server.reply("/RUViviride/clubs.asmx/ListClubs",
                 "<string xmlns=\"http://elsewhere/\">&lt;Clubs/&gt;</string>");
    EXPECT_FALSE(document.LoadClubs());

    host.set(test::deadHost());
    EXPECT_FALSE(document.LoadClubs());
    EXPECT_EQ(loadClubNames(), std::nullopt);
}

}  // namespace
}  // namespace tl
