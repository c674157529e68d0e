#pragma once
// A stand-in for the menu, known by its name: the screen that a screen under test leaves to.
#include <string>

#include "engine/scene/Layer.h"

namespace testing_support {

class MenuStandIn : public engine::Layer {
public:
    std::string screenName() const override { return "Menu"; }
    static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::make<MenuStandIn>());
        return scene;
    }
};

}  // namespace testing_support
