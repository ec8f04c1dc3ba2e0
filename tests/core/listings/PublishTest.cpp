#include <filesystem>

#include "core/platform/ServerHost.h"
#include "support/ListingFixture.h"

namespace tl::test {
namespace {

constexpr char kServiceAuthorization[] = "Basic emV5YW46dmV4aWwmcW8=";
constexpr char kNewProduct[] = "/tradeloom/app/newproduct.asp";
constexpr char kEditProduct[] = "/tradeloom/app/editproduct.asp";

// The listing fields up to the attachment container, as every builder stores chairListing().
constexpr char kChairBody[] =
    "<product><titlebar>Tom &amp; Jerry #2</titlebar><description>Big chair</description>"
    "<quantity>1</quantity><shippingpay>Buyer</shippingpay><zipcode>12345</zipcode>"
    "<username>ann</username>";
constexpr char kChairTail[] =
    "<status>Selling</status><shipping>US</shipping><category1>Furniture</category1>"
    "<category2></category2><paymentterms></paymentterms><paymentmethods>ME</paymentmethods>"
    "<escrow>none</escrow><readablemethods>Money Order/Cashiers Check PayPal </readablemethods>"
    "<hyperlink>http://</hyperlink><card></card><attachment></attachment>";

std::vector<std::string> walk(CProductXml& listing) {
    std::vector<std::string> entries;
    while (listing.NextAttachment()) entries.push_back(listing.AttachmentText());
    return entries;
}

class PublishTest : public ListingTest {
protected:
    // Builds the listing as the new-listing form does (interim file, no id) and publishes it.
    int publish(ListingValues values, CProductXml& listing) {
        EXPECT_EQ(listing.BuildAndSave("", values), 1);
        return listing.Publish();
    }
};

TEST_F(PublishTest, MakeOfferIsSentAsMinusOneAndStoredAfterTheId) {
    server.reply(kNewProduct, "17");
    CProductXml listing;
    ASSERT_EQ(publish(chairListing(), listing), 1);

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].line,
              "GET /tradeloom/app/newproduct.asp?titlebar=Tom%20and%20Jerry%20number%202"
              "&description=Big%20chair&shipping=US&zipcode=12345&quantity=1&shipping=US"
              "&shippingpay=Buyer&username=ann&category1=Furniture&category2=&status=Selling"
              "&paymentterms=&paymentmethods=ME&escrow=none&price=-1");
    EXPECT_EQ(server.requests()[0].authorization, kServiceAuthorization);

    EXPECT_EQ(storedText("products/17.xml"), styleSheetInstruction() + kChairBody + kChairTail +
                                                 "<productid>17</productid>"
                                                 "<price>Make Offer</price></product>");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "products/17"));
    EXPECT_EQ(listing.productId(), "17");
    EXPECT_EQ(
        ui.boxes(),
        (Boxes{{"Product Added", "Item #17 was succefully add to your sharable directory."}}));
}

TEST_F(PublishTest, FreeIsSentAsZeroAndStoredLast) {
    server.reply(kNewProduct, "18");
    ListingValues free = chairListing();
    free.price = "0";
    CProductXml listing;
    ASSERT_EQ(publish(free, listing), 1);
    EXPECT_NE(server.requests()[0].line.find("&escrow=none&price=0"), std::string::npos);
    EXPECT_EQ(storedText("products/18.xml"), styleSheetInstruction() + kChairBody + kChairTail +
                                                 "<productid>18</productid>"
                                                 "<price>Free</price></product>");
}

TEST_F(PublishTest, AnOrdinaryPriceKeepsItsPlaceAndTheIdComesLast) {
    server.reply(kNewProduct, "19");
    ListingValues priced = chairListing();
    priced.price = "5.99";
    CProductXml listing;
    ASSERT_EQ(publish(priced, listing), 1);
    EXPECT_NE(server.requests()[0].line.find("&escrow=none&price=5.99"), std::string::npos);
    EXPECT_EQ(storedText("products/19.xml"), styleSheetInstruction() + kChairBody +
                                                 "<price>5.99</price>" + kChairTail +
                                                 "<productid>19</productid></product>");
}

TEST_F(PublishTest, AReplyThatIsNoProductIdIsAFailedPublishAndNamesNoFile) {
    // "-1" is the server's refusal; the others must never become a file or folder name.
    for (const std::string reply : {"", "-1", "12a", "../escape", "17\n<html>"}) {
        ui.clear();
        server.reply(kNewProduct, reply);
        CProductXml listing;
        EXPECT_EQ(publish(chairListing(), listing), 0) << reply;
        EXPECT_EQ(ui.boxes(), (Boxes{{"Product Error", "The Product Did not Succesfully Add"}}))
            << reply;
        EXPECT_EQ(listing.productId(), "") << reply;
        // Only the draft of the unpublished listing is there, outside the products folder.
        EXPECT_TRUE(std::filesystem::is_empty(home.path() + "products")) << reply;
        EXPECT_NE(storedText("drafts/listing.xml").find("<titlebar>Tom &amp; Jerry #2<"),
                  std::string::npos);
    }
    EXPECT_FALSE(home.exists("escape.xml"));
}

TEST_F(PublishTest, AListingThisComputerCannotStoreIsTakenBackFromTheMarketplace) {
    server.reply(kNewProduct, "17");
    home.write("products/17.xml/in-the-way", "");
    CProductXml listing;
    EXPECT_EQ(publish(chairListing(), listing), 0);
    EXPECT_EQ(ui.boxes(), (Boxes{{"Product Error", "The Product Did not Succesfully Add"}}));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].line, "GET /tradeloom/app/remove.asp?productid=17");
    EXPECT_EQ(listing.productId(), "");
}

TEST_F(PublishTest, AnUnreachableServerOrAnUnbuiltListingIsAFailedPublish) {
    CProductXml unbuilt;
    EXPECT_EQ(unbuilt.Publish(), 0);
    EXPECT_TRUE(server.requests().empty());

    setServerHost(deadHost());
    CProductXml listing;
    EXPECT_EQ(publish(chairListing(), listing), 0);
    EXPECT_EQ(ui.boxes(), (Boxes{{"Product Error", "The Product Did not Succesfully Add"},
                                 {"Product Error", "The Product Did not Succesfully Add"}}));
    EXPECT_TRUE(std::filesystem::is_empty(home.path() + "products"));
}

TEST_F(PublishTest, UpdateSendsTheEditKeysThenStoresTheListingScrambled) {
    server.reply(kEditProduct, "0");
    CProductXml listing;
    ASSERT_EQ(listing.Build("17", chairListing()), 1);
    EXPECT_FALSE(home.exists("products/17.xml"));  // built aside until the server takes it
    ASSERT_EQ(listing.AppendAttachment("17/photo.jpg"), 1);
    ASSERT_EQ(listing.Update("17"), 1);

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].line,
              "GET /tradeloom/app/editproduct.asp?titlebar=Tom%20and%20Jerry%20number%202"
              "&description=Big%20chair&shipping=US&zipcode=12345&quantity=1&shipping=US"
              "&shippingpay=Buyer&username=ann&category1=Furniture&category2=&productid=17"
              "&price=-1&status=Selling");
    EXPECT_EQ(server.requests()[0].authorization, kServiceAuthorization);
    const std::string stored = storedText("products/17.xml");
    std::string tail = kChairTail;
    tail.replace(tail.find("<attachment></attachment>"), 25,
                 "<attachment><attach>17/photo.jpg</attach></attachment>");
    EXPECT_EQ(stored, styleSheetInstruction() + kChairBody + tail +
                          "<productid>17</productid><price>Make Offer</price></product>");
    EXPECT_TRUE(ui.boxes().empty());

    // Read back in memory: the file stays as stored.
    const std::string scrambled = home.read("products/17.xml");
    CProductXml reread;
    ASSERT_EQ(reread.OpenOwn("17"), 1);
    EXPECT_EQ(walk(reread), std::vector<std::string>{"17/photo.jpg"});
    EXPECT_EQ(reread.GetPrice(), "Make Offer");
    EXPECT_EQ(home.read("products/17.xml"), scrambled);
}

TEST_F(PublishTest, AFailedOrRefusedUpdateLeavesTheStoredListingAsItWas) {
    home.write("products/17.xml", "the listing as stored");
    // Only "0" is the server taking the change.
    for (const char* reply : {"-1", "", "1", "<html>Server Error</html>", "unreachable"}) {
        ui.clear();
        if (std::string(reply) == "unreachable")
            setServerHost(deadHost());
        else
            server.reply(kEditProduct, reply);
        CProductXml listing;
        ASSERT_EQ(listing.Build("17", chairListing()), 1);
        EXPECT_EQ(listing.Update("17"), 0) << reply;
        EXPECT_EQ(ui.boxes(), (Boxes{{"Error", "Product Update was Unsucessful"}})) << reply;
        EXPECT_EQ(home.read("products/17.xml"), "the listing as stored") << reply;
    }
    ui.clear();
    CProductXml listing;
    EXPECT_EQ(listing.Update("17"), 0);  // nothing built
    ASSERT_EQ(listing.Build("17", chairListing()), 1);
    EXPECT_EQ(listing.Update("../17"), 0);
    EXPECT_EQ(ui.boxes(), (Boxes{{"Error", "Product Update was Unsucessful"},
                                 {"Error", "Product Update was Unsucessful"}}));
}

TEST_F(PublishTest, FileSizeGoesOutInWholeKilobytesWithoutCredentials) {
    server.reply(kNewProduct, "17");
    CProductXml listing;
    ASSERT_EQ(publish(chairListing(), listing), 1);
    EXPECT_EQ(listing.ReportFileSize(1500 + 600), 1);
    EXPECT_EQ(listing.ReportFileSize(1023), 1);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[1].line,
              "GET /tradeloom/app/addfilesize.asp?productid=17&filesize=2");
    EXPECT_EQ(server.requests()[1].authorization, "");
    EXPECT_EQ(server.requests()[2].line,
              "GET /tradeloom/app/addfilesize.asp?productid=17&filesize=0");
}

TEST_F(PublishTest, FileSizeToAnUnreachableServerShowsTheConnectionMessageOnce) {
    setServerHost(deadHost());
    CProductXml listing;
    EXPECT_EQ(listing.ReportFileSize(4096), 0);
    EXPECT_EQ(ui.boxes(), (Boxes{{"Connection Error",
                                  "A connection to the Tradeloom network cannot be established. "
                                  "Please make sure your internet connection is up."}}));
}

}  // namespace
}  // namespace tl::test
