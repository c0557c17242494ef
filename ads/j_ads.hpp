// The house ad of the start scene: asks the ad server which ad to show, fetches its
// picture into the writable directory, shows it in the middle of the screen with a close
// button, opens the ad's link when the picture is tapped and reports the tap or the
// close. One request per process (the start scene calls loadAd once); no retry.
//
// Replies are used only while the start screen is up (the hub's currentScreen is 1) and
// only while this layer exists: each request names it as its target, so a reply that
// comes after the layer is gone is dropped unseen. Every failure (no answer, a bad reply,
// a picture that cannot be saved or shown) means no ad in this process, after one log line.
#pragma once

#include <optional>
#include <string>

#include "engine/app/application.hpp"
#include "engine/scene/scene.hpp"

namespace engine {
class Button;
struct HttpResponse;
}  // namespace engine

class JAds : public engine::Layer {
public:
    /// The longest URL sent (they were always formatted into 1024-byte buffers).
    static constexpr std::size_t kMaxUrlLength = 1023;
    /// The picture is saved under at most this many characters of its URL's last segment.
    static constexpr std::size_t kMaxFileNameLength = 22;

    static engine::Ref<JAds> create();
    bool init() override;
    /// Adds this layer to host at z-order 50 and sends the ad request. A null host does nothing.
    void loadAd(engine::Layer* host);

    /// The picture: plays the button sound, opens the link, reports the tap, takes the ad away.
    void buttonFun(engine::Node* sender);
    /// The close button: plays the button sound, takes the ad away, reports the close.
    void exitButton(engine::Node* sender);

    /// The ad request's URL for the current visible size and device language, or nullopt
    /// (logged) when it would be longer than kMaxUrlLength.
    static std::optional<std::string> adRequestUrl();
    /// The report URL for the reply's uuid: r 1 a tap, 2 a close; nullopt when too long.
    static std::optional<std::string> reportUrl(const std::string& uuid, int r);
    /// The server's two-letter code for a device language; "ja" outside its table.
    static const char* languageParameter(engine::LanguageType language);
    /// The file name the picture at imgUrl is saved under: its last segment cut to
    /// kMaxFileNameLength characters. Nullopt for a name that could leave the writable
    /// directory or clobber the records (empty, ".", "..", a separator or NUL, the store's file).
    static std::optional<std::string> pictureFileName(const std::string& imgUrl);

    /// The ad's picture, a child of this layer; null until it has arrived and after it is taken away.
    engine::Button* adButton = nullptr;

private:
    void adReplied(const engine::HttpResponse& response);
    void pictureReplied(const engine::HttpResponse& response);
    /// Sends a GET whose reply goes to handler while this layer exists.
    void fetch(const std::string& url, void (JAds::*handler)(const engine::HttpResponse&));
    void showPicture(const std::string& path);
    void removeAd();
    static void sendReport(int r);
};
