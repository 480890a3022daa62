// The loading scene: the meadow at sunrise with the dog under its line, the title, the honey bar
// with a bee riding its front, the privacy-terms panel and the privacy-policy page behind the
// panel's link.
#include "content/LoadingScene.h"


#include "content/ActivityOverlay.h"
#include "content/screens/menuKit.h"
#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/helpers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/btnSoundPlay.h"
#include "engine/core/files.h"
#include "game/screens/LoadUI.h"
#include "game/screens/Yszc.h"
#include "game/screens/screenFade.h"

namespace {

using menuui::kInk;
using menuui::label;

// The width-to-height ratio the layout is drawn for (750 / 1334).
constexpr float kLayoutRatio = 0.5622189f;
// How far the fill image runs inside the bar's track, in reference units.
constexpr float kFillWidth = 576;
constexpr float kPageFade = 0.2f;

eng::PicturePtr art(const std::string& name) {
    return eng::Picture::load("ui/loading/" + name);
}

eng::Object* decor(eng::Object* parent, const std::string& name, eng::Anchors anchors,
                   eng::Vec2 pos, eng::Vec2 size, eng::PicturePtr picture) {
    eng::Object* o = eng::uiPanel(parent, name, anchors, pos, size, std::move(picture));
    if (auto* img = o->get<eng::UiImage>()) img->raycastTarget = false;
    return o;
}

eng::Object* button(eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                    const std::string& artName, std::function<void()> onClick,
                    const std::string& caption) {
    eng::Object* o = eng::uiButton(parent, name, eng::anchor::center, pos, size, art(artName),
                                   std::move(onClick));
    // The click sound needs the main scene's sound manager; here only the squeeze shows.
    o->add<btnSoundPlay>().scaleChange = true;
    if (!caption.empty()) label(o, "label", eng::anchor::stretch, {0, 8}, {0, 0}, caption, 44);
    return o;
}

// The bar's caption and the bee riding the front of the fill follow the fill amount, whatever
// sets it.
class loadingBar : public eng::Component {
  public:
    eng::Ref<eng::UiImage> fill;
    eng::Ref<eng::UiText> caption;
    eng::Handle rider;

    void update() override {
        eng::UiImage* f = fill.get();
        if (!f) return;
        int percent = static_cast<int>(f->fillAmount * 100.0f + 0.5f);
        if (eng::UiText* t = caption.get()) t->text = "加载中… " + std::to_string(percent) + "%";
        if (eng::Object* bee = object().engine().resolve(rider))
            eng::rectOf(*bee).anchoredPosition.x = 12 + kFillWidth * f->fillAmount;
    }
};

// Fits the scroll area's content to the text once it has been laid out, so the page scrolls
// exactly to the last line.
class fitText : public eng::Component {
  public:
    eng::Ref<eng::UiText> text;
    eng::Ref<eng::ScrollRect> scroll;
    float margin = 40;

    void update() override {
        eng::UiText* t = text.get();
        eng::ScrollRect* s = scroll.get();
        eng::RectTransform* content = s ? s->content.get() : nullptr;
        if (!t || !content || t->renderedSize().y <= 0) return;
        float want = t->renderedSize().y + margin;
        if (content->sizeDelta.y == want) return;
        content->sizeDelta.y = want;
        s->clampContent();
    }
};

// A small up-and-down float, for the art that should feel alive while the player waits.
void bob(eng::Object* o, float rise, float seconds) {
    auto& rt = eng::rectOf(*o);
    eng::Vec2 rest = rt.anchoredPosition;
    eng::Sequence s;
    s.append(eng::anchorMoveTo(rt, {rest.x, rest.y + rise}, seconds))
        .append(eng::anchorMoveTo(rt, rest, seconds))
        .loops(-1)
        .owner(o->handle());
    eng::play(std::move(s));
}

void splash(eng::Object* root) {
    // The meadow comes in three bands: a picture as large as the whole screen is drawn with
    // its texture shifted in parts on the software renderer, smaller ones are not.
    eng::Object* bg = eng::uiPanel(root, "bg", eng::anchor::stretch, {0, 0}, {0, 0});
    const float cuts[] = {1334, 889, 444, 0};  // band edges, from the top, in layout units
    for (int i = 0; i < 3; ++i) {
        eng::Object* band = decor(bg, "band" + std::to_string(i + 1), eng::anchor::stretch, {0, 0},
                                  {0, 0}, art("bg_" + std::to_string(i + 1)));
        eng::rectOf(*band).set({0, cuts[i + 1] / 1334}, {1, cuts[i] / 1334}, {0, 0}, {0, 0});
    }
    eng::Object* title = label(root, "title", eng::anchor::top, {0, -130}, {700, 150}, "Buzzline",
                               112, {1.0f, 0.84f, 0.29f, 1}, 8);
    title->get<eng::UiText>()->shadowOffset = {0, -10};
    label(root, "subtitle", eng::anchor::top, {0, -230}, {600, 60}, "画一条线，保护小狗！", 40);
    decor(root, "hero", eng::anchor::center, {0, -60}, {560, 460}, art("hero"));
}

void progressBar(eng::Object* root, LoadUI& load) {
    // Above the strip along the bottom edge where the platform shows its banner.
    eng::Object* track =
        decor(root, "bar", eng::anchor::bottom, {0, 215}, {600, 72}, art("bar_track"));
    eng::Object* fill = decor(track, "prograss", eng::anchor::left, {12 + kFillWidth / 2, 3},
                              {kFillWidth, 46}, art("bar_fill"));
    auto* image = fill->get<eng::UiImage>();
    image->fillMethod = eng::FillMethod::Horizontal;
    image->fillAmount = 0;
    load.prograss = fill->handle();

    eng::Object* caption = label(track, "barText", eng::anchor::stretch, {0, 3}, {0, 0},
                                 "加载中… 0%", 30, {1, 1, 1, 1}, 4);
    eng::Object* rider =
        decor(track, "rider", eng::anchor::left, {12, 50}, {74, 68}, eng::Picture::load("bee_big"));
    eng::Object* tip =
        decor(root, "tip", eng::anchor::bottom, {0, 150}, {660, 56}, art("tip_pill"));
    label(tip, "text", eng::anchor::stretch, {0, 2}, {0, 0},
          "小提示：线画好后会落下来，替小狗挡住蜜蜂", 30, {1, 1, 1, 1}, 3);

    auto& bar = track->add<loadingBar>();
    bar.fill = image;
    bar.caption = caption->get<eng::UiText>();
    bar.rider = rider->handle();
}

// The privacy-policy page: hidden until the panel's link opens it; it fades like a dialog.
void policyPage(eng::Object* root) {
    eng::Object* page = eng::uiPanel(root, "yszc", eng::anchor::stretch, {0, 0}, {0, 0});
    page->add<Yszc>();
    eng::uiGroup(page, false);
    menuui::shade(page, 0.6f);
    decor(page, "paper", eng::anchor::center, {0, 30}, {680, 1090}, art("page"));
    eng::Object* ribbon =
        decor(page, "ribbon", eng::anchor::center, {0, 535}, {560, 130}, art("ribbon"));
    label(ribbon, "title", eng::anchor::stretch, {0, 14}, {-160, -40}, "隐私政策", 44);

    eng::Object* scroll =
        eng::uiScroll(page, "scroll", eng::anchor::center, {0, 50}, {560, 865}, 2400);
    eng::Object* content = scroll->find("content");
    eng::Object* body = label(content, "text", eng::anchor::stretch, {0, -10}, {0, -40},
                              privacyPolicyText(), 30, kInk, 0);
    auto* text = body->get<eng::UiText>();
    text->hAlign = eng::HAlign::Left;
    text->vAlign = eng::VAlign::Top;
    auto& fit = scroll->add<fitText>();
    fit.text = text;
    fit.scroll = scroll->get<eng::ScrollRect>();

    eng::Handle self = page->handle();
    auto close = [self] {
        if (eng::CanvasGroup* g = screenFade::groupOf(self)) screenFade::hide(*g, kPageFade, false);
    };
    button(page, "closeBtn", {292, 535}, {100, 104}, "btn_close", close, "");
    button(page, "okBtn", {0, -458}, {300, 116}, "btn_agree", close, "我知道了");
}

void consentPanel(eng::Object* root, LoadUI& load) {
    eng::Object* panel = eng::uiPanel(root, "ysxy", eng::anchor::stretch, {0, 0}, {0, 0});
    load.ysxy = panel->handle();
    // A light shade: the bar keeps showing under the panel while the player reads.
    menuui::shade(panel, 0.25f);
    decor(panel, "panel", eng::anchor::center, {0, 13}, {620, 680}, art("panel"));
    eng::Object* ribbon =
        decor(panel, "ribbon", eng::anchor::center, {0, 333}, {580, 136}, art("ribbon"));
    label(ribbon, "title", eng::anchor::stretch, {0, 16}, {-170, -40}, "用户协议与隐私政策", 40);

    // Broken by hand, so no line starts with a stop.
    eng::Object* body = label(panel, "text", eng::anchor::center, {0, 140}, {530, 250},
                              "欢迎来到 Buzzline！\n"
                              "我们非常重视您的个人信息和隐私\n"
                              "保护。游戏进度只保存在您的设备\n"
                              "上；在您同意之后，游戏才会启动\n"
                              "广告服务，并上报游戏统计和设备\n"
                              "标识。开始游戏前，请仔细阅读：",
                              31, kInk, 0);
    body->get<eng::UiText>()->hAlign = eng::HAlign::Left;
    body->get<eng::UiText>()->vAlign = eng::VAlign::Top;

    eng::Handle screen = root->handle();
    auto open = [screen] {
        eng::Object* r = eng::engine().resolve(screen);
        eng::Object* page = r ? r->find("yszc") : nullptr;
        if (auto* g = page ? page->get<eng::CanvasGroup>() : nullptr)
            screenFade::show(*g, kPageFade);
    };
    eng::Object* link =
        eng::uiButton(panel, "link", eng::anchor::center, {0, -45}, {380, 80}, art("link"), open);
    link->add<btnSoundPlay>().scaleChange = true;
    label(link, "text", eng::anchor::stretch, {0, 4}, {0, 0}, "《隐私政策》", 36,
          {0.17f, 0.48f, 0.75f, 1}, 0);

    eng::Object* note =
        label(panel, "note", eng::anchor::center, {0, -135}, {530, 80},
              "点击“同意”即表示您已阅读并同意\n全部条款；点击“不同意”将退出游戏。", 28, kInk, 0);
    note->get<eng::UiText>()->hAlign = eng::HAlign::Left;

    eng::Ref<LoadUI> self(&load);
    button(
        panel, "disagreeBtn", {-145, -235}, {250, 108}, "btn_disagree",
        [self] {
            if (LoadUI* l = self.get()) l->DisAgreeBtnClick();
        },
        "不同意");
    button(
        panel, "agreeBtn", {145, -235}, {250, 108}, "btn_agree",
        [self] {
            if (LoadUI* l = self.get()) l->AgreeBtnClick();
        },
        "同意");
}

}  // namespace

std::string privacyPolicyText() {
    std::string path = eng::dataDir() + "/Data/privacy.txt";
    std::optional<std::string> text = eng::readFile(path);
    if (!text) eng::Log::error("Cannot read " + path);
    return text.value_or("");
}

void LoadingScene_build(eng::SceneBuild& build) {
    build.step([] {
        eng::Engine& e = eng::engine();
        float ratio = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
        // As the main scene adapts: a narrow screen keeps the full width, a wide one the height.
        eng::Object* canvas = eng::uiCanvas("Canvas", ratio < kLayoutRatio ? 0.0f : 1.0f);

        eng::Object* root = eng::uiPanel(canvas, "LoadUI", eng::anchor::stretch, {0, 0}, {0, 0});
        auto& load = root->add<LoadUI>();
        splash(root);
        progressBar(root, load);
        consentPanel(root, load);
        // The page lies over the panel: it is made after it.
        policyPage(root);
        // What the platform shows (its banner, here) lies over the whole game, this scene too.
        buildActivityOverlay();
        bob(root->find("hero"), 14, 1.2f);
        // Consent given in an earlier run: the panel is left out of the picture from the start.
        if (eng::Object* panel = e.resolve(load.ysxy);
            panel && eng::prefs().getInt("IsAgree", 0) == 1)
            panel->setActive(false);
    });
}
