#include "platform/android/JavaCall.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/android/JavaString.h"
#include "platform/android/QVNJNIHelper.h"

namespace platform {

JavaCall::JavaCall() : JavaCall(QVNJNIHelper::getJniEnv()) {}

JavaCall::JavaCall(JNIEnv* env) : env_(env) {}

JavaCall::~JavaCall() {
    if (!env_) return;
    for (jobject local : locals_) env_->DeleteLocalRef(local);
}

jstring JavaCall::string(std::string_view text) {
    if (!env_) return nullptr;
    jstring result = toJava(env_, text);
    // Out of memory leaves an exception behind; the call that takes this null reports it.
    if (failed("string", "new")) return nullptr;
    return keep(result);
}

jclass JavaCall::findClass(const char* className) {
    if (!env_) return nullptr;
    jclass type = env_->FindClass(className);
    if (failed(className, "class")) return nullptr;
    return keep(type);
}

jmethodID JavaCall::staticMethod(jclass type, const char* className, const char* method, const char* signature) {
    jmethodID id = env_->GetStaticMethodID(type, method, signature);
    if (failed(className, method)) return nullptr;
    return id;
}

jmethodID JavaCall::instanceMethod(jclass type, const char* method, const char* signature) {
    jmethodID id = env_->GetMethodID(type, method, signature);
    if (failed("instance", method)) return nullptr;
    return id;
}

bool JavaCall::failed(std::string_view where, std::string_view method) {
    if (!env_->ExceptionCheck()) return false;
    jthrowable thrown = env_->ExceptionOccurred();
    env_->ExceptionClear();
    std::string message = "?";
    if (thrown) {
        // The exception's own text, without a further exception should toString itself throw.
        jclass type = env_->GetObjectClass(thrown);
        jmethodID toString = env_->GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto text = static_cast<jstring>(env_->CallObjectMethod(thrown, toString));
            if (!env_->ExceptionCheck()) message = fromJava(env_, text);
            env_->ExceptionClear();
            if (text) env_->DeleteLocalRef(text);
        }
        env_->ExceptionClear();
        env_->DeleteLocalRef(type);
        env_->DeleteLocalRef(thrown);
    }
    engine::logWarning("jni: {}.{} failed: {}", where, method, message);
    return true;
}

GlobalRef::GlobalRef(JNIEnv* env, jobject object) {
    if (env && object) object_ = env->NewGlobalRef(object);
}

GlobalRef::GlobalRef(GlobalRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
    if (this != &other) {
        reset();
        object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
}

void GlobalRef::reset() {
    if (!object_) return;
    if (JNIEnv* env = QVNJNIHelper::getJniEnv()) env->DeleteGlobalRef(object_);
    object_ = nullptr;
}

}  // namespace platform
