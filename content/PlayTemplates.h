#pragma once
// The templates of the play: every level prop by its code, the two characters, the bee, the
// drawn line and the rain drop. data/README.md describes the catalogue for level design.
#include <string>
#include <vector>

namespace eng {
class Physics;
}

/// Registers every play template with eng::Templates (again replaces them).
void registerPlayTemplates();

/// The prop template of every code, at index code - 1 (index 0 holds the dog; the round
/// controller puts the character of the build there when it starts).
std::vector<std::string> propTemplateNames();

/// The layer pairs of the play that never collide: bees pass through hives (a bee is born
/// inside its hive, which some levels make solid) and rain drops through each other.
void applyPlayLayerRules(eng::Physics& physics);
