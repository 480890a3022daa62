// The player event upload against a local HTTPS server: the look-up, the upload address and its
// query, what the log says at each step, the failures on either side, and a run that is stopped
// while it waits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/routine.h"
#include "game/services/Nativebridge.h"
#include "game/services/UploadSettings.h"
#include "tests/support/https_server.h"

namespace {

using namespace std::chrono_literals;
using buzz::test::FormFields;
using buzz::test::HttpsServer;
using buzz::test::RecordedRequest;
using buzz::test::ServerReply;

// Drives the player event upload frame by frame against a server started inside the test process.
// A run is a routine that belongs to a component: it posts to the look-up address, takes the ip
// from the reply and posts again to the upload path under UploadSettings::baseUrl, with the
// identifiers in the query. Tests set the server's replies first, step the engine until the
// routine ends or is stopped, then compare the recorded requests and the log. The bridge,
// settings, messages and log outlive a single test, so the fixture resets or restores them. The
// last test reads the settings from the environment without a server.
constexpr float kFrame = 1.0f / 60;
constexpr const char* kUploadPath = "/openid/transform/uploadPlayerEventIos";
constexpr const char* kLookUpPath = "/ip";
// Upper limit for the wait until the server notices a closed connection.
constexpr auto kPatience = 20s;

// The user agent of the identifiers: spaces, reserved characters and a non-ASCII letter.
const std::string kUa = "Mozilla/5.0 (Linux; Android 14) a&b=c+d?\xC3\xA9";
const std::string kIdfa = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
const std::string kDevice = "Pixel 8 Pro";

// A plain line or an error line, as the test expects them.
struct Line {
    bool error;
    std::string text;
    // Memberwise equality lets whole vectors of lines be compared in one expectation.
    bool operator==(const Line&) const = default;
};
Line info(std::string text) {
    return {false, std::move(text)};
}
Line error(std::string text) {
    return {true, std::move(text)};
}

// GoogleTest finds this operator when a comparison fails and prints readable lines instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << (line.error ? "error: " : "") << line.text;
}

// Copies the log in order, so a test may alter its copy, as the look-up test does when it shortens
// the last line.
std::vector<Line> logged() {
    std::vector<Line> out;
    for (const auto& l : eng::Log::lines()) out.push_back({l.error, l.text});
    return out;
}

// Owns the routines of a test, the way a behaviour of the game would.
class Caller : public eng::Component {};

class Upload : public ::testing::Test {
  protected:
    // Leftovers go first: old log lines would break the exact comparisons, and messages still
    // queued could deliver identifiers to the new bridge.
    void SetUp() override {
        eng::Log::clear();
        (void)eng::Messages::drain();
        Nativebridge::resetForTests();
        // Has to come before the next assignment, since TearDown puts this copy back.
        saved = UploadSettings::current();
        // The game key is not named here and keeps its default, which is why it turns up in every
        // expected query. The certificate file lets verification accept the test server.
        UploadSettings::current() = {.baseUrl = server.url(""), .caFile = server.certFile()};
        // Fetched after the reset, so the pointer does not refer to a bridge from an earlier test.
        bridge = Nativebridge::Instance();
        caller = newCaller();
    }

    void TearDown() override {
        UploadSettings::current() = saved;
        Nativebridge::resetForTests();
        (void)eng::Messages::drain();
    }

    // The engine owns the object; the pointer is good only until that object is destroyed, which
    // the stopping test does on purpose.
    Caller* newCaller() { return &engine.create("caller")->add<Caller>(); }

    // Calls the bridge directly instead of posting messages, so the identifiers are in place
    // before the next start. Clearing the log last keeps whatever these calls write out of the
    // compared lines.
    void giveIdentifiers(const std::string& idfa, const std::string& ua,
                         const std::string& device) {
        bridge->initIDFA(idfa);
        bridge->initUA(ua);
        bridge->initDevice(device);
        eng::Log::clear();
    }

    // The routine runs under the given owner, or under the fixture's caller when there is none.
    // The owner matters because destroying it, or stopping its routines, ends the run.
    void start(const std::string& url, Caller* owner = nullptr) {
        engine.routines().start(owner ? *owner : *caller, bridge->PostRequest(url));
    }

    // Runs frames, with short pauses for the network, until `done` holds; false if it never did.
    template <class Pred>
    bool framesUntil(Pred done) {
        // With 2 ms of sleep per frame the limit is at least 10 s of real time, while the engine
        // sees 5000 / 60, about 83 s. The condition is tested before each frame, so one that
        // already holds costs no frame, and once more after the last.
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            engine.frame(kFrame);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    // Counts the routines of every owner, so with two runs in flight it waits for both.
    bool runToEnd() {
        return framesUntil([&] { return engine.routines().running() == 0; });
    }

    // The server keeps its record for the whole test. Callers that loop over cases therefore
    // compare with the count taken before the case.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }

    std::string lookUpUrl() const { return server.url(kLookUpPath); }

    // Declared before the engine and so destroyed after it: routines still held by the engine go
    // away while the server exists.
    HttpsServer server;
    eng::Engine engine;
    UploadSettings saved;
    Nativebridge* bridge = nullptr;
    Caller* caller = nullptr;
};

TEST_F(Upload, AFullRunLooksUpTheAddressAndUploadsTheEvent) {
    // Fills in all ten members of the reply; only ip travels on into the upload.
    server.setReply(kLookUpPath, {.body = R"({"ip":"203.0.113.7","pro":"Yorkshire","proCode":"Y",
        "city":"Leeds","cityCode":"LS","region":"North","regionCode":"N","addr":"Leeds UK",
        "regionNames":"","err":""})"});
    server.setReply(kUploadPath, {.body = R"({"code":0})"});
    giveIdentifiers(kIdfa, kUa, kDevice);

    start(lookUpUrl());
    ASSERT_TRUE(runToEnd());

    const std::vector<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const RecordedRequest& r : seen) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.method, "POST");
        // Both requests carry the same small form body. The event itself is in the query, checked
        // further down.
        EXPECT_EQ(r.body, "ip=ddd");
        EXPECT_EQ(r.headers.at("content-type"), "application/x-www-form-urlencoded");
    }
    EXPECT_EQ(seen[0].path, kLookUpPath);
    EXPECT_EQ(seen[0].rawQuery, "");
    EXPECT_EQ(seen[1].path, kUploadPath);
    // Everything outside the unreserved characters is percent-encoded. The & and = in the user
    // agent become %26 and %3D, which keeps them from starting new fields; a space becomes %20,
    // not +, and the two UTF-8 bytes of the accented letter become %C3%A9.
    const std::string query =
        "event_type=1&idfa=6D92078A-8246-4BA4-AE5B-76104861E7DC&ip=203.0.113.7"
        "&ua=Mozilla%2F5.0%20%28Linux%3B%20Android%2014%29%20a%26b%3Dc%2Bd%3F%C3%A9"
        "&model=Pixel%208%20Pro&gameKey=Quillmoor_IOS";
    EXPECT_EQ(seen[1].rawQuery, query);
    // The same query after decoding by the server: each value must come back exactly as it was
    // given, in this field order.
    EXPECT_EQ(seen[1].query, (FormFields{{"event_type", "1"},
                                         {"idfa", kIdfa},
                                         {"ip", "203.0.113.7"},
                                         {"ua", kUa},
                                         {"model", kDevice},
                                         {"gameKey", "Quillmoor_IOS"}}));

    EXPECT_EQ(logged(),
              (std::vector<Line>{
                  info("------PostRequest----11---_>>111"),
                  info("Success Url"),
                  info("-----PostRequest----22-->>203.0.113.7"),
                  info("-------PostRequest--33-->>" + server.url(kUploadPath) + "?" + query),
                  info("------PostRequest---44----_>>222:"),
                  info(R"(------PostRequest---55----_>>222:{"code":0})"),
                  info("Success Url"),
              }));
}

TEST_F(Upload, EachRunSendsTheIdentifiersItStartedWith) {
    server.setReply(kLookUpPath, {.body = R"({"ip":"198.51.100.4"})"});
    server.setReply(kUploadPath, {.body = "ok"});

    // Nothing delivered yet: the first run goes out with empty identifiers, even though the
    // activity delivers them while it waits.
    start(lookUpUrl());
    // These go through the message queue, as calls from the platform side would, and reach the
    // bridge only when a frame runs.
    eng::Messages::post("Nativebridge", "initIDFA", kIdfa);
    eng::Messages::post("Nativebridge", "initUA", kUa);
    eng::Messages::post("Nativebridge", "initDevice", kDevice);
    engine.frame(kFrame);
    // Makes sure delivery has happened before the second start; otherwise both runs would send
    // empty values and the test would say nothing.
    ASSERT_EQ(bridge->_ua, kUa);
    // A second run in flight at the same time takes the delivered ones.
    start(lookUpUrl());
    ASSERT_TRUE(runToEnd());

    std::vector<RecordedRequest> uploads = requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 2u);
    std::vector<FormFields> queries{uploads[0].query, uploads[1].query};
    // The two uploads may arrive in either order. Sorting puts the empty one first, because the
    // queries first differ at idfa and an empty text sorts before any other.
    std::sort(queries.begin(), queries.end());
    const FormFields empty{{"event_type", "1"}, {"idfa", ""},  {"ip", "198.51.100.4"},
                           {"ua", ""},          {"model", ""}, {"gameKey", "Quillmoor_IOS"}};
    const FormFields delivered{{"event_type", "1"},    {"idfa", kIdfa},
                               {"ip", "198.51.100.4"}, {"ua", kUa},
                               {"model", kDevice},     {"gameKey", "Quillmoor_IOS"}};
    EXPECT_EQ(queries, (std::vector<FormFields>{empty, delivered}));
}

TEST_F(Upload, TheLookUpReplyDecidesTheUploadedAddress) {
    const std::string notObject = "PostRequest: the look-up reply is not a JSON object";
    const struct {
        const char* what;
        ServerReply reply;
        std::string lookUpError;        // empty: the look-up succeeds
        // An empty text is not the same as none: a reply of {} is a readable object, so the upload
        // goes out with an empty ip.
        std::optional<std::string> ip;  // none: no upload
        std::string endError;           // how a run without an upload ends (its start)
    } cases[] = {
        {"only an ip", {.body = R"({"ip":"192.0.2.1"})"}, "", "192.0.2.1", ""},
        {"members beyond the ten",
         {.body = R"({"asn":64500,"ip":"192.0.2.2","city":"Leeds"})"},
         "",
         "192.0.2.2",
         ""},
        {"no ip member", {.body = R"({"city":"Leeds","err":""})"}, "", "", ""},
        {"an empty object", {.body = "{}"}, "", "", ""},
        // A failed look-up is logged, and what it did send is still read.
        {"a failed look-up with a JSON body",
         {.status = 503, .body = R"({"ip":"192.0.2.3"})"},
         "HTTP 503",
         "192.0.2.3",
         ""},
        {"a failed look-up with a text body",
         {.status = 503, .body = "busy"},
         "HTTP 503",
         std::nullopt,
         notObject},
        {"plain text", {.body = "192.0.2.4"}, "", std::nullopt, notObject},
        {"an empty reply", {.body = ""}, "", std::nullopt, notObject},
        {"a JSON array", {.body = R"(["192.0.2.5"])"}, "", std::nullopt, notObject},
        {"a JSON string", {.body = R"("192.0.2.6")"}, "", std::nullopt, notObject},
        {"a cut-off object", {.body = R"({"ip":"192.0)"}, "", std::nullopt, notObject},
        {"an ip that is no text",
         {.body = R"({"ip":192})"},
         "",
         std::nullopt,
         "PostRequest: the look-up reply does not read: "},
    };
    server.setReply(kUploadPath, {.body = "ok"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::clear();
        // Requests pile up over the cases, so each case is measured by how far the count moves.
        const size_t before = requestsTo(kUploadPath).size();
        server.setReply(kLookUpPath, c.reply);
        start(lookUpUrl());
        ASSERT_TRUE(runToEnd());

        // Every case begins with these two lines, whatever the reply holds. A 503 with a JSON body
        // goes on to the five upload lines, while a 503 with "busy" gets one more error and ends
        // with three lines.
        std::vector<Line> expected{
            info("------PostRequest----11---_>>111"),
            c.lookUpError.empty() ? info("Success Url") : error(c.lookUpError),
        };
        const std::vector<RecordedRequest> uploads = requestsTo(kUploadPath);
        std::vector<Line> lines = logged();
        if (c.ip) {
            // Fatal on purpose: back() below needs at least one upload, and it must be the one
            // from this case.
            ASSERT_EQ(uploads.size(), before + 1);
            // No identifiers were delivered, so they go out empty.
            EXPECT_EQ(uploads.back().query, (FormFields{{"event_type", "1"},
                                                        {"idfa", ""},
                                                        {"ip", *c.ip},
                                                        {"ua", ""},
                                                        {"model", ""},
                                                        {"gameKey", "Quillmoor_IOS"}}));
            // Empty identifiers keep their names in the address, as in "idfa=&ip=", instead of
            // being dropped.
            const std::string address = server.url(kUploadPath) +
                                        "?event_type=1&idfa=&ip=" + *c.ip +
                                        "&ua=&model=&gameKey=Quillmoor_IOS";
            expected.insert(expected.end(), {
                                                info("-----PostRequest----22-->>" + *c.ip),
                                                info("-------PostRequest--33-->>" + address),
                                                info("------PostRequest---44----_>>222:"),
                                                info("------PostRequest---55----_>>222:ok"),
                                                info("Success Url"),
                                            });
        } else {
            EXPECT_EQ(uploads.size(), before) << "uploaded without a readable reply";
            expected.push_back(error(c.endError));
            // The exception text after the fixed start is the JSON library's.
            if (!lines.empty() && lines.back().error)
                lines.back().text.resize(std::min(lines.back().text.size(), c.endError.size()));
        }
        // One comparison serves both branches, so a surplus line fails the case just as a wrong
        // one does.
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(Upload, ALookUpThatReachesNobodyEndsWithoutAnUpload) {
    // Bound but never listening: connecting is refused at once, and no one else gets the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and bind picks a free one; getsockname then reads back which it
    // was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port is stored in network byte order and has to be converted before it goes into the
    // text.
    const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ip";

    giveIdentifiers(kIdfa, kUa, kDevice);
    start(url);
    // The socket stays open until the run is over, because closing it earlier would give the port
    // up for others to take.
    ASSERT_TRUE(runToEnd());
    ::close(fd);

    const std::vector<Line> lines = logged();
    // Three lines mean that the run stopped before building an upload address. The failed
    // connection leaves an empty reply, which is then refused like any other that is not a JSON
    // object.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], info("------PostRequest----11---_>>111"));
    EXPECT_TRUE(lines[1].error);
    // The wording comes from the network layer, so only its presence is checked.
    EXPECT_NE(lines[1].text, "");
    EXPECT_EQ(lines[2], error("PostRequest: the look-up reply is not a JSON object"));
    // The upload address still points at the fixture's server, so an upload sent in spite of the
    // failure would be recorded here.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Upload, AFailedUploadIsLoggedWithItsError) {
    // The look-up has its own server without TLS, so taking away the certificate file affects the
    // upload alone. On the shared server the look-up would fail first and the upload would never
    // be tried.
    HttpsServer lookUp({.tls = false});
    lookUp.setReply(kLookUpPath, {.body = R"({"ip":"192.0.2.9"})"});
    const struct {
        const char* what;
        ServerReply reply;
        bool trustServer;
        const char* errorPart;
        bool reachedServer;
    } cases[] = {
        {"the server fails", {.status = 500, .body = "down"}, true, "HTTP 500", true},
        // Verification stays on: a server we were not told to trust gets nothing.
        {"an untrusted certificate", {.body = "ok"}, false, "certificate", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::clear();
        const size_t before = requestsTo(kUploadPath).size();
        server.setReply(kUploadPath, c.reply);
        // Set anew for each case; TearDown restores the value from before the test.
        UploadSettings::current().caFile = c.trustServer ? server.certFile() : "";
        start(lookUp.url(kLookUpPath));
        ASSERT_TRUE(runToEnd());

        // A 500 is an answer to a request that arrived, so the count grows by one. A refused
        // certificate ends the handshake before any request is sent, so it stays the same.
        EXPECT_EQ(requestsTo(kUploadPath).size(), before + (c.reachedServer ? 1 : 0));
        const std::vector<Line> lines = logged();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[1], info("Success Url"));
        EXPECT_EQ(lines[4], info("------PostRequest---44----_>>222:"));
        EXPECT_TRUE(lines[5].error);
        EXPECT_NE(lines[5].text.find(c.errorPart), std::string::npos) << lines[5].text;
    }
}

TEST_F(Upload, AStoppedRunHangsUpOnTheRequestItWaitsFor) {
    enum class Stage { LookUp, Upload };
    enum class How { OwnerDestroyed, RoutinesStopped };
    const struct {
        Stage stage;
        How how;
    } cases[] = {
        {Stage::LookUp, How::OwnerDestroyed},
        {Stage::LookUp, How::RoutinesStopped},
        {Stage::Upload, How::OwnerDestroyed},
        {Stage::Upload, How::RoutinesStopped},
    };
    // The held reply keeps the run waiting at the chosen stage long enough to be stopped there;
    // the other stage answers at once.
    const ServerReply held{.body = R"({"ip":"192.0.2.10"})", .delay = 15s};
    const ServerReply prompt{.body = R"({"ip":"192.0.2.10"})"};
    for (const auto& c : cases) {
        const bool inLookUp = c.stage == Stage::LookUp;
        SCOPED_TRACE(std::string(inLookUp ? "look-up" : "upload") +
                     (c.how == How::OwnerDestroyed ? ", owner destroyed" : ", routines stopped"));
        server.setReply(kLookUpPath, inLookUp ? held : prompt);
        server.setReply(kUploadPath, inLookUp ? prompt : held);
        // The number of requests before this run, and so the position its look-up will take in the
        // record.
        const size_t index = server.requests().size();
        const std::string waitedPath = inLookUp ? kLookUpPath : kUploadPath;
        // Each case needs its own owner, since half of them destroy it.
        Caller* owner = newCaller();
        start(lookUpUrl(), owner);
        // Waits until the server has the request in hand, so the stop falls while the run waits
        // for its reply. The size check keeps the last request of the previous case from matching.
        ASSERT_TRUE(framesUntil([&] {
            auto seen = server.requests();
            return seen.size() > index && seen.back().path == waitedPath;
        }));
        ASSERT_EQ(engine.routines().running(), 1u);

        if (c.how == How::OwnerDestroyed)
            eng::destroy(&owner->object());
        else
            engine.routines().stopAll(*owner);
        // One frame gives the destruction time to take effect before the routines are counted.
        engine.frame(kFrame);
        EXPECT_EQ(engine.routines().running(), 0u);

        // Well before the held reply would be sent, the server sees the client hang up.
        EXPECT_TRUE(server.waitUntil(
            [&](const std::vector<RecordedRequest>& seen) { return seen.back().clientLeftEarly; },
            kPatience));
        // Extra frames give a run that was not really stopped the chance to send its next request.
        for (int i = 0; i < 10; ++i) engine.frame(kFrame);
        // A run stopped in the look-up has made one request; one stopped in the upload has made
        // two.
        EXPECT_EQ(server.requests().size(), index + (inLookUp ? 1 : 2)) << "the run went on";
        // Here the owner outlived its routines and is removed now. In the other cases it is
        // already gone, and destroying it twice must be avoided.
        if (c.how == How::RoutinesStopped) eng::destroy(&owner->object());
    }
}

TEST(UploadSettingsTest, TheEnvironmentPointsTheUploadElsewhere) {
    const struct {
        // Null removes the variable, while "" sets it to nothing; the table expects the defaults
        // for both.
        const char* url;  // null: not set
        const char* ca;
        std::string baseUrl;
        std::string caFile;
        // True when the address is turned down: the default takes its place and one error is
        // logged. The certificate file is read independently, so "/ca.pem" stays even beside a
        // refused http address. The scheme may be in capitals, but a host must follow it.
        bool refused;
    } cases[] = {
        {nullptr, nullptr, UploadSettings::kDefaultBaseUrl, "", false},
        {"https://staging.quillmoor.example:8443", "/etc/buzz/ca.pem",
         "https://staging.quillmoor.example:8443", "/etc/buzz/ca.pem", false},
        {"HTTPS://Events.Quillmoor.Example", nullptr, "HTTPS://Events.Quillmoor.Example", "",
         false},
        {"", "", UploadSettings::kDefaultBaseUrl, "", false},
        {"http://events.quillmoor.example", "/ca.pem", UploadSettings::kDefaultBaseUrl, "/ca.pem",
         true},
        {"https://", nullptr, UploadSettings::kDefaultBaseUrl, "", true},
        {"events.quillmoor.example", nullptr, UploadSettings::kDefaultBaseUrl, "", true},
    };
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // Whatever the run was started with comes back afterwards.
    const auto keep = [](const char* name) -> std::optional<std::string> {
        // Copied into a string because the pointer from getenv may no longer be valid once the
        // variable is set again.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Read before the loop changes either variable. The loop uses only non-fatal checks, so the
    // restoring calls after it are reached even when a case fails.
    const std::optional<std::string> url = keep(UploadSettings::kUrlVariable);
    const std::optional<std::string> ca = keep(UploadSettings::kCaVariable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url ? c.url : "(unset)");
        eng::Log::clear();
        set(UploadSettings::kUrlVariable, c.url);
        set(UploadSettings::kCaVariable, c.ca);
        // Reads the environment afresh on each call, so one process can go through all the cases.
        const UploadSettings settings = UploadSettings::fromEnvironment();
        EXPECT_EQ(settings.baseUrl, c.baseUrl);
        EXPECT_EQ(settings.caFile, c.caFile);
        EXPECT_EQ(settings.gameKey, "Quillmoor_IOS");
        const auto lines = eng::Log::lines();
        EXPECT_EQ(lines.size(), c.refused ? 1u : 0u);
        if (c.refused && !lines.empty()) {
            EXPECT_TRUE(lines[0].error);
            // The error has to name the variable, so that whoever set it knows which one to
            // correct.
            EXPECT_NE(lines[0].text.find(UploadSettings::kUrlVariable), std::string::npos);
        }
    }
    set(UploadSettings::kUrlVariable, url ? url->c_str() : nullptr);
    set(UploadSettings::kCaVariable, ca ? ca->c_str() : nullptr);
    // Keeps the refusals logged here out of whatever test runs next in the same process.
    eng::Log::clear();
}

}  // namespace
