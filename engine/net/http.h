#pragma once
// Non-blocking HTTP over libcurl's multi interface. The frame loop calls `HttpClient::poll()`
// once per frame; a request is a shared handle the caller watches until `done()`.
// Everything here runs on the main thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng::net {

struct HttpSettings {
    std::string caFile;        // extra trusted CA certificates (PEM), on top of the system ones
    long timeoutSeconds = 30;  // whole transfer, connecting included; 0 waits forever
};

namespace detail {
struct Multi;
struct Transfer;
}  // namespace detail

class Request {
  public:
    struct Key;  // only the client makes requests
    explicit Request(const Key&);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    /// True once the request has finished, failed or been released.
    bool done() const { return done_; }
    /// Empty on success; otherwise what went wrong ("HTTP 500" for an error status).
    std::string error() const { return error_; }
    /// The reply body received so far (whole once done).
    std::string text() const { return body_; }
    /// The HTTP status of the reply; 0 when none arrived.
    long status() const { return status_; }
    /// Stops the transfer and frees its connection; a request still running ends as an error.
    void release();

  private:
    friend class HttpClient;
    friend struct detail::Transfer;
    void finish(std::string error);
    void freeTransfer();

    std::unique_ptr<detail::Transfer> transfer_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Settings for requests started from now on.
    void configure(const HttpSettings& settings);
    /// Starts a GET; only http:// and https:// URLs are accepted.
    std::shared_ptr<Request> get(const std::string& url);
    /// Starts a POST with the fields as an application/x-www-form-urlencoded body.
    std::shared_ptr<Request> postForm(
        const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
    /// Advances every transfer without blocking and marks the finished ones done.
    void poll();

  private:
    std::shared_ptr<Request> start(const std::string& url, const std::string* postBody);

    std::shared_ptr<detail::Multi> multi_;
    HttpSettings settings_;
};

/// Percent-encodes a query or form value: A-Z a-z 0-9 - . _ ~ stay, every other byte is %XX.
std::string encodeQueryValue(const std::string& value);

}  // namespace eng::net
