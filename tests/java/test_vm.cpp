#include "tests/java/test_vm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace jni_test {
namespace {

constexpr const char* kActivity = "com/quillmoor/engine/TestActivity";
constexpr const char* kPlayer = "com/quillmoor/engine/GamePlayer";

std::mutex& outputMutex() {
    static std::mutex m;
    return m;
}
std::string& output() {
    static std::string text;
    return text;
}

// The VM prints through this hook, so its warnings can fail the test that caused them.
jint JNICALL capturePrint(FILE* stream, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    {
        std::lock_guard lock(outputMutex());
        output() += text;
    }
    std::fputs(text.c_str(), stream ? stream : stderr);
    return length;
}

JavaVM* startVm() {
    std::string classPath = "-Djava.class.path=" BUZZ_JAVA_CLASSES_DIR;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        // Checked JNI reports pending exceptions we ignore and local references we leak.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Leave Ctrl-C and friends to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capturePrint)},
    };
    JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
}

// Fails the running test when the last call threw; the exception is cleared.
bool threw(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << what << " threw";
    return true;
}

}  // namespace

JavaVM* testVm() {
    static JavaVM* vm = startVm();
    return vm;
}

JNIEnv* testEnv() {
    JNIEnv* env = nullptr;
    if (testVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

std::string takeVmOutput() {
    std::lock_guard lock(outputMutex());
    std::string out;
    out.swap(output());
    return out;
}

std::u16string javaChars(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::u16string out(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring javaString(JNIEnv* env, const std::u16string& text) {
    return env->NewString(reinterpret_cast<const jchar*>(text.data()),
                          static_cast<jsize>(text.size()));
}

std::vector<std::u16string> takeCalls(JNIEnv* env) {
    std::vector<std::u16string> out;
    env->PushLocalFrame(16);
    jclass activity = env->FindClass(kActivity);
    jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(activity, take));
    if (!threw(env, "TestActivity.takeCalls")) {
        const jsize count = env->GetArrayLength(calls);
        for (jsize i = 0; i < count; ++i) {
            auto call = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
            out.push_back(javaChars(env, call));
            env->DeleteLocalRef(call);
        }
    }
    env->PopLocalFrame(nullptr);
    return out;
}

jobject newActivity(JNIEnv* env) {
    env->PushLocalFrame(4);
    jclass activity = env->FindClass(kActivity);
    jmethodID make = env->GetMethodID(activity, "<init>", "()V");
    jobject made = env->NewObject(activity, make);
    threw(env, "new TestActivity");
    return env->PopLocalFrame(made);
}

void setCurrentActivity(JNIEnv* env, jobject activity) {
    env->PushLocalFrame(4);
    jclass player = env->FindClass(kPlayer);
    jfieldID field =
        env->GetStaticFieldID(player, "currentActivity", "Lcom/quillmoor/engine/TestActivity;");
    env->SetStaticObjectField(player, field, activity);
    threw(env, "setting GamePlayer.currentActivity");
    env->PopLocalFrame(nullptr);
}

int threadsNamed(JNIEnv* env, const std::u16string& name) {
    env->PushLocalFrame(4);
    jclass activity = env->FindClass(kActivity);
    jmethodID count = env->GetStaticMethodID(activity, "threadsNamed", "(Ljava/lang/String;)I");
    const jint n = env->CallStaticIntMethod(activity, count, javaString(env, name));
    threw(env, "TestActivity.threadsNamed");
    env->PopLocalFrame(nullptr);
    return n;
}

void collect(JNIEnv* env) {
    env->PushLocalFrame(4);
    jclass activity = env->FindClass(kActivity);
    env->CallStaticVoidMethod(activity, env->GetStaticMethodID(activity, "collect", "()V"));
    threw(env, "TestActivity.collect");
    env->PopLocalFrame(nullptr);
}

bool heldTextCollected(JNIEnv* env) {
    env->PushLocalFrame(4);
    jclass activity = env->FindClass(kActivity);
    const jboolean gone = env->CallStaticBooleanMethod(
        activity, env->GetStaticMethodID(activity, "heldTextCollected", "()Z"));
    threw(env, "TestActivity.heldTextCollected");
    env->PopLocalFrame(nullptr);
    return gone == JNI_TRUE;
}

void sendFromJava(JNIEnv* env, const std::u16string& object, const std::u16string& operation,
                  const std::u16string& text) {
    env->PushLocalFrame(8);
    jclass player = env->FindClass(kPlayer);
    jmethodID send = env->GetStaticMethodID(
        player, "sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    env->CallStaticVoidMethod(player, send, javaString(env, object), javaString(env, operation),
                              javaString(env, text));
    threw(env, "GamePlayer.sendMessage");
    env->PopLocalFrame(nullptr);
}

}  // namespace jni_test
