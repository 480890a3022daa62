/*
 * Shows and hides the hint picture over a running round. Opening clears the round's gameIng flag,
 * fades the panel in and takes the level's picture from the atlas of the current pack; closing
 * sets the flag again and fades out. Each atlas is read on first use and kept, and the banner is
 * switched on and off with the panel.
 */
#include "game/screens/TipUI.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/services/Platform_SDK.h"

const eng::SpriteAtlas& TipAtlas::get() {
    if (atlas) return *atlas;
    std::filesystem::path dir = std::filesystem::path(eng::Picture::dataDir()) / "art" / folder;
    std::error_code ec;
    // With an error code, a failed lookup returns false instead of throwing.
    if (std::filesystem::is_directory(dir, ec)) {
        atlas = eng::SpriteAtlas::fromFolder(folder);
    } else {
        // The level tool renders these; a build without them still plays, just without hints.
        eng::Log::info("No hint pictures in " + dir.string());
        // The empty atlas is stored too, so the folder is looked for only once.
        atlas.emplace(folder);
    }
    return *atlas;
}

std::string TipUI::tipFolder(int checkType) {
    return "tips/" + std::to_string(checkType);
}

void TipUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->TipUI = this;
}

eng::CanvasGroup* TipUI::group() const {
    return object().get<eng::CanvasGroup>();
}

void TipUI::showTipUI() {
    GameCentre* gc = GameCentre::instance.get();
    BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
    if (bm) bm->gameIng = false;

    if (eng::CanvasGroup* g = group()) {
        // The fade ends 0.2 s later, so the callback checks through this reference that the group
        // still exists. Input is enabled only then, not on a half-visible panel.
        eng::Ref<eng::CanvasGroup> gr(g);
        eng::play(eng::Sequence()
                      .append(eng::fadeTo(*g, 1, 0.2f))
                      .owner(object().handle())
                      .onComplete([gr] {
                          if (eng::CanvasGroup* c = gr.get())
                              c->interactable = c->blocksRaycasts = true;
                      }));
    }

    TipAtlas* pack = nullptr;
    switch (DataManager::checkType) {
        case 0:
            pack = &tipAtlas_dog;
            break;
        case 1:
            pack = &tipAtlas_dog_bee;
            break;
        case 2:
            pack = &tipAtlas_dog_had;
            break;
        default:
            break;
    }
    eng::Object* picObj = eng::engine().resolve(tipPic);
    eng::UiImage* img = picObj ? picObj->get<eng::UiImage>() : nullptr;
    // An unknown pack leaves the image as it was.
    if (pack && img) {
        // Pictures are looked up by level number; without a round the name is "0".
        const std::string name = std::to_string(bm ? bm->theCheck : 0);
        const eng::SpriteAtlas& atlas = pack->get();
        // A missing picture is logged by the atlas; the frame then stays empty rather than
        // showing another level's solution.
        img->picture = atlas.get(name);
        img->enabled = img->picture != nullptr;
    }

    Platform_SDK::Instance()->ShowBanner(true);
}

void TipUI::hideTipUI() {
    GameCentre* gc = GameCentre::instance.get();
    if (BattleManager* bm = gc ? gc->battle_M.get() : nullptr) bm->gameIng = true;
    if (eng::CanvasGroup* g = group()) {
        // Input goes off before the fade, so a fading panel no longer takes presses.
        g->interactable = g->blocksRaycasts = false;
        eng::play(eng::Sequence().append(eng::fadeTo(*g, 0, 0.1f)).owner(object().handle()));
    }
    Platform_SDK::Instance()->ShowBanner(false);
}
