/*
 * Connects a host to the engine's shared services. The first surface wires up the services,
 * creates the application and makes sure there is a scene; after that, frames and input are passed
 * on to the director and the input dispatcher. The script queries walk the running scene afresh on
 * each call and share one list of shown nodes. Frame timings pile up until they are read. Apart
 * from the list of pending work sources, the state here has no lock and belongs to the render
 * thread.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <glm/vec4.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextRasterizer.h"

namespace engine::runtime {

namespace {
ApplicationFactory gFactory = nullptr;
Application* gApplication = nullptr;
// Tells the first surface from a later one, which must not launch the application again.
bool gLaunched = false;
// One update time per frame, but a frame time only for frames that were drawn. Both grow until
// stats() clears them.
std::vector<double> gUpdateMs, gFrameMs;

// Escapes quotes, backslashes and control characters; other bytes pass unchanged, so UTF-8 text
// stays as it is. The loop variable is unsigned because bytes above 0x7f could otherwise be
// negative and be taken for control characters.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The node is not retained, so a list of these is only good within the call that built it.
struct Shown {
    Node* node;
    Node::Description description;
    Rect box;
};

// Every visible sprite and label in drawing order, with its box in design points.
void collect(Node* node, const glm::mat4& parent, std::vector<Shown>& out) {
    // A hidden node hides its whole subtree.
    if (!node->isVisible()) return;
    glm::mat4 transform = parent * node->nodeToParentTransform();
    const auto& children = node->children();
    std::size_t i = 0;
    // Children with a negative z-order are drawn behind their parent, so they are listed before
    // it. The loop stops at the first other child and the last loop goes on from there, which
    // relies on the children being sorted by z-order.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collect(children[i], transform, out);
    Node::Description description;
    if (node->describe(description)) {
        Size size = node->contentSize();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        // All four corners are transformed because a node may be rotated; the box is the upright
        // rectangle around them. A 100 by 50 node turned a quarter gets a box 50 wide and 100
        // high.
        for (auto [x, y] : {std::pair{0.f, 0.f}, {size.width, 0.f}, {0.f, size.height}, {size.width, size.height}}) {
            glm::vec4 p = transform * glm::vec4(x, y, 0, 1);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        out.push_back({node, description, {x0, y0, x1 - x0, y1 - y0}});
    }
    for (; i < children.size(); ++i) collect(children[i], transform, out);
}

// Starts from the identity matrix, so boxes come out in the scene's own space. With no running
// scene the list is empty.
std::vector<Shown> shownNodes() {
    std::vector<Shown> shown;
    if (Scene* scene = Director::shared().runningScene()) collect(scene, glm::mat4(1), shown);
    return shown;
}

// Works on a copy, as sorting would disturb the caller's order. Picks the nearest rank without
// interpolating: of 10 values, 0.5 gives index 5 and 0.99 gives 9.41, cut to index 9, the largest.
// No values give 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
}  // namespace

namespace {
// Pictures, sounds and font files named without a folder are looked up among the bundled resources.
void connectServices() {
    auto resolve = [](const std::string& name) { return FileUtils::shared().fullPathForFilename(name); };
    TextureCache::shared().setResolver(resolve);
    AudioEngine::shared().setPathResolver(resolve);
    TextRasterizer::setFontFileResolver([](const std::string& name) -> std::optional<std::string> {
        std::string path = FileUtils::shared().fullPathForFilename(name);
        // Nothing is returned for a missing file, so the rasterizer can tell it from a usable
        // path.
        if (!FileUtils::shared().isFileExist(path)) return std::nullopt;
        return path;
    });
    // Sources are never removed, so this must run only once; the launch flag sees to that.
    addPendingWorkSource([] { return HttpClient::shared().inFlight(); });
    // Seeded from the clock, which a script sets first: the same script gives the same particles and tiles.
    Random::shared().setSeed(static_cast<std::uint64_t>(Clock::wallTime()));
}
}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    gFactory = factory;
}

void surfaceReady(int width, int height) {
    Director& director = Director::shared();
    // Set before anything else, so that the application already finds the real size when it
    // launches.
    director.setFrameSize(width, height);
    if (gLaunched) {
        // A new context: everything made in the old one is made again.
        director.restoreContext();
        return;
    }
    gLaunched = true;
    // Must come before the application is created, since its launch may already load pictures,
    // sounds or fonts.
    connectServices();
    if (gFactory) gApplication = gFactory();
    if (gApplication)
        gApplication->applicationDidFinishLaunching();
    else
        logWarning("no application registered: showing an empty scene");
    // The application may have started a scene or only queued one; the empty scene is for when it
    // did neither.
    if (!director.runningScene() && !director.nextScene()) director.runWithScene(Scene::create());
}

void surfaceResized(int width, int height) {
    Director::shared().setFrameSize(width, height);
}

void frame(double seconds, bool draw) {
    // Moves the clock before the update, so that code run in this frame reads the new time. In
    // real mode this does nothing.
    Clock::advance(seconds);
    // Measured on the machine's clock, as the engine's own stands still within a frame in manual
    // mode.
    auto start = std::chrono::steady_clock::now();
    Director::shared().mainLoop(static_cast<float>(seconds), draw);
    gUpdateMs.push_back(Director::shared().lastUpdateMs());
    if (draw) {
        // What the frame cost up to the end of drawing, for "stats".
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        gFrameMs.push_back(ms);
    }
}

void touches(TouchPhase phase, std::span<const int> ids, std::span<const float> xs, std::span<const float> ys) {
    std::vector<std::pair<int, Vec2>> fingers;
    // Lists of unequal length are cut to the shortest, so no index runs past an end.
    const std::size_t count = std::min({ids.size(), xs.size(), ys.size()});
    for (std::size_t i = 0; i < count; ++i)
        fingers.emplace_back(ids[i], Director::shared().convertToGL({xs[i], ys[i]}));
    // The cast needs both enums to give the same number to the same phase.
    InputDispatcher::shared().dispatchTouches(static_cast<InputDispatcher::Phase>(phase), fingers);
}

bool key(Key key) {
    return key == Key::Back ? InputDispatcher::shared().dispatchBack() : InputDispatcher::shared().dispatchMenu();
}

void acceleration(float x, float y, float z, double timestamp) {
    InputDispatcher::shared().dispatchAcceleration({x, y, z, timestamp});
}

namespace {
std::function<bool(std::string_view)> gTextSink;
}

void setTextInput(std::function<bool(std::string_view)> sink) {
    gTextSink = std::move(sink);
}

bool typeText(std::string_view text) {
    // The result is the sink's own answer; with no sink it is false.
    return gTextSink && gTextSink(text);
}

void enterBackground() {
    if (gApplication) gApplication->applicationDidEnterBackground();
    InputDispatcher::shared().cancelAll();
}

void enterForeground() {
    if (gApplication) gApplication->applicationWillEnterForeground();
    Director::shared().skipNextDelta();
}

void shutdown() {
    Director::shared().end();
    HttpClient::shared().shutdown();
    AudioEngine::shared().end();
    // The application goes last, after the services have stopped. Clearing the pointer makes later
    // background and foreground calls skip its hooks.
    delete gApplication;
    gApplication = nullptr;
}

// Builds the JSON by hand; doubled braces are fmt's escape for a single one. A node with text is
// listed under "text", any other under "picture". Boxes stay in design points, unlike the window
// pixels that find() returns.
std::string tree() {
    Director& director = Director::shared();
    std::string name = screenName();
    std::string out =
        fmt::format("{{\"screen\":{},\"size\":[{},{}],\"nodes\":[", name.empty() ? "null" : jsonString(name),
                    director.winSize().width, director.winSize().height);
    bool first = true;
    for (const Shown& shown : shownNodes()) {
        Color3B color = shown.node->displayedColor();
        out += first ? "" : ",";
        first = false;
        out +=
            fmt::format("{{{}:{},\"box\":[{:.1f},{:.1f},{:.1f},{:.1f}],\"color\":[{},{},{}],\"opacity\":{}}}",
                        shown.description.text.empty() ? "\"picture\"" : "\"text\"",
                        jsonString(shown.description.text.empty() ? shown.description.picture : shown.description.text),
                        shown.box.origin.x, shown.box.origin.y, shown.box.size.width, shown.box.size.height, color.r,
                        color.g, color.b, shown.node->displayedOpacity());
    }
    return out + "]}";
}

std::optional<Vec2> find(std::string_view name) {
    std::vector<Shown> shown = shownNodes();
    // Goes backwards because the node drawn last lies on top. A picture name counts only for a
    // node without text, matching how tree() labels it.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->description.text == name || (it->description.text.empty() && it->description.picture == name)) {
            Vec2 centre(it->box.midX(), it->box.midY());
            return Director::shared().convertToWindow(centre);
        }
    }
    return std::nullopt;
}

std::string screenName() {
    Scene* scene = Director::shared().runningScene();
    return scene ? scene->screenName() : std::string();
}

namespace {
std::mutex gPendingMutex;  // the host asks from its own thread
std::vector<std::function<int()>> gPendingSources;
}  // namespace

void addPendingWorkSource(std::function<int()> source) {
    std::lock_guard lock(gPendingMutex);
    gPendingSources.push_back(std::move(source));
}

int pendingWork() {
    int pending = static_cast<int>(pendingMainThreadTasks());
    std::lock_guard lock(gPendingMutex);
    // Sources are asked with the mutex held, so a source must not add another or call
    // pendingWork().
    for (auto& source : gPendingSources) pending += source();
    return pending;
}

// Reading clears the timings, so each call covers only the frames since the one before. If none of
// them was drawn, both frame times are 0.
std::string stats() {
    std::string out = fmt::format(
        "{{\"update_ms_p50\":{:.3f},\"frame_ms_p50\":{:.3f},\"frame_ms_p99\":{:.3f},\"draw_calls\":{},\"live_nodes\":{}"
        "}}",
        percentile(gUpdateMs, 0.5), percentile(gFrameMs, 0.5), percentile(gFrameMs, 0.99),
        Director::shared().lastDrawCalls(), Node::liveNodes());
    gUpdateMs.clear();
    gFrameMs.clear();
    return out;
}

}  // namespace engine::runtime
