#pragma once
// The one JVM of a jni_tests process (a process can only ever start one), and plain JNI helpers
// that read the test activity's side without going through the bridge under test.
#include <jni.h>

#include <string>
#include <vector>

namespace jni_test {

/// The process's VM, started on first use with the test classes on its class path and checked
/// JNI on; null when it cannot start.
JavaVM* testVm();
/// The calling thread's environment; the thread must already be attached.
JNIEnv* testEnv();
/// Everything the VM has printed since the last call (checked-JNI warnings land here).
std::string takeVmOutput();

/// TestActivity.takeCalls(), read as UTF-16 straight from the Java strings.
std::vector<std::u16string> takeCalls(JNIEnv* env);
/// A new TestActivity, as a local reference.
jobject newActivity(JNIEnv* env);
/// Sets GamePlayer.currentActivity (null clears it).
void setCurrentActivity(JNIEnv* env, jobject activity);
/// TestActivity.threadsNamed(name).
int threadsNamed(JNIEnv* env, const std::u16string& name);
/// TestActivity.collect(): a full collection.
void collect(JNIEnv* env);
/// TestActivity.heldTextCollected().
bool heldTextCollected(JNIEnv* env);
/// Calls GamePlayer.sendMessage from C++, as Java code would.
void sendFromJava(JNIEnv* env, const std::u16string& object, const std::u16string& operation,
                  const std::u16string& text);

/// The UTF-16 of a Java string, read with the VM's own accessors.
std::u16string javaChars(JNIEnv* env, jstring text);
/// A Java string made from UTF-16 with the VM's own constructor (a local reference).
jstring javaString(JNIEnv* env, const std::u16string& text);

}  // namespace jni_test
