/*
 * Checks how the ad server's reply is cut into five text values, and that a reply which cannot be
 * read changes none of them. The reader is one object shared by the whole process, so its fields
 * outlast a case; each case first loads known old values, then feeds its own text and compares all
 * five fields.
 */
#include "ads/json_jads.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.hpp"

namespace {

// The members stand in the order of the keys in the reply, which the brace lists in the tables
// rely on.
struct Fields {
    std::string uuid, imgUrl, linkUrl, imgWidth, imgHeight;
};

// The values go in as they are, without escaping, so a case can place a bare comma, brace or
// backslash inside one.
std::string reply(const Fields& f) {
    return "{\"uuid\":\"" + f.uuid + "\",\"img_url\":\"" + f.imgUrl + "\",\"link_url\":\"" + f.linkUrl +
           "\",\"img_width\":\"" + f.imgWidth + "\",\"img_height\":\"" + f.imgHeight + "\"}";
}

Fields read(const JsonJads& j) { return {j.uuid, j.imgUrl, j.linkUrl, j.imgWidth, j.imgHeight}; }

void expectFields(const Fields& got, const Fields& want) {
    EXPECT_EQ(got.uuid, want.uuid);
    EXPECT_EQ(got.imgUrl, want.imgUrl);
    EXPECT_EQ(got.linkUrl, want.linkUrl);
    EXPECT_EQ(got.imgWidth, want.imgWidth);
    EXPECT_EQ(got.imgHeight, want.imgHeight);
}

class JsonJadsTest : public testing::Test {
protected:
    // Quiet is a setting outside the fixture, so TearDown has to switch it back for the tests that
    // follow.
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }
    /// A known state to tell "left as it was" from "read".
    static JsonJads& fresh() {
        JsonJads& j = *JsonJads::getInstance();
        // A good reply that overwrites whatever the case before left behind.
        j.jsonToString(reply({"old", "http://old/p.png", "http://old/", "1", "2"}).c_str());
        return j;
    }
};

TEST_F(JsonJadsTest, ReadsTheFiveValues) {
    struct Case { const char* name; Fields sent; Fields kept; };
    // The first four values end one character before the next comma, where the closing quote
    // normally stands: "abc,def" therefore keeps "ab", losing the "c" as if it were the quote. The
    // height ends the same way at the brace, so "96}0" keeps "9". In the last case 1025 characters
    // are sent, but the two backslashes are dropped from an address, and the 1023 left just fit.
    const Case cases[] = {
        {"plain", {"u-1", "http://a.example/img/ad.png", "http://b.example/?x=1&y=2", "640", "960"},
         {"u-1", "http://a.example/img/ad.png", "http://b.example/?x=1&y=2", "640", "960"}},
        {"escaped slashes go from the addresses only",
         {"u\\/1", "http:\\/\\/a.example\\/ad.png", "https:\\/\\/b.example\\/", "6\\40", "9\\60"},
         {"u\\/1", "http://a.example/ad.png", "https://b.example/", "6\\40", "9\\60"}},
        {"a comma cuts uuid one before it", {"abc,def", "i", "l", "w", "h"}, {"ab", "i", "l", "w", "h"}},
        {"a comma cuts img_url", {"u", "http://a/x,y.png", "l", "w", "h"}, {"u", "http://a/", "l", "w", "h"}},
        {"a comma cuts link_url", {"u", "i", "http://b/,", "w", "h"}, {"u", "i", "http://b", "w", "h"}},
        {"a comma cuts img_width", {"u", "i", "l", "64,0", "h"}, {"u", "i", "l", "6", "h"}},
        {"a comma stays in img_height", {"u", "i", "l", "w", "9,6"}, {"u", "i", "l", "w", "9,6"}},
        {"a brace cuts img_height", {"u", "i", "l", "w", "96}0"}, {"u", "i", "l", "w", "9"}},
        {"a comma first leaves nothing", {",x", "i", "l", "w", "h"}, {"", "i", "l", "w", "h"}},
        {"empty values", {"", "", "", "", ""}, {"", "", "", "", ""}},
        {"longest values", {std::string(1023, 'u'), "i", "l", "w", std::string(1023, 'h')},
         {std::string(1023, 'u'), "i", "l", "w", std::string(1023, 'h')}},
        {"the cap counts what is kept", {"u", std::string(1023, 'i') + "\\\\", "l", "w", "h"},
         {"u", std::string(1023, 'i'), "l", "w", "h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonJads& j = fresh();
        EXPECT_TRUE(j.jsonToString(reply(c.sent).c_str()));
        expectFields(read(j), c.kept);
    }
}

TEST_F(JsonJadsTest, ABrokenReplyLeavesTheFieldsAsTheyWere) {
    const std::string good = reply({"u", "http://a/p.png", "http://b/", "1", "2"});
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"not the reply", "<html>502 Bad Gateway</html>"},
        {"no uuid", "{\"id\":\"u\",\"img_url\":\"i\",\"link_url\":\"l\",\"img_width\":\"w\",\"img_height\":\"h\"}"},
        {"no img_url", "{\"uuid\":\"u\",\"link_url\":\"l\",\"img_width\":\"w\",\"img_height\":\"h\"}"},
        {"no link_url", "{\"uuid\":\"u\",\"img_url\":\"i\",\"img_width\":\"w\",\"img_height\":\"h\"}"},
        {"no img_width", "{\"uuid\":\"u\",\"img_url\":\"i\",\"link_url\":\"l\",\"img_height\":\"h\"}"},
        {"no img_height", "{\"uuid\":\"u\",\"img_url\":\"i\",\"link_url\":\"l\",\"img_width\":\"w\"}"},
        {"keys out of order", "{\"img_url\":\"i\",\"uuid\":\"u\",\"link_url\":\"l\",\"img_width\":\"w\",\"img_height\":\"h\"}"},
        {"no closing brace", good.substr(0, good.size() - 1)},
        {"cut after a key", "{\"uuid\""},
        {"uuid too long", reply({std::string(1024, 'u'), "i", "l", "w", "h"})},
        {"img_url too long", reply({"u", "http://a/" + std::string(1015, 'i'), "l", "w", "h"})},
        {"link_url too long", reply({"u", "i", std::string(1024, 'l'), "w", "h"})},
        {"img_width too long", reply({"u", "i", "l", std::string(1024, 'w'), "h"})},
        {"img_height too long", reply({"u", "i", "l", "w", std::string(1024, 'h')})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonJads& j = fresh();
        EXPECT_FALSE(j.jsonToString(c.text.c_str()));
        // In several cases the values before the broken one are fine, so this shows that nothing
        // is stored until the whole reply has been read.
        expectFields(read(j), {"old", "http://old/p.png", "http://old/", "1", "2"});
    }
    // A null text is refused like a broken one.
    EXPECT_FALSE(fresh().jsonToString(nullptr));
}

TEST_F(JsonJadsTest, OneInstanceForTheProcess) { EXPECT_EQ(JsonJads::getInstance(), JsonJads::getInstance()); }

}  // namespace
