#include "games/arcade/splitrun/PixelCollision.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBRenderTexture.h"

using namespace engine;

namespace PixelCollision {

namespace {

// The border at the left and bottom of the runner's box that is not read, and the further margin that is not
// counted.
constexpr int kReadBorder = 2;
constexpr int kCountMargin = 6;

// Draws the node into the target with its centre at `at`, then puts it back.
void drawAt(Node* node, Vec2 at) {
    const Vec2 was = node->position();
    node->setPosition(at);
    node->visit(Renderer::shared(), glm::mat4(1), true);
    node->setPosition(was);
}

}  // namespace

bool compareColorsSimilar(Color4B a, Color4B b, int tolerance) {
    const auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

bool checkCollision1(const Sprite* sprite, Color4B, Vec2, int) {
    if (!sprite) return false;
    const float half = sprite->boundingBox().size.width / 2;
    const float windowWidth = Director::shared().winSize().width;
    const Vec2 at = sprite->position();
    if (at.x > half && at.x < windowWidth - half) {
        std::uint8_t pixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    return false;
}

void sizeFor(const Sprite* runner1, const Sprite* runner2) {
    const Rect a = runner1 ? runner1->boundingBox() : Rect();
    const Rect b = runner2 ? runner2->boundingBox() : Rect();
    const int width = static_cast<int>(std::max(a.size.width, b.size.width));
    const int height = static_cast<int>(std::max(a.size.height, b.size.height));
    ZUBRenderTexture::sharedZUBRenderTexture()->setRenderTextureSize(width, height);
}

bool check(Sprite* runner, const std::vector<Sprite*>& obstacles) {
    ZUBRenderTexture* shared = ZUBRenderTexture::sharedZUBRenderTexture();
    RenderTexture* target = shared->getRenderTexture();
    std::uint8_t* pixels = shared->getDataPixels();
    if (!runner || !target || !pixels) return false;

    const Rect box = runner->boundingBox();
    const int w = static_cast<int>(box.size.width), h = static_cast<int>(box.size.height);
    const Vec2 runnerAt = runner->position();
    // A sprite centred here has its box at the target's origin.
    const Vec2 q(box.size.width / 2, box.size.height / 2);

    Renderer& renderer = Renderer::shared();
    target->beginWithClear(0, 0, 0, 0);
    renderer.setColorMask(true, false, false, true);
    drawAt(runner, q);
    renderer.setColorMask(false, true, false, true);
    bool drawn = false;
    for (Sprite* obstacle : obstacles) {
        if (!obstacle || !ZUBUtils::isSpriteOverlapSprite(runner, obstacle)) continue;
        drawAt(obstacle, q + (obstacle->position() - runnerAt));
        drawn = true;
    }
    renderer.setColorMask(true, true, true, true);

    // What is read stays inside the target, and so inside its buffer, for a runner of any size.
    const int readWidth = std::min(w, target->pixelWidth()) - kReadBorder;
    const int readHeight = std::min(h, target->pixelHeight()) - kReadBorder;
    const bool read = drawn && readWidth > 0 && readHeight > 0;
    if (read) {
        renderer.flush();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(kReadBorder, kReadBorder, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    target->end();
    if (!read) return false;

    // The first (w - 6) x (h - 6) pixels in row order, no more than were read.
    const long long counted = std::min(
        static_cast<long long>(std::max(w - kCountMargin, 0)) * static_cast<long long>(std::max(h - kCountMargin, 0)),
        static_cast<long long>(readWidth) * readHeight);
    int both = 0;
    for (long long i = 0; i < counted; ++i) {
        const std::uint8_t* pixel = pixels + static_cast<std::size_t>(i) * 4;
        if (pixel[0] != 0 && pixel[1] != 0 && ++both >= kHitPixels) return true;
    }
    return false;
}

}  // namespace PixelCollision
