#pragma once
// The one place where a part's picture meets the renderer, so the skeleton code does not depend
// on how sprites are drawn.
#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"

namespace eng {

/// Gives `holder` (a part's ".pic" object, already placed at the picture's centre) the picture
/// of `part` at the part's size and sorting order.
void assignPicture(Object& holder, const PartData& part);

}  // namespace eng
