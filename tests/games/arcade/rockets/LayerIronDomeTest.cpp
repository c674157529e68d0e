/*
 * Plays the rocket defence scene with taps and simulated time and checks interception, ammunition,
 * damage, repair and the ways a round ends. Two separate counts limit shooting: the interceptors
 * in hand, which come back with time, and the launcher's magazine, which is refilled by a tap that
 * fires nothing. Enemy rockets come from a pool that turns as they are fired; their hits, or a
 * direct damageToCity(), lower the town's health, and a fallen town leads to a popup and perhaps
 * to stored scores. Tests that need quiet slow the enemy almost to a stop and place rockets or
 * damage by hand.
 */
#include <cmath>

#include "engine/scene/particles/ParticleSystem.h"
#include "framework/data/ZUBUserData.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "games/arcade/common/ArcadeScores.h"
#include "games/arcade/rockets/LayerIronDome.h"
#include "tests/games/arcade/ArcadeSceneFixture.h"

using namespace engine;

namespace {

class IronDome : public ArcadeSceneTest {
protected:
    IronDome() {
        picture("sky", 640, 960);
        picture("enemy", 40, 12);
        picture("interceptor", 30, 10);
        picture("launcher", 160, 100);
        picture("town", 200, 240);
        picture("bar", 200, 20);
        picture("icon", 30, 30);
    }
    // Coins and price belong together: 150 coins pay one continue at 100 and leave the 50 that the
    // continue test expects.
    static framework::StringTable settings(framework::StringTable extra = {}) {
        framework::StringTable table = {{"APP_TYPE", "IRONDOME"},
                                        {"COINS_INIT", "150"},
                                        {"IRONDOME_BACKGROUND_IMAGE_FILENAME", "sky"},
                                        {"IRONDOME_QASSAM_IMAGE_FILENAME", "enemy"},
                                        {"IRONDOME_ROCKET_IMAGE_FILENAME", "interceptor"},
                                        {"IRONDOME_DOME_IMAGE_FILENAME", "launcher"},
                                        {"IRONDOME_CITY_IMAGE_FILENAME", "town"},
                                        {"IRONDOME_LIVE_CITY_IMAGE_FILENAME", "bar"},
                                        {"IRONDOME_LIVE_CITY_IMAGE_BKG_FILENAME", "bar"},
                                        {"IRONDOME_SCORE_IMAGE_FILENAME", "icon"},
                                        {"IRONDOME_CONTINUE_GAME_PRICE", "100"}};
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    LayerIronDome* play(framework::StringTable extra = {}) {
        LayerIronDome* game = show<LayerIronDome>(settings(std::move(extra)));
        // Half a second brings the scene up but is too short for a volley: the pool test relies on
        // this when it counts exactly ten rockets after its own ten shots.
        step(0.5f);
        return game;
    }
    // An enemy rocket in flight at a point of the scene.
    static LQVNQassam* enemyAt(LayerIronDome* game, Vec2 at) {
        // The back of the pool holds the rocket whose turn comes last, so the scene's own volleys
        // do not soon take it away. shot() has to come first, as it puts the rocket in flight;
        // only then is its place overwritten. It stays there only with a tiny speed setting or if
        // the test acts at once.
        LQVNQassam* rocket = game->pool().back();
        rocket->shot(Vec2(300, 900), Vec2(500, 300));
        rocket->setPosition(at);
        return rocket;
    }
    // An interceptor's position is relative to its parent, so it must be converted before an enemy
    // rocket can be put on the same spot.
    static Vec2 worldOf(LQVNDomeRocket* rocket) { return rocket->parent()->convertToWorldSpace(rocket->position()); }
};

TEST_F(IronDome, AnInterceptionScoresOnceAndAMissLeavesTheFlightWhenBackInItsTube) {
    // At this speed the enemy hardly moves: it is still on the interceptor's spot when the next
    // frames look for a hit, and no other rocket reaches the town meanwhile.
    LayerIronDome* game = play({{"IRONDOME_QASSAM_SPEED_PERCENT", "0.0001"}});
    tap(Vec2(100, 800));
    ASSERT_EQ(game->inFlight().size(), 1u);
    EXPECT_EQ(game->available(), 1);
    LQVNDomeRocket* interceptor = game->inFlight().front();
    step(0.2f);
    LQVNQassam* enemy = enemyAt(game, worldOf(interceptor));
    step(2.f / 60);
    EXPECT_EQ(game->score(), 1);
    EXPECT_TRUE(game->inFlight().empty());
    EXPECT_FALSE(enemy->isInFlight());
    EXPECT_FALSE(interceptor->isInFlight());
    step(1);
    EXPECT_EQ(game->score(), 1);

    // A miss flies on off the screen and goes back into its tube, out of the flight.
    tap(Vec2(600, 900));
    ASSERT_EQ(game->inFlight().size(), 1u);
    LQVNDomeRocket* miss = game->inFlight().front();
    // The limit of 600 frames, ten seconds, makes a rocket that never returns fail the check below
    // instead of keeping the loop running.
    for (int i = 0; i < 600 && miss->isInFlight(); ++i) step(1.f / 60);
    EXPECT_FALSE(miss->isInFlight());
    // The rocket ends its flight first, and the game may drop it from its list only in a later
    // update, hence two more frames.
    step(2.f / 60);
    EXPECT_TRUE(game->inFlight().empty());
    EXPECT_EQ(game->score(), 1);
}

TEST_F(IronDome, TapsBelowTheTownCostNothingAndAnEmptyHandFiresNothing) {
    LayerIronDome* game = play();
    const float townBottom = game->city()->boundingBox().minY();
    tap(Vec2(20, townBottom - 10));
    EXPECT_EQ(game->available(), 2);
    EXPECT_TRUE(game->inFlight().empty());
    // On the launcher, an interceptor goes straight out of its tube.
    tap(game->launcher()->position());
    ASSERT_EQ(game->inFlight().size(), 1u);
    const std::vector<Vec2>& path = game->inFlight().front()->path();
    // A direction needs two points of the path. The difference below points left and up, the way
    // the tube faces, although the tap was on the launcher itself.
    ASSERT_GE(path.size(), 2u);
    const Vec2 out = path[1] - path[0];
    EXPECT_LT(out.x, 0);
    EXPECT_GT(out.y, 0);
    tap(Vec2(300, 800));
    EXPECT_EQ(game->available(), 0);
    // The third tap finds nothing in hand: the count stays at 0 rather than going below it, and
    // the flight keeps its two.
    tap(Vec2(300, 800));
    EXPECT_EQ(game->available(), 0);
    EXPECT_EQ(game->inFlight().size(), 2u);
}

TEST_F(IronDome, TheTapAfterTheLastTubeRefillsTheMagazineAndFiresNothing) {
    LayerIronDome* game = play({{"IRONDOME_DOME_COUNT_ROCKETS", "2"}});
    LQVNIronDome* launcher = game->launcher();
    const Vec2 sky = game->convertToWorldSpace(Vec2(300, 800));
    // Tubes are emptied from the highest index down. With two tubes the calls give rocket 1,
    // rocket 0, then null while the magazine goes back to 2, and the fourth call fires again.
    EXPECT_EQ(launcher->launcheRocket(sky), launcher->rockets()[1]);
    EXPECT_EQ(launcher->launcheRocket(sky), launcher->rockets()[0]);
    EXPECT_EQ(launcher->launcheRocket(sky), nullptr);
    EXPECT_EQ(launcher->magazine(), 2);
    EXPECT_NE(launcher->launcheRocket(sky), nullptr);

    // After the refill the top tube sends off its rocket again while it is still flying on: it is listed once.
    LayerIronDome* again = play({{"IRONDOME_DOME_COUNT_ROCKETS", "2"},
                                 {"IRONDOME_GET_EXTRA_ROCKERT", "1"},
                                 {"IRONDOME_QASSAM_SPEED_PERCENT", "0.0001"}});
    // These two taps use up both tubes and both interceptors in hand, and 2.1 seconds bring at
    // least two back. The third tap then only refills the magazine, and the fourth sends off
    // rocket 1, which is still listed from its first flight; a second entry for it would make the
    // list three long.
    tap(Vec2(100, 800));
    tap(Vec2(100, 800));
    step(2.1f);
    ASSERT_GE(again->available(), 2);
    tap(Vec2(100, 800));
    ASSERT_EQ(again->inFlight().size(), 2u);
    tap(Vec2(100, 800));
    EXPECT_EQ(again->inFlight().size(), 2u);
    EXPECT_TRUE(again->launcher()->rockets()[1]->isInFlight());
}

TEST_F(IronDome, EveryTenthEnemyRocketAimsBesideTheTown) {
    LayerIronDome* game = play({{"IRONDOME_QASSAM_SPEED_PERCENT", "0.0001"}});
    const Rect town = game->city()->boundingBox();
    // Each call passes a full volley interval and fires one rocket, so kPoolSize calls use each
    // rocket of the pool once.
    for (int i = 0; i < LayerIronDome::kPoolSize; ++i) game->shotQassam(LayerIronDome::kVolleyInterval);
    ASSERT_EQ(game->fired(), 10);
    // The pool has turned once: the tenth rocket fired is last in it.
    const std::deque<LQVNQassam*>& pool = game->pool();
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // Taking back() of an empty path would be undefined, so the test stops here first.
        ASSERT_FALSE(pool[i]->path().empty());
        const float end = pool[i]->path().back().x;
        // The town's left edge is the dividing line: the tenth path ends to the left of it, the
        // nine others to the right.
        if (i + 1 == pool.size())
            EXPECT_LT(end, town.minX());
        else
            EXPECT_GT(end, town.minX()) << "rocket " << i + 1;
    }
}

TEST_F(IronDome, TheTownBurnsAndMendsAfterAQuietSpell) {
    // Enemy rockets too slow to arrive: nothing breaks the quiet spell but the hits of the test.
    LayerIronDome* game = play({{"IRONDOME_TIME_FOR_REPAIR", "2"},
                                {"IRONDOME_REWARD_REPAIR_FOR_SECOND", "10"},
                                {"IRONDOME_QASSAM_SPEED_PERCENT", "0.0001"}});
    LQVNCity* city = game->city();
    // Five damage cost one point of health, so 300 take 60 from 100 and leave 40.
    EXPECT_TRUE(game->damageToCity(city->boundingBox(), 300));
    EXPECT_EQ(city->health().health(), 40);
    EXPECT_EQ(city->fires().size(), 1u);
    // A box that misses the town reports no hit, and the 40 found again below shows that it took
    // nothing.
    EXPECT_FALSE(game->damageToCity(Rect(0, 0, 5, 5), 300));
    // The quiet spell is counted in half seconds; the first step comes a repair interval after it.
    step(3.4f);
    EXPECT_EQ(city->health().health(), 40);
    // The two waits enclose the first repair step: after 3.4 seconds the health is still 40, and
    // by 3.7 the configured 10 points have been added.
    step(0.3f);
    EXPECT_EQ(city->health().health(), 50);
    EXPECT_EQ(city->fires().size(), 2u);
    step(2);
    EXPECT_GT(city->health().health(), 60);
    EXPECT_TRUE(city->fires().empty());
    // The fires are children of the town, so this checks that they have left the node tree and not
    // just the list.
    EXPECT_EQ(city->childCount(), 0u);
    // A hit during the repair stops it and starts the quiet spell again.
    game->damageToCity(city->boundingBox(), 50);
    // The checks so far only say that the health was above 60 before this hit, so the value is
    // read here and compared after the new quiet spell.
    const float hit = city->health().health();
    step(3.4f);
    EXPECT_EQ(city->health().health(), hit);
    step(6);
    EXPECT_EQ(city->health().health(), 100);
    EXPECT_FALSE(game->hasFailed());
}

TEST_F(IronDome, ARepairStepOfZeroOrLessLeavesTheTownAsItIs) {
    for (const char* step : {"0", "-10"}) {
        SCOPED_TRACE(step);
        LayerIronDome* game = play({{"IRONDOME_TIME_FOR_REPAIR", "1"},
                                    {"IRONDOME_REWARD_REPAIR_FOR_SECOND", step},
                                    {"IRONDOME_QASSAM_SPEED_PERCENT", "0.0001"}});
        game->damageToCity(game->city()->boundingBox(), 300);
        // The loop variable hides the fixture's step(), so the call has to name the class.
        ArcadeSceneTest::step(5);
        // With a quiet spell of one second, five seconds leave time for repair steps. Adding -10
        // would have lowered the 40, so the unchanged value shows that such a step is not applied.
        EXPECT_EQ(game->city()->health().health(), 40);
        EXPECT_FALSE(game->hasFailed());
        // Ends the running scene, so that the second round does not start on top of the first.
        engine::Director::shared().end();
    }
}

TEST_F(IronDome, TheHitThatFellsTheTownBurstsOnTheTown) {
    // At five damage a point, 600 are worth 120 points of health, so one hit fells the town
    // whichever value between the limits is drawn.
    LayerIronDome* game = play({{"IRONDOME_QASSAM_DAMAGE_MIN", "600"}, {"IRONDOME_QASSAM_DAMAGE_MAX", "601"}});
    const Rect town = game->city()->boundingBox();
    LQVNQassam* rocket = enemyAt(game, Vec2(town.midX(), town.midY()));
    rocket->detonation(false);
    ASSERT_TRUE(game->hasFailed());
    int onTown = 0;
    // The burst is expected as a direct child of the game, in the same coordinates as the town's
    // box. The cast gives null for nodes that are not particles, which keeps them out of the
    // count.
    for (Node* child : game->children())
        if (dynamic_cast<ParticleSystem*>(child) && town.contains(child->position())) ++onTown;
    EXPECT_EQ(onTown, 1);
}

TEST_F(IronDome, AFallenTownOffersOneContinueThatRepairsItAndThenTheScoreIsKept) {
    LayerIronDome* game = play({{"IRONDOME_QASSAM_DAMAGE_MIN", "600"}, {"IRONDOME_QASSAM_DAMAGE_MAX", "601"}});
    // The offer depends on having points: a town that falls at score 0 goes straight to the
    // game-over popup.
    game->increaseScore();
    game->increaseScore();
    game->damageToCity(game->city()->boundingBox(), 600);
    EXPECT_TRUE(game->hasFailed());
    ZUBPopUp* offer = waitForPopup(2);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->popupId(), ArcadeScreen::kPopupContinueOffer);
    EXPECT_FALSE(ZUBUtils::isGamePlayOn());
    offer->callBackButtonOK(nullptr);
    step(0.1f);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_TRUE(ZUBUtils::isGamePlayOn());
    EXPECT_FALSE(game->hasFailed());
    // The failure is cleared at once, but full health is looked for only after 2.2 seconds, which
    // gives the repair time to finish. The score of 2 has to survive the continue.
    step(2.2f);
    EXPECT_EQ(game->city()->health().health(), 100);
    EXPECT_EQ(game->score(), 2);

    game->damageToCity(game->city()->boundingBox(), 600);
    ZUBPopUp* over = waitForPopup(2);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(0.1f);
    // By the time the game-over popup is answered the score is stored; with nothing higher before
    // it, 2 is both last and best.
    const ArcadeScores stored = ArcadeScores::load();
    EXPECT_EQ(stored.last, 2);
    EXPECT_EQ(stored.best, 2);
}

TEST_F(IronDome, ComingBackToAFallenTownOrAnOpenPopupResumesNothing) {
    LayerIronDome* game = play();
    ASSERT_TRUE(game->isScheduled("volley"));
    game->damageToCity(game->city()->boundingBox(), 600);
    ASSERT_TRUE(game->hasFailed());
    awayAndBack();
    // The volley timer was running before the loss, so finding it gone shows that coming back to
    // the app did not start it again.
    EXPECT_FALSE(game->isScheduled("volley"));
    ZUBPopUp* over = waitForPopup(2);
    ASSERT_NE(over, nullptr);
    over->callBackButtonCancel(nullptr);
    step(0.5f);

    LayerIronDome* second = play();
    second->keyBackClicked();
    ASSERT_NE(waitForPopup(1), nullptr);
    // Here the town still stands, so the open exit popup alone has to hold the volleys back.
    awayAndBack();
    EXPECT_FALSE(second->isScheduled("volley"));
}

TEST_F(IronDome, ATownFallenWithoutPointsIsOverAndLeavingByTheExitPopupStoresNothing) {
    LayerIronDome* game = play();
    game->damageToCity(game->city()->boundingBox(), 600);
    ZUBPopUp* over = waitForPopup(2);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonCancel(nullptr);
    step(0.1f);
    EXPECT_EQ(ArcadeScores::load().last, 0);

    // The 7 serves as a marker: it differs from the three points scored next, so the value read at
    // the end tells whether leaving wrote anything.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(ArcadeScores::key("LAST_SCORE"), 7);
    LayerIronDome* second = play();
    for (int i = 0; i < 3; ++i) second->increaseScore();
    // As after a paid continue.
    ZUBUtils::setIsGamePlayOn(true);
    second->keyBackClicked();
    ZUBPopUp* leave = waitForPopup(1);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->popupId(), ArcadeScreen::kPopupLeave);
    leave->callBackButtonOK(nullptr);
    step(0.5f);
    EXPECT_EQ(ArcadeScores::load().last, 7);
    // The round is over: the title screen is not paused when the app goes to the background.
    EXPECT_FALSE(ZUBUtils::isGamePlayOn());
}

TEST_F(IronDome, SpeedsCapacitiesAndOddsThatAreZeroOrLessPlayOnWithoutBreaking) {
    LayerIronDome* game = play({{"IRONDOME_QASSAM_SPEED_PERCENT", "0"},
                                {"IRONDOME_ROCKET_SPEED_PERCENT", "-1"},
                                {"IRONDOME_CITY_LIVE_CAPACITY", "0"},
                                {"IRONDOME_GET_EXTRA_ROCKERT", "0"},
                                {"IRONDOME_QASSAM_VOLLEY_MAX", "-2"},
                                {"IRONDOME_DOME_COUNT_ROCKETS", "-5"}});
    // A negative count gives a launcher without tubes, and the tap that follows has to cope with
    // having no rocket to send.
    EXPECT_TRUE(game->launcher()->rockets().empty());
    tap(Vec2(300, 800));
    step(6);
    EXPECT_GT(game->fired(), 0);
    // Dividing by a speed of 0 would make coordinates infinite or NaN, and these would stay in the
    // pool; finite values show that it does not come to that.
    for (LQVNQassam* rocket : game->pool()) {
        EXPECT_TRUE(std::isfinite(rocket->position().x));
        EXPECT_TRUE(std::isfinite(rocket->position().y));
    }
    game->damageToCity(game->city()->boundingBox(), 25);
    // The 25 damage cost 5 points, the same five to one as when no capacity is set, so a capacity
    // of 0 neither fells the town at once nor spoils the sum.
    EXPECT_EQ(game->city()->health().health(), 95);

    // Without a speed of their own, interceptors take the default and fly.
    LayerIronDome* defaults = play({{"IRONDOME_ROCKET_SPEED_PERCENT", "0"}});
    EXPECT_GT(defaults->launcher()->rockets().front()->speed(), 0);
}

}  // namespace
