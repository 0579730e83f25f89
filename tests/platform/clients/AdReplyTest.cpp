/*
 * Feeds pairs of HTTP status and body to ads::parseAdReply and checks which side of the returned
 * variant is filled: an ad, or an error of the expected kind. Each row of the value list runs as
 * its own named test. A separate test builds ad server addresses from a host setting and adds
 * escaped queries to them. That one uses the shared settings, so it resets them before it starts
 * and after it ends.
 */
#include <gtest/gtest.h>

#include "platform/clients/ads/AdReply.h"
#include "platform/clients/ads/AdServerCall.h"
#include "tests/platform/clients/AdClientTestSupport.h"

namespace {

struct ReplyCase {
    const char* name;
    long status;
    std::string body;
    std::optional<ads::AdErrorKind> error; // none: an ad
};

// gtest finds this overload by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class AdReplyTest : public adclienttest::AdClientTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AdReplyTest, OnlyAValidAdObjectIsAnAd)
{
    const auto& param = GetParam();
    const auto result = ads::parseAdReply(param.status, param.body);
    if (!param.error) {
        // The streamed text is evaluated only when the assertion fails, which is when the variant
        // holds the error; on an ad this std::get would throw.
        ASSERT_TRUE(std::holds_alternative<ads::AdContent>(result)) << std::get<ads::AdError>(result).description;
        return;
    }
    // This must be an ASSERT: the std::get in the next check throws if the variant holds an ad.
    ASSERT_TRUE(std::holds_alternative<ads::AdError>(result));
    EXPECT_EQ(std::get<ads::AdError>(result).kind, *param.error) << std::get<ads::AdError>(result).description;
}

using Kind = ads::AdErrorKind;
// A whole member without a comma, so a row can put it last, straight before the closing brace.
const std::string kClick = R"("clickUrl": "https://ads.example.net/c")";

// serverError carries the same body as plain, so only the status can cause its refusal. A refresh
// of 10 passes while 1 and 4000 fail, which brackets the limits without fixing them. otherScheme
// needs the x delimiter because its text contains a parenthesis followed by a quote, which would
// end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdReplyTest,
    ::testing::Values(
        ReplyCase{"plain", 200, R"({"image": "ad_one.png", )" + kClick + "}", std::nullopt},
        ReplyCase{"unknownKeysIgnored", 200, R"({"image": "ad_one.png", "x": [1], )" + kClick + "}", std::nullopt},
        ReplyCase{"videoAndRefresh", 200, R"({"image": "ad_one.png", "advertType": 1, "refresh": 10, )" + kClick + "}",
                  std::nullopt},
        ReplyCase{"noContent", 204, "", Kind::NoAd},
        ReplyCase{"forbidden", 403, "", Kind::Refused},
        ReplyCase{"serverError", 500, R"({"image": "ad_one.png", )" + kClick + "}", Kind::BadReply},
        ReplyCase{"notJson", 200, "<html>", Kind::BadReply},
        ReplyCase{"notAnObject", 200, "[1, 2]", Kind::BadReply},
        ReplyCase{"noImage", 200, "{" + kClick + "}", Kind::BadReply},
        ReplyCase{"unknownPicture", 200, R"({"image": "nothing.png", )" + kClick + "}", Kind::BadReply},
        ReplyCase{"brokenPicture", 200, R"({"image": "broken.png", )" + kClick + "}", Kind::BadReply},
        ReplyCase{"pathInPicture", 200, R"({"image": "../images/ad_one.png", )" + kClick + "}", Kind::BadReply},
        ReplyCase{"noClick", 200, R"({"image": "ad_one.png"})", Kind::BadReply},
        ReplyCase{"otherScheme", 200, R"x({"image": "ad_one.png", "clickUrl": "javascript:alert(1)"})x", Kind::BadReply},
        ReplyCase{"noHost", 200, R"({"image": "ad_one.png", "clickUrl": "http:///x"})", Kind::BadReply},
        ReplyCase{"badAdvertType", 200, R"({"image": "ad_one.png", "advertType": 3, )" + kClick + "}", Kind::BadReply},
        ReplyCase{"refreshTooShort", 200, R"({"image": "ad_one.png", "refresh": 1, )" + kClick + "}", Kind::BadReply},
        ReplyCase{"refreshTooLong", 200, R"({"image": "ad_one.png", "refresh": 4000, )" + kClick + "}", Kind::BadReply}),
    [](const ::testing::TestParamInfo<ReplyCase>& c) { return std::string(c.param.name); });

TEST(AdServerAddressTest, QueriesAreEscapedAndAnEmptyHostGivesNoAddress)
{
    fnd::Settings::shared().reset();
    EXPECT_EQ(ads::adServerURL("ads.admob.host", "/admob/banner"), "");
    fnd::Settings::shared().set("ads.admob.host", "ads.example.net:81");
    EXPECT_EQ(ads::adServerURL("ads.admob.host", "/admob/banner"), "http://ads.example.net:81/admob/banner");
    // Unescaped, the & and = in the value would start a new pair. The é is two bytes in UTF-8, C3
    // and A9, and each is escaped on its own.
    EXPECT_EQ(ads::withQuery("http://h/p", {{"unit", "a b&c=d/é"}, {"x", "1"}}), "http://h/p?unit=a%20b%26c%3Dd%2F%C3%A9&x=1");
    // An address that already has a query is extended with & instead of a second question mark.
    EXPECT_EQ(ads::withQuery("http://h/p?k=v", {{"p", "id"}}), "http://h/p?k=v&p=id");
    fnd::Settings::shared().reset();
}

} // namespace
