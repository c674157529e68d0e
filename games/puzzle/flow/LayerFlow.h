#pragma once
// The flow puzzle's level screen: one board of the level table, picked by the menu's selection, with the band of
// home, tip and restart buttons, the sharing strip and the way on to the next level. The play is FlowBoard's; this
// screen shows it and answers the player.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/puzzle/flow/FlowBoard.h"
#include "screens/level/LevelScreen.h"

namespace engine {
class Scene;
class ParticleSystem;
}  // namespace engine

class LayerFlow : public LevelScreen {
public:
    static constexpr int kPopupTip = 141;
    static constexpr int kPopupRestart = 192;
    static constexpr int kPopupHome = 221;
    static constexpr int kPopupNoTip = 222;

    static engine::Scene* scene();
    static LayerFlow* create();
    LayerFlow();

    bool init() override;
    std::string screenName() const override { return "LayerFlow"; }
    void preloadSounds() override;
    void loadBackground() override;
    void showMenu() override;

    // Every mark cleared and every path emptied.
    void initFlags();
    // The next-level button, the veil, the board, the intro cover, the title band with its buttons, the strip.
    void loadLevel();

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;
    void btnBackCallBack(engine::MenuItem* sender) override;

    // The board's operations, with the sprites following.
    // Entry (row, column) of the current level's record; 0 outside the table.
    int loadLevelCell(int row, int column) const;
    // The current level into the board records: its record, its header and its dots.
    void loadFlowGame();
    int flowConvertToIndexFromRow(int row, int column) const { return board_.indexOf(row, column); }
    void flowStartFrom(int index, bool sound = true);
    void flowMoveTo(int index, bool sound = true);
    void flowRemoveTail(int index, int colour, bool inclusive);
    void flowRemoveTail(int index) { flowRemoveTail(index, board_.currentColour, false); }
    void flowRemovePathForColor(int colour);
    void flowRemoveCurPath() { flowRemovePathForColor(board_.currentColour); }
    bool flowIsIndexOnPath(int index) const { return board_.isIndexOnPath(index); }
    bool flowIsNeighbourToPath(int index) const { return board_.isNeighbourToPath(index); }
    void flowAddCurGlow();
    void flowRemoveCurGlow();
    void flowShowtipFromRow(int row, int column);
    bool flowShowTip(bool draw);
    void showTip();
    void showTipPopup();
    void showHomePopup();
    void showRestartPopup();
    void checkLevel();

    // The level-complete sequence.
    void flowTransitionOut();
    void showFacebookButton();
    void showNextLevelButton2();
    void animateLevelFinished();

    engine::Color3B getFlowColor(int colour) const;
    static std::string getFlowLetter(int colour);
    engine::Color3B getThemeColor(int pack, bool dark) const;
    engine::ParticleSystem* flowHeartsEffect(int colour);
    engine::ParticleSystem* flowHeartsEffect2(int colour);

    // For tests.
    int pack() const { return pack_; }
    int level() const { return level_; }
    const flow::FlowBoard& board() const { return board_; }
    const std::vector<engine::Sprite*>& cells() const { return cells_; }
    bool isFinished() const { return finished_; }
    engine::Sprite* homeButton() const { return home_; }
    engine::Sprite* tipButton() const { return tip_; }
    engine::Sprite* restartButton() const { return restart_; }
    engine::Sprite* nextButton() const { return next_; }
    engine::Sprite* facebookStrip() const { return strip_; }
    engine::Layer* facebookLayer() const { return stripLayer_; }
    bool tipEnabled() const { return tipEnabled_; }

protected:
    // The level screens' top bar; a post's texts come from the launcher's settings.
    ChromeStyle chromeStyle() const override;
    void answerPopup(int popupId, int button) override;

private:
    // The cell under a point, in index order; -1 on none.
    int cellAt(engine::Vec2 point) const;
    // The sprites of every cell show what the board says of it.
    void syncCells();
    // "FLOW_TIP_PRICE", never below 0.
    int tipPrice() const;
    void play(const std::string& key, const char* def);
    engine::Sprite* image(const std::string& key, const char* def);
    engine::Sprite* pixel(engine::Color3B colour, float width, float height);
    engine::ParticleSystem* sparkle(int colour, int count, float startSize, float startVar, float endSize,
                                    float endVar);
    // The cell grid, clear of `reserved` above and below.
    void buildBoard(float reserved);
    void fitTitle();
    void leaveFor(engine::Scene* scene);

    flow::FlowBoard board_;
    int pack_ = 0, level_ = 0;
    bool levelComplete_ = false, finished_ = false, stripShown_ = false;
    bool tipEnabled_ = true, nextPressed_ = false;
    std::vector<engine::Sprite*> cells_, dots_;
    // The scale of every cell once it has grown in.
    float cellScale_ = 1;
    std::vector<engine::Label*> letters_;
    engine::Sprite* pointer_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* veil_ = nullptr;
    engine::Sprite* cover_ = nullptr;
    engine::Sprite* band_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Layer* stripLayer_ = nullptr;
    engine::Sprite* strip_ = nullptr;
    engine::Sprite* facebook_ = nullptr;
    engine::Sprite* home_ = nullptr;
    engine::Sprite* tip_ = nullptr;
    engine::Sprite* restart_ = nullptr;
    engine::Vec2 stripRest_;
    engine::Vec2 began_, moved_, ended_;
};
