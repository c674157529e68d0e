#pragma once
// What a host drives: the surface, frames, input and the life cycle. The JNI entry points forward here, on the
// render thread (the thread that owns the GL context), except where a function says otherwise.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"

namespace engine::runtime {

using ApplicationFactory = Application* (*)();
// The library's start-up registers the one application it runs. Without one the engine shows an empty scene.
void setApplicationFactory(ApplicationFactory factory);

// The surface is ready at this size in pixels. The first call creates the application and launches it; a later
// one means the GL context was lost and made anew: every texture, shader and GL default is restored.
void surfaceReady(int width, int height);
// The window changed size without losing the context.
void surfaceResized(int width, int height);

// One frame. With the engine's clock in manual mode `seconds` is first added to it; with `draw` false the frame
// updates but draws nothing (a script may skip drawing all but the last frame of a wait).
void frame(double seconds, bool draw = true);

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// Fingers in window pixels, origin top left as windows give them; ids 0 to 9.
void touches(TouchPhase phase, std::span<const int> ids, std::span<const float> xs, std::span<const float> ys);

enum class Key { Back, Menu };
// True when something took the key.
bool key(Key key);
// Readings in g; timestamp in seconds.
void acceleration(float x, float y, float z, double timestamp);

// Text typed into the open edit box, then return. False when no edit box is open.
bool typeText(std::string_view text);
// The open edit box takes typed text through this; an empty function when none is open.
void setTextInput(std::function<bool(std::string_view)> sink);

void enterBackground();
void enterForeground();
// The host's window or activity is going away: the director ends and the audio engine shuts down.
void shutdown();

// For scripts and tests:
// {"screen":…,"size":[w,h],"nodes":[…]}: every visible sprite and label in drawing order.
std::string tree();
// The centre, in window pixels origin top left, of the topmost visible label with this text or picture with this
// file name (without folder, "@hd" and extension); nothing when none shows.
std::optional<Vec2> find(std::string_view name);
// The class name of the running screen, empty during a transition.
std::string screenName();
// Work the host must wait for before the next step: downloads in flight and tasks queued for the render thread.
// Any thread.
int pendingWork();
// Sources of such work (the HTTP client's requests in flight), added once at start-up. Each is asked from any thread.
void addPendingWorkSource(std::function<int()> source);
// {"draw_calls":…,"live_nodes":…} of the last drawn frame, and the update and frame times of the frames since the
// last call (for "stats").
std::string stats();

}  // namespace engine::runtime
