#include "tests/support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace buzz::test {

namespace {

// Every loop of the server has a ceiling, so a misbehaving test cannot keep it busy.
constexpr int kMaxConnections = 1000;
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds kMaxDelay{30000};
constexpr int kSocketTimeoutSeconds = 5;

[[noreturn]] void fail(const std::string& what) {
    std::string detail;
    if (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        detail = std::string(": ") + text;
    }
    throw std::runtime_error("test server: " + what + detail);
}

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using SslPtr = std::unique_ptr<SSL, Freer<SSL, SSL_free>>;

void addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) fail("bad certificate extension " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One accepted socket, plain or TLS.
class Connection {
  public:
    Connection(int fd, SSL_CTX* ctx) : fd_(fd) {
        if (!ctx) return;
        ssl_.reset(SSL_new(ctx));
        if (!ssl_ || SSL_set_fd(ssl_.get(), fd) != 1 || SSL_accept(ssl_.get()) != 1) {
            ERR_clear_error();
            ok_ = false;
        }
    }
    ~Connection() {
        if (ssl_ && ok_) SSL_shutdown(ssl_.get());
        ERR_clear_error();
    }
    bool ok() const { return ok_; }

    // Bytes read, or 0 on close, error or timeout.
    size_t read(char* buffer, size_t size) {
        if (ssl_) {
            const int n = SSL_read(ssl_.get(), buffer, static_cast<int>(size));
            return n > 0 ? static_cast<size_t>(n) : 0;
        }
        const ssize_t n = ::recv(fd_, buffer, size, 0);
        return n > 0 ? static_cast<size_t>(n) : 0;
    }

    bool write(const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            const size_t left = data.size() - sent;
            if (ssl_) {
                const int n = SSL_write(ssl_.get(), data.data() + sent, static_cast<int>(left));
                if (n <= 0) return false;
                sent += static_cast<size_t>(n);
            } else {
                const ssize_t n = ::send(fd_, data.data() + sent, left, MSG_NOSIGNAL);
                if (n <= 0) return false;
                sent += static_cast<size_t>(n);
            }
        }
        return true;
    }

    // Holds for `delay` unless the peer closes or sends first (a client never does while it
    // waits for a reply) or the server stops. True when the peer went away.
    bool hold(std::chrono::milliseconds delay, const std::atomic<bool>& stop) {
        const auto end = std::chrono::steady_clock::now() + std::min(delay, kMaxDelay);
        while (!stop && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN | POLLRDHUP, 0};
            if (::poll(&p, 1, 10) > 0) return true;
        }
        return false;
    }

  private:
    int fd_;
    SslPtr ssl_;
    bool ok_ = true;
};

}  // namespace

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormFields decodeForm(const std::string& text) {
    FormFields fields;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            if (equals == std::string::npos) {
                fields.emplace_back(percentDecode(piece), "");
            } else {
                fields.emplace_back(percentDecode(piece.substr(0, equals)),
                                    percentDecode(piece.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

HttpsServer::HttpsServer(HttpsServerOptions options) : options_(std::move(options)) {
    if (options_.tls) {
        const auto base = std::filesystem::temp_directory_path() / "buzz-https-XXXXXX";
        std::string pattern = base.string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("test server: no temp folder");
        dir_ = pattern;
        certFile_ = dir_ + "/cert.pem";
        makeCertificate(options_.altNames);
    }

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from elsewhere
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        if (ssl_) SSL_CTX_free(ssl_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

HttpsServer::~HttpsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (ssl_) SSL_CTX_free(ssl_);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

void HttpsServer::makeCertificate(const std::string& altNames) {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) fail("no key");
    CertPtr cert(X509_new());
    X509_set_version(cert.get(), 2);
    // Distinct serials keep two test servers' certificates from looking like one.
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), NID_subject_alt_name, altNames);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) fail("cannot sign certificate");

    FILE* file = std::fopen(certFile_.c_str(), "w");
    if (!file) fail("cannot write " + certFile_);
    const int written = PEM_write_X509(file, cert.get());
    std::fclose(file);
    if (written != 1) fail("cannot write " + certFile_);

    ssl_ = SSL_CTX_new(TLS_server_method());
    if (!ssl_ || SSL_CTX_use_certificate(ssl_, cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ssl_, key.get()) != 1) {
        fail("cannot set up TLS");
    }
}

std::string HttpsServer::url(const std::string& pathAndQuery) const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           pathAndQuery;
}

void HttpsServer::setReply(const std::string& path, ServerReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<RecordedRequest> HttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpsServer::waitUntil(const std::function<bool(const std::vector<RecordedRequest>&)>& ready,
                            std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ready(requests_); });
}

void HttpsServer::serve() {
    // A client that hangs up mid-reply must not take the test binary down with SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    for (int served = 0; !stop_ && served < kMaxConnections;) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        timeval limit{kSocketTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        serveConnection(fd);
        ::close(fd);
    }
}

void HttpsServer::serveConnection(int fd) {
    Connection connection(fd, ssl_);
    if (!connection.ok()) return;

    std::string data;
    char buffer[16 * 1024];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes) return;
        const size_t n = connection.read(buffer, sizeof buffer);
        if (n == 0) return;
        data.append(buffer, n);
    }

    RecordedRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return;
    request.method = requestLine.substr(0, firstSpace);
    const std::string target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const auto question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.rawQuery = target.substr(question + 1);
    request.query = decodeForm(request.rawQuery);

    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    }

    size_t bodyLength = 0;
    if (const auto it = request.headers.find("content-length"); it != request.headers.end()) {
        bodyLength = std::strtoul(it->second.c_str(), nullptr, 10);
    }
    if (bodyLength > kMaxBodyBytes) return;
    if (const auto it = request.headers.find("expect");
        it != request.headers.end() && lower(it->second) == "100-continue") {
        if (!connection.write("HTTP/1.1 100 Continue\r\n\r\n")) return;
    }
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < bodyLength) {
        const size_t n = connection.read(buffer, sizeof buffer);
        if (n == 0) return;
        request.body.append(buffer, n);
    }
    request.body.resize(bodyLength);

    ServerReply reply{.status = 404, .body = "not found"};
    size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = replies_.find(request.path); it != replies_.end()) reply = it->second;
        index = requests_.size();
        requests_.push_back(std::move(request));
    }
    changed_.notify_all();

    if (reply.delay.count() > 0 && connection.hold(reply.delay, stop_)) {
        {
            std::lock_guard lock(mutex_);
            requests_[index].clientLeftEarly = true;
        }
        changed_.notify_all();
        return;
    }

    std::string response =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    response += "Content-Type: text/plain; charset=utf-8\r\n";
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += reply.body;
    connection.write(response);
}

}  // namespace buzz::test
