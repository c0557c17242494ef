/*
 * Checks what ParticleFileParser::parse() makes of property list text: settings on success, an
 * error message on failure. One test reads a rich document and compares the fields, one looks at
 * values filled in for absent keys, and a table pairs faulty documents with the text their error
 * must contain. plist() adds the outer tags and kRequired the two keys that parsing insists on, so
 * a case spells out just the part it is about.
 */
#include "engine/particles/particle_file_parser.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::HasSubstr;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}

// These two values also fix the default emission rate at 50 / 2 = 25. A case that gives either key
// again after this text becomes a duplicate key case.
const std::string kRequired = "<key>totalParticles</key><integer>50</integer>\n<key>life</key><real>2</real>\n";

TEST(ParticleFileParser, ReadsEveryKey) {
    // The document mixes forms that must all be accepted: numbers as <integer> and as <real>,
    // negative sizes and speeds, spaces around the texture path, and a key the parser does not
    // know.
    ParticleParseResult r = ParticleFileParser::parse(plist(kRequired + R"(
      <key>emissionRate</key><real>20</real>
      <key>duration</key><real>-1</real>
      <key>lifeVariance</key><real>0.5</real>
      <key>startSize</key><real>30</real><key>startSizeVariance</key><real>3</real>
      <key>endSize</key><real>-1</real><key>endSizeVariance</key><integer>0</integer>
      <key>startColor</key><array><real>1</real><real>0.5</real><real>0.25</real><real>1</real></array>
      <key>startColorVariance</key><array><real>0</real><real>0</real><real>0</real><real>0.1</real></array>
      <key>endColor</key><array><real>0</real><real>0</real><real>1</real><real>0</real></array>
      <key>speed</key><real>-40</real><key>speedVariance</key><real>4</real>
      <key>angle</key><real>270</real><key>angleVariance</key><real>15</real>
      <key>gravityX</key><real>1</real><key>gravityY</key><real>-9</real>
      <key>positionVarianceX</key><real>540</real><key>positionVarianceY</key><real>2</real>
      <key>startSpin</key><real>10</real><key>endSpin</key><real>720</real>
      <key>texture</key><string> background/clould/snow.png </string>
      <key>additive</key><true/>
      <key>someToolsOwnKey</key><string>ignored</string>
    )"));
    // This has to be an assertion, since the next line dereferences the settings; on failure the
    // parser's own message is printed.
    ASSERT_TRUE(r.settings) << r.error;
    const ParticleSettings& s = *r.settings;
    EXPECT_EQ(s.totalParticles, 50);
    EXPECT_FLOAT_EQ(s.life, 2);
    EXPECT_FLOAT_EQ(s.emissionRate, 20);
    EXPECT_FLOAT_EQ(s.duration, -1);
    EXPECT_FLOAT_EQ(s.lifeVariance, 0.5f);
    EXPECT_FLOAT_EQ(s.startSize, 30);
    EXPECT_FLOAT_EQ(s.endSize, -1);
    // The first three components differ, so channels read in the wrong order would show.
    EXPECT_EQ(s.startColor, (ParticleColor{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(s.startColorVariance, (ParticleColor{0, 0, 0, 0.1f}));
    EXPECT_EQ(s.endColor, (ParticleColor{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(s.speed, -40);
    EXPECT_FLOAT_EQ(s.angle, 270);
    // Two separate keys, gravityX and gravityY, end up in one vector; the position variance works
    // the same way.
    EXPECT_EQ(s.gravity, Vec2(1, -9));
    EXPECT_EQ(s.positionVariance, Vec2(540, 2));
    EXPECT_FLOAT_EQ(s.endSpin, 720);
    // The spaces around the path in the document are gone.
    EXPECT_EQ(s.texture, "background/clould/snow.png");
    EXPECT_TRUE(s.additive);
}

TEST(ParticleFileParser, EmissionRateDefaultsToTotalOverLife) {
    ParticleParseResult r = ParticleFileParser::parse(plist(kRequired));
    ASSERT_TRUE(r.settings) << r.error;
    // 50 particles over a life of 2 seconds give 25 a second when the file names no rate.
    EXPECT_FLOAT_EQ(r.settings->emissionRate, 25);
    EXPECT_FALSE(r.settings->additive);
    EXPECT_FLOAT_EQ(r.settings->duration, -1);
}

TEST(ParticleFileParser, NamesTheFaultyKey) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "XML error"},
        {"broken XML", "<plist><dict>\n<key>life</key>\n<real>1</dict></plist>", "line 3: XML error"},
        {"not a plist", "<dict/>", "expected a <plist> document"},
        {"no dict", "<plist><array/></plist>", "expected a <dict> in the <plist>"},
        {"no total", plist("<key>life</key><real>1</real>"), "totalParticles: missing"},
        {"no life", plist("<key>totalParticles</key><integer>5</integer>"), "life: missing"},
        {"zero total", plist("<key>totalParticles</key><integer>0</integer><key>life</key><real>1</real>"),
         "totalParticles: 0 is out of range 1..10000"},
        {"huge total", plist("<key>totalParticles</key><integer>99999999</integer><key>life</key><real>1</real>"),
         "totalParticles: 1e+08 is out of range 1..10000"},
        {"fractional total", plist("<key>totalParticles</key><real>2.5</real><key>life</key><real>1</real>"),
         "totalParticles: expected a whole number"},
        {"life as text", plist("<key>totalParticles</key><integer>5</integer><key>life</key><string>1</string>"),
         "life: expected a number"},
        {"life not a number", plist("<key>totalParticles</key><integer>5</integer><key>life</key><real>1s</real>"),
         "life: '1s' is not a number"},
        {"life nan", plist("<key>totalParticles</key><integer>5</integer><key>life</key><real>nan</real>"),
         "life: 'nan' is not a number"},
        {"negative life", plist("<key>totalParticles</key><integer>5</integer><key>life</key><real>-2</real>"),
         "life: -2 is out of range"},
        {"key without value", plist(kRequired + "<key>speed</key>"), "speed: has no value"},
        {"two keys", plist(kRequired + "<key>speed</key><key>angle</key><real>1</real>"), "speed: has no value"},
        {"value without key", plist(kRequired + "<real>1</real>"), "expected a <key>, found <real>"},
        {"key twice", plist(kRequired + "<key>life</key><real>1</real>"), "life: given twice"},
        {"colour of three", plist(kRequired + "<key>endColor</key><array><real>1</real><real>1</real><real>1</real></array>"),
         "endColor: expected an array of four numbers"},
        {"colour of five",
         plist(kRequired + "<key>endColor</key><array><real>1</real><real>1</real><real>1</real><real>1</real><real>1</real></array>"),
         "endColor: expected an array of four numbers"},
        {"colour above one",
         plist(kRequired + "<key>endColor</key><array><real>2</real><real>1</real><real>1</real><real>1</real></array>"),
         "endColor: 2 is out of range 0..1"},
        {"duration -2", plist(kRequired + "<key>duration</key><real>-0.5</real>"), "duration: expected -1 or a number of seconds"},
        {"additive as string", plist(kRequired + "<key>additive</key><string>yes</string>"),
         "additive: expected <true/> or <false/>"},
        {"texture as number", plist(kRequired + "<key>texture</key><real>1</real>"), "texture: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleParseResult r = ParticleFileParser::parse(c.text);
        // A failed parse must both withhold the settings and explain itself, so the two are
        // checked together for every row.
        EXPECT_FALSE(r.settings);
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
    // One byte over the limit is enough. The text is nothing but spaces, yet the size message is
    // expected and not an XML error, so the length has to be judged first.
    EXPECT_THAT(ParticleFileParser::parse(std::string(ParticleFileParser::kMaxFileBytes + 1, ' ')).error,
                HasSubstr("larger than 1 MiB"));
}

}  // namespace
}  // namespace engine
