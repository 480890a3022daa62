#include "engine/ui/text_render.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

struct Layer {
    SDL_Surface* surface;  // RGBA32
    int x, y;
};

SDL_Surface* renderLine(TTF_Font* font, const TextLook& look, Rgba c, int outline, int wrap) {
    TTF_SetFontOutline(font, outline);
    SDL_Color col{c.r, c.g, c.b, 255};
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, look.text.c_str(), col, static_cast<Uint32>(wrap));
    TTF_SetFontOutline(font, 0);
    if (!s) {
        Log::error("Text '" + look.text + "' cannot be rendered: " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba && c.a != 255) {
        // Shadows may be see-through: scale the coverage by the colour's alpha.
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                row[x * 4 + 3] = static_cast<uint8_t>(row[x * 4 + 3] * c.a / 255);
        }
    }
    return rgba;
}

// Porter-Duff "over" with straight alpha: SDL's blit darkens soft edges on a transparent target.
void over(SDL_Surface* dst, const Layer& l) {
    for (int y = 0; y < l.surface->h; ++y) {
        const auto* src = static_cast<const uint8_t*>(l.surface->pixels) + y * l.surface->pitch;
        auto* out = static_cast<uint8_t*>(dst->pixels) + (y + l.y) * dst->pitch + l.x * 4;
        for (int x = 0; x < l.surface->w; ++x, src += 4, out += 4) {
            float sa = src[3] / 255.0f, da = out[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>((src[k] * sa + out[k] * da * (1 - sa)) / oa + 0.5f);
            out[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
        }
    }
}

int wrapAlign(HAlign a) {
    switch (a) {
        case HAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

RenderedText renderText(Renderer& r, const TextLook& look) {
    RenderedText out;
    if (look.text.empty()) return out;
    TTF_Font* font = r.font(look.pixelSize);
    if (!font) return out;
    // The font is shared with world text, which expects the default line alignment.
    TTF_SetFontWrappedAlign(font, wrapAlign(look.align));
    int o = std::max(0, look.outline);
    bool shadow = look.shadowX != 0 || look.shadowY != 0;
    Rgba body = look.colour;
    body.a = 255;

    // A wrapped render is as wide as the wrap width; text that fits on one line renders
    // unwrapped so its picture hugs the glyphs and the label lines it up itself.
    int wrap = std::max(0, look.wrapWidth);
    int w = 0, h = 0;
    if (wrap > 0 && look.text.find('\n') == std::string::npos &&
        TTF_SizeUTF8(font, look.text.c_str(), &w, &h) == 0 && w <= wrap)
        wrap = 0;

    std::vector<Layer> layers;
    // The outlined render is `o` pixels larger on every side; the body sits inside it.
    if (shadow)
        layers.push_back(
            {renderLine(font, look, look.shadowColour, o, wrap), look.shadowX, look.shadowY});
    if (o > 0) layers.push_back({renderLine(font, look, look.outlineColour, o, wrap), 0, 0});
    layers.push_back({renderLine(font, look, body, 0, wrap), o, o});
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);

    bool ok = std::all_of(layers.begin(), layers.end(), [](const Layer& l) { return l.surface; });
    if (ok) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const Layer& l : layers) {
            x0 = std::min(x0, l.x);
            y0 = std::min(y0, l.y);
            x1 = std::max(x1, l.x + l.surface->w);
            y1 = std::max(y1, l.y + l.surface->h);
        }
        const Layer& b = layers.back();
        out.bodyX = b.x - x0;
        out.bodyY = b.y - y0;
        out.bodyWidth = b.surface->w;
        out.bodyHeight = b.surface->h;
        if (layers.size() == 1) {
            out.image = Image::adopt(b.surface);  // takes the surface
            layers.clear();
        } else if (SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32,
                                                                        SDL_PIXELFORMAT_RGBA32)) {
            SDL_FillRect(canvas, nullptr, 0);
            for (Layer& l : layers) over(canvas, {l.surface, l.x - x0, l.y - y0});
            out.image = Image::adopt(canvas);
        }
    }
    for (Layer& l : layers)
        if (l.surface) SDL_FreeSurface(l.surface);
    return out;
}

}  // namespace eng
