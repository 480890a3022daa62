/*
 * Runs HTTP requests through curl's multi interface without blocking the caller. HttpClient::start
 * sets up a Transfer and adds it to the shared Multi, poll moves the data and finishes completed
 * requests, and finish stores the outcome and frees the curl side. Requests that cannot start are
 * returned already finished with an error, so callers have one way to learn of failure. The client
 * must be polled for anything to progress, and no locks guard the shared state, so a client and
 * its requests belong on one thread.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_set>

namespace eng::net {

namespace {

// A reply this large is a broken or hostile server, not game data.
constexpr size_t kMaxBodyBytes = 16u << 20;
constexpr const char* kWebProtocols = "http,https";

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl would guess a scheme for "host/path" and knows many more; we only ever speak HTTP(S).
bool isWebUrl(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

}  // namespace

namespace detail {

// Shared by the client and its transfers, so the curl handle outlives whichever goes first. The
// pointers in active do not own: a Request takes itself out through freeTransfer before it dies.
struct Multi {
    CURLM* handle = curl_multi_init();
    std::unordered_set<Request*> active;
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
    }
};

// Owns what curl keeps pointers to during a transfer, the header list and the error buffer
// included, so it must live as long as the easy handle. An added handle must leave the multi
// before this is destroyed; freeTransfer sees to that.
struct Transfer {
    std::shared_ptr<Multi> multi;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        const size_t bytes = size * count;
        // A body of exactly 16777216 bytes still passes; the chunk that would exceed it is dropped
        // whole. The overflow flag lets poll name the real cause, as curl itself reports just a
        // failed write.
        if (request->body_.size() + bytes > kMaxBodyBytes) {
            request->transfer_->overflow = true;
            return 0;  // makes curl abort the transfer
        }
        request->body_.append(data, bytes);
        return bytes;
    }
};

}  // namespace detail

// Defined only here, so code elsewhere cannot make a Key. That keeps construction in this file
// although make_shared needs a constructor it can reach.
struct Request::Key {};

Request::Request(const Key&) {}

Request::~Request() {
    freeTransfer();
}

// Cancels a running request, which then counts as done with an error. One that had already
// finished keeps its result.
void Request::release() {
    if (!done_) {
        finish("request released");
    } else {
        freeTransfer();
    }
}

// An empty error means success. The body and status are left as they are, so a reply of 404 can
// still be read.
void Request::finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
    freeTransfer();
}

void Request::freeTransfer() {
    // Makes repeated calls harmless: the destructor comes here again after finish has already
    // freed the transfer.
    if (!transfer_) return;
    if (transfer_->added) {
        // Removing an unfinished transfer closes its connection, so nothing is left half-read.
        curl_multi_remove_handle(transfer_->multi->handle, transfer_->easy);
        transfer_->multi->active.erase(this);
    }
    transfer_.reset();
}

HttpClient::HttpClient() {
    initCurlOnce();
    multi_ = std::make_shared<detail::Multi>();
}

HttpClient::~HttpClient() {
    // Requests may outlive the client; they end now rather than wait forever for a poll.
    const auto active = multi_->active;
    // finish erases the request from multi_->active, so the loop has to walk a copy.
    for (Request* request : active) request->finish("HTTP client closed");
}

void HttpClient::configure(const HttpSettings& settings) {
    settings_ = settings;
}

std::shared_ptr<Request> HttpClient::get(const std::string& url) {
    return start(url, nullptr);
}

std::shared_ptr<Request> HttpClient::postForm(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // A written field leaves at least "=" behind, so an empty body means the first field.
        // ("a", "1 2") and ("b", "x&y") give "a=1%202&b=x%26y".
        if (!body.empty()) body += '&';
        body += encodeQueryValue(name);
        body += '=';
        body += encodeQueryValue(value);
    }
    return start(url, &body);
}

std::shared_ptr<Request> HttpClient::start(const std::string& url, const std::string* postBody) {
    auto request = std::make_shared<Request>(Request::Key{});
    if (!isWebUrl(url)) {
        request->finish("only http:// and https:// URLs are supported");
        return request;
    }
    // Refusing here keeps active empty when curl gave no multi handle, so poll returns before
    // touching it.
    if (!multi_->handle) {
        request->finish("HTTP client could not start");
        return request;
    }
    request->transfer_ = std::make_unique<detail::Transfer>();
    detail::Transfer& transfer = *request->transfer_;
    transfer.multi = multi_;
    transfer.easy = curl_easy_init();
    CURL* easy = transfer.easy;
    if (!easy) {
        request->finish("HTTP request could not start");
        return request;
    }

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // isWebUrl sees the first address only; these options hold curl to the same schemes there and
    // on redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
        // CAINFO replaces the system bundle; the system folder keeps the public CAs trusted.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (info->capath) curl_easy_setopt(easy, CURLOPT_CAPATH, info->capath);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, settings_.timeoutSeconds);
    // Signals would reach the game's threads; curl's threaded resolver needs none.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &detail::Transfer::onBody);
    // curl gets a bare pointer, which stays good because ~Request removes the transfer first.
    // Dropping the last shared_ptr therefore cancels the request.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // The pointer, not the content, selects POST: a form without fields still posts an empty body.
    if (postBody) {
        // Waiting for "100 Continue" would stall small game posts for a second.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        // The size has to be set before COPYPOSTFIELDS, which otherwise measures the text up to
        // its first NUL. curl copies the body because postForm's string is gone by the time poll
        // sends it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }

    const CURLMcode added = curl_multi_add_handle(multi_->handle, easy);
    if (added != CURLM_OK) {
        // added is still false here, so freeTransfer does not try to remove a handle that never
        // went in.
        request->finish(curl_multi_strerror(added));
        return request;
    }
    transfer.added = true;
    multi_->active.insert(request.get());
    return request;
}

void HttpClient::poll() {
    if (multi_->active.empty()) return;
    int running = 0;
    curl_multi_perform(multi_->handle, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with its handle, so copy what is needed before finishing.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        char* user = nullptr;
        // The pointer stored with CURLOPT_PRIVATE leads from curl's handle back to our request.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
        auto* request = reinterpret_cast<Request*>(user);
        // Stays 0 when no response arrived, for example when the host could not be reached.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request->status_ = status;

        std::string error;
        if (result != CURLE_OK) {
            const detail::Transfer& transfer = *request->transfer_;
            // Checked first because curl's own text would speak only of a write error. The error
            // buffer comes next as it is more specific than the general text for the code.
            if (transfer.overflow) {
                error = "reply larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            } else if (transfer.errorText[0] != '\0') {
                error = transfer.errorText;
            } else {
                error = curl_easy_strerror(result);
            }
        } else if (status >= 400) {
            error = "HTTP " + std::to_string(status);
        }
        request->finish(std::move(error));
    }
}

// Percent-encodes byte by byte, so UTF-8 needs no special care: a space becomes %20 and "é"
// becomes %C3%A9.
std::string encodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char c : value) {
        // Unsigned, since a negative char would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        // Spelled out rather than std::isalnum, which follows the locale.
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace eng::net
