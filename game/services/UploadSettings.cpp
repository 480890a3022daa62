/*
 * Starts from the built-in defaults and lets two environment variables override the address and CA
 * file.
 */
#include "game/services/UploadSettings.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace {

bool isHttps(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kScheme[i]) return false;
    }
    return true;
}

}  // namespace

UploadSettings& UploadSettings::current() {
    // Initialised once, on the first call, so later changes to the environment go unnoticed.
    static UploadSettings settings = fromEnvironment();
    return settings;
}

UploadSettings UploadSettings::fromEnvironment() {
    UploadSettings settings;
    if (const char* url = std::getenv(kUrlVariable); url && *url) {
        if (isHttps(url)) {
            settings.baseUrl = url;
        } else {
            eng::Log::error(std::string(kUrlVariable) + " must be an https:// address, not \"" +
                            url + "\"; events go to " + settings.baseUrl);
        }
    }
    // An empty value counts as unset.
    if (const char* ca = std::getenv(kCaVariable); ca && *ca) settings.caFile = ca;
    return settings;
}
