// The quiz screen played on the real engine with a stepped clock: taps on tiles and boxes, the tools through their
// popups, the completion and its reward, and boards that settings or levels get wrong.
#include "screens/quiz/LayerQuiz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/input/Touch.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/MenuStandIn.h"

using namespace engine;
using testing_support::MenuStandIn;

namespace {

class QuizScreen : public ::testing::Test {
protected:
    QuizScreen() {
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "quiz_bomb", "quiz_solve", "quiz_shuffle", "btn_next_level"})
            folders.picture(std::string(name) + "@hd.png", 80, 80);
        folders.picture("quiz_letter_box1@hd.png", 80, 80);
        folders.picture("quiz_letter_box2@hd.png", 72, 80);
        for (const char* name : {"popup@hd.png", "buttonOK@hd.png", "buttonX@hd.png", "coin@hd.png", "coins_bk@hd.png",
                                 "coin_big@hd.png", "fire@hd.png"})
            folders.picture(name, 60, 60);
        folders.picture("pixel.png", 1, 1);
        auto& hooks = framework::Hooks::shared();
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return MenuStandIn::scene(); };
        hooks.screens[{ZUBFilesListManager::kLevel, "QUIZ"}] = [] { return LayerQuiz::scene(); };
        hooks.loadingScene = [] { return MenuStandIn::scene(); };
        hooks.showRewardedVideo = [](bool) { return false; };
    }
    ~QuizScreen() override { Director::shared().end(); }

    // A text quiz whose item ITEM1 lists one page of `levels` levels; level 1 answers `answer`.
    static void use(const std::string& answer, framework::StringTable extra = {}, int levels = 8) {
        framework::StringTable table{{"APP_TYPE", "QUIZ"},
                                     {"ITEM1_PAGES_COUNT", "1"},
                                     {"ITEM1_PAGES_LEVELS_COUNT", std::to_string(levels)},
                                     {"ITEMS_STEPS_TEXT_ONLY", "YES"},
                                     {"QUIZ_LETTERS_TOTAL_ROWS_COUNT", "3"},
                                     {"ITEM1_ITEM1_1_ANSWER", answer},
                                     {"ITEM1_ITEM1_1_QUESTION", "What sits on the water and floats?"},
                                     {"COINS_INIT", "500"}};
        for (auto& [key, value] : extra) table[key] = value;
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        ZUBSettings* s = ZUBSettings::sharedZUBSettings();
        while (!s->getCurrentItemTree().empty()) s->removeLastkeyitem();
        s->addkeyitem("ITEM1");
        ZUBDataManager::SharedZUBDataManager()->saveSelection(1, 1);
        s->addkeyitem("ITEM1_1");
    }
    // Shows the level; a screen shown before is replaced, as the director runs on for the whole test.
    LayerQuiz* show() {
        Scene* scene = LayerQuiz::scene();
        Director::shared().runWithScene(scene);
        step();
        seconds(1.2f);  // the menu fades in and touches come on
        return dynamic_cast<LayerQuiz*>(scene->children().front());
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }
    static void touch(LayerQuiz* screen, Vec2 at) {
        Touch* finger = make<Touch>();
        finger->begin(0, at);
        screen->touchesBegan({finger});
    }
    // Spells the answer on the keyboard, a tap at a time, as a player does.
    static void spell(LayerQuiz* screen) {
        for (std::size_t b = 0; b < screen->board().boxes().size(); ++b) {
            if (screen->board().boxes()[b].tile != quiz::Board::kNone) continue;
            const char letter = screen->board().boxes()[b].letter;
            for (std::size_t t = 0; t < screen->tiles().size(); ++t) {
                const auto& tile = screen->board().tiles()[t];
                if (tile.letter == letter && tile.box == quiz::Board::kNone) {
                    touch(screen, screen->slots()[static_cast<std::size_t>(tile.slot)]);
                    break;
                }
            }
            seconds(0.6f);
        }
    }
    static ZUBPopUp* popup(LayerQuiz* screen) {
        ZUBPopUp* shown = nullptr;
        for (Node* child : screen->children())
            if (auto* p = dynamic_cast<ZUBPopUp*>(child); p && p->holdsSession()) shown = p;
        return shown;
    }
    // What the user-data file holds now.
    static std::string saved(const std::string& key) {
        ZUBUserData* data = ZUBUserData::sharedZUBUserData();
        const auto file = ZUBUtils::createWithContentsOfFile(data->dataFilePath());
        if (!file) return {};
        const auto it = file->find(ZUBUserData::storedKey(key));
        return it == file->end() ? std::string() : it->second.asString();
    }
    static bool linked(const LayerQuiz* screen) {
        if (!screen->board().consistent() || screen->tiles().size() != screen->board().tiles().size()) return false;
        for (std::size_t t = 0; t < screen->tiles().size(); ++t)
            if (screen->tiles()[t]->tag() != screen->board().tiles()[t].box) return false;
        for (std::size_t b = 0; b < screen->boxes().size(); ++b)
            if (screen->boxes()[b]->tag() != screen->board().boxes()[b].tile) return false;
        return true;
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

}  // namespace

TEST_F(QuizScreen, AWrongAnswerTintsTheAreaAndARightOneCompletesTheLevel) {
    use("cat", {{"QUIZ_ANSWER_WRONG_BACKGROUND_COLOR", "200,0,0"}, {"QUIZ_ANSWER_BACKGROUND_COLOR", "0,0,200"}});
    LayerQuiz* screen = show();
    ASSERT_EQ(screen->boxes().size(), 3u);
    ASSERT_EQ(screen->tiles().size(), 18u);
    // Three fillers fill the boxes: wrong.
    for (std::size_t t = 0, placed = 0; placed < 3; ++t) {
        if (std::string("CAT").find(screen->board().tiles()[t].letter) != std::string::npos) continue;
        touch(screen, screen->slots()[static_cast<std::size_t>(screen->board().tiles()[t].slot)]);
        ++placed;
        seconds(0.3f);
    }
    seconds(1.0f);
    EXPECT_EQ(screen->answerStrip()->color(), (Color3B{200, 0, 0}));
    EXPECT_FALSE(screen->isCompleted());
    // A box tap sends its letter back and the area tints back.
    touch(screen, screen->boxes()[1]->position());
    seconds(1.2f);
    EXPECT_EQ(screen->board().boxes()[1].tile, quiz::Board::kNone);
    EXPECT_EQ(screen->answerStrip()->color(), (Color3B{0, 0, 200}));
    for (int b : {0, 2}) {
        touch(screen, screen->boxes()[static_cast<std::size_t>(b)]->position());
        seconds(1.2f);
    }
    EXPECT_TRUE(linked(screen));
    spell(screen);
    seconds(0.5f);
    EXPECT_TRUE(screen->isCompleted());
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ZUBLVC_ITEM1_ITEM1_1"), "YES");
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ZUBLVO_ITEM1_ITEM1_2"), "YES");
    seconds(2.0f);
    EXPECT_NE(screen->nextLevelButton(), nullptr);
    // The board is locked now.
    const int tile = screen->board().tiles()[0].box;
    touch(screen, screen->slots()[static_cast<std::size_t>(screen->board().tiles()[0].slot)]);
    EXPECT_EQ(screen->board().tiles()[0].box, tile);
}

// The reward is credited whole and saved with the completion, however the coins' flight ends.
class RewardFlight : public QuizScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardFlight, IsCreditedOnceAndSavedWithTheCompletion) {
    const bool leave = GetParam();
    use("boat", {{"QUIZ_ANSWER_SOLVED_REWARD_MIN", "45"}, {"QUIZ_ANSWER_SOLVED_REWARD_MAX", "45"}});
    LayerQuiz* screen = show();
    const int before = ZUBCoins::getCoinsAmount();
    spell(screen);
    seconds(0.3f);
    ASSERT_TRUE(screen->isCompleted());
    EXPECT_EQ(screen->rewardAmount(), 45);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before + 45);
    EXPECT_EQ(saved("ZUBCNS"), std::to_string(before + 45));
    EXPECT_EQ(saved("ZUBLVC_ITEM1_ITEM1_1"), "YES");
    EXPECT_EQ(screen->coinsStillFlying(), 40);  // 5 at once, 20 sprites of 2 on their way
    if (leave) {
        screen->btnBackCallBack(nullptr);
        seconds(0.7f);
        EXPECT_EQ(Director::shared().runningScene()->screenName(), "Menu");
    }
    seconds(4.0f);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before + 45);
    EXPECT_EQ(saved("ZUBCNS"), std::to_string(before + 45));
    if (!leave) {
        EXPECT_EQ(screen->coinsStillFlying(), 0);
        EXPECT_EQ(screen->coins()->label()->string(), ZUBUtils::amountWithFormat(before + 45));
    }
}

INSTANTIATE_TEST_SUITE_P(Quiz, RewardFlight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LeavingWhileCoinsFly" : "Staying"; });

// Between the right answer and the start of its completion the way back stays shut, so the reward marked with the
// completion is always paid, even when the completion starts later than a scene change takes.
TEST_F(QuizScreen, TheBackKeyWaitsForTheCompletionToPay) {
    use("boat", {{"QUIZ_LETTERS_TOUCH_ANIMATION_DURATION", "2"},
                 {"QUIZ_ANSWER_SOLVED_REWARD_MIN", "10"},
                 {"QUIZ_ANSWER_SOLVED_REWARD_MAX", "10"}});
    LayerQuiz* screen = show();
    const int before = ZUBCoins::getCoinsAmount();
    spell(screen);
    ASSERT_TRUE(screen->isCompleted());
    screen->keyBackClicked();
    seconds(4.0f);
    EXPECT_EQ(Director::shared().runningScene()->screenName(), "LayerQuiz");
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before + 10);
    EXPECT_EQ(saved("ZUBCNS"), std::to_string(before + 10));
    EXPECT_EQ(saved("ZUBLVC_ITEM1_ITEM1_1"), "YES");
    // Once it runs, the way back is open again.
    screen->keyBackClicked();
    seconds(0.7f);
    EXPECT_EQ(Director::shared().runningScene()->screenName(), "Menu");
}

TEST_F(QuizScreen, TheToolsSpendTheirPriceAndKeepTheBoardLinked) {
    use("harbour", {{"QUIZ_BOMB_ELIMINATE_LETTERS_PERCENT", "0.25"}, {"QUIZ_SOLVE_REVEAL_LETTERS_PERCENT", "0.5"}});
    LayerQuiz* screen = show();
    const int start = ZUBCoins::getCoinsAmount();
    screen->bombButton()->activate();
    ASSERT_NE(popup(screen), nullptr);
    popup(screen)->callBackButtonOK(nullptr);
    seconds(1.0f);
    EXPECT_EQ(screen->tiles().size(), 18u - 5u);  // a quarter of 18, rounded
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), start - 100);
    EXPECT_TRUE(linked(screen));

    screen->shuffleButton()->activate();
    seconds(1.2f);
    EXPECT_TRUE(linked(screen));
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), start - 100);

    screen->solveButton()->activate();
    ASSERT_NE(popup(screen), nullptr);
    popup(screen)->callBackButtonOK(nullptr);
    EXPECT_TRUE(screen->isSolving());
    seconds(4.0f);
    EXPECT_FALSE(screen->isSolving());
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), start - 250);
    int revealed = 0;
    for (const auto& box : screen->board().boxes()) revealed += box.revealed;
    EXPECT_EQ(revealed, 4);  // round(3.5)
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_TRUE(linked(screen));
    // A solved letter stays put.
    for (std::size_t b = 0; b < screen->boxes().size(); ++b) {
        if (!screen->board().boxes()[b].revealed) continue;
        touch(screen, screen->boxes()[b]->position());
        EXPECT_NE(screen->board().boxes()[b].tile, quiz::Board::kNone);
    }
}

// However small the maximum, a solve places at least one letter, at a normal pace, and shows it.
TEST_F(QuizScreen, ASolveMaximumBelowOnePlacesOneLetter) {
    for (const auto& [most, placed] : {std::pair{"2", 2}, {"0", 1}, {"-1", 1}, {"-3", 1}}) {
        SCOPED_TRACE(most);
        use("boat", {{"QUIZ_SOLVE_REVEAL_LETTERS_PERCENT", "1"},
                     {"QUIZ_SOLVE_REVEAL_LETTERS_MAX_LETTERS", most},
                     {"QUIZ_SOLVE_PRICE", "0"}});
        LayerQuiz* screen = show();
        screen->solveButton()->activate();
        ASSERT_NE(popup(screen), nullptr);
        popup(screen)->callBackButtonOK(nullptr);
        step(3);
        // The first letter is still on its way.
        for (std::size_t b = 0; b < screen->boxes().size(); ++b)
            if (screen->board().boxes()[b].revealed) {
                EXPECT_LT(screen->boxLabels()[b]->opacity(), 255);
            }
        seconds(3.0f);
        EXPECT_FALSE(screen->isSolving());
        EXPECT_TRUE(screen->isTouchEnabled());
        int revealed = 0;
        for (std::size_t b = 0; b < screen->boxes().size(); ++b) {
            if (!screen->board().boxes()[b].revealed) continue;
            ++revealed;
            EXPECT_EQ(screen->boxLabels()[b]->string(), std::string(1, screen->board().boxes()[b].letter));
            EXPECT_EQ(screen->boxLabels()[b]->opacity(), 255);
        }
        EXPECT_EQ(revealed, placed);
        EXPECT_TRUE(linked(screen));
    }
}

// Taps on tiles and boxes mixed with tools at random, all through the screen: tiles and boxes stay linked and the
// answer can still be spelled.
TEST_F(QuizScreen, RandomTapsAndToolsKeepTheBoardLinkedAndSolvable) {
    use("lighthouse", {{"COINS_INIT", "100000"}, {"QUIZ_BOMB_ELIMINATE_LETTERS_PERCENT", "0.1"}});
    LayerQuiz* screen = show();
    std::mt19937 moves(7);
    for (int move = 0; move < 40 && !screen->isCompleted(); ++move) {
        switch (moves() % 6) {
            case 0:
                if (screen->bombButton()->isEnabled()) {
                    screen->bombButton()->activate();
                    if (ZUBPopUp* p = popup(screen)) p->callBackButtonOK(nullptr);
                }
                break;
            case 1:
                if (screen->shuffleButton()->isEnabled()) screen->shuffleButton()->activate();
                break;
            case 2: touch(screen, screen->boxes()[moves() % screen->boxes().size()]->position()); break;
            default: touch(screen, screen->slots()[moves() % screen->slots().size()]); break;
        }
        seconds(static_cast<float>(moves() % 4) * 0.3f);
        ASSERT_TRUE(linked(screen)) << "move " << move;
    }
    seconds(2.0f);
    if (!screen->isCompleted()) {
        for (std::size_t b = 0; b < screen->boxes().size(); ++b) {
            if (screen->board().boxes()[b].tile == quiz::Board::kNone ||
                screen->board().tiles()[static_cast<std::size_t>(screen->board().boxes()[b].tile)].letter ==
                    screen->board().boxes()[b].letter)
                continue;
            touch(screen, screen->boxes()[b]->position());
            seconds(1.1f);
        }
        spell(screen);
    }
    seconds(1.0f);
    EXPECT_TRUE(screen->isCompleted());
    EXPECT_TRUE(linked(screen));
}

TEST_F(QuizScreen, TheSameLevelShowsTheSameKeyboardAndANewSizeDrawsANewOne) {
    use("crab");
    std::string first;
    {
        LayerQuiz* screen = show();
        first = screen->pool();
        EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ITEM1_ITEM1_1_LETTERS"), first);
    }
    LayerQuiz* again = show();
    EXPECT_EQ(again->pool(), first);
    ZUBSettings::sharedZUBSettings()->setTable({{"APP_TYPE", "QUIZ"},
                                                {"ITEM1_PAGES_COUNT", "1"},
                                                {"ITEM1_PAGES_LEVELS_COUNT", "8"},
                                                {"ITEMS_STEPS_TEXT_ONLY", "YES"},
                                                {"QUIZ_LETTERS_TOTAL_ROWS_COUNT", "2"},
                                                {"ITEM1_ITEM1_1_ANSWER", "crab"}});
    LayerQuiz* smaller = show();
    EXPECT_EQ(smaller->pool().size(), 12u);
}

// Settings and levels that can't make a proper board give a smaller one, or none, and never hang.
TEST_F(QuizScreen, BoardsOutsideTheLimitsStillOpen) {
    struct Case {
        const char* answer;
        const char* rows;
        const char* columns;
        const char* allowed;
        std::size_t tiles;
    };
    const std::string longAnswer(120, 'A');
    for (const Case c :
         {Case{"ab", "1", "1", "XYZ", 2}, Case{"ab", "0", "0", "XYZ", 2}, Case{"ab", "50", "50", "XYZ", 98},
          Case{"ab", "3", "6", "", 18}, Case{"", "3", "6", "XYZ", 18}, Case{longAnswer.c_str(), "3", "6", "XYZ", 0}}) {
        SCOPED_TRACE(std::string(c.answer).substr(0, 10) + " " + c.rows + "x" + c.columns);
        use(c.answer, {{"QUIZ_LETTERS_TOTAL_ROWS_COUNT", c.rows},
                       {"QUIZ_LETTERS_TOTAL_LETTERS_PER_ROW", c.columns},
                       {"QUIZ_KEYBOARD_LETTERS_ALLOWED", c.allowed},
                       {"ITEM1_ITEM1_1_QUESTION", ""}});
        LayerQuiz* screen = show();
        EXPECT_EQ(screen->tiles().size(), c.tiles);
        EXPECT_TRUE(screen->questionLabels().empty());
        seconds(1.0f);
    }
}

TEST_F(QuizScreen, ASolveThatCanPlaceNothingCostsNothing) {
    use("");  // no boxes: nothing to place
    LayerQuiz* screen = show();
    const int start = ZUBCoins::getCoinsAmount();
    ASSERT_NE(screen->solveButton(), nullptr);
    screen->solveButton()->activate();
    ASSERT_NE(popup(screen), nullptr);
    popup(screen)->callBackButtonOK(nullptr);
    seconds(1.0f);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), start);
    EXPECT_FALSE(screen->isSolving());
    EXPECT_TRUE(screen->isTouchEnabled());
}

TEST_F(QuizScreen, AQuestionTypesItselfOutLineByLine) {
    use("boat", {{"ITEM1_ITEM1_1_QUESTION", "What sits on the water and floats and carries people across the bay?"},
                 {"QUIZ_QUESTION_MAX_LETTERS_PER_ROW", "20"}});
    LayerQuiz* screen = show();
    ASSERT_EQ(screen->questionLines().size(), 4u);
    EXPECT_NE(screen->questionLabels().front()->string(), screen->questionLines().front());
    seconds(8.0f);
    for (std::size_t i = 0; i < screen->questionLines().size(); ++i)
        EXPECT_EQ(screen->questionLabels()[i]->string(), screen->questionLines()[i]);
}

// Letters of several bytes are typed whole: no step shows a broken half of one.
TEST_F(QuizScreen, AQuestionTypesWholeLetters) {
    const std::string question = "O\xC3\xB9 est le caf\xC3\xA9 \xE2\x82\xAC?";
    use("boat", {{"ITEM1_ITEM1_1_QUESTION", question}, {"QUIZ_QUESTION_MAX_LETTERS_PER_ROW", "30"}});
    LayerQuiz* screen = show();
    ASSERT_EQ(screen->questionLabels().size(), 1u);
    const Label* label = screen->questionLabels().front();
    // The typing began while the screen came in: one step for each letter still to come.
    std::size_t expected = 0;
    for (std::size_t i = label->string().size(); i < question.size(); ++i)
        expected += (static_cast<unsigned char>(question[i]) & 0xC0) != 0x80;
    ASSERT_GT(expected, 5u);
    std::size_t steps = 0;
    int frames = 0;
    for (std::string last = label->string(); last != question;) {
        ASSERT_LT(++frames, 3000);
        step();
        if (label->string() == last) continue;
        last = label->string();
        ++steps;
        EXPECT_EQ(question.compare(0, last.size(), last), 0);
        // The next byte starts a letter.
        if (last.size() < question.size()) {
            EXPECT_NE(static_cast<unsigned char>(question[last.size()]) & 0xC0, 0x80) << last;
        }
    }
    EXPECT_EQ(steps, expected);
}

// Two pictures laid out side by side at half size, each enlarged to the whole picture area by a tap and sent back
// by a second one; a picture fitted without its proportions keeps them through both.
TEST_F(QuizScreen, StepPicturesAreLaidOutAndEnlargedByATap) {
    folders.picture("step.png", 200, 100);
    use("boat", {{"ITEMS_STEPS_TEXT_ONLY", "NO"},
                 {"ITEMS_STEPS_COUNT", "2"},
                 {"ITEMS_DEFAULT_STEP_FILENAME", "step"},
                 {"APP_LEVEL_FIT_FULL_SCREEN_ACTIVE", "YES"},
                 {"APP_LEVEL_FIT_FULL_SCREEN_KEEP_ASPECT_RATIO", "NO"},
                 {"ITEMS_STEPS_COUNT_2_SETUP_SIZE", "0.5"},
                 {"ITEMS_STEPS_COUNT_2_SETUP_ALLOW_TOUCH_RESIZE", "YES"},
                 {"ITEMS_STEPS_COUNT_2_SETUP_ITEM_1_POSITION", "0.25,0.5"},
                 {"ITEMS_STEPS_COUNT_2_SETUP_ITEM_2_POSITION", "0.75,0.5"},
                 {"ITEMS_STEPS_IMAGE_TOUCH_ANIMATION_DURATION", "0.2"}});
    LayerQuiz* screen = show();
    ASSERT_EQ(screen->steps().size(), 2u);
    const float w = Director::shared().winSize().width, area = screen->itemView()->contentSize().height;
    ASSERT_GT(area, 0);
    auto expectAt = [&](const Sprite* picture, float x, float share) {
        EXPECT_NEAR(picture->position().x, x, 1);
        EXPECT_NEAR(picture->boundingBox().size.width, share * w, 1);
        EXPECT_NEAR(picture->boundingBox().size.height, share * area, 1);
    };
    expectAt(screen->steps()[0], 0.25f * w, 0.5f);
    expectAt(screen->steps()[1], 0.75f * w, 0.5f);
    const float y = screen->steps()[0]->position().y;
    EXPECT_NEAR(screen->steps()[1]->position().y, y, 1);

    touch(screen, screen->steps()[0]->position());
    seconds(0.5f);
    expectAt(screen->steps()[0], 0.5f * w, 1);
    touch(screen, screen->steps()[0]->position());
    seconds(0.5f);
    expectAt(screen->steps()[0], 0.25f * w, 0.5f);
    EXPECT_NEAR(screen->steps()[0]->position().y, y, 1);
}

// Every flight, shuffle and blast style leaves the keyboard as it should be once it has run: the tiles that are on
// the keyboard stand on their slots, upright, at their scale, in their colour and fully shown; a letter sent back
// leaves its box empty; a tile in a box or bombed away is not seen.
TEST_F(QuizScreen, EveryStyleLeavesTheKeyboardInPlace) {
    // What is left on the board counts here, not how it was drawn: the clock runs on without drawing.
    const auto run = [](float s) {
        for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) Director::shared().mainLoop(1.f / 60, false);
    };
    for (int style = 0; style < 10; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const std::string number = std::to_string(style);
        use("sail", {{"QUIZ_LETTERS_TOUCH_ANIMATION_STYLE", number},
                     {"QUIZ_SHUFFLE_ANIMATION_STYLE", number},
                     {"QUIZ_BOMB_ANIMATION_STYLE", number},
                     {"QUIZ_LETTERS_BOX_COLOR", "10,20,30"},
                     {"QUIZ_ANSWER_BOX_COLOR", "240,230,220"},
                     // Short flights and shuffles keep the ten rounds quick.
                     {"QUIZ_LETTERS_TOUCH_ANIMATION_DURATION", "0.2"},
                     {"QUIZ_SHUFFLE_ANIMATION_DURATION", "0.3"}});
        LayerQuiz* screen = show();
        ASSERT_EQ(screen->flightStyle(), style);
        const float scale = screen->tiles().front()->scale();
        // Two letters in, one back, a shuffle and a bomb.
        for (int k = 0; k < 2; ++k) {
            const auto& tiles = screen->board().tiles();
            for (std::size_t t = 0; t < tiles.size(); ++t) {
                if (tiles[t].box != quiz::Board::kNone) continue;
                touch(screen, screen->slots()[static_cast<std::size_t>(tiles[t].slot)]);
                break;
            }
            run(0.45f);
        }
        touch(screen, screen->boxes()[0]->position());
        run(0.45f);
        EXPECT_EQ(screen->boxLabels()[0]->opacity(), 0);
        screen->shuffleButton()->activate();
        run(0.4f);
        ASSERT_TRUE(screen->bombButton()->isEnabled());
        screen->bombButton()->activate();
        ASSERT_NE(popup(screen), nullptr);
        popup(screen)->callBackButtonOK(nullptr);
        run(0.4f);
        ASSERT_TRUE(linked(screen));
        for (std::size_t t = 0; t < screen->tiles().size(); ++t) {
            const Sprite* tile = screen->tiles()[t];
            const auto& state = screen->board().tiles()[t];
            if (state.box != quiz::Board::kNone) {
                EXPECT_EQ(tile->opacity(), 0) << "tile " << t;
                continue;
            }
            const Vec2 slot = screen->slots()[static_cast<std::size_t>(state.slot)];
            EXPECT_NEAR(tile->position().x, slot.x, 0.5f) << "tile " << t;
            EXPECT_NEAR(tile->position().y, slot.y, 0.5f) << "tile " << t;
            EXPECT_FLOAT_EQ(tile->scale(), scale) << "tile " << t;
            EXPECT_EQ(tile->opacity(), 255) << "tile " << t;
            EXPECT_EQ(std::fmod(tile->rotation(), 360.f), 0) << "tile " << t;
            EXPECT_TRUE(tile->color() == Color3B(10, 20, 30)) << "tile " << t;
            EXPECT_EQ(screen->tileLabels()[t]->opacity(), 255) << "tile " << t;
        }
    }
}

// A platform video view that shows nothing.
class StandInVideo : public ZUBYouTubePlayerProtocol {
public:
    bool init() { return true; }
    Size getContentSize() const override { return {160, 90}; }
};

// A picture level read from its level file: a video step shows in the item view in place of a picture, and a tap
// that the item view reports opens the step's link.
TEST_F(QuizScreen, TheItemViewCarriesTheVideosAndItsTapsOpenTheStepsLink) {
    std::vector<std::string> opened;
    auto& hooks = framework::Hooks::shared();
    hooks.openUrl = [&](const std::string& url) { opened.push_back(url); };
    hooks.makeVideoView = [](const std::string& id, float scale, Node*) -> ZUBYouTubePlayerProtocol* {
        auto* view = make<StandInVideo>();
        view->ZUBYouTubePlayerProtocol::init(id, scale);
        return view;
    };
    use("buoy", {{"ITEMS_STEPS_TEXT_ONLY", "NO"}, {"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"}});
    ValueDictionary level{{"STEPS_COUNT", Value("3")},
                          {"STEP1_VIDEO_LINK", Value("harbour-tour")},
                          {"STEP2_AUDIO1", Value("bell.mp3")},
                          {"STEP2_AUDIO1_AUTOPLAY", Value("YES")},
                          {"STEP2_AUDIO1_TOUCH_RANGE", Value("0,0.5,1,1")},
                          {"STEP2_URL_LINK", Value("https://example.org/buoys")}};
    std::filesystem::create_directories(folders.resources() / "ITEM1");
    std::ofstream(folders.resources() / ZUBSettings::sharedZUBSettings()->currentItemPathXML())
        << PropertyList::serialize(Value(std::move(level)));
    std::ofstream(folders.resources() / "ITEM1" / "bell.mp3") << "x";
    folders.picture("ITEM1/ITEM1_1_STEP2.png", 120, 90);
    folders.picture("ITEM1/ITEM1_1_STEP3.png", 120, 90);

    LayerQuiz* screen = show();
    ASSERT_NE(screen->itemView(), nullptr);
    ASSERT_EQ(screen->itemView()->children().size(), 1u);
    EXPECT_NE(dynamic_cast<ZUBYouTubePlayer*>(screen->itemView()->children().front()), nullptr);
    EXPECT_EQ(screen->itemView()->opacity(), 255);  // faded in with the menu
    EXPECT_EQ(screen->steps().size(), 2u);          // the video step has no picture
    EXPECT_EQ(screen->autoPlaySounds().size(), 1u);

    EXPECT_TRUE(screen->ZUBSmartViewCallBack({2}, {0.5f, 0.25f}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/buoys"}));
    // A step without a link, and a step the level doesn't have, open nothing.
    for (int step : {1, 3, 0, 9}) EXPECT_TRUE(screen->ZUBSmartViewCallBack({step}, {0.5f, 0.75f}));
    EXPECT_TRUE(screen->ZUBSmartViewCallBack({}, {0.5f, 0.75f}));
    EXPECT_EQ(opened.size(), 1u);
    hooks.openUrl = nullptr;
    hooks.makeVideoView = nullptr;
}

// In a tall, a small and a wide window the keyboard, its tools, the boxes and the typed question all stay inside
// the window, the question above the answer area; in the wide one the keyboard keeps to under 42% of the height.
TEST_F(QuizScreen, TheBoardAndTheQuestionFitTheWindow) {
    for (const Size window : {Size{640, 960}, Size{320, 480}, Size{960, 640}}) {
        SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)));
        Director::shared().setFrameSize(window.width, window.height);
        Director::shared().setDesignResolution(window.width, window.height, ResolutionPolicy::ShowAll);
        use("piano", {{"ITEM1_ITEM1_1_QUESTION", "What has keys but opens no doors?"}});
        LayerQuiz* screen = show();
        seconds(4.0f);  // typed out
        auto inside = [&](const Rect& box) {
            return box.minX() >= -0.5f && box.minY() >= -0.5f && box.maxX() <= window.width + 0.5f &&
                   box.maxY() <= window.height + 0.5f;
        };
        float keyboardTop = 0, keyboardBottom = window.height;
        for (const Sprite* tile : screen->tiles()) {
            EXPECT_TRUE(inside(tile->boundingBox()));
            keyboardTop = std::max(keyboardTop, tile->boundingBox().maxY());
            keyboardBottom = std::min(keyboardBottom, tile->boundingBox().minY());
        }
        for (const MenuItemSprite* tool : {screen->bombButton(), screen->shuffleButton(), screen->solveButton()})
            EXPECT_TRUE(inside(tool->boundingBox()));
        for (const Sprite* box : screen->boxes()) EXPECT_TRUE(inside(box->boundingBox()));
        const Rect strip = screen->answerStrip()->boundingBox();
        EXPECT_GE(strip.minY(), keyboardTop - 0.5f);
        ASSERT_EQ(screen->questionLabels().size(), 2u);
        for (const Label* line : screen->questionLabels()) {
            EXPECT_TRUE(inside(line->boundingBox()));
            EXPECT_GE(line->boundingBox().minY(), strip.maxY() - 0.5f);
        }
        if (window.width > window.height) {
            EXPECT_LT(keyboardTop - keyboardBottom, 0.42f * window.height);
        }
    }
}
