// The player event upload: ask the look-up service for the device's public address, then post
// the event with the identifiers the activity delivered to the event server.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "game/services/Nativebridge.h"
#include "game/services/UploadClient.h"
#include "game/services/UploadSettings.h"

namespace {

constexpr const char* kUploadPath = "/openid/transform/uploadPlayerEventIos";

// The routine's hold on its request in flight. Dropping the routine while it waits destroys
// this local, which hangs up at once instead of leaving the transfer to finish for nobody.
class HeldRequest {
  public:
    explicit HeldRequest(std::shared_ptr<eng::net::Request> request)
        : request_(std::move(request)) {}
    ~HeldRequest() { release(); }
    HeldRequest(const HeldRequest&) = delete;
    HeldRequest& operator=(const HeldRequest&) = delete;

    eng::net::Request& operator*() const { return *request_; }
    eng::net::Request* operator->() const { return request_.get(); }
    void release() {
        if (request_) request_->release();
        request_.reset();
    }

  private:
    std::shared_ptr<eng::net::Request> request_;
};

// Logs the outcome of a finished request the way both steps report it; true on success.
bool reportOutcome(const eng::net::Request& request) {
    if (!request.error().empty()) {
        eng::Log::error(request.error());
        return false;
    }
    return true;
}

std::string uploadAddress(std::string base, const std::string& gameKey,
                          const std::string& eventType, const std::string& idfa,
                          const std::string& ip, const std::string& ua, const std::string& device) {
    // A base given with a trailing slash would otherwise double it before the path.
    while (!base.empty() && base.back() == '/') base.pop_back();
    using eng::net::encodeQueryValue;
    return base + kUploadPath + "?event_type=" + encodeQueryValue(eventType) +
           "&idfa=" + encodeQueryValue(idfa) + "&ip=" + encodeQueryValue(ip) +
           "&ua=" + encodeQueryValue(ua) + "&model=" + encodeQueryValue(device) +
           "&gameKey=" + encodeQueryValue(gameKey);
}

}  // namespace

eng::Routine Nativebridge::PostRequest(std::string url) {
    // Everything the run needs from the bridge is copied now: the bridge may be gone, or have
    // new identifiers, by the time the replies arrive.
    const std::vector<std::pair<std::string, std::string>> form{{"ip", "ddd"}};
    const std::string eventType = "1";
    const std::string idfa = _idfa;
    const std::string ua = _ua;
    const std::string device = _device;
    const UploadSettings settings = UploadSettings::current();
    eng::Ref<UploadClient> client = &UploadClient::on(object());
    client->http().configure({.caFile = settings.caFile});

    HeldRequest lookUp(client->http().postForm(url, form));
    eng::Log::info("------PostRequest----11---_>>111");
    co_await eng::waitUntil([request = &*lookUp] { return request->done(); });
    if (reportOutcome(*lookUp)) eng::Log::info("Success Url");

    // A failed look-up still has its (empty) reply read: only a reply that is no JSON object
    // stops the run, as an upload without a readable answer would carry a made-up ip.
    const nlohmann::json reply = nlohmann::json::parse(lookUp->text(), nullptr, false);
    if (!reply.is_object()) {
        eng::Log::error("PostRequest: the look-up reply is not a JSON object");
        co_return;
    }
    Root root;
    try {
        root = reply.get<Root>();
    } catch (const nlohmann::json::exception& e) {
        eng::Log::error(std::string("PostRequest: the look-up reply does not read: ") + e.what());
        co_return;
    }
    eng::Log::info("-----PostRequest----22-->>" + root.ip);

    const std::string address =
        uploadAddress(settings.baseUrl, settings.gameKey, eventType, idfa, root.ip, ua, device);
    eng::Log::info("-------PostRequest--33-->>" + address);
    lookUp.release();

    if (!client) {
        eng::Log::error("PostRequest: the upload client is gone; no upload");
        co_return;
    }
    // Another run may have configured the shared client meanwhile; this run keeps its own.
    client->http().configure({.caFile = settings.caFile});
    HeldRequest upload(client->http().postForm(address, form));
    eng::Log::info("------PostRequest---44----_>>222:");
    co_await eng::waitUntil([request = &*upload] { return request->done(); });
    if (reportOutcome(*upload)) {
        eng::Log::info("------PostRequest---55----_>>222:" + upload->text());
        eng::Log::info("Success Url");
    }
    upload.release();
}
