// The helper's own promises: a native thread is attached once and detached at its end, and a call that goes
// wrong in Java (a missing class or method, a method that throws) leaves the environment clean, as does every
// call's local references.
#include <gtest/gtest.h>

#include <thread>

#include "platform/android/JavaCall.h"
#include "platform/android/QVNJNIHelper.h"
#include "tests/platform/android/JavaHost.h"
#include "tests/support/LogCapture.h"

namespace {

class JniHelperTest : public testing_support::JavaHost {
protected:
    void SetUp() override {
        JavaHost::SetUp();
        QVNJNIHelper::initJVM(env());
    }
};

TEST_F(JniHelperTest, AFreshThreadIsAttachedOnceAndDetachedAtItsEnd) {
    jobject javaThread = nullptr;
    std::thread native([&] {
        JNIEnv* before = nullptr;
        EXPECT_EQ(vm()->GetEnv(reinterpret_cast<void**>(&before), JNI_VERSION_1_4), JNI_EDETACHED);
        JNIEnv* first = QVNJNIHelper::getJniEnv();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(QVNJNIHelper::getJniEnv(), first);
        JNIEnv* current = nullptr;
        EXPECT_EQ(vm()->GetEnv(reinterpret_cast<void**>(&current), JNI_VERSION_1_4), JNI_OK);
        EXPECT_EQ(current, first);

        jclass type = first->FindClass("java/lang/Thread");
        jobject self = first->CallStaticObjectMethod(
            type, first->GetStaticMethodID(type, "currentThread", "()Ljava/lang/Thread;"));
        ASSERT_FALSE(first->ExceptionCheck());
        javaThread = first->NewGlobalRef(self);
        first->DeleteLocalRef(self);
        first->DeleteLocalRef(type);
    });
    native.join();

    // Detached, the thread's Java side has ended too.
    ASSERT_NE(javaThread, nullptr);
    jclass type = env()->FindClass("java/lang/Thread");
    jmethodID isAlive = env()->GetMethodID(type, "isAlive", "()Z");
    EXPECT_FALSE(env()->CallBooleanMethod(javaThread, isAlive));
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->DeleteLocalRef(type);
    env()->DeleteGlobalRef(javaThread);
}

TEST_F(JniHelperTest, WhatGoesWrongInJavaIsLoggedAndCleared) {
    testing_support::LogCapture log;
    platform::JavaCall call;
    ASSERT_TRUE(call);
    EXPECT_FALSE(call.staticVoid("com/quorvanel/NoSuchClass", "closeGame", "()V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_FALSE(call.staticVoid(QVNJNIHelper::kInterfaceGameClass, "closeGame", "(I)V", 1));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_FALSE(call.instanceVoid(nullptr, "run", "()V"));
    // Methods that throw: a negative sleep and a class that is not there.
    jlong negative = -1;
    EXPECT_FALSE(call.staticVoid("java/lang/Thread", "sleep", "(J)V", negative));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(call.staticObject("java/lang/Class", "forName", "(Ljava/lang/String;)Ljava/lang/Class;",
                                call.string("no.such.Type")),
              nullptr);
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(call.construct("java/lang/Integer", "(Ljava/lang/String;)V", call.string("not a number")), nullptr);
    EXPECT_FALSE(env()->ExceptionCheck());

    EXPECT_EQ(log.count("NoClassDefFoundError"), 1);
    EXPECT_EQ(log.count("NoSuchMethodError"), 1);
    EXPECT_EQ(log.count("IllegalArgumentException"), 1);
    EXPECT_EQ(log.count("ClassNotFoundException"), 1);
    EXPECT_EQ(log.count("NumberFormatException"), 1);

    // The calls that work still work after those.
    EXPECT_NE(call.construct("java/lang/Integer", "(Ljava/lang/String;)V", call.string("12")), nullptr);
}

TEST_F(JniHelperTest, CallsReleaseTheirLocalReferences) {
    // Weak references to what a call made: once the call has ended and the collector has run, nothing holds them.
    jweak made = nullptr, text = nullptr, wrapper = nullptr;
    {
        platform::JavaCall call;
        jstring name = call.string("Harbor \xF0\x9F\x8E\x88");
        jobject recipe = call.construct("com/quorvanel/facebook/QVNRecipeApp",
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                        "Ljava/lang/String;)V",
                                        name, call.string("a"), call.string("b"), call.string("c"), call.string("d"));
        jobject instance = call.staticObject("java/lang/Integer", "valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;",
                                             call.string("123456"));
        ASSERT_TRUE(recipe && instance);
        made = env()->NewWeakGlobalRef(recipe);
        text = env()->NewWeakGlobalRef(name);
        wrapper = env()->NewWeakGlobalRef(instance);
    }
    callStaticVoid("java/lang/System", "gc", "()V");
    for (jweak weak : {made, text, wrapper}) {
        EXPECT_TRUE(env()->IsSameObject(weak, nullptr));
        env()->DeleteWeakGlobalRef(weak);
    }
}

}  // namespace
