#include "platform/android/JavaVM.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<JavaVM*> gJavaVM{nullptr};
}

JavaVM* javaVM() {
    return gJavaVM.load();
}

}  // namespace platform

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    platform::gJavaVM.store(vm);
    // 1.4 is all the natives need, and every VM we meet offers it.
    return JNI_VERSION_1_4;
}
