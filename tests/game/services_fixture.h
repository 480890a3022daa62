/*
 * Runs service tests against a real engine and a desktop activity that records the calls made to
 * it. SetUp clears the state that outlives a test, namely the log, the message queue and the two
 * single instances, then installs the activity and adds it to the engine; TearDown takes both
 * registrations back. Tests move time on by stepping frames and judge the outcome by log lines,
 * recorded calls and root objects.
 */
#pragma once
// The services fixture: a running engine with the desktop activity installed as the phone's
// side. Every test starts with no facade, no bridge, an empty log and an empty message queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/java/bridge.h"
#include "engine/java/desktop_activity.h"
#include "game/services/Nativebridge.h"
#include "game/services/Platform_SDK.h"

namespace services_test {

namespace fs = std::filesystem;
using eng::java::DesktopActivity;
using nlohmann::json;

inline constexpr float kFrame = 1.0f / 60;
inline const char* const kRewardLine = "1111-------nativebridge--------->>Callback_RewardAd";

inline std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::lines()) out.push_back(l.text);
    return out;
}

inline int errorLines() {
    auto lines = eng::Log::lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.error; }));
}

// Names the folder after the process and the running test. Parameterised names contain '/', which
// would make nested folders, so it becomes '_'.
inline fs::path freshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path dir =
        fs::temp_directory_path() / ("buzz-services-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

class Services : public ::testing::Test {
  protected:
    // dataDir must be declared before activity: members are initialised in declaration order, and
    // activity takes the path.
    Services() : dataDir(freshDataDir()), activity(dataDir) {}

    void SetUp() override {
        eng::Log::clear();
        (void)eng::Messages::drain();
        Platform_SDK::resetForTests();
        Nativebridge::resetForTests();
        eng::java::install(&activity);
        engine.addSystem(&activity);
    }

    void TearDown() override {
        // The engine and the bridge hold plain pointers to the activity, so both let go of it
        // before the members are destroyed.
        engine.removeSystem(&activity);
        eng::java::install(nullptr);
        Platform_SDK::resetForTests();
        Nativebridge::resetForTests();
        (void)eng::Messages::drain();
        fs::remove_all(dataDir);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Rounds to whole frames at 60 per second: 0.15 s is 9 frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    Platform_SDK* facadeWith(std::shared_ptr<SDK_Interface> variant) {
        Platform_SDK* p = Platform_SDK::Instance();
        p->initSDK(std::move(variant));
        return p;
    }

    int callsOf(const std::string& method) const {
        const auto& c = activity.calls();
        return static_cast<int>(
            std::count_if(c.begin(), c.end(), [&](auto& call) { return call.method == method; }));
    }

    // The activity calls made by `action`, as [method, args...] arrays.
    json callsDuring(const std::function<void()>& action) {
        // Earlier calls stay in the record, so the result is cut from the old length onward. The
        // action must not clear the record.
        size_t before = activity.calls().size();
        action();
        json all = activity.callsJson();
        return json(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    int countRoots(const std::string& name) const {
        auto roots = engine.roots();
        return static_cast<int>(std::count_if(roots.begin(), roots.end(), [&](eng::Object* o) {
            // An object waiting to be destroyed still appears among the roots and must not count
            // as a second instance.
            return o->name() == name && !o->destroyPending();
        }));
    }

    fs::path dataDir;
    eng::Engine engine;
    DesktopActivity activity;
};

}  // namespace services_test
