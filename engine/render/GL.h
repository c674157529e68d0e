#pragma once
// OpenGL ES 2, the one drawing interface of the engine.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
