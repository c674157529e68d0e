#include "engine/scene/transitions/TurnOffTilesTransition.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Random.h"

namespace engine {

namespace {
// Tiles across the window's shorter side; the other side gets as many as keep them square.
constexpr int kTilesAcrossShortSide = 12;
}  // namespace

TurnOffTilesTransition* TurnOffTilesTransition::create(float duration, Scene* scene) {
    auto* transition = make<TurnOffTilesTransition>();
    if (!transition->initWith(duration, scene)) return nullptr;
    return transition;
}

bool TurnOffTilesTransition::initWith(float duration, Scene* scene) {
    if (!TransitionScene::initWith(duration, scene)) return false;
    const Size size = contentSize();
    const float side = std::min(size.width, size.height) / kTilesAcrossShortSide;
    columns_ = std::max(1, static_cast<int>(std::lround(size.width / side)));
    rows_ = std::max(1, static_cast<int>(std::lround(size.height / side)));
    order_.resize(static_cast<std::size_t>(columns_ * rows_));
    std::iota(order_.begin(), order_.end(), 0);
    // The engine's seeded sequence, so that a seeded run turns the same tiles off.
    for (std::size_t i = order_.size(); i > 1; --i) std::swap(order_[i - 1], order_[Random::shared().next() % i]);
    return true;
}

void TurnOffTilesTransition::show(float progress) {
    if (!picture_) picture_ = RenderTexture::createForWindow();
    gone_ = std::min(order_.size(), static_cast<std::size_t>(progress * static_cast<float>(order_.size())));
}

void TurnOffTilesTransition::onExit() {
    TimedTransition::onExit();
    picture_.reset();
}

void TurnOffTilesTransition::draw(Renderer& renderer, const glm::mat4& transform) {
    if (finished_ || !picture_) {
        TransitionScene::draw(renderer, transform);
        return;
    }
    in_->setVisible(true);
    out_->setVisible(true);
    in_->visit(renderer, transform, true);
    if (gone_ >= order_.size()) return;
    // The window's black ground is part of the picture: a tile hides all that lies behind it.
    picture_->beginWithClear(0, 0, 0, 1);
    picture_->renderNode(out_);
    picture_->end();

    const Size size = contentSize();
    const float tileWidth = size.width / columns_, tileHeight = size.height / rows_;
    quads_.clear();
    for (std::size_t k = gone_; k < order_.size(); ++k) {
        const int column = order_[k] % columns_, row = order_[k] / columns_;
        const float x0 = column * tileWidth, y0 = row * tileHeight, x1 = x0 + tileWidth, y1 = y0 + tileHeight;
        // The render texture keeps GL's order, bottom row first, which is the window's own y.
        const float u0 = x0 / size.width, u1 = x1 / size.width, v0 = y0 / size.height, v1 = y1 / size.height;
        Quad quad;
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1}, us[4] = {u0, u1, u0, u1},
                    vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 p = transform * glm::vec4(xs[i], ys[i], 0, 1);
            quad.corners[i] = makeVertex(p.x, p.y, p.z, Color3B::white(), 255, us[i], vs[i]);
        }
        quads_.push_back(quad);
    }
    renderer.drawQuads(picture_->texture()->id(), quads_.data(), quads_.size());
}

}  // namespace engine
