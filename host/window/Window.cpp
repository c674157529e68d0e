// The natives of com.windleharbor.host.Window: one SDL window with an OpenGL ES 2 context, made current on the
// thread that opens it (the host's render thread). Events reach Java as plain numbers, five to an event, in
// drawable pixels with the origin top left.
#include <SDL.h>
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/window/Screenshot.h"

namespace {

// Event kinds and key codes, as host/java/com/windleharbor/host/Window.java spells them.
enum EventKind { kMouseDown = 1, kMouseMove, kMouseUp, kFingerDown, kFingerMove, kFingerUp, kKey, kQuit, kResized };
// The arrows count on from 1001 to 1004, clear of the codes below 128 that keyCode passes through
// unchanged.
enum KeyCode { kKeyEscape = 27, kKeyLeft = 1001, kKeyRight, kKeyUp, kKeyDown };
// In a move event 0 stands in this place when the left button is up.
constexpr int kButtonLeft = 1, kButtonRight = 3;
// Room left for the title bar and panels when the display is smaller than the window.
constexpr float kDisplayMargin = 0.92f;
// With all ten slots taken, a further finger is ignored until it is put down again with a slot
// free.
constexpr int kMaxFingers = 10;

// Set by open and cleared by close. The natives that draw, measure or poll need an open that
// succeeded.
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
// SDL's finger ids are large numbers; Java gets the slot a finger took.
SDL_FingerID gFingerSlots[kMaxFingers];
bool gFingerUsed[kMaxFingers];
// Shift as the queue of events has it: a move between its press and its release is a move with Shift held.
bool gShift = false;

// SDL keeps only its latest error text, so this is called straight after the call that failed.
jstring error(JNIEnv* env, const std::string& what) {
    return env->NewStringUTF((what + ": " + SDL_GetError()).c_str());
}

void drawableSize(int& width, int& height) {
    SDL_GL_GetDrawableSize(gWindow, &width, &height);
}

// From window coordinates, which differ from drawable pixels on a scaled display.
void toDrawable(float& x, float& y) {
    // With a window 800 wide and a drawable 1600 wide, x = 100 becomes 200. A side of 0 is left
    // unscaled to avoid the division.
    int windowWidth, windowHeight, width, height;
    SDL_GetWindowSize(gWindow, &windowWidth, &windowHeight);
    drawableSize(width, height);
    if (windowWidth > 0) x *= static_cast<float>(width) / windowWidth;
    if (windowHeight > 0) y *= static_cast<float>(height) / windowHeight;
}

// Finds the slot a finger already holds, or takes the lowest free one when claim is set. Returns
// -1 for an unknown finger that may not claim, and when no slot is free.
int fingerSlot(SDL_FingerID id, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (gFingerUsed[i] && gFingerSlots[i] == id) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!gFingerUsed[i]) {
            gFingerUsed[i] = true;
            gFingerSlots[i] = id;
            return i;
        }
    }
    return -1;
}

int keyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_UP: return kKeyUp;
        case SDLK_DOWN: return kKeyDown;
        // Printable keys keep their character code, so the A key gives 97. SDL's codes for keys
        // without a character lie far above 128 and become 0, which poll does not report.
        default: return key < 128 ? static_cast<int>(key) : 0;
    }
}

// Serves both open and newContext. When creation fails gContext is null, so close has nothing to
// delete.
bool makeContext() {
    gContext = SDL_GL_CreateContext(gWindow);
    if (!gContext || SDL_GL_MakeCurrent(gWindow, gContext) != 0) return false;
    return true;
}

}  // namespace

extern "C" {

// Returns null on success and a message otherwise. The steps have a fixed order: hints before SDL
// starts, GL attributes before the window, the window before the context.
JNIEXPORT jstring JNICALL Java_com_windleharbor_host_Window_open(JNIEnv* env, jclass, jint width, jint height,
                                                                 jboolean headless, jstring title) {
    // SDL chooses its video driver in SDL_Init, so the hint must be set before it.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The mouse is a finger of its own and a touch screen gives fingers: neither should pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return error(env, "cannot start the video system");

    // The window's pixel format is chosen when it is created, so attributes set after that would
    // not affect it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // Shown smaller, keeping the aspect, where the display is smaller than the window.
    int shownWidth = width, shownHeight = height;
    SDL_Rect usable;
    if (!headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the aspect, and 1 as the upper limit means a window is
        // never enlarged. A 500 by 2000 window on a usable area of 1000 by 1000 has the factors 1,
        // 1.84 and 0.46, so it is shown at about 230 by 920.
        float scale = std::min({1.0f, kDisplayMargin * usable.w / width, kDisplayMargin * usable.h / height});
        // At least one pixel is left on a side that rounds down to nothing.
        shownWidth = std::max(1, static_cast<int>(width * scale));
        shownHeight = std::max(1, static_cast<int>(height * scale));
    }

    const char* titleText = title ? env->GetStringUTFChars(title, nullptr) : nullptr;
    gWindow = SDL_CreateWindow(titleText ? titleText : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shownWidth,
                               shownHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    // SDL has its own copy of the title by now, so the Java string's characters can be released
    // whether or not the window opened.
    if (titleText) env->ReleaseStringUTFChars(title, titleText);
    if (!gWindow) return error(env, "cannot open the window");
    if (!makeContext()) return error(env, "cannot make an OpenGL ES 2 context");
    return nullptr;
}

JNIEXPORT jint JNICALL Java_com_windleharbor_host_Window_drawableWidth(JNIEnv*, jclass) {
    int width, height;
    drawableSize(width, height);
    return width;
}

JNIEXPORT jint JNICALL Java_com_windleharbor_host_Window_drawableHeight(JNIEnv*, jclass) {
    int width, height;
    drawableSize(width, height);
    return height;
}

// By SDL's convention 0 swaps at once and 1 waits for the display's refresh.
JNIEXPORT void JNICALL Java_com_windleharbor_host_Window_swapInterval(JNIEnv*, jclass, jint interval) {
    SDL_GL_SetSwapInterval(interval);
}

// Empties SDL's queue into one flat array in the order of arrival. A left press at drawable point
// 200, 50 becomes 1, 1, 200, 50, 0. The second number is the button, the finger's slot or the key
// code, depending on the kind, and two events give an array of ten.
JNIEXPORT jfloatArray JNICALL Java_com_windleharbor_host_Window_poll(JNIEnv* env, jclass) {
    std::vector<float> out;
    auto add = [&](int kind, float a, float x, float y, float extra) {
        out.insert(out.end(), {static_cast<float>(kind), a, x, y, extra});
    };
    int width, height;
    drawableSize(width, height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL makes from touches are skipped, because the same touch
                // also arrives as a finger.
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
                float x = event.button.x, y = event.button.y;
                toDrawable(x, y);
                int button = event.button.button == SDL_BUTTON_LEFT ? kButtonLeft : kButtonRight;
                add(event.type == SDL_MOUSEBUTTONDOWN ? kMouseDown : kMouseUp, button, x, y, 0);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                float x = event.motion.x, y = event.motion.y;
                toDrawable(x, y);
                // Only the left button counts as a drag; a move with just the right one held
                // reports 0. The last number is the Shift state built up from the key events
                // before this move.
                add(kMouseMove, (event.motion.state & SDL_BUTTON_LMASK) ? kButtonLeft : 0, x, y, gShift ? 1.0f : 0.0f);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. Moves and lifts of a finger that
                // never got one yield -1 and are dropped.
                int slot = fingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                int kind = event.type == SDL_FINGERDOWN ? kFingerDown
                           : event.type == SDL_FINGERUP ? kFingerUp
                                                        : kFingerMove;
                // The slot is free for the next finger, while this event still carries its number.
                // If fingers 0 and 1 are down and 0 lifts, the next finger becomes 0.
                if (kind == kFingerUp) gFingerUsed[slot] = false;
                // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1600
                // wide is 800. They need no toDrawable.
                add(kind, static_cast<float>(slot), event.tfinger.x * width, event.tfinger.y * height, 0);
                break;
            }
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) gShift = false;
                break;
            case SDL_KEYDOWN:
                // Shift alone has no key code, so pressing it changes the flag and sends no event.
                if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) gShift = true;
                // The modifier is taken from the event itself. Repeats of a held key arrive as
                // further key events, since they are not filtered out.
                if (int code = keyCode(event.key.keysym.sym))
                    add(kKey, static_cast<float>(code), 0, 0, (event.key.keysym.mod & KMOD_SHIFT) ? 1.0f : 0.0f);
                break;
            case SDL_QUIT: add(kQuit, 0, 0, 0, 0); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) add(kResized, 0, width, height, 0);
                break;
            default: break;
        }
    }
    // No events give an empty array, not null. Null means that Java could not allocate it, and
    // then an exception is pending.
    jfloatArray result = env->NewFloatArray(static_cast<jsize>(out.size()));
    if (result && !out.empty()) env->SetFloatArrayRegion(result, 0, static_cast<jsize>(out.size()), out.data());
    return result;
}

JNIEXPORT void JNICALL Java_com_windleharbor_host_Window_swap(JNIEnv*, jclass) {
    SDL_GL_SwapWindow(gWindow);
}

// Replaces the GL context and keeps the window. Textures, buffers and programs of the old context
// are gone afterwards and have to be created again.
JNIEXPORT jstring JNICALL Java_com_windleharbor_host_Window_newContext(JNIEnv* env, jclass) {
    // Released from the thread before it is deleted, so that no deleted context stays current.
    SDL_GL_MakeCurrent(gWindow, nullptr);
    SDL_GL_DeleteContext(gContext);
    if (!makeContext()) return error(env, "cannot make a new OpenGL ES 2 context");
    return nullptr;
}

// Returns null when the picture was written, else the reason. A swap leaves the window's back
// buffer undefined, so the shot belongs after drawing and before the swap.
JNIEXPORT jstring JNICALL Java_com_windleharbor_host_Window_shot(JNIEnv* env, jclass, jstring path) {
    const char* file = env->GetStringUTFChars(path, nullptr);
    if (!file) return nullptr;
    int width, height;
    drawableSize(width, height);
    std::string failure = host::writeScreenshot(file, width, height);
    // The failure text is a string of its own and outlives the path's characters.
    env->ReleaseStringUTFChars(path, file);
    return failure.empty() ? nullptr : env->NewStringUTF(failure.c_str());
}

// The context goes before its window, and both before SDL itself. The null tests let it follow an
// open that failed halfway, and clearing the pointers lets it be called twice.
JNIEXPORT void JNICALL Java_com_windleharbor_host_Window_close(JNIEnv*, jclass) {
    if (gContext) SDL_GL_DeleteContext(gContext);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gContext = nullptr, gWindow = nullptr;
    SDL_Quit();
}

}  // extern "C"
