/*
 * Runs HttpClient against small local servers and checks what arrives there and what the request
 * reports back. The client makes progress only when polled, so a test starts a request, polls
 * until it is done or patience runs out, and then reads error(), status() and text(). The server's
 * record of requests gives the other side: the decoded fields, or that a client hung up early. The
 * NetHttp fixture pairs one server with a client that trusts its certificate; the TLS cases build
 * their own pairs.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "tests/support/https_server.h"

namespace {

using namespace std::chrono_literals;
using buzz::test::FormFields;
using buzz::test::HttpsServer;
using buzz::test::HttpsServerOptions;
using buzz::test::RecordedRequest;
using buzz::test::ServerReply;
using eng::net::HttpClient;
using eng::net::HttpSettings;
using eng::net::Request;

// Bounds only a failing wait, since a condition that holds ends the wait early. It is longer than
// the 8 s reply delays below.
constexpr auto kPatience = 10s;

// Polls the client the way the frame loop does until `ready` holds or we run out of patience.
bool pollUntil(HttpClient& client, const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Checked before the first poll, so a request that is done at once needs none.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Done covers failure too, so callers still have to look at error().
bool pollUntilDone(HttpClient& client, const Request& request) {
    return pollUntil(client, [&] { return request.done(); });
}

// The server records a request before its delayed reply goes out, so this tells that a request is
// in flight.
bool serverSawRequests(HttpsServer& server, size_t count) {
    return server.requests().size() >= count;
}

// A port on 127.0.0.1 that is bound but not listening, so connecting to it is refused.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 in the zeroed address asks for any free port, and getsockname() tells which one
        // came. If a call fails, port_ stays 0, which the test checks for.
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    // The port stays bound until here, so nothing else can start listening on it meanwhile.
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A proxy set in the environment must never see these local requests.
[[maybe_unused]] const bool kLocalWithoutProxy =
    ::setenv("no_proxy", "127.0.0.1,localhost", 1) == 0;

class NetHttp : public ::testing::Test {
  protected:
    void SetUp() override { client.configure({.caFile = server.certFile()}); }

    // Declared before the client, so it is still there when the client is destroyed.
    HttpsServer server;
    HttpClient client;
};

TEST(NetEncode, KeepsUnreservedCharactersAndEscapesTheRest) {
    struct Case {
        std::string value, encoded;
    };
    // A space becomes %20 and not '+', a multi-byte character is escaped byte by byte, and the
    // explicit length keeps the NUL in the last value.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c+d?/#", "a%26b%3Dc%2Bd%3F%2F%23"},
        {"100%", "100%25"},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::net::encodeQueryValue(c.value), c.encoded) << "value: " << c.value;
    }
}

TEST(NetEncode, AgreesWithCurlOnEveryByte) {
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string value(1, static_cast<char>(byte));
        // The length must be given: with 0 curl would call strlen(), which finds nothing in the
        // value for byte 0.
        char* escaped = curl_easy_escape(curl, value.data(), 1);
        ASSERT_NE(escaped, nullptr);
        EXPECT_EQ(eng::net::encodeQueryValue(value), escaped) << "byte " << byte;
        // curl allocated the string, so curl has to free it. The check above is an EXPECT, so a
        // mismatch does not skip this.
        curl_free(escaped);
    }
    curl_easy_cleanup(curl);
}

TEST_F(NetHttp, FormPostArrivesWithItsFields) {
    server.setReply("/save", {.status = 200, .body = "saved"});
    // The values hold characters that mean something in a form body. A literal %20 must come back
    // as those three characters, not as a space.
    const FormFields fields = {
        {"level", "12"},
        {"name", "Bee Keeper & Co."},
        {"note", "a=b+c?d/e %20 \xC3\xA9"},
        {"empty", ""},
    };
    auto request = client.postForm(server.url("/save"), fields);
    ASSERT_TRUE(pollUntilDone(client, *request));

    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "saved");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/save");
    EXPECT_EQ(seen[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    // Compared after decoding, so the check does not depend on which valid escape was sent for a
    // space.
    EXPECT_EQ(buzz::test::decodeForm(seen[0].body), fields);
}

TEST_F(NetHttp, QueryValuesArriveIntactAfterDecoding) {
    server.setReply("/hello", {.body = "hi"});
    const FormFields query = {
        {"ua", "Mozilla/5.0 (X11; Linux) a&b=c+d?\xC3\xA9"},
        {"spaces", "  two  spaces  "},
        {"percent", "100% #1"},
        {"blank", ""},
    };
    std::string url = server.url("/hello");
    char separator = '?';
    for (const auto& [name, value] : query) {
        // Names are encoded as well as values. The separator is '?' before the first pair and '&'
        // before the later ones, as in ?ua=...&spaces=...
        url +=
            separator + eng::net::encodeQueryValue(name) + "=" + eng::net::encodeQueryValue(value);
        separator = '&';
    }
    auto request = client.get(url);
    ASSERT_TRUE(pollUntilDone(client, *request));

    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hi");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/hello");
    EXPECT_EQ(seen[0].query, query);
}

TEST_F(NetHttp, ErrorStatusesAreErrorsAndKeepTheirBody) {
    struct Case {
        int status;
        std::string expectedError;
    };
    const Case cases[] = {{200, ""}, {403, "HTTP 403"}, {404, "HTTP 404"}, {500, "HTTP 500"}};
    for (const Case& c : cases) {
        // A path for each status keeps the replies apart: 404 is served at /status404 with "body
        // of 404".
        const std::string path = "/status" + std::to_string(c.status);
        const std::string body = "body of " + std::to_string(c.status);
        server.setReply(path, {.status = c.status, .body = body});
        auto request = client.get(server.url(path));
        ASSERT_TRUE(pollUntilDone(client, *request)) << c.status;
        EXPECT_EQ(request->error(), c.expectedError);
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->text(), body);
    }
}

TEST_F(NetHttp, RefusedConnectionEndsWithAnError) {
    RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    // The connection is refused before TLS could start, so both schemes have to end the same way.
    for (const std::string scheme : {"http", "https"}) {
        auto request = client.get(scheme + "://127.0.0.1:" + std::to_string(closed.port()) + "/");
        ASSERT_TRUE(pollUntilDone(client, *request)) << scheme;
        EXPECT_NE(request->error(), "") << scheme;
        // No HTTP reply came, so there is no status to report.
        EXPECT_EQ(request->status(), 0) << scheme;
    }
}

TEST_F(NetHttp, OnlyHttpAndHttpsUrlsAreAccepted) {
    // The port of the running server, so an http-like URL let through by mistake could reach it
    // and be seen in requests().
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::string rejected[] = {
        "ftp://" + hostPort + "/file",
        "file:///etc/hostname",
        "gopher://" + hostPort + "/",
        "telnet://" + hostPort,
        "httpx://" + hostPort + "/",
        hostPort + "/no-scheme",
        "",
    };
    for (const std::string& url : rejected) {
        auto request = client.get(url);
        EXPECT_TRUE(request->done()) << url;  // at once, before any poll
        EXPECT_NE(request->error(), "") << url;
        auto post = client.postForm(url, {{"a", "b"}});
        EXPECT_TRUE(post->done()) << url;
        EXPECT_NE(post->error(), "") << url;
    }
    // Gives a transfer started by mistake a chance to reach the server before the check.
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_TRUE(server.requests().empty());

    // The scheme is matched without regard to case, as in any URL.
    server.setReply("/ok", {.body = "fine"});
    auto upper = client.get("HTTPS://" + hostPort + "/ok");
    ASSERT_TRUE(pollUntilDone(client, *upper));
    EXPECT_EQ(upper->error(), "");
    EXPECT_EQ(upper->text(), "fine");
}

TEST(NetHttpPlain, HttpUrlsWorkWithoutTls) {
    HttpsServer server(HttpsServerOptions{.tls = false});
    server.setReply("/plain", {.body = "no tls here"});
    // Left unconfigured: plain HTTP needs no CA file.
    HttpClient client;
    auto request = client.postForm(server.url("/plain"), {{"k", "v w"}});
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "no tls here");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(buzz::test::decodeForm(seen[0].body), (FormFields{{"k", "v w"}}));
}

TEST(NetTls, ServerIsTrustedOnlyThroughAMatchingCaFile) {
    enum class Ca { None, Own, OtherServers, Missing };
    struct Case {
        const char* name;
        Ca ca;
        std::string altNames;
        bool trusted;
    };
    // The server's default names, so that in the first four cases only the CA file decides.
    const std::string local = HttpsServerOptions{}.altNames;
    const Case cases[] = {
        {"no CA file", Ca::None, local, false},
        {"its own certificate", Ca::Own, local, true},
        {"another server's certificate", Ca::OtherServers, local, false},
        {"a CA file that does not exist", Ca::Missing, local, false},
        {"its own certificate naming another host", Ca::Own, "DNS:elsewhere.test", false},
    };
    // Gets no requests; only its certificate is used, as one that does not vouch for the server
    // under test.
    HttpsServer other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server per case has its own certificate names and starts with an empty request
        // list.
        HttpsServer server(HttpsServerOptions{.altNames = c.altNames});
        server.setReply("/secret", {.body = "trusted"});
        HttpSettings settings;
        if (c.ca == Ca::Own) settings.caFile = server.certFile();
        if (c.ca == Ca::OtherServers) settings.caFile = other.certFile();
        if (c.ca == Ca::Missing) settings.caFile = server.certFile() + ".missing";
        HttpClient client;
        client.configure(settings);

        auto request = client.get(server.url("/secret"));
        ASSERT_TRUE(pollUntilDone(client, *request));
        if (c.trusted) {
            EXPECT_EQ(request->error(), "");
            EXPECT_EQ(request->text(), "trusted");
            EXPECT_EQ(server.requests().size(), 1u);
        } else {
            // The text has to mention the certificate, so a failure of another kind does not pass.
            EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
            EXPECT_EQ(request->text(), "");
            EXPECT_TRUE(server.requests().empty());  // nothing was sent over the failed handshake
        }
    }
}

TEST_F(NetHttp, ReleasingARequestInFlightHangsUp) {
    server.setReply("/slow", {.body = "late", .delay = 8s});
    server.setReply("/next", {.body = "next"});
    enum class How { Release, DropLastReference };
    for (const How how : {How::Release, How::DropLastReference}) {
        SCOPED_TRACE(how == How::Release ? "release()" : "last reference dropped");
        // The server is shared by both rounds. The first sees /slow at index 0 and /next at 1, so
        // the second round's /slow is at index 2.
        const size_t index = server.requests().size();
        auto request = client.get(server.url("/slow"));
        ASSERT_TRUE(pollUntil(client, [&] { return serverSawRequests(server, index + 1); }));
        ASSERT_FALSE(request->done());
        // Does not keep the request alive, so it shows whether anything besides the test does.
        std::weak_ptr<Request> watch = request;
        if (how == How::Release) {
            // Ends the request at once, with no poll in between, leaving an error and no text.
            request->release();
            EXPECT_TRUE(request->done());
            EXPECT_NE(request->error(), "");
            EXPECT_EQ(request->text(), "");
        } else {
            request.reset();
            EXPECT_TRUE(watch.expired());  // the client kept no reference of its own
        }
        for (int i = 0; i < 10; ++i) client.poll();

        // The server notices the hang-up in its own time, so the test waits for the mark instead
        // of reading it once.
        EXPECT_TRUE(server.waitUntil(
            [&](const std::vector<RecordedRequest>& seen) { return seen[index].clientLeftEarly; },
            kPatience));

        // The client carries on with other requests afterwards.
        auto next = client.get(server.url("/next"));
        ASSERT_TRUE(pollUntilDone(client, *next));
        EXPECT_EQ(next->error(), "");
        EXPECT_EQ(next->text(), "next");
    }
}

TEST_F(NetHttp, ReleasingAFinishedRequestKeepsItsReply) {
    server.setReply("/done", {.body = "kept"});
    auto request = client.get(server.url("/done"));
    ASSERT_TRUE(pollUntilDone(client, *request));
    // Unlike a release in flight, this one must change neither the error nor the text.
    request->release();
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "kept");
    EXPECT_EQ(request->status(), 200);
}

TEST_F(NetHttp, RequestsOutlivingTheClientEndWithAnError) {
    server.setReply("/slow", {.body = "late", .delay = 8s});
    std::shared_ptr<Request> request;
    {
        // The block destroys the client while the request is still in flight; the shared_ptr
        // outside keeps the request.
        HttpClient shortLived;
        shortLived.configure({.caFile = server.certFile()});
        request = shortLived.get(server.url("/slow"));
        ASSERT_TRUE(pollUntil(shortLived, [&] { return serverSawRequests(server, 1); }));
    }
    // Nothing can poll any more, so the client's destructor has to finish the request.
    EXPECT_TRUE(request->done());
    EXPECT_NE(request->error(), "");
    EXPECT_TRUE(server.waitUntil(
        [](const std::vector<RecordedRequest>& seen) { return seen[0].clientLeftEarly; },
        kPatience));
}

TEST_F(NetHttp, SlowServerRunsIntoTheTimeout) {
    server.setReply("/slow", {.body = "late", .delay = 8s});
    // The settings are passed as a whole, so the CA file is given again. Without the timeout the
    // reply would arrive after 8 s, within the 10 s of patience, and the error check would fail.
    client.configure({.caFile = server.certFile(), .timeoutSeconds = 1});
    auto request = client.get(server.url("/slow"));
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_NE(request->error(), "");
    EXPECT_EQ(request->text(), "");
}

}  // namespace
