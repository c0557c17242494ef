/*
 * Keeps the process-wide application pointer and GL attributes, works out the user's language, and
 * hands each run to a FrameLoop. The language goes from a setting or locale variable to a
 * two-letter code and from there to a LanguageType. run() resets the per-run fields, which the
 * loop then reads and writes as a friend, while quit() only records a request that the loop looks
 * at.
 */
#include "engine/app/application.hpp"

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/app/frame_loop.hpp"
#include "engine/base/log.hpp"

namespace engine {
namespace {

Application* g_instance = nullptr;
GLContextAttrs g_glAttrs;

/// The two-letter code of a locale value ("ja_JP.UTF-8" -> "ja"); "en" for C, POSIX,
/// an empty value or one that does not start with two letters.
std::string codeOfLocale(const std::string& value) {
    // rfind() from position 0 can match only at the beginning, so "C.UTF-8" counts as C.
    if (value.empty() || value == "C" || value.rfind("C.", 0) == 0 || value == "POSIX") return "en";
    // The casts are needed because isalpha() is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    if (value.size() < 2 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
        !std::isalpha(static_cast<unsigned char>(value[1])))
        return "en";
    std::string code = value.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

LanguageType languageFromCode(const std::string& code) {
    static const std::map<std::string, LanguageType> kLanguages = {
        {"en", LanguageType::English},   {"zh", LanguageType::Chinese},    {"fr", LanguageType::French},
        {"it", LanguageType::Italian},   {"de", LanguageType::German},     {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},    {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian},  {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},    {"nb", LanguageType::Norwegian},  {"no", LanguageType::Norwegian},
        {"pl", LanguageType::Polish},    {"tr", LanguageType::Turkish},    {"uk", LanguageType::Ukrainian},
        {"ro", LanguageType::Romanian},  {"bg", LanguageType::Bulgarian},
    };
    // The keys are lower case, as codeOfLocale() makes its result; "JA" passed in directly gives
    // Other.
    auto found = kLanguages.find(code);
    return found == kLanguages.end() ? LanguageType::Other : found->second;
}

Application::Application() {
    if (g_instance) log::warn("app", "a second application object was made; the newer one is used");
    g_instance = this;
}

Application::~Application() {
    // An older object that goes away must not clear the pointer to a newer one.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_glAttrs = attrs; }
GLContextAttrs Application::glContextAttrs() { return g_glAttrs; }

std::string Application::currentLanguageCode() const {
    if (!m_settings.languageCode.empty()) return codeOfLocale(m_settings.languageCode);
    // An empty variable counts as unset, as for the C library's own lookup.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return codeOfLocale(value);
    }
    return "en";
}

LanguageType Application::currentLanguage() const { return languageFromCode(currentLanguageCode()); }

int Application::run(const RunSettings& settings) {
    // The reset comes before the loop starts, so a quit() made during the launch is kept and its
    // exit code answered.
    m_settings = settings;
    m_frame = 0;
    m_quit = false;
    m_exitCode = 0;
    m_drawRequested = false;
    FrameLoop loop(*this);
    return loop.run();
}

// The last call wins: a later quit() replaces the exit code of an earlier one.
void Application::quit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

}  // namespace engine
