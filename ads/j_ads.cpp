/*
 * Two HTTP replies in a row drive the ad: loadAd sends the first request, adReplied parses the
 * answer into the shared JsonJads instance and asks for the picture named there, and
 * pictureReplied saves the bytes and passes the path to showPicture. A non-null adButton then
 * marks an ad on screen, until one of the two click handlers ends it through removeAd. The picture
 * address, the link and the uuid are read back from JsonJads when needed instead of being carried
 * along, so its fields must still belong to the ad being shown.
 */
#include "ads/j_ads.hpp"

#include <string_view>

#include "ads/json_jads.hpp"
#include "core/dispatch.hpp"
#include "core/music_game.hpp"
#include "engine/base/log.hpp"
#include "engine/io/file_utils.hpp"
#include "engine/net/http_client.hpp"
#include "engine/scene/director.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/button.hpp"
#include "host/host_settings.hpp"
#include "host/java_c.hpp"

namespace {
const char* const kTag = "ads";
// The arguments have to match the order and types adRequestUrl passes: dt, width and height as
// int, then the language code. With 1, 1080, 1920 and "ja" the end reads
// dt=1&ori=1&w=1080&h=1920&l=ja.
const char* const kAdPath = "/api-server/api/dtb_ad/ad/pkg=com.trevix.mewlchime&dt=%d&ori=1&w=%d&h=%d&l=%s";
const char* const kReportPath = "/api-server/api/dtb_ad/adst/uuid=%s&r=%d";
const char* const kCloseButton = "button/close1.png";
constexpr int kZOrder = 50;   // above the start menu (10), below the terms panel (100)
// The value Scene_Start::init stores in currentScreen; the two must change together, or every
// reply is dropped.
constexpr int kStartScreen = 1;
constexpr int kReportTap = 1;
constexpr int kReportClose = 2;

// Refuses a long URL instead of cutting it, as a cut one would ask for something else: 1023 bytes
// pass, 1024 give nullopt. The log line carries at most the first 80 characters.
std::optional<std::string> capped(std::string url) {
    if (url.size() <= JAds::kMaxUrlLength) return url;
    engine::log::warn(kTag, engine::formatText("not sending a %zu-character URL (at most %zu): %.80s...", url.size(),
                                               JAds::kMaxUrlLength, url.c_str()));
    return std::nullopt;
}

/// Server text for the log: control characters shown as '?'.
std::string printable(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, count as
    // below 0x20 and turn UTF-8 text into question marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

// Asked anew by each reply handler, since the screen may have changed while the request was under
// way.
bool onStartScreen() { return Dispatch::createDispatch()->currentScreen == kStartScreen; }
}  // namespace

engine::Ref<JAds> JAds::create() { return engine::makeObject<JAds>(); }

bool JAds::init() { return Layer::init(); }

void JAds::loadAd(engine::Layer* host) {
    if (!host) {
        engine::log::error(kTag, "loadAd without a layer to show the ad in");
        return;
    }
    // Comes before the request because the host's reference keeps this layer alive once the
    // caller's Ref is gone; the request itself holds just a weak one.
    host->addChild(this, kZOrder);
    if (std::optional<std::string> url = adRequestUrl()) fetch(*url, &JAds::adReplied);
}

void JAds::fetch(const std::string& url, void (JAds::*handler)(const engine::HttpResponse&)) {
    engine::HttpRequest request;
    request.url = url;
    // The client runs the handler only while this layer exists (the target), so `this` is safe in it.
    request.handler = [this, handler](const engine::HttpResponse& response) { (this->*handler)(response); };
    request.target = engine::WeakRef<engine::Object>(this);
    engine::HttpClient::instance().send(std::move(request));
}

void JAds::adReplied(const engine::HttpResponse& response) {
    if (!response.succeeded || !onStartScreen()) return;
    // The five fields are written only when the whole reply parses, so a half-read address never
    // reaches the second fetch.
    JsonJads* reply = JsonJads::getInstance();
    // The body up to its first NUL, as the reply is text.
    if (!reply->jsonToString(response.body.c_str())) return;
    fetch(reply->imgUrl, &JAds::pictureReplied);
}

void JAds::pictureReplied(const engine::HttpResponse& response) {
    // The adButton test keeps a second picture from being laid over the first, which would lose
    // the pointer to the one below.
    if (!response.succeeded || !onStartScreen() || adButton) return;
    std::optional<std::string> name = pictureFileName(JsonJads::getInstance()->imgUrl);
    if (!name) return;
    // Joined without a separator, so the writable path has to end in one.
    const std::string path = engine::FileUtils::instance().writablePath() + *name;
    if (!engine::FileUtils::instance().writeFile(path, response.body)) return;   // logged by the writer
    showPicture(path);
}

void JAds::showPicture(const std::string& path) {
    engine::Ref<engine::Button> picture = engine::Button::create(path, path, "", engine::PictureSource::File);
    if (!picture || picture->contentSize().width <= 0 || picture->contentSize().height <= 0) {
        engine::log::warn(kTag, "the ad picture '" + path + "' cannot be shown");
        return;
    }
    const engine::Size visible = engine::Director::instance().visibleSize();
    // Doubles the picture whatever its size: 300 x 250 is drawn as 600 x 500 design units.
    picture->setScale(2.0f);
    picture->setPosition(visible.width / 2, visible.height / 2);
    picture->addClickEventListener([this](engine::Node* sender) { buttonFun(sender); });
    addChild(picture);
    // A plain pointer that owns nothing: the child list holds the button after the local Ref ends,
    // so removeAd must clear this when it takes the button out.
    adButton = picture.get();

    // A child of the picture, at its top-right corner, so that it moves and scales with it.
    engine::Ref<engine::Button> close = engine::Button::create(kCloseButton, kCloseButton, "", engine::PictureSource::File);
    if (!close) return;
    // Multiplies with the picture's 2.0, so the close button is drawn at 1.0, its own size.
    close->setScale(0.5f);
    // The unscaled size is right here because a child is placed in its parent's own coordinates:
    // for a 300 x 250 picture the corner is (300, 250), although it appears 600 x 500 on screen.
    const engine::Size corner = adButton->contentSize();
    close->setPosition(corner.width, corner.height);
    close->addClickEventListener([this](engine::Node* sender) { exitButton(sender); });
    adButton->addChild(close);
}

void JAds::buttonFun(engine::Node* /*sender*/) {
    // After the first click adButton is null, so a further click on either button does nothing and
    // one ad gives at most one report.
    if (!adButton) return;
    Dispatch::createDispatch()->musicGame->playButtonSound();
    Java_C::openUrl(JsonJads::getInstance()->linkUrl);
    sendReport(kReportTap);
    removeAd();
}

void JAds::exitButton(engine::Node* /*sender*/) {
    if (!adButton) return;
    Dispatch::createDispatch()->musicGame->playButtonSound();
    // The report may follow the removal because its uuid comes from JsonJads and not from the
    // button.
    removeAd();
    sendReport(kReportClose);
}

// Needs a non-null adButton, which both callers check first. The close button goes too, being a
// child of the picture.
void JAds::removeAd() {
    // With clean-up (its actions stop); the pool keeps it until the frame ends, so the
    // click handler that called this may return through it.
    adButton->removeFromParent();
    adButton = nullptr;
}

// Static and sent without a target, so the report does not depend on this layer still existing.
void JAds::sendReport(int r) {
    std::optional<std::string> url = reportUrl(JsonJads::getInstance()->uuid, r);
    if (!url) return;
    engine::HttpRequest report;   // no handler: the answer is not looked at
    report.url = *url;
    engine::HttpClient::instance().send(std::move(report));
}

std::optional<std::string> JAds::adRequestUrl() {
    const engine::Size visible = engine::Director::instance().visibleSize();
    const engine::Application* app = engine::Application::instance();
    // Without an application object the language counts as Other, which ends up as "ja".
    const char* language = languageParameter(app ? app->currentLanguage() : engine::LanguageType::Other);
    // The casts are needed as %d reads an int, while a float passed to a variadic function arrives
    // as a double; fractions are dropped.
    return capped(hostSettings().adServer + engine::formatText(kAdPath, 1, static_cast<int>(visible.width),
                                                               static_cast<int>(visible.height), language));
}

std::optional<std::string> JAds::reportUrl(const std::string& uuid, int r) {
    return capped(hostSettings().adServer + engine::formatText(kReportPath, uuid.c_str(), r));
}

// The codes are not all ISO 639-1: Chinese is "ch" here where the standard has "zh", so a standard
// table cannot replace this one.
const char* JAds::languageParameter(engine::LanguageType language) {
    using engine::LanguageType;
    switch (language) {
        case LanguageType::English: return "en";
        case LanguageType::Chinese: return "ch";
        case LanguageType::French: return "fr";
        case LanguageType::Italian: return "it";
        case LanguageType::German: return "de";
        case LanguageType::Spanish: return "es";
        case LanguageType::Dutch: return "nl";
        case LanguageType::Russian: return "ru";
        case LanguageType::Korean: return "ko";
        case LanguageType::Japanese: return "ja";
        case LanguageType::Hungarian: return "hu";
        case LanguageType::Portuguese: return "pt";
        case LanguageType::Arabic: return "ar";
        case LanguageType::Norwegian: return "no";
        case LanguageType::Polish: return "pl";
        case LanguageType::Turkish: return "tr";
        case LanguageType::Ukrainian: return "uk";
        case LanguageType::Romanian: return "ro";
        case LanguageType::Bulgarian: return "bg";
        // Listed in place of a default, so that compilers with switch warnings can point out a
        // language added to the enum but not here.
        case LanguageType::Other: break;
    }
    return "ja";
}

std::optional<std::string> JAds::pictureFileName(const std::string& imgUrl) {
    const std::size_t slash = imgUrl.rfind('/');
    std::string name = slash == std::string::npos ? imgUrl : imgUrl.substr(slash + 1);
    // Cut before the checks, so they judge the name that will really be used.
    // "banner_640x960_summer_v2.png" becomes "banner_640x960_summer_", without its extension;
    // names equal in their first 22 characters share one file.
    if (name.size() > kMaxFileNameLength) name.resize(kMaxFileNameLength);

    const std::string_view store = engine::KeyValueStore::kFileName;
    // The explicit length 3 brings the NUL into the search set, which a plain C string would end
    // at. The last test compares a prefix, so a name that merely begins with the store's file name
    // is refused as well.
    const bool hostile = name.empty() || name == "." || name == ".." ||
                         name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
                         name.compare(0, store.size(), store) == 0;
    if (hostile) {
        engine::log::warn(kTag, "the ad picture's name '" + printable(name) + "' (from " + printable(imgUrl) +
                                    ") is not a plain file name");
        return std::nullopt;
    }
    return name;
}
