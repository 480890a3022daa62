// The JNI bridge against a real JVM: the game's calls reach the test activity with their
// arguments, answers come back through GamePlayer.sendMessage, and failures on the Java side
// become error lines instead of crashes.
#include "engine/java/jni_bridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "tests/java/test_vm.h"

namespace eng::java {
namespace {

using jni_test::javaChars;
using jni_test::takeCalls;

// Class names are written with dots, the form the bridge takes and also prints in its error lines,
// so the expected errors below use the same spelling.
constexpr const char* kPlayer = "com.quillmoor.engine.GamePlayer";
constexpr const char* kActivity = "com.quillmoor.engine.TestActivity";

// Reading the log does not empty it, so errors pile up until Log::clear(). Tests that expect an
// exact list for each case therefore clear the log inside their loop. Ordinary log lines are
// skipped and cannot upset a comparison with an empty list.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& line : Log::lines())
        if (line.error) out.push_back(line.text);
    return out;
}

// Each test gets a new bridge and a new activity, but the log, the message queue and the recorded
// calls outlive a single test, so SetUp empties them first. Many checks below compare exact lists
// and would fail on leftovers.
class JniBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm = jni_test::testVm();
        ASSERT_NE(vm, nullptr) << "the JVM did not start";
        env = jni_test::testEnv();
        ASSERT_NE(env, nullptr);
        // Throws away VM output from before this test, so that the check at the end of TearDown
        // judges this test alone.
        jni_test::takeVmOutput();
        Log::clear();
        Messages::drain();
        takeCalls(env);
        bridge = std::make_unique<JniBridge>(vm);
        // From here current() returns this bridge. The installed pointer does not own it; the
        // unique_ptr does.
        install(bridge.get());
        // A global reference stays valid until TearDown deletes it, so tests can compare against
        // this activity even after the player's static field has been cleared or replaced.
        activityObject = env->NewGlobalRef(jni_test::newActivity(env));
        jni_test::setCurrentActivity(env, activityObject);
    }

    void TearDown() override {
        // GoogleTest runs TearDown even when an ASSERT in SetUp failed. Without an env there is
        // nothing to undo, and the calls below would go through a null pointer.
        if (!env) return;
        jni_test::setCurrentActivity(env, nullptr);
        env->DeleteGlobalRef(activityObject);
        // The bridge member is destroyed only after TearDown, so it is uninstalled here first and
        // current() is not left pointing at a dead object.
        install(nullptr);
        EXPECT_FALSE(env->ExceptionCheck()) << "the bridge left an exception pending";
        EXPECT_EQ(jni_test::takeVmOutput(), "") << "checked JNI complained";
    }

    // Goes through the installed bridge, as game code does, instead of the fixture's own member.
    // It is valid only between SetUp and TearDown, since it dereferences current() unchecked.
    Bridge& game() { return *current(); }

    // The activity as the game reaches it: the player class, then its static field.
    RefPtr activity() {
        return game().getStaticObject(game().findClass(kPlayer), "currentActivity");
    }

    // The result is borrowed: the handle still owns the reference, so callers must not delete it
    // or use it after the handle is gone. An empty handle, or one that is not a JniRef, gives
    // null.
    jobject raw(const RefPtr& ref) {
        auto* jni = dynamic_cast<JniRef*>(ref.get());
        return jni ? jni->get() : nullptr;
    }

    // Waits, within a generous bound, for the first inbound message of `operation`.
    std::optional<Message> awaitMessage(const std::string& operation) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            // Draining takes the whole queue, so other messages that arrive before or together
            // with the wanted one are lost. A test that needs several messages should drain the
            // queue itself.
            for (auto& m : Messages::drain())
                if (m.operation == operation) return m;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::unique_ptr<JniBridge> bridge;
    jobject activityObject = nullptr;
};

// SetUp has already built and installed the bridge, and that alone must be enough for both checks.
TEST_F(JniBridgeTest, BecomesTheCurrentVmAndBindsTheInboundMethod) {
    EXPECT_EQ(currentVm(), vm);
    EXPECT_TRUE(bridge->hasInbound());
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(JniBridgeTest, FindsClassesByDottedName) {
    const struct {
        const char* dotted;
        const char* slashed;
    } cases[] = {
        {kPlayer, "com/quillmoor/engine/GamePlayer"},
        {kActivity, "com/quillmoor/engine/TestActivity"},
        {"java.lang.String", "java/lang/String"},
        {"java.util.ArrayList", "java/util/ArrayList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dotted);
        RefPtr found = game().findClass(c.dotted);
        ASSERT_NE(raw(found), nullptr);
        jclass expected = env->FindClass(c.slashed);
        // Two JNI references to one class may have different values, so identity has to be asked
        // of the VM instead of comparing pointers.
        EXPECT_TRUE(env->IsSameObject(raw(found), expected));
        env->DeleteLocalRef(expected);
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// A simple name without its package is not searched for: "GamePlayer" fails although the full name
// is found.
TEST_F(JniBridgeTest, AMissingClassIsAnErrorLine) {
    for (const std::string name : {"com.quillmoor.engine.Missing", "GamePlayer", ""}) {
        SCOPED_TRACE(name);
        Log::clear();
        EXPECT_EQ(game().findClass(name), nullptr);
        // A failed JNI class lookup raises a Java exception. If it stayed pending, most later JNI
        // calls on this thread would be illegal, so the bridge has to clear it.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(errorLines(), std::vector<std::string>{"java: no class " + name});
    }
}

// The bridge must not cache the field's value, or the game would go on calling an activity that
// has been replaced.
TEST_F(JniBridgeTest, ReadsTheActivityFromThePlayerEveryTime) {
    RefPtr first = activity();
    ASSERT_NE(raw(first), nullptr);
    EXPECT_TRUE(env->IsSameObject(raw(first), activityObject));

    // A new activity (the phone recreates it) is what the next read sees.
    jobject replacement = jni_test::newActivity(env);
    jni_test::setCurrentActivity(env, replacement);
    RefPtr second = activity();
    EXPECT_TRUE(env->IsSameObject(raw(second), replacement));
    EXPECT_FALSE(env->IsSameObject(raw(second), raw(first)));
    env->DeleteLocalRef(replacement);

    // The handle holds its own reference: it outlives the field's value.
    jni_test::setCurrentActivity(env, nullptr);
    // A field that holds null gives an empty handle and no error line: null is a valid value here,
    // unlike a field that cannot be read.
    EXPECT_EQ(activity(), nullptr);
    EXPECT_TRUE(env->IsSameObject(raw(first), activityObject));
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// The caller passes a field name but no type, so the same call has to work for a String field as
// well as for the activity.
TEST_F(JniBridgeTest, ReadsStaticFieldsOfAnyObjectType) {
    RefPtr cls = game().findClass(kActivity);
    RefPtr greeting = game().getStaticObject(cls, "greeting");
    ASSERT_NE(raw(greeting), nullptr);
    EXPECT_EQ(javaChars(env, static_cast<jstring>(raw(greeting))), u"你好");
    EXPECT_EQ(game().getStaticObject(cls, "nothing"), nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// The first two cases share one wording because the lookup reports on public fields only. The last
// one asks for "greeting", which reads well through the class handle in the test above but is
// refused through an object of that class.
TEST_F(JniBridgeTest, UnreadableFieldsAreErrorLines) {
    RefPtr player = game().findClass(kPlayer);
    RefPtr activityClass = game().findClass(kActivity);
    RefPtr object = activity();
    const struct {
        RefPtr owner;
        const char* field;
        const char* error;
    } cases[] = {
        {player, "noSuchField",
         "java: no public field noSuchField on com.quillmoor.engine.GamePlayer"},
        {activityClass, "calls",
         "java: no public field calls on com.quillmoor.engine.TestActivity"},
        {activityClass, "notStatic",
         "java: field notStatic of com.quillmoor.engine.TestActivity is not static"},
        {object, "greeting",
         "java: static field greeting asked of an object of com.quillmoor.engine.TestActivity, "
         "not of a class"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Log::clear();
        EXPECT_EQ(game().getStaticObject(c.owner, c.field), nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(errorLines(), std::vector<std::string>{c.error});
    }
}

// The C++ type of each argument picks the Java signature: a bool, an int and a std::string must
// each match the declared parameter. The INT_MIN and INT_MAX cases show that the full int range
// arrives unchanged.
TEST_F(JniBridgeTest, EveryOutboundCallArrivesWithItsArguments) {
    const struct {
        const char* method;
        std::vector<Arg> args;
        std::u16string recorded;
    } cases[] = {
        {"Initzemusdk", {}, u"Initzemusdk()"},
        {"showBannerAd", {true}, u"showBannerAd(true)"},
        {"showBannerAd", {false}, u"showBannerAd(false)"},
        {"showRectAd", {true}, u"showRectAd(true)"},
        {"showRectAd", {false}, u"showRectAd(false)"},
        {"showInterstitialAd", {}, u"showInterstitialAd()"},
        {"vibrateShort", {}, u"vibrateShort()"},
        {"showTips", {std::string("Level 3 cleared")}, u"showTips(Level 3 cleared)"},
        {"ShowRateApp", {}, u"ShowRateApp()"},
        {"TJ_Event", {std::string("level_start"), 12}, u"TJ_Event(level_start,12)"},
        {"TJ_Event", {std::string("low"), INT_MIN}, u"TJ_Event(low,-2147483648)"},
        {"TJ_Event", {std::string("high"), INT_MAX}, u"TJ_Event(high,2147483647)"},
        {"postMessage", {std::string("coins"), std::string("120")}, u"postMessage(coins,120)"},
        {"GameExit", {}, u"GameExit()"},
    };
    RefPtr target = activity();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        game().callVoid(target, c.method, c.args);
        // takeCalls also empties the record, so each case sees its own call and a doubled call
        // would show up as a second entry.
        EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{c.recorded});
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// The call itself is recorded at once, but the answer comes later from another thread. No engine
// runs frames here, so the test has to drain the message queue itself.
TEST_F(JniBridgeTest, TheRewardedVideoIsAnsweredFromAJavaThread) {
    game().callVoid(activity(), "showRewardedVideoAd", {});
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"showRewardedVideoAd()"});

    std::optional<Message> answer = awaitMessage("Callback_RewardAd");
    ASSERT_TRUE(answer.has_value()) << "no answer from the ad thread";
    EXPECT_EQ(answer->object, "Nativebridge");
    EXPECT_EQ(answer->text, "true");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// Methods are looked up by name and exact signature. An int 1 asks for showBannerAd(I)V and is not
// turned into a boolean, and TJ_Event with one string does not match the form taking a string and
// an int.
TEST_F(JniBridgeTest, JavaFailuresAreErrorLinesAndTheGameGoesOn) {
    const struct {
        const char* method;
        std::vector<Arg> args;
        std::string error;
    } cases[] = {
        {"noSuchMethod", {}, "java: no method com.quillmoor.engine.TestActivity.noSuchMethod()V"},
        {"showBannerAd", {1}, "java: no method com.quillmoor.engine.TestActivity.showBannerAd(I)V"},
        {"TJ_Event",
         {std::string("only a name")},
         "java: no method com.quillmoor.engine.TestActivity.TJ_Event(Ljava/lang/String;)V"},
        // A static method is not found through an object.
        {"ping", {1}, "java: no method com.quillmoor.engine.TestActivity.ping(I)V"},
        {"boom",
         {},
         "java: com.quillmoor.engine.TestActivity.boom()V threw java.lang.RuntimeException: boom "
         "at com.quillmoor.engine.TestActivity.boom(TestActivity.java:"},
    };
    RefPtr target = activity();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        Log::clear();
        game().callVoid(target, c.method, c.args);
        EXPECT_FALSE(env->ExceptionCheck());
        const std::vector<std::string> errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        // Only the start is compared, because the error for boom goes on with a source line number
        // that changes whenever the Java file is edited.
        EXPECT_EQ(errors[0].substr(0, c.error.size()), c.error);
        EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{});

        // A healthy call after each failure shows that no pending exception or other damage
        // carries over.
        game().callVoid(target, "vibrateShort", {});
        EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"vibrateShort()"});
    }
}

// The kind of handle decides the lookup: a class handle reaches static methods and an object
// handle reaches instance methods. So ping(5) works here, while the same method is refused through
// the activity in the test above.
TEST_F(JniBridgeTest, AClassHandleCallsStaticMethods) {
    game().callVoid(game().findClass(kActivity), "ping", {5});
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"ping(5)"});

    // The native method itself, reached through the bridge: proves it is bound.
    game().callVoid(game().findClass(kPlayer), "sendMessage",
                    {std::string("Nativebridge"), std::string("Direct"), std::string("x")});
    // No waiting is needed: sendMessage runs on this thread and has queued its message by the time
    // callVoid returns.
    const std::vector<Message> queued = Messages::drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].object, "Nativebridge");
    EXPECT_EQ(queued[0].operation, "Direct");
    EXPECT_EQ(queued[0].text, "x");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});

    // vibrateShort exists, but as an instance method, so through a class handle it must fail with
    // the "static" wording and record nothing.
    game().callVoid(game().findClass(kActivity), "vibrateShort", {});
    EXPECT_EQ(errorLines(),
              std::vector<std::string>{"java: no static method "
                                       "com.quillmoor.engine.TestActivity.vibrateShort()V"});
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{});
}

TEST_F(JniBridgeTest, EmptyAndForeignHandlesAreRefused) {
    // A Ref that is not a JniRef stands for a handle made by some other bridge.
    struct Foreign : Ref {};
    const RefPtr foreign = std::make_shared<Foreign>();

    // Empty handles are ignored without an error line. Since activity() is empty while no activity
    // is running, calls made at such a time simply do nothing.
    game().callVoid(nullptr, "vibrateShort", {});
    EXPECT_EQ(game().getStaticObject(nullptr, "currentActivity"), nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});

    game().callVoid(foreign, "vibrateShort", {});
    EXPECT_EQ(game().getStaticObject(foreign, "currentActivity"), nullptr);
    // One line for each of the two refused uses, the call and the field read.
    EXPECT_EQ(errorLines(),
              std::vector<std::string>(
                  2, "java: a handle from another bridge was passed to the JNI bridge"));
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{});
}

// The bee (U+1F41D) takes four bytes in UTF-8 and the surrogate pair D83D DC1D in UTF-16. JNI's
// own modified UTF-8 encodes such characters, and the zero character, differently from standard
// UTF-8, so these cases fail if text passes through it unconverted. The explicit length 10 keeps
// the text from ending at the zero after "nul".
TEST_F(JniBridgeTest, TextRoundTripsBothWays) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"你好", u"你好"},
        {"恭喜过关!", u"恭喜过关!"},
        {"bee \xF0\x9F\x90\x9D outside the BMP", u"bee \U0001F41D outside the BMP"},
        {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
    };
    RefPtr target = activity();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        game().callVoid(target, "showTips", {c.utf8});
        EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"showTips(" + c.utf16 + u")"});

        // Out to Java and straight back in through the native method.
        game().callVoid(target, "echo", {c.utf8});
        // And in from Java alone, every field.
        jni_test::sendFromJava(env, c.utf16, c.utf16, c.utf16);
        const std::vector<Message> queued = Messages::drain();
        // Exactly two messages, in the order sent: the echo first, then the one sent from Java.
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].object, "Nativebridge");
        EXPECT_EQ(queued[0].operation, "Echo");
        EXPECT_EQ(queued[0].text, c.utf8);
        EXPECT_EQ(queued[1].object, c.utf8);
        EXPECT_EQ(queued[1].operation, c.utf8);
        EXPECT_EQ(queued[1].text, c.utf8);
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// E4 BD are the first two bytes of a three-byte character, and the pair becomes one U+FFFD, not
// two. The rest of the text is kept.
TEST_F(JniBridgeTest, BrokenTextIsReplacedNotRefused) {
    RefPtr target = activity();
    game().callVoid(target, "showTips", {std::string("cut \xE4\xBD")});
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"showTips(cut \uFFFD)"});

    // D83D is the first half of a surrogate pair with no second half. It comes in as EF BF BD, the
    // UTF-8 form of U+FFFD. The length 6 is "half " plus that one unit.
    jni_test::sendFromJava(env, u"Nativebridge", u"Lone", std::u16string(u"half \xD83D", 6));
    const std::vector<Message> queued = Messages::drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].text, "half \xEF\xBF\xBD");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(JniBridgeTest, ReleasesEveryReferenceItMakes) {
    // The Java side holds the argument only weakly: once the call is over, nothing of ours may
    // keep it alive.
    game().callVoid(activity(), "holdWeakly", {std::string("short-lived")});
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"holdWeakly(short-lived)"});
    EXPECT_TRUE(jni_test::heldTextCollected(env));

    // A handle keeps its object alive exactly as long as the handle lives.
    jobject local = jni_test::newActivity(env);
    // wrap takes a reference of its own, so the local one can be deleted straight away without
    // losing the object.
    RefPtr handle = bridge->wrap(local);
    env->DeleteLocalRef(local);
    // A weak global reference does not keep its object alive, and compares equal to null once the
    // object has been collected.
    jweak watch = env->NewWeakGlobalRef(raw(handle));
    // Collecting before the first check matters: it shows that the handle keeps the object alive,
    // not merely that no collection has run yet.
    jni_test::collect(env);
    EXPECT_FALSE(env->IsSameObject(watch, nullptr));
    handle.reset();
    jni_test::collect(env);
    EXPECT_TRUE(env->IsSameObject(watch, nullptr));
    env->DeleteWeakGlobalRef(watch);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(JniBridgeTest, AttachesANewThreadAndDetachesItWhenItEnds) {
    // Made on the main thread and used on the worker. JNI allows that for global references but
    // not for local ones, so the handle must not hold a local one.
    RefPtr target = activity();
    // Both start at the opposite of the expected result, so a worker that never stored its values
    // would fail the checks.
    jint before = JNI_OK;
    jint after = JNI_ERR;
    int namedWhileAttached = 0;
    std::thread worker([&] {
        JNIEnv* own = nullptr;
        // GetEnv only asks and does not attach, so this shows the thread's state before its first
        // bridge call.
        before = vm->GetEnv(reinterpret_cast<void**>(&own), JNI_VERSION_1_6);
        game().callVoid(target, "showTips", {std::string("from a worker")});
        // A handle made and dropped here releases its reference on this thread.
        EXPECT_NE(game().findClass(kActivity), nullptr);
        after = vm->GetEnv(reinterpret_cast<void**>(&own), JNI_VERSION_1_6);
        // The env is usable only if GetEnv reported the thread as attached. The count is taken in
        // here because the thread carries this name only while it is attached.
        if (after == JNI_OK) namedWhileAttached = jni_test::threadsNamed(own, u"buzzline-native");
    });
    // Once join returns the thread has ended, along with its detach, so the count of 0 below is
    // not a race and the captured values can be read without a lock.
    worker.join();

    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_OK);
    EXPECT_EQ(namedWhileAttached, 1);
    EXPECT_EQ(jni_test::threadsNamed(env, u"buzzline-native"), 0);
    EXPECT_EQ(takeCalls(env), std::vector<std::u16string>{u"showTips(from a worker)"});
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace eng::java
