#pragma once
// The level select: a scrolling grid of numbered level buttons, three to a row, for the pack
// being played. Reached levels start through the stamina gate; later ones only show a number.
#include <string>

#include "engine/core/engine.h"

class checkUI : public eng::Component {
  public:
    /// The level button's template; its children "nowDi", "overDi", "startB" and "num" change.
    std::string onePre;
    /// The grid container inside the scroll area; the buttons are its children in level order.
    eng::Handle oneFrame;
    int checkLength = 0;
    int theCheck = 0;

    void start() override;
    void arryCheck();
    void setCheckOne(int index);
    void showCheckUI();
    void freshlOne(int index);
    void startGame(int check);
    void backMain();
    void hideCheckUI();

    /// Where the button of `index` stands in the grid (the grid's top centre is the origin).
    static eng::Vec2 buttonPosition(int index);
    /// The grid's height for `levels` buttons.
    static float gridHeight(int levels);
};
