#include <optional>

#include "core/listings/COfflineItem.h"
#include "core/listings/ServerCopy.h"
#include "support/ListingFixture.h"

namespace tl::test {
namespace {

constexpr char kGetItem[] = "/RUViviride/RUViviride.asmx/GetItem";
constexpr char kOffline[] = "/tradeloom/app/offline.asp";

// The listing service's reply: the listing as escaped text inside the "string" wrapper.
std::string wrapped(const std::string& host, std::string payload) {
    std::string escaped;
    for (char c : payload) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return R"(<?xml version="1.0" encoding="utf-8"?>)"
           "\n"
           R"(<string xmlns="http://)" +
           host + R"(/">)" + escaped + "</string>";
}

std::string serverListing(const std::string& price, const std::string& codes) {
    return "<Product><titlebar>Product of the year</titlebar><price>" + price +
           "</price><paymentmethods>" + codes + "</paymentmethods><productid>42</productid>" +
           "</Product>";
}

using ServerCopyTest = ListingTest;

TEST_F(ServerCopyTest, TheServersCopyTakesTheFormsShape) {
    struct Case {
        const char* price;
        const char* codes;
        const char* storedPrice;
        const char* readable;
    };
    const Case cases[] = {
        {"0", "SM", "Free", "Money Order/Cashiers Check See Item Description "},
        {"-1.0000", "M", "Make Offer", "Money Order/Cashiers Check "},
        {"5.9900", "", "5.9900", ""},
        {"-1", "E", "-1", "PayPal "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        server.reply(kGetItem, wrapped(server.host(), serverListing(c.price, c.codes)), "text/xml");
        const std::optional<std::string> copy = fetchServerCopy("42");
        ASSERT_TRUE(copy);
        // The member's own word "Product" stays; only the root is spelled "product".
        EXPECT_EQ(*copy,
                  R"(<?xml version="1.0" encoding="utf-8"?>)" + styleSheetInstruction() +
                      "<product><titlebar>Product of the year</titlebar><price>" + c.storedPrice +
                      "</price><paymentmethods>" + c.readable +
                      "</paymentmethods><productid>42</productid><readablemethods>" + c.readable +
                      "</readablemethods><card></card><attachment></attachment>" + "</product>");
        CProductXml listing;
        ASSERT_EQ(listing.OpenDownloadedText("42", *copy), 1);
        EXPECT_EQ(listing.NextAttachment(), 0);
    }
    EXPECT_EQ(server.targets().front(), "/RUViviride/RUViviride.asmx/GetItem?itemNumber=42");
}

TEST_F(ServerCopyTest, NothingUsableFromTheServerIsNoCopy) {
    const std::optional<std::string> replies[] = {
        wrapped(server.host(), ""),  // what the server sends for an unknown id
        "Service unavailable",
        wrapped(server.host(), "<Product><titlebar>x</titlebar><price>1</price></Product>"),
        wrapped(server.host(), "<Product><paymentmethods>M</paymentmethods></Product>"),
        wrapped(server.host(), "<results><price>1</price><paymentmethods/></results>"),
        std::nullopt,  // the server cannot be reached
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.value_or("(unreachable)"));
        std::optional<ScopedServerHost> dead;
        if (reply)
            server.reply(kGetItem, *reply, "text/xml");
        else
            dead.emplace(deadHost());
        EXPECT_FALSE(fetchServerCopy("42"));
    }
}

TEST_F(ServerCopyTest, OfflineItemReadsTheReplyAndGivesEmptyTextsForMissingElements) {
    struct Case {
        const char* reply;
        int loaded;
        const char* itemno;
        const char* titlebar;
        const char* description;
        const char* contact;
    };
    const Case cases[] = {
        {"<item><itemno>42</itemno><titlebar>Chair</titlebar><description>Big</description>"
         "<contact>ann@example.org</contact></item>",
         1, "42", "Chair", "Big", "ann@example.org"},
        {"<item/>", 1, "", "", "", ""},
        {"not a document", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.reply(kOffline, c.reply, "text/xml");
        COfflineItem item("42");
        EXPECT_EQ(item.Load() != 0, c.loaded != 0);
        EXPECT_EQ(item.itemno(), c.itemno);
        EXPECT_EQ(item.titlebar(), c.titlebar);
        EXPECT_EQ(item.description(), c.description);
        EXPECT_EQ(item.contact(), c.contact);
    }
    EXPECT_EQ(server.requests().back().line, "GET /tradeloom/app/offline.asp?productid=42");
    EXPECT_EQ(server.requests().back().authorization, "Basic emV5YW46dmV4aWwmcW8=");
}

}  // namespace
}  // namespace tl::test
