/*
 * Stands in for the phone's activity: the game finds the class, reads its activity field and calls
 * methods on that handle by name, and callVoid() records each such call and updates a few flags,
 * counters and times. Rewarded video requests wait in pending_ until tick() finds them due or
 * answerRewarded() settles the oldest. Replies go to the game as messages for one named object,
 * and postMessage calls are appended to a log file when a data folder was given.
 */
#include "engine/java/desktop_activity.h"

#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/messages.h"

namespace eng::java {
namespace {

// The handles carry nothing: the activity knows its two by address.
struct DesktopRef : Ref {};

const char* const kBridgeObject = "Nativebridge";

// Without an engine the time stands at 0, so calls still work before one exists.
double gameTime() {
    return Engine::exists() ? Engine::get().time() : 0.0;
}

nlohmann::json argJson(const Arg& a) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, a);
}

// Null both for a missing argument and for one of another type, so callers need one check.
const std::string* textArg(const std::vector<Arg>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

DesktopActivity::DesktopActivity(std::filesystem::path dataFolder)
    : class_(std::make_shared<DesktopRef>()), activity_(std::make_shared<DesktopRef>()) {
    // An empty folder leaves the path empty, which turns the log off in writeAnalytics().
    if (!dataFolder.empty()) analyticsFile_ = std::move(dataFolder) / "analytics.jsonl";
}

RefPtr DesktopActivity::findClass(const std::string& dottedName) {
    return dottedName == kPlayerClass ? class_ : nullptr;
}

RefPtr DesktopActivity::getStaticObject(const RefPtr& cls, const std::string& field) {
    // class_ is set from construction on, so a null cls does not match and gives null.
    return (cls == class_ && field == "currentActivity") ? activity_ : nullptr;
}

void DesktopActivity::callVoid(const RefPtr& target, const std::string& method,
                               const std::vector<Arg>& args) {
    if (!target) return;
    if (target != activity_) {
        Log::error("Desktop activity: " + method + " called on a handle that is not the activity");
        return;
    }
    // Recorded before the name is looked at, so unknown methods show up in callsJson() too.
    calls_.push_back({method, args});
    const double now = gameTime();
    if (method == "Initzemusdk") {
        adsStarted_ = true;
    } else if (method == "showBannerAd" || method == "showRectAd") {
        const bool* show = args.empty() ? nullptr : std::get_if<bool>(&args[0]);
        if (show) (method == "showBannerAd" ? banner_ : rect_) = *show;
    } else if (method == "showInterstitialAd") {
        interstitial_ = true;
        ++interstitials_;
    } else if (method == "showRewardedVideoAd") {
        // Waiting for the player never comes due by itself.
        const double due =
            interactive_ ? std::numeric_limits<double>::infinity() : now + kRewardDelay;
        // The outcome is fixed now: a later change of watch_ does not alter requests already
        // queued.
        pending_.push_back({due, watch_, now});
    } else if (method == "vibrateShort") {
        ++vibrations_;
        vibrationTime_ = now;
    } else if (method == "showTips") {
        if (const std::string* msg = textArg(args, 0)) {
            tip_ = *msg;
            tipTime_ = now;
        }
    } else if (method == "postMessage") {
        writeAnalytics(args);
    } else if (method == "GameExit") {
        exited_ = true;
        if (Engine::exists()) Engine::get().quit();
    }
    // The rest ("TJ_Event", "ShowRateApp", and names the phone's activity would ignore) shows
    // nothing on a computer: the record is all there is of them.
}

void DesktopActivity::tick() {
    if (pending_.empty()) return;
    const double now = gameTime();
    // Answers are due in request order, so the ready ones are a prefix.
    size_t ready = 0;
    // The infinite due time of an interactive request is never reached, so it waits for
    // answerRewarded().
    while (ready < pending_.size() && pending_[ready].due <= now) {
        Messages::post(kBridgeObject, "Callback_RewardAd",
                       pending_[ready].watched ? "true" : "false");
        ++ready;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(ready));
}

void DesktopActivity::answerRewarded(bool watched) {
    if (pending_.empty()) return;
    // Drops the oldest request whether or not it is due, before the message goes out, so tick()
    // cannot answer it again.
    pending_.erase(pending_.begin());
    Messages::post(kBridgeObject, "Callback_RewardAd", watched ? "true" : "false");
}

void DesktopActivity::closeInterstitial() {
    if (!interstitial_) return;
    interstitial_ = false;
    Messages::post(kBridgeObject, "InterstitialAd_Closed", "");
}

void DesktopActivity::sendIdentifiers(const std::string& idfa, const std::string& ua,
                                      const std::string& device) {
    Messages::post(kBridgeObject, "initIDFA", idfa);
    Messages::post(kBridgeObject, "initUA", ua);
    Messages::post(kBridgeObject, "initDevice", device);
}

void DesktopActivity::writeAnalytics(const std::vector<Arg>& args) {
    if (analyticsFile_.empty() || analyticsFailed_) return;
    const std::string* name = textArg(args, 0);
    const std::string* params = textArg(args, 1);
    if (!name || !params) {
        Log::error("Desktop activity: postMessage wants an event name and a JSON text");
        return;
    }
    nlohmann::ordered_json line;
    line["event"] = *name;
    // Kept as text when it is not JSON, so a broken event still shows up in the log.
    auto parsed = nlohmann::ordered_json::parse(*params, nullptr, false);
    // The parse above reports failure as a discarded value instead of throwing: {"a":1} is stored
    // as an object, {a as a string.
    line["params"] = parsed.is_discarded() ? nlohmann::ordered_json(*params) : std::move(parsed);

    std::error_code ec;
    // The error code is not examined: if the folder is missing, the file fails to open and the
    // check below catches it.
    std::filesystem::create_directories(analyticsFile_.parent_path(), ec);
    std::ofstream out(analyticsFile_, std::ios::app);
    out << line.dump() << '\n';
    // Flushed before the check, since a failed write may show only when the buffer is emptied.
    out.flush();
    if (!out) {
        // Said once: a full disk must not fill the log with one line per event.
        analyticsFailed_ = true;
        Log::error("Desktop activity: cannot write " + analyticsFile_.string());
    }
}

nlohmann::json DesktopActivity::callsJson() const {
    nlohmann::json all = nlohmann::json::array();
    for (const Call& c : calls_) {
        // Gives one flat array per call, such as ["showBannerAd", true].
        nlohmann::json one = nlohmann::json::array({c.method});
        for (const Arg& a : c.args) one.push_back(argJson(a));
        all.push_back(std::move(one));
    }
    return all;
}

nlohmann::json DesktopActivity::stateJson() const {
    // rewardedPlaying is the number of unanswered requests, so it can exceed 1.
    return {
        {"calls", callsJson()},
        {"adsStarted", adsStarted_},
        {"banner", banner_},
        {"rect", rect_},
        {"interstitial", interstitial_},
        {"interstitials", interstitials_},
        {"rewardedPlaying", pending_.size()},
        {"tip", tip_},
        {"vibrations", vibrations_},
        {"exited", exited_},
    };
}

}  // namespace eng::java
