#include "engine/core/Runtime.h"

#include <GLES2/gl2.h>

#include "engine/core/Clock.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Object.h"

// A first runtime that only clears the window: the director takes over from it.
namespace engine::runtime {

namespace {
ApplicationFactory gFactory = nullptr;
Application* gApplication = nullptr;
int gWidth = 0, gHeight = 0;
}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    gFactory = factory;
}

void surfaceReady(int width, int height) {
    gWidth = width, gHeight = height;
    if (!gApplication && gFactory) {
        gApplication = gFactory();
        if (gApplication) gApplication->applicationDidFinishLaunching();
    }
}

void surfaceResized(int width, int height) {
    gWidth = width, gHeight = height;
}

void frame(double seconds, bool draw) {
    Clock::advance(seconds);
    drainMainThreadQueue();
    if (draw) {
        glViewport(0, 0, gWidth, gHeight);
        glClearColor(0.98f, 0.95f, 0.89f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    AutoreleasePool::current().drain();
}

void touches(TouchPhase, std::span<const int>, std::span<const float>, std::span<const float>) {}
bool key(Key) {
    return false;
}
void acceleration(float, float, float, double) {}
bool typeText(std::string_view) {
    return false;
}
void enterBackground() {
    if (gApplication) gApplication->applicationDidEnterBackground();
}
void enterForeground() {
    if (gApplication) gApplication->applicationWillEnterForeground();
}
void shutdown() {}
std::string tree() {
    return R"({"screen":null,"size":[0,0],"nodes":[]})";
}
std::optional<Vec2> find(std::string_view) {
    return std::nullopt;
}
std::string screenName() {
    return {};
}
int pendingWork() {
    return static_cast<int>(pendingMainThreadTasks());
}
std::string stats() {
    return R"({"draw_calls":0,"live_nodes":0})";
}

}  // namespace engine::runtime
