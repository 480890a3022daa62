#pragma once
// The families of play templates; registerPlayTemplates (content/PlayTemplates.h) calls them all.

namespace play {

/// Codes 2, 3, 4, 5, 7, 9, 12, 14 and 16: blocks, walls, water, the glass lid, lava, traps,
/// spikes, planks and the stone.
void registerStaticProps();
/// Codes 8, 11 and 13: the grass slope, the stone wedge and the ice slope.
void registerSlopes();
/// Codes 10, 15, 17, 18 and 19: the see-saw, the balloon, the bone, the ball and the board.
void registerDynamicProps();
/// Code 6: the hive.
void registerHive();
/// Code 20 and "rainDrop": the rain cloud and its drops.
void registerRain();
/// "1dog" and "1boy": the characters placed with code 1.
void registerCharacters();
/// "bee".
void registerBee();
/// "line": the drawn line.
void registerLine();

}  // namespace play
