#include "engine/scene/transitions/PageTurnTransition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {
// The sheet's grid: fine enough that the roll looks round at any window size.
constexpr int kColumns = 32;
// The cylinder's radius as a part of the window's width.
constexpr float kRadiusOfWidth = 0.12f;
// The line about which the sheet rolls leans, so that the bottom-right corner lifts first.
constexpr float kLeanDegrees = 20;
// The back of the sheet: a warm white, with the print showing through at this opacity.
constexpr Color3B kPaper{236, 232, 222};
constexpr std::uint8_t kPrintThrough = 60;
// The darkest a part of the sheet gets as it turns away from the light.
constexpr float kDarkest = 0.55f;

struct SheetPoint {
    glm::vec3 position;
    float facing;  // how much the front faces the viewer: 1 flat, -1 turned over
};
}  // namespace

PageTurnTransition* PageTurnTransition::create(float duration, Scene* scene, bool backwards) {
    auto* transition = make<PageTurnTransition>();
    if (!transition->initWith(duration, scene, backwards)) return nullptr;
    return transition;
}

bool PageTurnTransition::initWith(float duration, Scene* scene, bool backwards) {
    if (!TransitionScene::initWith(duration, scene)) return false;
    backwards_ = backwards;
    return true;
}

void PageTurnTransition::show(float progress) {
    if (!picture_) picture_ = RenderTexture::createForWindow();
    // A sheet is lifted slowly, turns quickly and is laid down slowly.
    const float eased = easeInOut(progress);
    curl_ = backwards_ ? 1 - eased : eased;
}

void PageTurnTransition::onExit() {
    TimedTransition::onExit();
    picture_.reset();
}

void PageTurnTransition::draw(Renderer& renderer, const glm::mat4& transform) {
    if (finished_ || !picture_) {
        TransitionScene::draw(renderer, transform);
        return;
    }
    // Forwards the outgoing scene is the sheet and the incoming one lies below; backwards the other way round.
    Scene* sheet = backwards_ ? in_.get() : out_.get();
    Scene* below = backwards_ ? out_.get() : in_.get();
    sheet->setVisible(true);
    below->setVisible(true);
    below->visit(renderer, transform, true);
    // The window's black ground is part of the picture: the sheet is opaque.
    picture_->beginWithClear(0, 0, 0, 1);
    picture_->renderNode(sheet);
    picture_->end();
    drawSheet(renderer, transform);
}

void PageTurnTransition::drawSheet(Renderer& renderer, const glm::mat4& transform) {
    const Size size = contentSize();
    const float width = size.width, height = size.height;
    const int columns = kColumns;
    const int rows = std::max(1, static_cast<int>(std::lround(kColumns * height / width)));
    const float radius = kRadiusOfWidth * width;
    const float lean = glm::radians(kLeanDegrees);
    // Points of the sheet beyond the roll line in this direction are rolled.
    const glm::vec2 normal(std::cos(lean), -std::sin(lean));

    // The roll line starts just touching the furthest corner and moves until the turned sheet lies wholly beyond
    // the nearest one, where nothing of it shows any more.
    const float corners[4] = {0, glm::dot(normal, glm::vec2(width, 0)), glm::dot(normal, glm::vec2(0, height)),
                              glm::dot(normal, glm::vec2(width, height))};
    const float nearest = *std::min_element(corners, corners + 4), furthest = *std::max_element(corners, corners + 4);
    const float pi = std::numbers::pi_v<float>;
    const float startLine = furthest, endLine = nearest - pi * radius / 2 - radius;
    const float line = startLine + (endLine - startLine) * curl_;

    auto bend = [&](float x, float y) {
        const glm::vec2 p(x, y);
        const float beyond = glm::dot(normal, p) - line;
        if (beyond <= 0) return SheetPoint{{x, y, 0}, 1};
        if (beyond < pi * radius) {
            // Around the cylinder: an arc of this length turns the sheet by this angle.
            const float angle = beyond / radius;
            const glm::vec2 q = p + normal * (radius * std::sin(angle) - beyond);
            return SheetPoint{{q.x, q.y, radius * (1 - std::cos(angle))}, std::cos(angle)};
        }
        // Past the top of the cylinder the sheet lies flat again, upside down, on its way back.
        const glm::vec2 q = p + normal * (pi * radius - 2 * beyond);
        return SheetPoint{{q.x, q.y, 2 * radius}, -1};
    };

    std::vector<SheetPoint> grid(static_cast<std::size_t>((columns + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            grid[static_cast<std::size_t>(j * (columns + 1) + i)] = bend(width * i / columns, height * j / rows);

    // Which way round a triangle shows on screen tells its front from its back, perspective included.
    const glm::mat4 toScreen = renderer.projection() * transform;
    auto screen = [&](const glm::vec3& p) {
        glm::vec4 clip = toScreen * glm::vec4(p, 1);
        return glm::vec2(clip.x, clip.y) / clip.w;
    };

    struct Triangle {
        int corner[3];  // grid indices
        float depth;
        bool front;
    };
    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<std::size_t>(columns * rows * 2));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int bl = j * (columns + 1) + i, br = bl + 1, tl = bl + columns + 1, tr = tl + 1;
            for (const auto& corner : {std::array<int, 3>{bl, br, tl}, std::array<int, 3>{tl, br, tr}}) {
                const glm::vec3& a = grid[static_cast<std::size_t>(corner[0])].position;
                const glm::vec3& b = grid[static_cast<std::size_t>(corner[1])].position;
                const glm::vec3& c = grid[static_cast<std::size_t>(corner[2])].position;
                const glm::vec2 sa = screen(a), sb = screen(b), sc = screen(c);
                const float turn = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
                triangles.push_back({{corner[0], corner[1], corner[2]}, a.z + b.z + c.z, turn >= 0});
            }
        }
    }
    // No depth buffer: the parts nearer the viewer are drawn later.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth < b.depth; });

    front_.clear();
    back_.clear();
    print_.clear();
    for (const Triangle& triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
            const int index = triangle.corner[k];
            const SheetPoint& point = grid[static_cast<std::size_t>(index)];
            const glm::vec4 p = transform * glm::vec4(point.position, 1);
            const float u = static_cast<float>(index % (columns + 1)) / columns;
            const float v = static_cast<float>(index / (columns + 1)) / rows;
            // The render texture keeps GL's order, bottom row first, which is the sheet's own y.
            const float light = kDarkest + (1 - kDarkest) * std::clamp(std::abs(point.facing), 0.0f, 1.0f);
            auto shade = [light](Color3B c) {
                return Color3B{static_cast<std::uint8_t>(c.r * light), static_cast<std::uint8_t>(c.g * light),
                               static_cast<std::uint8_t>(c.b * light)};
            };
            if (triangle.front) {
                front_.push_back(makeVertex(p.x, p.y, p.z, shade(Color3B::white()), 255, u, v));
            } else {
                back_.push_back(makeVertex(p.x, p.y, p.z, shade(kPaper), 255, 0.5f, 0.5f));
                print_.push_back(makeVertex(p.x, p.y, p.z, shade(Color3B::white()), kPrintThrough, u, v));
            }
        }
    }
    const GLuint texture = picture_->texture()->id();
    renderer.drawTriangles(texture, front_.data(), front_.size());
    renderer.drawTriangles(0, back_.data(), back_.size());
    renderer.drawTriangles(texture, print_.data(), print_.size());
}

}  // namespace engine
