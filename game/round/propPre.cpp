/*
 * Gives initProp an empty body, so the prop text is ignored.
 */
#include "game/round/propPre.h"

void propPre::initProp(const std::string& /*str*/) {}
