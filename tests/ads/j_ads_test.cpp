/*
 * Runs the house ad against a local HTTP server and checks its address and file-name functions
 * separately. In the first fixture the server answers from fields that the test sets, and the test
 * thread turns frames and delivers replies, so the ad moves from request to reply to picture to
 * button only while that loop runs. The paths asked for are kept under a mutex, since the server's
 * handler writes them while the test reads them. The second fixture starts no server: it fixes the
 * server address and compares the strings and refusals that the static functions return.
 */
#include "ads/j_ads.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "ads/json_jads.hpp"
#include "core/dispatch.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/net/http_client.hpp"
#include "engine/scene/director.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/net/local_http_server.hpp"
#include "host/host_settings.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_probe.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kAdPrefix = "/api-server/api/dtb_ad/ad/";
// The closing slash keeps the two prefixes apart: without it ".../ad" would also match every
// report path, which goes on with "st/".
const char* const kReportPrefix = "/api-server/api/dtb_ad/adst/";

// A file that cannot be opened gives an empty string, so a comparison with the picture fails
// instead of throwing.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The reply as the ad server writes it: no blanks, slashes escaped.
std::string adReply(const std::string& uuid, const std::string& imgUrl, const std::string& linkUrl) {
    auto escaped = [](std::string s) {
        // The insert moves the slash to at + 1, so the search goes on at at + 2; from any earlier
        // point it would find the same slash again and never end. In "a/b" the slash at 1 gives
        // "a\/b", and the next search starts at the "b".
        for (std::size_t at = s.find('/'); at != std::string::npos; at = s.find('/', at + 2)) s.insert(at, "\\");
        return s;
    };
    return "{\"uuid\":\"" + uuid + "\",\"img_url\":\"" + escaped(imgUrl) + "\",\"link_url\":\"" + escaped(linkUrl) +
           "\",\"img_width\":\"300\",\"img_height\":\"250\"}";
}

/// The start screen's layer in a running scene, an ad server on 127.0.0.1 and the
/// build's server address pointed at it.
class HouseAdTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::HttpClient::instance().shutdown();   // nothing left over from other tests
        // The server comes first because the base address and the picture address in reply are
        // both made from its url.
        m_server = std::make_unique<LocalHttpServer>([this](const std::string& path) { return route(path); });
        ASSERT_TRUE(m_server->isListening());
        m_savedServer = hostSettings().adServer;
        hostSettings().adServer = m_server->url("");
        picture = fileBytes(fs::path(MEWLCHIME_SOURCE_RESOURCES) / "button/close1.png");
        // The picture's name is longer than 22 characters, so the saved file must have a shorter
        // name than the one in the address.
        reply = adReply("ad-42", m_server->url("/img/a_rather_long_picture_name.png"), "https://shop.example/item?id=7");

        // The ad is followed up while this number is 1; a later test sets it to 2 to see the
        // replies dropped.
        Dispatch::createDispatch()->currentScreen = 1;
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        // A plain pointer that owns nothing: the running scene keeps the layer alive as its child.
        host = layer.get();
        scene->addChild(layer);
        engine::Director::instance().runWithScene(scene);
        stepFrames(1);
    }

    void TearDown() override {
        // The client stops before the server it talks to goes away. The server is then reset by
        // hand because its handler uses m_mutex and m_paths, which are declared after m_server and
        // would be destroyed before it.
        engine::HttpClient::instance().shutdown();
        m_server.reset();
        hostSettings().adServer = m_savedServer;
        GameFixture::TearDown();
    }

    // Called by the server for each request. The lock covers only the list of paths; the answer is
    // built outside it.
    LocalHttpServer::Reply route(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_paths.push_back(path);
        }
        LocalHttpServer::Reply answer;
        // rfind with start 0 can only match at the beginning, so this is a starts-with test.
        if (path.rfind(kAdPrefix, 0) == 0) {
            answer.status = replyStatus;
            answer.body = reply;
        } else if (path.rfind(kReportPrefix, 0) == 0) {
            answer.body = "ok";
        } else {
            // Whatever is neither an ad request nor a report gets the picture, even the path "/",
            // so a case with an odd picture address still receives good picture bytes.
            answer.status = pictureStatus;
            answer.body = picture;
        }
        return answer;
    }

    // Returns a copy made under the lock, so a test can index it while further requests come in.
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

    // The local reference ends with the call; the returned pointer stays good because loadAd has
    // put the layer under host, and it lasts until the layer is taken out of there.
    JAds* loadAd() {
        engine::Ref<JAds> ads = JAds::create();
        ads->loadAd(host);
        return ads.get();
    }

    /// Runs frames, delivering replies, until done() or the server has been quiet for a
    /// while with nothing left to deliver.
    bool runUntil(const std::function<bool()>& done) {
        // Only done() or these ten seconds end the loop; running out of time answers false, which
        // the callers' ASSERT_TRUE turns into a failure.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < give_up) {
            // Delivery, then a frame, then the question: done() sees the state right after a reply
            // took effect, before the next delivery can change it. At least one frame runs even
            // when done() would hold from the start.
            engine::HttpClient::instance().deliverReplies();
            stepFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    /// The picture has been asked for (seen right after the delivery that asks for it, so
    /// before its reply can have been delivered).
    bool pictureAsked() const {
        // The recorder lives as long as the fixture, so a picture request from earlier in the same
        // test would count too. In the two-stage tests stage 1 asks for no picture, which leaves
        // stage 2 a clear answer.
        for (const auto& get : m_recorder.calls("http", "GET"))
            if (get["url"].get<std::string>().find("/img/") != std::string::npos) return true;
        return false;
    }
    /// Until every request sent has been answered and delivered.
    void settle() {
        runUntil([] { return engine::HttpClient::instance().pendingCount() == 0; });
    }

    // Lists a node before its children, so under the ad's button entry 0 is that button itself and
    // entry 1 the close button inside it.
    static std::vector<engine::Button*> buttonsUnder(engine::Node* node) {
        std::vector<engine::Button*> found;
        // A std::function, since the lambda has to call itself by name for the children.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (auto* b = dynamic_cast<engine::Button*>(n)) found.push_back(b);
            for (const auto& child : n->children()) walk(child.get());
        };
        walk(node);
        return found;
    }

    engine::Layer* host = nullptr;
    // This and the next three values are read by route when a request arrives, so a test that
    // changes them does so before loadAd.
    std::string reply;
    std::string picture;
    int replyStatus = 200;
    int pictureStatus = 200;
    std::unique_ptr<LocalHttpServer> m_server;

private:
    std::string m_savedServer;
    EventRecorder m_recorder;
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

TEST_F(HouseAdTest, ShowsThePictureAndATapOpensTheLinkAndReportsIt) {
    JAds* ads = loadAd();
    EXPECT_EQ(ads->parent(), host);
    EXPECT_EQ(ads->localZOrder(), 50);
    ASSERT_TRUE(runUntil([&] { return ads->adButton != nullptr; }));

    const std::vector<std::string> asked = paths();
    // The picture is asked for only after the ad reply, so the order of the two paths is fixed.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "/api-server/api/dtb_ad/ad/pkg=com.trevix.mewlchime&dt=1&ori=1&w=1080&h=1920&l=en");
    EXPECT_EQ(asked[1], "/img/a_rather_long_picture_name.png");
    // Saved under the first 22 characters of the picture's name.
    EXPECT_EQ(fileBytes(m_dataDir / "a_rather_long_picture_"), picture);

    engine::Button* shown = ads->adButton;
    EXPECT_EQ(shown->parent(), ads);
    EXPECT_FLOAT_EQ(shown->scale(), 2.0f);
    // 540 and 960 are the middle of the 1080 by 1920 area named in the request.
    EXPECT_FLOAT_EQ(shown->positionX(), 540);
    EXPECT_FLOAT_EQ(shown->positionY(), 960);
    std::vector<engine::Button*> buttons = buttonsUnder(shown);
    ASSERT_EQ(buttons.size(), 2u);
    engine::Button* close = buttons[1];
    EXPECT_EQ(close->parent(), shown);
    // Half size inside a parent of scale 2 comes out at 2.0 * 0.5 = 1, so the close button is
    // drawn at its natural size.
    EXPECT_FLOAT_EQ(close->scale(), 0.5f);
    // The position is in the ad button's own unscaled coordinates: full width and full height,
    // which is its corner.
    EXPECT_FLOAT_EQ(close->positionX(), shown->contentSize().width);
    EXPECT_FLOAT_EQ(close->positionY(), shown->contentSize().height);

    // Made only now, so that it counts nothing but the sound of the tap.
    EventRecorder recorder;
    tapNode(shown);
    // The pointer is cleared by the tap itself; that the buttons have left the tree is checked
    // after settle has run more frames.
    EXPECT_EQ(ads->adButton, nullptr);
    ASSERT_EQ(m_host.count("openUrl"), 1);
    EXPECT_EQ(std::get<std::string>(m_host.calls.back().args.at(0)), "https://shop.example/item?id=7");
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    settle();
    EXPECT_TRUE(buttonsUnder(ads).empty());
    EXPECT_EQ(ads->parent(), host);   // the layer stays with the start scene
    ASSERT_EQ(paths().size(), 3u);
    EXPECT_EQ(paths()[2], "/api-server/api/dtb_ad/adst/uuid=ad-42&r=1");
}

TEST_F(HouseAdTest, TheCloseButtonTakesTheAdAwayAndReportsIt) {
    JAds* ads = loadAd();
    ASSERT_TRUE(runUntil([&] { return ads->adButton != nullptr; }));
    EventRecorder recorder;
    // The close button lies inside the ad's button, so this also checks that its tap does not pass
    // for a tap on the ad: no link is opened and the report says r=2, not r=1.
    tapNode(buttonsUnder(ads->adButton).at(1));
    EXPECT_EQ(ads->adButton, nullptr);
    EXPECT_EQ(m_host.count("openUrl"), 0);
    EXPECT_EQ(recorder.calls("audio", "playEffect").size(), 1u);
    settle();
    ASSERT_EQ(paths().size(), 3u);
    EXPECT_EQ(paths()[2], "/api-server/api/dtb_ad/adst/uuid=ad-42&r=2");
}

TEST_F(HouseAdTest, RepliesForALayerThatIsGoneAreDropped) {
    for (int stage : {1, 2}) {   // gone before the ad reply, or before the picture
        SCOPED_TRACE(stage);
        // A marker in the shared reply object: if it is still there at the end, the ad reply was
        // never read.
        JsonJads::getInstance()->uuid = "before";
        engine::Ref<JAds> made = JAds::create();
        made->loadAd(host);
        // Watches the layer without keeping it alive; after the reset only the tree and the
        // autorelease pool may still hold it.
        engine::WeakRef<JAds> ads = made;
        made.reset();
        const int answersBefore = m_server->answeredCount();
        if (stage == 2) {
            ASSERT_TRUE(runUntil([&] { return pictureAsked(); }));
        }
        ads.get()->removeFromParent();
        // Draining the pool lets go of a reference that create() may have left there. That the
        // layer then expires shows that a request under way does not own it.
        engine::AutoreleasePool::current().drain();
        ASSERT_TRUE(ads.expired());
        ASSERT_TRUE(runUntil([&] { return m_server->answeredCount() == answersBefore + stage; }));
        settle();

        // In stage 1 the reply finds no layer and is not read; in stage 2 it was read before the
        // layer went, so only the picture is dropped.
        EXPECT_EQ(JsonJads::getInstance()->uuid, stage == 1 ? "before" : "ad-42");
        EXPECT_EQ(m_server->requestCount(), answersBefore + stage);   // nothing more was asked
        EXPECT_FALSE(fs::exists(m_dataDir / "a_rather_long_picture_"));
        EXPECT_EQ(host->childrenCount(), 0u);
    }
}

TEST_F(HouseAdTest, RepliesWhileAnotherScreenIsUpAreDropped) {
    for (int stage : {1, 2}) {   // the help pages went up before the ad reply, or before the picture
        SCOPED_TRACE(stage);
        Dispatch::createDispatch()->currentScreen = 1;
        // Taken before loadAd, so the ad's own request counts: stage 1 waits for one answer, stage
        // 2 for two.
        const int before = m_server->answeredCount();
        JAds* ads = loadAd();
        if (stage == 2) {
            ASSERT_TRUE(runUntil([&] { return pictureAsked(); }));
        }
        // The layer stays alive here, unlike in the test above, so the screen number alone must
        // stop the reply.
        Dispatch::createDispatch()->currentScreen = 2;
        ASSERT_TRUE(runUntil([&] { return m_server->answeredCount() == before + stage; }));
        settle();
        EXPECT_EQ(m_server->requestCount(), before + stage);
        EXPECT_EQ(ads->adButton, nullptr);
        EXPECT_FALSE(fs::exists(m_dataDir / "a_rather_long_picture_"));
        // Back on the start screen later: still no ad in this process.
        Dispatch::createDispatch()->currentScreen = 1;
        stepFrames(5);
        EXPECT_EQ(ads->adButton, nullptr);
    }
}

TEST_F(HouseAdTest, BadAnswersShowNoAd) {
    // A known record in the store's file; the last case offers a picture with that file's name.
    engine::KeyValueStore::instance().setIntegerForKey("goldPropNum", 7);
    // requests is how many the case should cause: 1 when the ad reply already fails, 2 when the
    // picture is fetched and then refused, as happens with a bad file name.
    struct Case { const char* name; int replyStatus; std::string imgPath; bool replyWhole; int pictureStatus;
                  bool pictureWhole; int requests; };
    const Case cases[] = {
        {"the ad request failed", 500, "/img/p.png", true, 200, true, 1},
        {"a key is missing", 200, "/img/p.png", false, 200, true, 1},
        {"the picture request failed", 200, "/img/p.png", true, 404, true, 2},
        {"the picture is not a picture", 200, "/img/p.png", true, 200, false, 2},
        {"the name climbs out", 200, "/img/..", true, 200, true, 2},
        {"no name at all", 200, "/", true, 200, true, 2},
        {"the name of the records", 200, "/img/store.sqlite3", true, 200, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replyStatus = c.replyStatus;
        pictureStatus = c.pictureStatus;
        reply = adReply("u", m_server->url(c.imgPath), "http://l.example/");
        // Renames the key from "link_url" to "link", so the reply stays well formed but lacks one
        // of the five keys.
        if (!c.replyWhole) reply.replace(reply.find("link_url"), 8, "link");
        picture = c.pictureWhole ? fileBytes(fs::path(MEWLCHIME_SOURCE_RESOURCES) / "button/close1.png")
                                 : std::string("GIF89a, or so it says");
        const int before = m_server->requestCount();
        JAds* ads = loadAd();
        // Waits for at least the expected answers; the exact count after settle then catches a
        // request too many.
        ASSERT_TRUE(runUntil([&] { return m_server->answeredCount() >= before + c.requests; }));
        settle();
        EXPECT_EQ(m_server->requestCount(), before + c.requests);
        EXPECT_EQ(ads->adButton, nullptr);
        EXPECT_TRUE(buttonsUnder(ads).empty());
        ads->removeFromParent();
    }
    // The records were not overwritten by a picture.
    engine::KeyValueStore::resetInstance();
    // The instance was just reset, so the 7 has to come from the file and not from memory.
    EXPECT_EQ(engine::KeyValueStore::instance().getIntegerForKey("goldPropNum"), 7);
    EXPECT_FALSE(fs::exists(m_dataDir.parent_path() / "p.png"));
}

TEST_F(HouseAdTest, NoHostLayerSendsNothing) {
    EventRecorder recorder;
    engine::Ref<JAds> ads = JAds::create();
    ads->loadAd(nullptr);
    EXPECT_TRUE(recorder.calls("http", "GET").empty());
    EXPECT_EQ(ads->parent(), nullptr);
}

// Needs no server, because the functions under test only build or check strings; the fixed address
// lets the tests spell out whole URLs.
class HouseAdUrlTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_savedServer = hostSettings().adServer;
        hostSettings().adServer = "http://ads.test";
    }
    void TearDown() override {
        hostSettings().adServer = m_savedServer;
        GameFixture::TearDown();
    }
    std::string m_savedServer;
};

TEST_F(HouseAdUrlTest, AdRequestCarriesTheVisibleSizeAndTheDeviceLanguage) {
    struct Case { int width, height; const char* device; const char* query; };
    // The width is always 1080 and the height follows the window's shape: 540 by 1080 doubles to
    // 2160, 720 by 1280 grows by 1.5 to 1920.
    const Case cases[] = {
        {540, 960, "en", "w=1080&h=1920&l=en"},
        {540, 1080, "ja", "w=1080&h=2160&l=ja"},
        {720, 1280, "zh", "w=1080&h=1920&l=ch"},
        {540, 960, "fr", "w=1080&h=1920&l=fr"},
        {540, 960, "sv", "w=1080&h=1920&l=ja"},   // outside the server's table
        {540, 960, "fi", "w=1080&h=1920&l=ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        startEngine(c.width, c.height, c.device);
        hostSettings().adServer = "http://ads.test";   // a new engine starts from the test's own address
        EXPECT_EQ(JAds::adRequestUrl().value_or("(none)"),
                  std::string("http://ads.test/api-server/api/dtb_ad/ad/pkg=com.trevix.mewlchime&dt=1&ori=1&") + c.query);
    }
}

TEST_F(HouseAdUrlTest, EveryDeviceLanguageHasItsServerCode) {
    using L = engine::LanguageType;
    struct Case { L language; const char* code; };
    const Case cases[] = {{L::English, "en"},   {L::Chinese, "ch"},   {L::French, "fr"},    {L::Italian, "it"},
                          {L::German, "de"},    {L::Spanish, "es"},   {L::Dutch, "nl"},     {L::Russian, "ru"},
                          {L::Korean, "ko"},    {L::Japanese, "ja"},  {L::Hungarian, "hu"}, {L::Portuguese, "pt"},
                          {L::Arabic, "ar"},    {L::Norwegian, "no"}, {L::Polish, "pl"},    {L::Turkish, "tr"},
                          {L::Ukrainian, "uk"}, {L::Romanian, "ro"},  {L::Bulgarian, "bg"}, {L::Other, "ja"}};
    // The codes are C strings, so STREQ compares the characters where EXPECT_EQ would compare
    // pointers.
    for (const Case& c : cases) EXPECT_STREQ(JAds::languageParameter(c.language), c.code) << c.code;
}

TEST_F(HouseAdUrlTest, ReportsNameTheAdAndWhatWasDone) {
    EXPECT_EQ(JAds::reportUrl("9f-1", 1).value_or(""), "http://ads.test/api-server/api/dtb_ad/adst/uuid=9f-1&r=1");
    EXPECT_EQ(JAds::reportUrl("9f-1", 2).value_or(""), "http://ads.test/api-server/api/dtb_ad/adst/uuid=9f-1&r=2");
}

TEST_F(HouseAdUrlTest, UrlsLongerThan1023AreNotSent) {
    const std::string fixed = "http://ads.test/api-server/api/dtb_ad/adst/uuid=&r=1";
    // The fixed part has 52 characters, so 971 are left for the id and the URL is exactly 1023
    // long; one more "u" must give no URL.
    const std::string longest(JAds::kMaxUrlLength - fixed.size(), 'u');
    EXPECT_EQ(JAds::reportUrl(longest, 1).value_or("").size(), 1023u);
    EXPECT_FALSE(JAds::reportUrl(longest + "u", 1).has_value());

    // The address alone has 7 + 1000 + 5 = 1012 characters, and the 26 of the ad path take it past
    // 1023 before any parameter.
    hostSettings().adServer = "http://" + std::string(1000, 'a') + ".test";
    EXPECT_FALSE(JAds::adRequestUrl().has_value());
}

TEST_F(HouseAdUrlTest, PictureFileNameStaysInTheWritableDirectory) {
    struct Case { const char* name; std::string imgUrl; std::optional<std::string> file; };
    // nullopt marks a refused name. The NUL case passes its length, 16 for the address and 3 for
    // the name, because the literal would otherwise end at the NUL. The journal's name has 21
    // characters, so the cut to 22 leaves it whole and it must be refused as it stands.
    const Case cases[] = {
        {"last segment", "http://cdn.test/ads/2024/banner.png", "banner.png"},
        {"no slash at all", "banner.png", "banner.png"},
        {"22 characters kept", "http://cdn.test/abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuv"},
        {"longer: cut to 22", "http://cdn.test/abcdefghijklmnopqrstuvwxyz.png", "abcdefghijklmnopqrstuv"},
        {"query kept as part of the name", "http://cdn.test/p.png?v=2", "p.png?v=2"},
        {"dots inside a name are fine", "http://cdn.test/...png", "...png"},
        {"ends in a slash", "http://cdn.test/ads/", std::nullopt},
        {"empty", "", std::nullopt},
        {"dot", "http://cdn.test/.", std::nullopt},
        {"dot dot", "http://cdn.test/..", std::nullopt},
        {"a backslash", "http://cdn.test/..\\..\\etc", std::nullopt},
        {"a NUL", std::string("http://cdn.test/a\0b", 19), std::nullopt},
        {"the records", "http://cdn.test/store.sqlite3", std::nullopt},
        {"the records' journal", "http://cdn.test/store.sqlite3-journal", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JAds::pictureFileName(c.imgUrl), c.file);
    }
}

}  // namespace
