// The developer menu as a developer sees it, drawn with the common art at 640×960. With
// WINDLEHARBOR_DEVMENU_SHOTS naming a folder, the picture is left there to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/widgets/ZUBPopUp.h"
#include "screens/devmenu/LayerDeveloper.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/WindowShot.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 960;

class DeveloperShot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::filesystem::path common = std::filesystem::path(source) / "build" / "common";
        ASSERT_TRUE(std::filesystem::exists(common / "box_dev@hd.png")) << common;
        FileUtils::shared().setResourceFolders({common.string()});
    }
    void TearDown() override { Director::shared().end(); }

    static void shot(const std::string& name) {
        EXPECT_TRUE(testing_support::saveWindowShot("WINDLEHARBOR_DEVMENU_SHOTS", name, kWidth, kHeight));
    }

    testing_support::GLContext gl{kWidth, kHeight};
    testing_support::AppFolders folders;
};

TEST_F(DeveloperShot, ThreeConfigurations) {
    ZUBDevUserData* dev = ZUBDevUserData::sharedZUBDevUserData();
    dev->setStringForKey("DEV_ITEM1_TITLE", "LAUNCHER");
    dev->setStringForKey("DEV_ITEM2_TITLE", "GUIDE");
    dev->setStringForKey("DEV_ITEM3_TITLE", "QUIZ");
    // The first configuration was tapped last, so it comes up in the middle.
    dev->setIntegerForKey("DEV_SEL_ITEM", 3);
    Director::shared().runWithScene(LayerDeveloper::scene());
    for (int i = 0; i < 30; ++i) Director::shared().mainLoop(1.f / 60);
    Scene* running = Director::shared().runningScene();
    ASSERT_NE(running, nullptr);
    auto* layer = dynamic_cast<LayerDeveloper*>(running->children().front());
    ASSERT_NE(layer, nullptr);
    // Every row stands on its card, and each configuration's bins were found.
    ZUBSmartViewItem* row = layer->rowView()->getSelectedItem({3});
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->sprite(), nullptr);
    ASSERT_EQ(row->childCount(), 4u);
    shot("developer_menu.png");
    // Each bin is drawn where a tap asks its question: deleting, saved data, downloaded files.
    const Size card = row->contentSize();
    const int expected[] = {LayerDeveloper::kPopupDelete, LayerDeveloper::kPopupUserData, LayerDeveloper::kPopupCache};
    for (int i = 0; i < 3; ++i) {
        const Rect box = row->children()[static_cast<std::size_t>(i) + 1]->boundingBox();
        const Vec2 middle = box.origin + Vec2(box.size.width / 2, box.size.height / 2);
        for (Vec2 corner : {box.origin, box.origin + Vec2(box.size.width, box.size.height)}) {
            const Vec2 at = corner + (middle - corner) * 0.1f;
            const Vec2 inside((at.x + card.width / 2) / card.width, (at.y + card.height / 2) / card.height);
            EXPECT_GE(std::min(inside.x, inside.y), 0.f) << i;
            EXPECT_LE(std::max(inside.x, inside.y), 1.f) << i;
            layer->ZUBSmartViewCallBack({3}, inside);
            ZUBPopUp* asked = nullptr;
            for (Node* child : layer->children())
                if (auto* shown = dynamic_cast<ZUBPopUp*>(child)) asked = shown;
            ASSERT_NE(asked, nullptr);
            EXPECT_EQ(asked->popupId(), expected[i]) << i;
            asked->callBackButtonCancel(nullptr);
            for (int f = 0; f < 30; ++f) Director::shared().mainLoop(1.f / 60);
        }
    }
}

}  // namespace
