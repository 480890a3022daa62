#pragma once
// Marks the privacy-policy page of the loading scene. The page's text and its buttons are scene
// content; nothing here runs.
#include "engine/core/engine.h"

class Yszc : public eng::Component {};
