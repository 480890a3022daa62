#pragma once
// Where player events go. The defaults are the shipped game's; a build or a test run points the
// upload at another server (a staging one signed by a private CA, say) through the environment.
#include <string>

struct UploadSettings {
    static constexpr const char* kDefaultBaseUrl = "https://events.quillmoor.example";
    static constexpr const char* kDefaultGameKey = "Quillmoor_IOS";
    static constexpr const char* kUrlVariable = "BUZZ_EVENT_URL";
    static constexpr const char* kCaVariable = "BUZZ_EVENT_CA";

    // The event server, https only: the upload carries device identifiers.
    std::string baseUrl = kDefaultBaseUrl;
    std::string gameKey = kDefaultGameKey;
    // A PEM file trusted on top of the system's CAs; empty trusts only those.
    std::string caFile;

    // What every upload uses from now on; the first call reads the environment.
    static UploadSettings& current();
    // The defaults with BUZZ_EVENT_URL and BUZZ_EVENT_CA applied where they are set; a URL that
    // is not https:// is refused with an error line and the default kept.
    static UploadSettings fromEnvironment();
};
