#pragma once
// One hive of a level: its cell, how many big and small bees it releases, and the hive itself.
#include "engine/core/handle.h"

struct hivData {
    int x = 0;
    int y = 0;
    int bigBee = 0;
    int smallBee = 0;
    eng::Handle hiv;

    void setValue(int xx, int yy, int bb, int ss, eng::Handle hh) {
        x = xx;
        y = yy;
        bigBee = bb;
        smallBee = ss;
        hiv = hh;
    }
};
