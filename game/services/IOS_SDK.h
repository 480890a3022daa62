#pragma once
// The iOS variant: the phone variant's services over the same native bridge, except that the
// ad services are not started from the game.
#include "game/services/AD_SDK.h"

class IOS_SDK : public AD_SDK {
  public:
    // Does nothing.
    void InitAds() override;
};
