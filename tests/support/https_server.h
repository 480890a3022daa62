#pragma once
// A small HTTP(S) server for network tests. It listens on 127.0.0.1 only, on a free port,
// with a self-signed certificate made when it starts, serves one connection at a time on a
// background thread and records every request it reads. It stops in its destructor.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace buzz::test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string rawQuery;
    FormFields query;                            // rawQuery decoded
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool clientLeftEarly = false;  // the client hung up while its reply was held back
};

struct ServerReply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};  // held back this long, until the client hangs up
};

struct HttpsServerOptions {
    bool tls = true;
    std::string altNames = "DNS:localhost,IP:127.0.0.1";  // subjectAltName of the certificate
};

class HttpsServer {
  public:
    /// Makes the certificate, binds 127.0.0.1 on a free port and starts serving.
    explicit HttpsServer(HttpsServerOptions options = {});
    /// Stops serving, joins the thread and deletes the certificate file.
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    /// The port the server listens on.
    int port() const { return port_; }
    /// "https://127.0.0.1:PORT" (or http://) followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery) const;
    /// The PEM file of the server's certificate, usable as a client's CA file.
    const std::string& certFile() const { return certFile_; }
    /// The reply for requests to `path`; other paths get 404.
    void setReply(const std::string& path, ServerReply reply);
    /// A copy of every request read so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    /// Waits up to `timeout` until `ready` holds for the recorded requests.
    bool waitUntil(const std::function<bool(const std::vector<RecordedRequest>&)>& ready,
                   std::chrono::milliseconds timeout) const;

  private:
    void makeCertificate(const std::string& altNames);
    void serve();
    void serveConnection(int fd);

    HttpsServerOptions options_;
    std::string dir_;
    std::string certFile_;
    SSL_CTX* ssl_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, ServerReply> replies_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

/// Decodes %XX escapes and '+' as a space.
std::string percentDecode(const std::string& text);
/// Splits "a=1&b=2" into decoded name and value pairs.
FormFields decodeForm(const std::string& text);

}  // namespace buzz::test
