// The frame of the escape game: its screens and the changes between them, what it saves, its tips, and what it
// does with bad settings, stored floors and fingers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/puzzle/doors/DoorsInput.h"
#include "games/puzzle/doors/DoorsMainMenu.h"
#include "games/puzzle/doors/DoorsTower.h"
#include "tests/games/doors/DoorsFixture.h"

using namespace engine;

namespace {

ZUBPopUp* popupOn(Node* screen) {
    ZUBPopUp* shown = nullptr;
    if (!screen) return nullptr;
    for (Node* child : screen->children())
        if (auto* p = dynamic_cast<ZUBPopUp*>(child); p && p->holdsSession()) shown = p;
    return shown;
}

}  // namespace

class DoorsFrame : public DoorsFixture {};

TEST_F(DoorsFrame, FromTheMenuThroughTheTowerIntoTheTopRoom) {
    // The game opens on its own screen, so it starts the app's services itself, once for all its screens.
    int adsStarts = 0, serviceStarts = 0;
    framework::Hooks::shared().startAds = [&](Size, bool) { ++adsStarts; };
    framework::Hooks::shared().startServices = [&] { ++serviceStarts; };
    use();
    LayerGameDoors* menu = open(GAME_MENU_MAIN, GAME_MENU_MAIN);
    EXPECT_EQ(adsStarts, 1);
    ASSERT_NE(menu->mainMenu(), nullptr);
    ASSERT_EQ(menu->mainMenu()->items().size(), 4u);
    EXPECT_FALSE(menu->isKeypadEnabled());
    seconds(1);
    if (ZUBPopUp* reward = popupOn(menu)) reward->callBackButtonOK(nullptr);
    menu->mainMenu()->items().front()->activate();
    seconds(5);
    LayerGameDoors* tower = screenNow();
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(tower->tower(), nullptr);
    EXPECT_EQ(LayerGameDoors::getGameMenuStatus(), GAME_MENU_SELECTION);
    EXPECT_EQ(tower->tower()->rows().size(), 102u);
    seconds(1);

    tap(tower->tower()->rowOf(100)->position());
    EXPECT_EQ(data().getIntegerForKey("ZUBDRSCURRENT", 0), 100);
    EXPECT_TRUE(data().getBoolForKey("ZUBDRSUL_100", false));
    seconds(3.5f);
    LayerGameDoors* top = screenNow();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->currentFloor(), 100);
    EXPECT_NE(top->room(), nullptr);
    EXPECT_FALSE(top->isKeypadEnabled());  // the back key never reaches a doors screen

    // Back leads to the tower, and from there to the menu.
    seconds(1);
    top->btnBackCallBack(nullptr);
    seconds(2.5f);
    ASSERT_NE(screenNow()->tower(), nullptr);
    seconds(1);
    screenNow()->btnBackCallBack(nullptr);
    seconds(2.5f);
    EXPECT_NE(screenNow()->mainMenu(), nullptr);
    EXPECT_EQ(adsStarts, 1);
    EXPECT_EQ(serviceStarts, 1);
}

TEST_F(DoorsFrame, ALockedFloorOnlyShowsItsPopup) {
    use();
    LayerGameDoors* tower = open(GAME_MENU_MAIN, GAME_MENU_SELECTION);
    seconds(1);
    tap(tower->tower()->rowOf(97)->position());
    ZUBPopUp* locked = popupOn(tower);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->popupId(), LayerGameDoors::kPopupLockedFloor);
    EXPECT_EQ(LayerGameDoors::getGameMenuStatus(), GAME_MENU_SELECTION);
    EXPECT_EQ(screenNow(), tower);
}

TEST_F(DoorsFrame, ASwipeGlidesAndStopsAtTheRoofAndTheGround) {
    use();
    auto swipe = [&](float from, float by) {
        down(0, {320, from});
        for (int i = 1; i <= 4; ++i) move(0, {320, from + by * static_cast<float>(i) / 4});
        up(0);
        seconds(1);
    };
    // Near the ground, swiped upwards: it glides on and settles with the ground on the bottom edge.
    data().setIntegerForKey("ZUBDRSCURRENT", 4);
    LayerGameDoors* tower = open(GAME_MENU_MAIN, GAME_MENU_SELECTION);
    seconds(1);
    const float before = doors::bottom(tower->tower()->rows().back());
    swipe(150, 300);
    EXPECT_GT(doors::bottom(tower->tower()->rows().back()), before + 300) << "the glide carries it further";
    for (int n = 0; n < 4; ++n) swipe(150, 600);
    EXPECT_NEAR(doors::bottom(tower->tower()->rows().back()), 0, 0.5f);

    // At the top, swiped downwards: it stops with the roof's top on the top edge.
    data().setIntegerForKey("ZUBDRSCURRENT", 100);
    tower = open(GAME_MENU_MAIN, GAME_MENU_SELECTION);
    seconds(1);
    for (int n = 0; n < 3; ++n) swipe(800, -600);
    EXPECT_NEAR(doors::top(tower->tower()->rows().front()), tower->window().height, 0.5f);

    // A touch that does not move neither glides nor settles.
    const float roof = doors::top(tower->tower()->rows().front());
    down(0, {20, 500});
    seconds(0.4f);
    up(0);
    seconds(1);
    EXPECT_FLOAT_EQ(doors::top(tower->tower()->rows().front()), roof);
}

struct StoredFloor {
    const char* name;
    int floor;
};
void PrintTo(const StoredFloor& c, std::ostream* out) {
    *out << c.name;
}
class StoredFloors : public DoorsFixture, public ::testing::WithParamInterface<StoredFloor> {};

TEST_P(StoredFloors, BuildATowerAndAHarmlessRoom) {
    use();
    data().setIntegerForKey("ZUBDRSCURRENT", GetParam().floor);
    LayerGameDoors* tower = open(GAME_MENU_MAIN, GAME_MENU_SELECTION);
    ASSERT_NE(tower->tower(), nullptr);
    EXPECT_EQ(tower->tower()->rows().size(), 102u);
    // Centred on a row that exists: the ground's bottom is never above the bottom edge.
    EXPECT_LE(doors::bottom(tower->tower()->rows().back()), 0.5f);

    testing_support::LogCapture log;
    LayerGameDoors* room = this->room(GetParam().floor);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->room(), nullptr);
    EXPECT_GE(log.count("is missing"), 1);
    tap(room->door()->position());
    EXPECT_FALSE(room->isSolved());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredFloors,
                         ::testing::Values(StoredFloor{"AboveTheRoof", 500}, StoredFloor{"Negative", -7},
                                           StoredFloor{"Ground", 0}, StoredFloor{"BelowThePuzzles", 42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorsFrame, ARoomWithTooFewItemsStaysShutAndBackStillWorks) {
    use({{"DOORS_LEVEL97_ITEMS_COUNT", "3"}});
    testing_support::LogCapture log;
    LayerGameDoors* g = room(97);
    EXPECT_EQ(log.count("room 97 needs 8 items and has 3"), 1);
    EXPECT_EQ(g->room(), nullptr);
    for (int k = 0; k < 3; ++k) tap(g->item(k)->position());
    tap(g->door()->position());
    EXPECT_FALSE(g->isSolved());
    ASSERT_NE(g->backButton(), nullptr);
    seconds(1.5f);
    EXPECT_TRUE(g->backButton()->isEnabled());
    g->backButton()->activate();
    seconds(3);
    EXPECT_EQ(LayerGameDoors::getGameMenuStatus(), GAME_MENU_SELECTION);
    ASSERT_NE(screenNow(), nullptr);
    EXPECT_NE(screenNow()->tower(), nullptr);
}

TEST_F(DoorsFrame, FingerIdsOutsideTheSlotsAreIgnored) {
    use();
    LayerGameDoors* g = room(96);
    const Vec2 a = g->item(0)->position(), b = g->item(1)->position();
    downAll({{12, a}, {-1, b}});
    for (int i = 1; i <= 12; ++i) moveAll({{12, a - Vec2(3.f * i, 0)}, {-1, b + Vec2(3.f * i, 0)}});
    up(12);
    up(-1);
    EXPECT_FALSE(g->isSolved());
    EXPECT_EQ(g->slots().slot(12), nullptr);
}

TEST(DoorsInput, SamplesInTheSameMillisecondGiveAFiniteSpeed) {
    doors::TouchSpeed speed;
    speed.start({0, 0}, 1000);
    speed.sample({0, 100}, 1000);
    EXPECT_TRUE(std::isfinite(speed.average()));
    EXPECT_FLOAT_EQ(speed.average(), 100);  // as if a millisecond apart
    speed.sample({0, 50}, 1002);
    EXPECT_FLOAT_EQ(speed.average(), 75);  // 25 points a millisecond joins the average of two samples
    EXPECT_EQ(speed.integerSpeed(), 75);
    EXPECT_EQ(speed.samples(), 3);
}

TEST(DoorsInput, AShakeNeedsTwoAxesPastTheThreshold) {
    struct Case {
        Acceleration previous, current;
        bool shaking;
    };
    const Case cases[] = {
        {{}, {.x = 0.8, .y = 0.8}, true},  // the first sample is compared with zeros
        {{}, {.x = 0.8, .z = -0.8}, true},
        {{}, {.y = 0.8, .z = 0.8}, true},
        {{}, {.x = 2}, false},                            // one axis alone
        {{.x = 1, .y = 1}, {.x = 0.4, .y = 0.4}, false},  // not past 0.7
        {{.x = -1, .y = -1, .z = -1}, {.x = 1, .y = 1, .z = 1}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(doors::isAccelerationShaking(c.previous, c.current, 0.7), c.shaking);
}

TEST_F(DoorsFrame, TheTopThreeFloorsTipsAreFree) {
    use();
    LayerGameDoors* g = room(99);
    ASSERT_NE(g->openTipButton(), nullptr);
    EXPECT_TRUE(g->openTipButton()->isVisible());
    EXPECT_FALSE(g->tipButton()->isVisible());
    seconds(1.5f);
    g->openTipButton()->activate();
    EXPECT_EQ(popupOn(g), nullptr);
    seconds(0.6f);
    EXPECT_EQ(g->tipPicture()->opacity(), 255);
}

TEST_F(DoorsFrame, APaidTipCostsOnceAWhileTheRoomLives) {
    use();
    const int before = ZUBCoins::getCoinsAmount();
    ASSERT_GE(before, 750);
    LayerGameDoors* g = room(97);
    seconds(1.5f);
    EXPECT_TRUE(g->tipButton()->isVisible());
    g->tipButton()->activate();
    ZUBPopUp* ask = popupOn(g);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->popupId(), LayerGameDoors::kPopupTip);
    ask->callBackButtonOK(nullptr);
    seconds(0.6f);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before - 750);
    EXPECT_EQ(g->tipPicture()->opacity(), 255);
    seconds(12);
    // The tip is open now: shown again, without a charge.
    g->openTipButton()->activate();
    EXPECT_EQ(popupOn(g), nullptr);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before - 750);
}

TEST_F(DoorsFrame, ATipWithoutTheCoinsOffersTheShop) {
    use({{"COINS_INIT", "100"}});
    LayerGameDoors* g = room(97);
    seconds(1.5f);
    g->tipButton()->activate();
    ASSERT_NE(popupOn(g), nullptr);
    popupOn(g)->callBackButtonOK(nullptr);
    step();
    ZUBPopUp* shop = popupOn(g);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->popupId(), LevelScreen::kPopupNotEnoughCoins);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 100);
}

TEST_F(DoorsFrame, AnOpeningDoorTurnsOnItsHinge) {
    use();
    LayerGameDoors* g = room(100);
    const float scale = g->door()->scale();
    const float x = g->door()->position().x;
    tap(at(g->door()));
    seconds(1.1f);
    ASSERT_TRUE(g->isSolved());
    // Seen from the side it narrows, and it has moved right and shrunk a little.
    EXPECT_NEAR(g->door()->orbitView().zenith, 70, 1e-3);
    EXPECT_NEAR(g->door()->orbitView().azimuth, 0, 1e-3);
    EXPECT_NEAR(g->door()->scale(), 0.9f * scale, 1e-4);
    EXPECT_GT(g->door()->position().x, x);
}

TEST_F(DoorsFrame, ATouchDuringTheTipPromotionLeavesTheButtonAtRest) {
    use({{"DOORS_TIP_PROMOTE_WAIT_DURATION", "2"}});
    LayerGameDoors* g = room(97);
    MenuItemSprite* tip = g->tipButton();
    const float rest = tip->scale();
    // Some time after the last touch the button grows and rocks; a touch in the room cuts that short, and every
    // later promotion still grows from the resting size.
    for (int round = 0; round < 2; ++round) {
        seconds(2.5f);
        ASSERT_GT(tip->scale(), 1.2f * rest);
        tap({5, 5});
        EXPECT_FLOAT_EQ(tip->scale(), rest);
        EXPECT_FLOAT_EQ(tip->rotation(), 0);
    }
    float largest = 0;
    for (int frame = 0; frame < 4 * 60; ++frame, step()) largest = std::max(largest, tip->scale());
    EXPECT_NEAR(largest, 2 * rest, 0.05f * rest);
}

TEST_F(DoorsFrame, AResetStillPendingWhenTheDoorOpensDoesNothing) {
    use();
    LayerGameDoors* g = room(81);
    // Ten times face down, then the top tipped up; the last face-down pose leaves its three-second reset pending.
    for (int i = 0; i < 10; ++i) {
        tilt(0, 0, 1);
        tilt(0, -0.5, 0.9);
    }
    ASSERT_TRUE(g->isSolved());
    seconds(3.5f);
    EXPECT_EQ(g->level_progress, 10);
}

TEST_F(DoorsFrame, AFingerThatCatchesAGlideHoldsTheTowerStill) {
    use();
    data().setIntegerForKey("ZUBDRSCURRENT", 50);
    LayerGameDoors* tower = open(GAME_MENU_MAIN, GAME_MENU_SELECTION);
    seconds(1);
    down(0, {320, 150});
    for (int i = 1; i <= 4; ++i) move(0, {320, 150 + 75.f * static_cast<float>(i)});
    up(0);
    // Caught mid-glide and moved a little, the finger stays down past the time the glide would have taken.
    down(0, {320, 500});
    move(0, {320, 560});
    const float held = doors::top(tower->tower()->rows().front());
    seconds(2);
    EXPECT_FLOAT_EQ(doors::top(tower->tower()->rows().front()), held);
    up(0);
}
