/*
 * Carries engine calls into Java and Java messages back to the engine. An outbound call unwraps
 * its handle to a jobject, gets a JNIEnv for the current thread, opens a LocalFrame, looks up its
 * target by name and signature, and wraps an object result in a global reference that outlives the
 * frame. Java failures are cleared and logged here, so the caller sees a null handle or no effect.
 * Building a JniBridge also stores the VM for the process and binds sendMessage, which copies its
 * strings and posts them to Messages. JNI allows very few calls while an exception is pending,
 * hence the checks after calls that can throw.
 */
#ifdef BUZZ_HAVE_JNI

#include "engine/java/jni_bridge.h"

#include <atomic>
#include <exception>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/java/utf16.h"

namespace eng::java {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
// FindClass wants slashes here, while JniBridge::findClass takes the dotted form and converts it.
constexpr const char* kPlayerClass = "com/quillmoor/engine/GamePlayer";
constexpr jint kModifierStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
// Room for the references one bridge call makes on its own (lookups, reflection, the
// description of an exception); each argument adds one.
constexpr jint kFrameCapacity = 32;

std::atomic<JavaVM*> g_vm{nullptr};

// A thread we attach stays attached until it ends; detaching then lets the VM drop its Thread
// object and shut down without waiting for it.
struct Attachment {
    // Stays null on a thread the VM already knew, so the destructor detaches only threads that
    // attachedEnv attached itself.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// Every bridge call runs in its own local frame, so no local reference outlives the call.
class LocalFrame {
  public:
    // A failed push leaves an OutOfMemoryError pending and no frame of ours. The error is cleared,
    // and ok_ keeps the destructor from popping a frame that belongs to the caller.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {
        if (!ok_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        // Passing null carries no reference out of the frame. Results survive because wrap() has
        // already made a global reference.
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return ok_; }

  private:
    JNIEnv* env_;
    bool ok_;
};

void logError(const std::string& text) {
    Log::error("java: " + text);
}

// Looks up a method of a system class; those never go missing, but a failure must still not
// leave an exception pending.
jmethodID systemMethod(JNIEnv* env, const char* cls, const char* name, const char* signature) {
    jclass c = env->FindClass(cls);
    if (!c) {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID id = env->GetMethodID(c, name, signature);
    if (!id) env->ExceptionClear();
    return id;
}

// Calls a String-returning method without arguments; "" when anything goes wrong.
std::string callText(JNIEnv* env, jobject object, jmethodID id) {
    // A null id is what systemMethod returns on failure, so its result can be passed straight in.
    if (!object || !id) return {};
    auto text = static_cast<jstring>(env->CallObjectMethod(object, id));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return fromJava(env, text);
}

std::string describe(JNIEnv* env, jobject object) {
    if (!object) return "null";
    return callText(env, object,
                    systemMethod(env, "java/lang/Object", "toString", "()Ljava/lang/String;"));
}

std::string className(JNIEnv* env, jclass cls) {
    return callText(env, cls,
                    systemMethod(env, "java/lang/Class", "getName", "()Ljava/lang/String;"));
}

// Tells a class handle from an object handle, since both arrive as a plain jobject. The object
// must not be null: JNI counts null as an instance of any class.
bool isClass(JNIEnv* env, jobject object) {
    jclass classClass = env->FindClass("java/lang/Class");
    if (!classClass) {
        env->ExceptionClear();
        return false;
    }
    return env->IsInstanceOf(object, classClass) == JNI_TRUE;
}

// Clears the pending exception and says what it was and where it was thrown; "" when there
// was none.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before describing it, because toString and the stack lookup are themselves Java
    // calls. The local reference in thrown keeps the exception object alive.
    env->ExceptionClear();
    std::string text = describe(env, thrown);
    jmethodID getStackTrace = systemMethod(env, "java/lang/Throwable", "getStackTrace",
                                           "()[Ljava/lang/StackTraceElement;");
    if (!getStackTrace) return text;
    auto trace = static_cast<jobjectArray>(env->CallObjectMethod(thrown, getStackTrace));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return text;
    }
    // A trace may be empty. With one, the text reads like "java.lang.IllegalStateException: busy
    // at Shop.open(Shop.java:12)". If reading the trace fails, the description alone is returned.
    if (trace && env->GetArrayLength(trace) > 0) {
        jobject top = env->GetObjectArrayElement(trace, 0);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return text;
        }
        text += " at " + describe(env, top);
    }
    return text;
}

JNIEnv* envOrLog(JavaVM* vm) {
    JNIEnv* env = attachedEnv(vm);
    if (!env) logError("this thread cannot be attached to the VM");
    return env;
}

// The jobject is borrowed: it stays valid only while the caller's handle lives. An empty handle
// gives null without a log line, a foreign one gives null with one.
jobject unwrap(const RefPtr& ref) {
    if (!ref) return nullptr;
    auto* jni = dynamic_cast<JniRef*>(ref.get());
    if (!jni) logError("a handle from another bridge was passed to the JNI bridge");
    return jni ? jni->get() : nullptr;
}

}  // namespace

JniRef::~JniRef() {
    if (!ref_) return;
    // The last owner may let go on any thread, so the environment is fetched here rather than
    // stored; a JNIEnv belongs to a single thread.
    if (JNIEnv* env = attachedEnv(vm_)) env->DeleteGlobalRef(ref_);
}

JavaVM* currentVm() {
    return g_vm.load();
}
void setCurrentVm(JavaVM* vm) {
    g_vm.store(vm);
}

JNIEnv* attachedEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    // Only a detached thread is worth attaching. Another state, such as an unsupported JNI
    // version, would not change by trying.
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs attach{kJniVersion, const_cast<char*>("buzzline-native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK) return nullptr;
    // Set only after a successful attach, which arms the detach at thread end.
    t_attachment.vm = vm;
    return env;
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // GetStringRegion copies into our buffer, so there is nothing to release, and the explicit
    // length keeps embedded NULs.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring toJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

bool registerInbound(JNIEnv* env) {
    if (!env) return false;
    LocalFrame frame(env, kFrameCapacity);
    if (!frame.ok()) return false;
    // FindClass searches with the class loader of the calling Java method, or the system loader
    // when there is none on the thread, so the calling thread decides which classes are visible.
    jclass player = env->FindClass(kPlayerClass);
    if (!player) {
        env->ExceptionClear();
        logError("no class com.quillmoor.engine.GamePlayer; messages from Java will not arrive");
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quillmoor_engine_GamePlayer_sendMessage)},
    };
    // The name and signature must match the Java declaration exactly: three strings, returning
    // void. A mismatch throws, and takeException clears that while building the log line.
    if (env->RegisterNatives(player, methods, 1) != JNI_OK) {
        logError("cannot bind GamePlayer.sendMessage: " + takeException(env));
        return false;
    }
    return true;
}

JniBridge::JniBridge(JavaVM* vm) : vm_(vm) {
    setCurrentVm(vm);
    // A failure leaves inbound_ false but the bridge usable: outbound calls do not depend on it.
    if (JNIEnv* env = envOrLog(vm_)) inbound_ = registerInbound(env);
}

RefPtr JniBridge::wrap(jobject object) {
    if (!object) return nullptr;
    JNIEnv* env = envOrLog(vm_);
    if (!env) return nullptr;
    // Makes a new reference and leaves the passed one to its owner, so a local reference can still
    // be dropped with its frame.
    jobject global = env->NewGlobalRef(object);
    if (!global) {
        env->ExceptionClear();
        logError("out of global references");
        return nullptr;
    }
    return std::make_shared<JniRef>(vm_, global);
}

RefPtr JniBridge::findClass(const std::string& dottedName) {
    JNIEnv* env = envOrLog(vm_);
    if (!env) return nullptr;
    LocalFrame frame(env, kFrameCapacity);
    if (!frame.ok()) return nullptr;
    std::string slashed = dottedName;
    for (char& c : slashed)
        if (c == '.') c = '/';
    // "com.quillmoor.engine.GamePlayer" is looked up as "com/quillmoor/engine/GamePlayer". An
    // empty name never reaches the VM; it takes the same failure path as an unknown class.
    jclass cls = slashed.empty() ? nullptr : env->FindClass(slashed.c_str());
    if (!cls) {
        env->ExceptionClear();
        logError("no class " + dottedName);
        return nullptr;
    }
    return wrap(cls);
}

RefPtr JniBridge::getStaticObject(const RefPtr& cls, const std::string& field) {
    jobject owner = unwrap(cls);
    if (!owner) return nullptr;
    JNIEnv* env = envOrLog(vm_);
    if (!env) return nullptr;
    LocalFrame frame(env, kFrameCapacity);
    if (!frame.ok()) return nullptr;
    // The lookups below run methods of java.lang.Class on owner, and JNI does not check the
    // receiver's type, so anything but a class must be turned away first.
    if (!isClass(env, owner)) {
        logError("static field " + field + " asked of an object of " +
                 className(env, env->GetObjectClass(owner)) + ", not of a class");
        return nullptr;
    }
    const std::string ownerName = className(env, static_cast<jclass>(owner));

    // Reflection finds the field whatever type it is declared with (the player declares it
    // with the activity's own class), which GetStaticFieldID would need spelled out.
    jmethodID getField = systemMethod(env, "java/lang/Class", "getField",
                                      "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    jmethodID getModifiers = systemMethod(env, "java/lang/reflect/Field", "getModifiers", "()I");
    jmethodID get = systemMethod(env, "java/lang/reflect/Field", "get",
                                 "(Ljava/lang/Object;)Ljava/lang/Object;");
    jstring name = toJava(env, field);
    // systemMethod clears its own failures, so the only exception that can be pending here is the
    // one from toJava.
    if (!getField || !getModifiers || !get || !name) {
        logError("cannot read " + ownerName + "." + field + ": " + takeException(env));
        return nullptr;
    }
    // getField sees public fields only, inherited ones included, and throws when there is none.
    // The exception is then dropped in favour of a plainer log line.
    jobject reflected = env->CallObjectMethod(owner, getField, name);
    if (env->ExceptionCheck() || !reflected) {
        takeException(env);
        logError("no public field " + field + " on " + ownerName);
        return nullptr;
    }
    const jint modifiers = env->CallIntMethod(reflected, getModifiers);
    if (env->ExceptionCheck()) {
        logError("cannot read " + ownerName + "." + field + ": " + takeException(env));
        return nullptr;
    }
    // A public static field has modifiers 0x0009, and 0x0009 & 0x0008 is non-zero; a public
    // instance field has 0x0001, which gives 0. Without this test, Field.get(null) on an instance
    // field would throw.
    if ((modifiers & kModifierStatic) == 0) {
        logError("field " + field + " of " + ownerName + " is not static");
        return nullptr;
    }
    jobject value = env->CallObjectMethod(reflected, get, static_cast<jobject>(nullptr));
    if (env->ExceptionCheck()) {
        logError("reading " + ownerName + "." + field + " threw " + takeException(env));
        return nullptr;
    }
    // A field that holds null comes back as a null handle with no log line, unlike the failures
    // above.
    return wrap(value);
}

void JniBridge::callVoid(const RefPtr& target, const std::string& method,
                         const std::vector<Arg>& args) {
    jobject object = unwrap(target);
    if (!object) return;
    JNIEnv* env = envOrLog(vm_);
    if (!env) return;
    // Each string argument makes one local reference, so three arguments ask for room for 35.
    LocalFrame frame(env, kFrameCapacity + static_cast<jint>(args.size()));
    if (!frame.ok()) {
        logError("out of local references for " + method);
        return;
    }

    // The JNI signature is built alongside the values: an int, a string and a bool give
    // "(ILjava/lang/String;Z)V". Argument types and order therefore select the Java overload.
    std::string signature = "(";
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool passed = std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    signature += 'Z';
                    values[i].z = value ? JNI_TRUE : JNI_FALSE;
                } else if constexpr (std::is_same_v<T, int>) {
                    signature += 'I';
                    values[i].i = value;
                } else {
                    // This branch takes whatever is neither bool nor int, so a type added to Arg
                    // lands here and must convert to a string or get its own branch.
                    signature += "Ljava/lang/String;";
                    values[i].l = toJava(env, value);
                    if (!values[i].l) return false;
                }
                return true;
            },
            args[i]);
        if (!passed) {
            logError("cannot pass a string to " + method + ": " + takeException(env));
            return;
        }
    }
    signature += ")V";

    // A class handle means a static method of that class.
    const bool onClass = isClass(env, object);
    jclass cls = onClass ? static_cast<jclass>(object) : env->GetObjectClass(object);
    // Built before the call because className runs Java code, which is not allowed once the method
    // has thrown.
    const std::string where = className(env, cls) + "." + method + signature;
    // The lookup matches the whole signature, so a Java method that returns a value is not found
    // even when its name and arguments fit.
    jmethodID id = onClass ? env->GetStaticMethodID(cls, method.c_str(), signature.c_str())
                           : env->GetMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        logError(std::string("no ") + (onClass ? "static " : "") + "method " + where);
        return;
    }
    if (onClass)
        env->CallStaticVoidMethodA(cls, id, values.data());
    else
        env->CallVoidMethodA(object, id, values.data());
    // The exception must be cleared before control returns, or the next JNI call on this thread
    // would run with it pending. The game gets no sign of the failure beyond the log.
    if (env->ExceptionCheck()) logError(where + " threw " + takeException(env));
}

}  // namespace eng::java

extern "C" JNIEXPORT void JNICALL Java_com_quillmoor_engine_GamePlayer_sendMessage(
    JNIEnv* env, jclass, jstring object, jstring operation, jstring text) {
    // No C++ exception may unwind into the VM.
    try {
        // The strings are copied to UTF-8 before posting, so the queued message holds no Java
        // reference, which would die when this method returns.
        eng::Messages::post(eng::java::fromJava(env, object), eng::java::fromJava(env, operation),
                            eng::java::fromJava(env, text));
    } catch (const std::exception& e) {
        // Building the log line allocates and may throw too, so it needs its own guard.
        try {
            eng::Log::error(std::string("java: a message from Java was lost: ") + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
}

#endif  // BUZZ_HAVE_JNI
