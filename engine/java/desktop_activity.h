#pragma once
// The phone's activity played on a computer: answers the player class and its running activity,
// records every call in order, shows ads as plain state for the window's overlays, writes
// analytics events to the user's data folder and ends the app on exit. It is no engine object:
// the host adds it as a system, so pending answers are looked at once a frame.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/java/bridge.h"

namespace eng::java {

class DesktopActivity : public Bridge, public System {
  public:
    /// The class whose static "currentActivity" field holds the activity.
    static constexpr const char* kPlayerClass = "com.quillmoor.engine.GamePlayer";
    /// Game seconds from a rewarded-video request to its answer.
    static constexpr double kRewardDelay = 1.0;

    /// One call on the activity, as the game made it.
    struct Call {
        std::string method;
        std::vector<Arg> args;
    };

    /// `dataFolder` receives analytics.jsonl; empty writes no file.
    explicit DesktopActivity(std::filesystem::path dataFolder = {});

    /// The player class for kPlayerClass; null for any other name.
    RefPtr findClass(const std::string& dottedName) override;
    /// The activity for the player class's "currentActivity"; null otherwise.
    RefPtr getStaticObject(const RefPtr& cls, const std::string& field) override;
    /// Records the call and plays the activity's part; unknown methods are only recorded.
    void callVoid(const RefPtr& target, const std::string& method,
                  const std::vector<Arg>& args) override;

    /// Frame hook: posts the answers whose time has come.
    void poll() override { tick(); }
    /// Posts every rewarded-video answer that is due by the game clock.
    void tick();

    /// Whether later rewarded videos are watched to the end ("true") or given up ("false").
    void setRewardedAnswer(bool watch) { watch_ = watch; }
    /// In the window the player answers each rewarded video (through the overlay) instead of
    /// the automatic answer a second later.
    void setInteractive(bool interactive) { interactive_ = interactive; }
    /// Whether rewarded videos wait for the player's answer.
    bool interactive() const { return interactive_; }
    /// Answers the oldest playing rewarded video: watched to the end ("true") or closed early.
    void answerRewarded(bool watched);
    /// Game time the oldest playing rewarded video was asked for; 0 when none plays.
    double rewardedSince() const { return pending_.empty() ? 0.0 : pending_.front().asked; }
    /// Closes the interstitial on screen and tells the game, as the phone does.
    void closeInterstitial();
    /// Sends the device identifiers to the game, as the phone does after start-up.
    void sendIdentifiers(const std::string& idfa, const std::string& ua, const std::string& device);

    /// Every call on the activity, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    /// The calls as a JSON array of [method, args...].
    nlohmann::json callsJson() const;
    /// The calls and the visible state, for the state dump.
    nlohmann::json stateJson() const;

    /// Whether "Initzemusdk" was called.
    bool adsStarted() const { return adsStarted_; }
    /// Whether the banner is shown.
    bool bannerShown() const { return banner_; }
    /// Whether the rectangle ad is shown.
    bool rectShown() const { return rect_; }
    /// Whether an interstitial is on screen.
    bool interstitialShowing() const { return interstitial_; }
    /// Interstitials shown so far.
    int interstitialCount() const { return interstitials_; }
    /// Rewarded videos playing (requested, not yet answered).
    size_t rewardedPlaying() const { return pending_.size(); }
    /// The latest tip text; empty before the first.
    const std::string& tip() const { return tip_; }
    /// Game time the latest tip appeared.
    double tipTime() const { return tipTime_; }
    /// Vibrations so far.
    int vibrations() const { return vibrations_; }
    /// Game time of the latest vibration.
    double vibrationTime() const { return vibrationTime_; }
    /// Whether "GameExit" was called.
    bool exited() const { return exited_; }
    /// The analytics log file; empty when none is written.
    const std::filesystem::path& analyticsFile() const { return analyticsFile_; }

  private:
    struct Answer {
        double due;
        bool watched;
        double asked;
    };
    void writeAnalytics(const std::vector<Arg>& args);

    RefPtr class_;
    RefPtr activity_;
    std::filesystem::path analyticsFile_;
    bool analyticsFailed_ = false;
    std::vector<Call> calls_;
    std::vector<Answer> pending_;
    bool watch_ = true;
    bool interactive_ = false;
    bool adsStarted_ = false;
    bool banner_ = false;
    bool rect_ = false;
    bool interstitial_ = false;
    int interstitials_ = 0;
    std::string tip_;
    double tipTime_ = 0;
    int vibrations_ = 0;
    double vibrationTime_ = 0;
    bool exited_ = false;
};

}  // namespace eng::java
