/*
 * Gives tests a store in a directory of their own and a headless engine, and takes both down
 * afterwards. startEngine() sets up the store first, then the engine, and can be called again
 * within a test for another language or window, which also starts from an empty store.
 */
#include "support/game_fixture.hpp"

#include <cstdlib>
#include <random>

#include "core/dispatch.hpp"
#include "engine/app/application.hpp"
#include "engine/app/view.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/event_log.hpp"
#include "engine/base/ref.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/scene/director.hpp"
#include "engine/store/key_value_store.hpp"
#include "host/host_settings.hpp"

namespace {
// The game asks the application object for the device language; tests have no frame loop.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

void StoreFixture::SetUp() {
    std::random_device seed;
    // A random number in the name keeps runs at the same time from sharing records.
    m_dataDir = std::filesystem::temp_directory_path() / ("mewlchime-test-" + std::to_string(seed()));
    std::filesystem::create_directories(m_dataDir);
    engine::FileUtils::instance().setWritablePath(m_dataDir.string());
    engine::KeyValueStore::resetInstance();
}

void StoreFixture::TearDown() {
    engine::KeyValueStore::resetInstance();
    // With an error code remove_all() does not throw, so a directory that cannot be deleted fails
    // no test.
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

void GameFixture::startEngine(int width, int height, const std::string& languageCode) {
    StoreFixture::SetUp();
    setenv("LC_ALL", languageCode.c_str(), 1);
    if (!engine::Application::instance()) new TestApplication();
    engine::FileUtils::instance().setResourceRoot(MEWLCHIME_SOURCE_RESOURCES);
    // The house ad is asked of a closed port on this machine, never of the network.
    hostSettings().adServer = "http://127.0.0.1:9";
    engine::AudioEngine::setSilent(true);
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setView(engine::View::createHeadless(engine::Size(float(width), float(height))));
    director.view()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
    Dispatch::destroyForTests();
}

void GameFixture::TearDown() {
    // The listener goes first, so that events logged while the engine shuts down reach no
    // recorder.
    engine::EventLog::instance().setListener(nullptr);
    engine::Director::instance().reset();
    Dispatch::destroyForTests();
    engine::AutoreleasePool::current().drain();
    StoreFixture::TearDown();
}

void GameFixture::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // Time moves by a fixed sixtieth of a second, so 120 frames are 2 s however fast the test
        // runs.
        engine::Director::instance().tick(0.016666668f);
        engine::AutoreleasePool::current().drain();
    }
}
