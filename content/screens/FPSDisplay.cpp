// The frame-time overlay sits on its own object, outside the interface root.
#include "game/screens/FPSDisplay.h"

#include "content/screens/playScreens.h"

void buildFPSDisplay() {
    eng::engine().create("FPSDisplay")->add<FPSDisplay>();
}
