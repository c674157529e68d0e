#pragma once
// Strings across JNI. The VM speaks modified UTF-8, which differs from ours for NUL and for characters beyond
// the basic plane, so text goes through UTF-16 both ways.
#include <jni.h>

#include <string>
#include <string_view>

namespace platform {

// Empty for a null string.
std::string fromJava(JNIEnv* env, jstring text);
// A new local reference; malformed bytes become U+FFFD.
jstring toJava(JNIEnv* env, std::string_view text);

}  // namespace platform
