#pragma once
// The Java VM that loaded the library, kept by JNI_OnLoad for code that calls back into Java.
#include <jni.h>

namespace platform {

// Null until the library has been loaded by a VM.
JavaVM* javaVM();

}  // namespace platform
