#pragma once
// The desktop host's Java side, in a real VM inside the test process, checking every JNI call (-Xcheck:jni). The
// library's natives are bound by their exported names, as the VM binds them on a phone. What the VM prints goes
// to a buffer that the test reads for JNI warnings, and the host's standard error (its "host: …" lines) to
// another.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

class JavaHost : public ::testing::Test {
protected:
    // The VM is made once per process; each test case runs in a process of its own.
    void SetUp() override;
    // Fails the test on any JNI warning or pending exception.
    void TearDown() override;

    static JavaVM* vm();
    static JNIEnv* env();
    // What the VM itself printed so far.
    static std::string vmOutput();
    // The host's standard error since the last call, which it empties.
    std::string takeHostLog();

    static void setProperty(const std::string& key, const std::string& value);
    // Calls a static method of the host, as its own code would.
    static void callStaticVoid(const char* className, const char* method, const char* signature, ...);
    static bool callStaticBoolean(const char* className, const char* method, const char* signature);
    static std::string callStaticString(const char* className, const char* method, const char* signature);

    // Drains the render thread's queue until `done` holds; false after 10 s.
    static bool drainUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10'000));

private:
    jobject hostErr_ = nullptr;  // the ByteArrayOutputStream behind System.err
};

}  // namespace testing_support
