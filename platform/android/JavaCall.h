#pragma once
// One call into Java, made safely from any thread: the class and method are looked up on every call, strings and
// objects made for it are local references released when the call object ends, and a Java exception (a missing
// class or method, or a method that throws) is logged and cleared, so the environment is never left with one
// pending. Without an environment every call is skipped and reports failure.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JavaCall {
public:
    // The calling thread's environment, attached on demand.
    JavaCall();
    explicit JavaCall(JNIEnv* env);
    ~JavaCall();
    JavaCall(const JavaCall&) = delete;
    JavaCall& operator=(const JavaCall&) = delete;

    JNIEnv* env() const { return env_; }
    explicit operator bool() const { return env_ != nullptr; }

    // A Java string of the text, released with this call; null without an environment.
    jstring string(std::string_view text);

    template <class... Args>
    bool staticVoid(const char* className, const char* method, const char* signature, Args... args) {
        jclass type = findClass(className);
        jmethodID id = type ? staticMethod(type, className, method, signature) : nullptr;
        if (!id) return false;
        env_->CallStaticVoidMethod(type, id, args...);
        return !failed(className, method);
    }

    // A local reference released with this call, or null.
    template <class... Args>
    jobject staticObject(const char* className, const char* method, const char* signature, Args... args) {
        jclass type = findClass(className);
        jmethodID id = type ? staticMethod(type, className, method, signature) : nullptr;
        if (!id) return nullptr;
        jobject result = env_->CallStaticObjectMethod(type, id, args...);
        if (failed(className, method)) return nullptr;
        return keep(result);
    }

    template <class... Args>
    bool instanceVoid(jobject target, const char* method, const char* signature, Args... args) {
        if (!env_ || !target) return false;
        jclass type = keep(env_->GetObjectClass(target));
        jmethodID id = type ? instanceMethod(type, method, signature) : nullptr;
        if (!id) return false;
        env_->CallVoidMethod(target, id, args...);
        return !failed("instance", method);
    }

    // A new object of the class, a local reference released with this call, or null.
    template <class... Args>
    jobject construct(const char* className, const char* signature, Args... args) {
        jclass type = findClass(className);
        jmethodID id = type ? instanceMethod(type, "<init>", signature) : nullptr;
        if (!id) return nullptr;
        jobject result = env_->NewObject(type, id, args...);
        if (failed(className, "<init>")) return nullptr;
        return keep(result);
    }

private:
    template <class T>
    T keep(T reference) {
        if (reference) locals_.push_back(reference);
        return reference;
    }
    jclass findClass(const char* className);
    jmethodID staticMethod(jclass type, const char* className, const char* method, const char* signature);
    jmethodID instanceMethod(jclass type, const char* method, const char* signature);
    // Logs and clears a pending exception; true when there was one.
    bool failed(std::string_view where, std::string_view method);

    JNIEnv* env_;
    std::vector<jobject> locals_;
};

// A global reference that lasts until this holder ends or is reset; for the few Java objects kept across calls.
class GlobalRef {
public:
    GlobalRef() = default;
    // Keeps a new global reference to the object (the local stays the caller's).
    GlobalRef(JNIEnv* env, jobject object);
    ~GlobalRef() { reset(); }
    GlobalRef(GlobalRef&& other) noexcept;
    GlobalRef& operator=(GlobalRef&& other) noexcept;
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;

    jobject get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset();

private:
    jobject object_ = nullptr;
};

}  // namespace platform
