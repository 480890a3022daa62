// The main menu: the counters along the top, the title over the meadow, one big button per pack,
// the key video, the sound switch and the home-screen shortcut; over it the pack-unlock dialog
// and the consent panel.
#include "game/screens/mainUI.h"

#include "content/screens/menuKit.h"
#include "content/screens/menuScreens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/breathBtn.h"
#include "game/core/DataManager.h"

namespace {

using namespace menuui;

// Shows a pack button's lock while the pack waits for its unlock video.
class packLock : public eng::Component {
  public:
    // Index into DataManager::checkUnlock; packButton overwrites the default.
    int pack = 1;
    void update() override {
        // The size test comes first, so a pack beyond the end of the list counts as locked and is
        // never read. With two entries in the list, pack 2 is locked without a lookup, while pack
        // 1 is open only if its entry is exactly 1.
        bool locked = pack >= static_cast<int>(DataManager::checkUnlock.size()) ||
                      DataManager::checkUnlock[static_cast<size_t>(pack)] != 1;
        // Only the children are switched. The panel that carries this component stays active, so
        // the lock can come back if the state changes.
        for (eng::Object* ch : object().children()) ch->setActive(locked);
    }
};

// Makes a pill with an icon and a "num" label that starts at "0". Callers find the label by that
// name, so renaming it breaks them.
eng::Object* counter(eng::Object* root, const std::string& name, eng::Vec2 pos, float width,
                     const std::string& icon) {
    eng::Object* pill = decor(root, name, eng::anchor::topLeft, pos, {width, 78}, "pill");
    decor(pill, "icon", eng::anchor::left, {20, 2}, {84, 84}, icon);
    label(pill, "num", eng::anchor::stretch, {20, 4}, {-110, 0}, "0", 40);
    return pill;
}

// Makes one of the large start buttons. `start` is a pointer to a mainUI method, which lets the
// packs share this code and differ only in the method called. The handler goes through a reference
// that turns null with the menu, so a late press is ignored.
void packButton(eng::Object* root, mainUI& menu, const std::string& name, float y,
                const std::string& artName, const std::string& caption, const std::string& icon,
                int pack, void (mainUI::*start)()) {
    eng::Ref<mainUI> self(&menu);
    eng::Object* b = button(
        root, name, eng::anchor::center, {0, y}, {470, 150}, artName,
        [self, start] {
            if (mainUI* m = self.get()) (m->*start)();
        },
        caption, 50);
    // The caption is found by the child name "label", which is relied on here without a test, so a
    // pack button needs a caption.
    if (auto* t = b->find("label")->get<eng::UiText>()) t->hAlign = eng::HAlign::Center;
    // Moves the caption right of centre to make room for the icon at the left end.
    eng::rectOf(*b->find("label")).anchoredPosition = {24, 8};
    decor(b, "icon", eng::anchor::left, {78, 10}, {96, 96}, icon);
    // Pack 0 gets no lock at all; the others get a panel whose contents follow the unlock list.
    if (pack == 0) return;
    eng::Object* lock = eng::uiPanel(b, "lock", eng::anchor::stretch, {0, 0}, {0, 0});
    decor(lock, "lockIcon", eng::anchor::right, {-50, 14}, {64, 72}, "icon_lock");
    lock->add<packLock>().pack = pack;
}

// Builds the dialog that offers a video for a locked pack. It has a canvas group of its own,
// separate from the menu's, so it can be shown and hidden while the menu stays up.
void unlockDialog(eng::Object* root, mainUI& menu) {
    eng::Object* frame = eng::uiPanel(root, "unLockFrame", eng::anchor::stretch, {0, 0}, {0, 0});
    // Starts the dialog hidden; mainUI reaches it later through the handle stored next.
    eng::uiGroup(frame, false);
    menu.unLockFrame = frame->handle();
    // The shade is made before the panel so that it dims the menu behind and not the dialog
    // itself.
    shade(frame, 0.6f);
    decor(frame, "panel", eng::anchor::center, {0, -10}, {600, 660}, "panel");
    eng::Object* ribbon =
        decor(frame, "ribbon", eng::anchor::center, {0, 300}, {600, 140}, "ribbon");
    label(ribbon, "title", eng::anchor::stretch, {0, 16}, {-160, -40}, "解锁新模式", 48);
    decor(frame, "lockIcon", eng::anchor::center, {0, 120}, {150, 166}, "icon_lock");
    label(frame, "text", eng::anchor::center, {0, -40}, {480, 130},
          "观看一段视频\n即可永久解锁这个模式", 38, kInk, 0);
    eng::Ref<mainUI> self(&menu);
    eng::Object* video = button(
        frame, "videoBtn", eng::anchor::center, {0, -200}, {400, 130}, "btn_green",
        [self] {
            if (mainUI* m = self.get()) m->videoUnlcokCheckType();
        },
        "免费解锁", 46);
    // Shifts the caption right so that it clears the video icon placed at the left end.
    eng::rectOf(*video->find("label")).anchoredPosition = {40, 6};
    decor(video, "video", eng::anchor::left, {72, 8}, {88, 62}, "icon_video");
    video->add<breathBtn>();
    button(frame, "closeBtn", eng::anchor::center, {262, 300}, {96, 96}, "icon_close", [self] {
        if (mainUI* m = self.get()) m->hideUnlockFrame();
    });
}

// Builds the consent panel over the whole menu. Unlike the unlock dialog it gets no canvas group
// and is not switched off here, so it is up from the start until code acts on the handle in
// menu.ysxy.
void consentPanel(eng::Object* root, mainUI& menu) {
    eng::Object* panel = eng::uiPanel(root, "ysxy", eng::anchor::stretch, {0, 0}, {0, 0});
    menu.ysxy = panel->handle();
    shade(panel, 0.7f);
    decor(panel, "panel", eng::anchor::center, {0, 0}, {640, 900}, "panel");
    eng::Object* ribbon =
        decor(panel, "ribbon", eng::anchor::center, {0, 400}, {640, 150}, "ribbon");
    label(ribbon, "title", eng::anchor::stretch, {0, 18}, {-170, -40}, "用户协议与隐私政策", 40);
    eng::Object* body = label(
        panel, "text", eng::anchor::center, {0, 40}, {520, 520},
        "欢迎来到 Buzzline！\n\n我们非常重视您的个人信息和隐私保护。在您开始游戏之前，请仔细阅读"
        "《用户协议》与《隐私政策》。\n\n为了向您提供广告和奖励视频服务，需要在您同意后初始化广告"
        "服务。\n\n点击“同意”即表示您已阅读并同意全部条款。",
        32, kInk, 0);
    // Several paragraphs read better from the top left corner, so both alignments set by the label
    // helper are replaced.
    body->get<eng::UiText>()->hAlign = eng::HAlign::Left;
    body->get<eng::UiText>()->vAlign = eng::VAlign::Top;
    eng::Ref<mainUI> self(&menu);
    button(
        panel, "disagreeBtn", eng::anchor::center, {-140, -330}, {240, 110}, "btn_brown",
        [self] {
            if (mainUI* m = self.get()) m->DisAgreeBtnClick();
        },
        "不同意", 42);
    button(
        panel, "agreeBtn", eng::anchor::center, {140, -330}, {240, 110}, "btn_green",
        [self] {
            if (mainUI* m = self.get()) m->AgreeBtnClick();
        },
        "同意", 42);
}

}  // namespace

// Builds the menu from back to front: the backdrop first, then the counters, side buttons, title,
// pack buttons and tip line, and the two overlays last. The mainUI component is added before them
// because the handlers capture a reference to it and the helpers store handles in it.
void buildMainUI(eng::Object* canvas) {
    eng::Object* root = screenRoot(canvas, "mainUI", true);
    auto& menu = root->add<mainUI>();
    eng::Ref<mainUI> self(&menu);

    eng::uiPanel(root, "bg", eng::anchor::stretch, {0, 0}, {0, 0}, art("bg"));

    // The counters along the top; the key video sits on the key counter's right end.
    eng::Object* keys = counter(root, "keyTop", {130, -80}, 210, "icon_key");
    menu.keyTop = keys->handle();
    eng::Object* power = counter(root, "powerTop", {465, -80}, 270, "icon_heart");
    menu.powerTop = power->handle();
    // Replaces the number's rect from counter(): its inset grows from 110 to 150 and its x moves
    // from 20 to -15. In this 270 wide pill the number shrinks from 160 to 120 and shifts left,
    // leaving the right end to the time label added next.
    eng::rectOf(*power->find("num")).set({0, 0}, {1, 1}, {-15, 4}, {-150, 0});
    label(power, "time", eng::anchor::right, {-58, 2}, {100, 44}, "", 30, {1.0f, 0.88f, 0.45f, 1},
          3);
    // A child of the root and not of the pill, so moving the key counter means moving this button
    // as well.
    button(root, "keyVideoBtn", eng::anchor::topLeft, {262, -80}, {84, 60}, "icon_video", [self] {
        if (mainUI* m = self.get()) m->videoGetKey();
    });

    eng::Object* voice = button(root, "voiceBtn", eng::anchor::topRight, {-70, -80}, {104, 104},
                                "round_yellow", [self] {
                                    if (mainUI* m = self.get()) m->changeVoice();
                                });
    decor(voice, "icon", eng::anchor::center, {0, 2}, {66, 66}, "icon_sound");
    // Lies over the sound icon because it is made after it. Both start active here.
    decor(voice, "mute", eng::anchor::center, {0, 2}, {82, 82}, "mark_mute");
    menu.voiceBtn = voice->handle();

    eng::Object* desk = button(root, "addDeskBtn", eng::anchor::topRight, {-70, -210}, {104, 104},
                               "round_green", [self] {
                                   if (mainUI* m = self.get()) m->AddDeskTop();
                               });
    decor(desk, "icon", eng::anchor::center, {0, 2}, {70, 70}, "icon_home");
    // Hangs from the shortcut button, so it disappears together with it.
    eng::Object* bubble =
        decor(desk, "bubble", eng::anchor::center, {-170, -6}, {220, 110}, "bubble");
    label(bubble, "text", eng::anchor::stretch, {0, 10}, {-20, -30}, "+3 钥匙", 34, kInk, 0);
    bubble->add<breathBtn>();
    menu.addDeskBtn = desk->handle();

    // The title over the meadow.
    eng::Object* title = label(root, "title", eng::anchor::center, {0, 330}, {700, 170}, "Buzzline",
                               128, {1.0f, 0.84f, 0.29f, 1}, 9);
    title->get<eng::UiText>()->shadowOffset = {0, -12};
    label(root, "subtitle", eng::anchor::center, {0, 210}, {600, 60}, "画一条线，保护小狗！", 40);
    // Play art on the menu: a bee over the title and its hive down in the grass.
    eng::uiPanel(root, "bee", eng::anchor::center, {-250, 470}, {120, 110},
                 eng::Picture::load("bee_big"))
        ->get<eng::UiImage>()
        ->raycastTarget = false;
    // This art is loaded by its plain name and not through art(), which would put the menu prefix
    // in front. With raycastTarget off, the picture does not take presses.
    eng::uiPanel(root, "hive", eng::anchor::bottom, {300, 150}, {110, 120},
                 eng::Picture::load("hive"))
        ->get<eng::UiImage>()
        ->raycastTarget = false;

    // The last number is the pack's index in the unlock list, and 0 means no lock. The three
    // buttons sit 180 apart, at -20, -200 and -380, which leaves a gap of 30 between buttons 150
    // high.
    packButton(root, menu, "startBtn", -20, "btn_yellow", "开始游戏", "icon_play", 0,
               &mainUI::startGame);
    // packButton returns nothing, so the button is found again by name to give it the breathing
    // effect.
    root->find("startBtn")->add<breathBtn>();
    packButton(root, menu, "beeBtn", -200, "btn_blue", "蜜蜂模式", "icon_bee", 1,
               &mainUI::startBeeGame);
    packButton(root, menu, "headBtn", -380, "btn_green", "骨头模式", "icon_bone", 2,
               &mainUI::startHeadGame);

    eng::Object* tip =
        label(root, "tipF", eng::anchor::bottom, {0, 90}, {700, 120}, "", 24, {1, 1, 1, 1}, 2);
    tip->get<eng::UiText>()->vAlign = eng::VAlign::Top;
    // Starts empty; the screen gets the text component itself to write into.
    menu.tipF = tip->get<eng::UiText>();

    // These two must stay last: later children lie over earlier ones, and the consent panel has to
    // cover the unlock dialog as well as the menu.
    unlockDialog(root, menu);
    consentPanel(root, menu);
}
