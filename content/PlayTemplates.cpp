/*
 * Registers the play's templates in eight groups, lists the prop names in code order and switches
 * off two collision layer pairs.
 */
#include "content/PlayTemplates.h"

#include "content/templates/families.h"
#include "engine/physics/physics.h"

void registerPlayTemplates() {
    play::registerStaticProps();
    play::registerSlopes();
    play::registerDynamicProps();
    play::registerHive();
    play::registerRain();
    play::registerCharacters();
    play::registerBee();
    play::registerLine();
}

std::vector<std::string> propTemplateNames() {
    // The position carries the code, so code 6 reads index 5, "6hive". Inserting or moving a name
    // shifts the codes after it.
    return {"1dog",      "2block",  "3wall",    "4water",  "5glass",   "6hive",  "7lava",
            "8slope",    "9trap",   "10seesaw", "11wedge", "12spikes", "13ice",  "14plank",
            "15balloon", "16stone", "17bone",   "18ball",  "19box",    "20cloud"};
}

void applyPlayLayerRules(eng::Physics& physics) {
    physics.setLayerCollision("Bee", "Hive", false);
    physics.setLayerCollision("rain", "rain", false);
}
