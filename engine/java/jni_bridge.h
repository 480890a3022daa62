#pragma once
// The Java bridge over JNI: the game's calls into the phone's activity, and the native side of
// GamePlayer.sendMessage for the way back. Only built when the JNI headers are found.
#ifdef BUZZ_HAVE_JNI

#include <jni.h>

#include <string>

#include "engine/java/bridge.h"

namespace eng::java {

/// A JNI global reference; the reference is deleted when the last owner lets go.
/// @warning Release every JniRef before the VM is destroyed.
class JniRef : public Ref {
  public:
    /// Takes ownership of `global`, which must be a global reference of `vm`.
    JniRef(JavaVM* vm, jobject global) : vm_(vm), ref_(global) {}
    ~JniRef() override;
    JniRef(const JniRef&) = delete;
    JniRef& operator=(const JniRef&) = delete;
    /// The referenced class or object, valid on every thread while this handle lives.
    jobject get() const { return ref_; }

  private:
    JavaVM* vm_;
    jobject ref_;
};

class JniBridge : public Bridge {
  public:
    /// Binds to `vm`, makes it the current VM and registers the inbound native method.
    explicit JniBridge(JavaVM* vm);

    RefPtr findClass(const std::string& dottedName) override;
    RefPtr getStaticObject(const RefPtr& cls, const std::string& field) override;
    /// On a class handle this calls a static method, on an object an instance method.
    void callVoid(const RefPtr& target, const std::string& method,
                  const std::vector<Arg>& args) override;

    /// Wraps a local or global reference of the calling thread in a new handle (null stays null).
    RefPtr wrap(jobject object);
    /// Whether GamePlayer.sendMessage reaches the engine (the class was there at construction).
    bool hasInbound() const { return inbound_; }
    JavaVM* vm() const { return vm_; }

  private:
    JavaVM* vm_;
    bool inbound_ = false;
};

/// The VM the process runs in; null until the host or a JniBridge sets it.
JavaVM* currentVm();
/// Sets the VM the process runs in (the host calls this from JNI_OnLoad).
void setCurrentVm(JavaVM* vm);

/// The calling thread's JNI environment, attaching the thread when it is not yet attached;
/// threads attached here are detached when they end. Null when the VM refuses.
JNIEnv* attachedEnv(JavaVM* vm);

/// Binds GamePlayer.sendMessage to the engine's message queue; false (and an error line) when
/// the class or its method is missing.
bool registerInbound(JNIEnv* env);

/// Copies a Java string into UTF-8 (null reads as empty).
std::string fromJava(JNIEnv* env, jstring text);
/// Makes a Java string from UTF-8; null (with an exception pending) when the VM is out of memory.
jstring toJava(JNIEnv* env, const std::string& text);

}  // namespace eng::java

/// GamePlayer.sendMessage(object, operation, text): queues a message for the main thread.
/// Safe from any Java thread.
extern "C" JNIEXPORT void JNICALL Java_com_quillmoor_engine_GamePlayer_sendMessage(
    JNIEnv* env, jclass, jstring object, jstring operation, jstring text);

#endif  // BUZZ_HAVE_JNI
