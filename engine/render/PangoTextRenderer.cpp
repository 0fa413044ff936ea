/*
 * Lays out text with Pango, paints it with Cairo and hands the pixels over as straight RGBA.
 * Measuring and rasterizing both go through makeStyledLayout() and layoutBox(), so they work from
 * the same content size and text offset. Every layout comes from makeLayout(), which resolves the
 * font name first; the ellipsis search uses it too, through lineWidth(). The font map and context
 * last as long as the renderer and are shared by its layouts, while a layout lives for one public
 * call and is unreferenced by the method that asked for it.
 */
#include "engine/render/PangoTextRenderer.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include <vector>
#include "engine/core/AlphaBlur.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 24;
const char* const kEllipsis = "\xE2\x80\xA6";   // "…"

// The negated comparison also catches NaN, so zero, negative, NaN and infinite sizes all become
// 24. A finite 5000 is capped at 1000 instead.
float saneFontSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return kDefaultFontSize;
    return std::min(size, 1000.0f);
}

// Pango refuses invalid UTF-8 as a whole; keep the valid parts instead.
std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    // GLib returns a new buffer with the invalid bytes replaced by U+FFFD; it is copied into the
    // string and must be released with g_free.
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(fixed);
    g_free(fixed);
    return result;
}

PangoAlignment pangoAlignment(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::CENTER: return PANGO_ALIGN_CENTER;
        case TextHAlignment::RIGHT: return PANGO_ALIGN_RIGHT;
        case TextHAlignment::LEFT: break;
    }
    return PANGO_ALIGN_LEFT;
}

// Cairo keeps premultiplied ARGB in native-endian words; Texture2D wants
// straight RGBA bytes.
void toStraightRgba(cairo_surface_t* surface, Image& out) {
    // Pending drawing has to reach the memory before the bytes are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* dst = out.rgba.data();
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which Cairo chooses and which may be larger than w * 4; the
        // output rows are tightly packed.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x, dst += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Undoes the premultiplication, rounding to nearest: colour 64 at alpha 128 gives (64
            // * 255 + 64) / 128 = 128. Alpha 0 yields 0, which avoids dividing by zero, and the
            // cap keeps the result within a byte.
            auto un = [a](uint32_t c) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
            dst[0] = un((p >> 16) & 0xff);
            dst[1] = un((p >> 8) & 0xff);
            dst[2] = un(p & 0xff);
            dst[3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace

// Where the text sits: the content size, and the offset at which the layout
// is drawn inside it.
struct PangoTextRenderer::Box {
    Size size;
    float textX = 0;
    float textY = 0;
};

PangoTextRenderer::PangoTextRenderer() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    // Unhinted metrics keep widths proportional to the font size, so a text
    // measured for cutting is as wide when drawn.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
}

PangoTextRenderer::~PangoTextRenderer() {
    if (context_) g_object_unref(context_);
    if (fontMap_) g_object_unref(fontMap_);
}

PangoLayout* PangoTextRenderer::makeLayout(const std::string& text, const std::string& font, float fontSize) {
    FontFace face = fonts_.resolve(font);
    // Asked after resolve(), so fonts registered up to that point are usable by the layout built
    // below.
    if (fonts_.takeFontsChanged() && PANGO_IS_FC_FONT_MAP(fontMap_)) {
        // A font file was registered with fontconfig: let Pango see it.
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
        // Makes layouts that use this context compute themselves again instead of keeping results
        // from the old font set.
        pango_context_changed(context_);
    }
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, so no screen resolution scales it: 24 becomes 24 * 1024
    // = 24576 Pango units.
    pango_font_description_set_absolute_size(desc, saneFontSize(fontSize) * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    const std::string valid = validUtf8(text);
    // Pango copies the text, so the local string may go out of scope while the layout lives on.
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    return layout;
}

PangoLayout* PangoTextRenderer::makeStyledLayout(const TextStyle& style) {
    PangoLayout* layout = makeLayout(style.text, style.font, style.fontSize);
    // Without a box width the layout keeps Pango's default of no wrapping, and lines break only at
    // paragraph separators in the text.
    if (style.dimensions.width > 0) {
        // Wider than any raster wraps nowhere anyway; the cap keeps Pango's int in range.
        const float width = std::min(style.dimensions.width, static_cast<float>(kMaxRasterSide));
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        // Breaks between words where possible, and inside a word only when it is too long for a
        // line by itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, pangoAlignment(style.hAlignment));
    return layout;
}

PangoTextRenderer::Box PangoTextRenderer::layoutBox(PangoLayout* layout, const TextStyle& style) {
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    Box box;
    const bool boxWidth = style.dimensions.width > 0;
    const bool boxHeight = style.dimensions.height > 0;
    box.size.width = boxWidth ? style.dimensions.width : static_cast<float>(logical.width);
    box.size.height = boxHeight ? style.dimensions.height : static_cast<float>(logical.height);
    // With a box width Pango aligns the lines inside it; without one the
    // logical box starts the raster.
    box.textX = boxWidth ? 0.0f : static_cast<float>(-logical.x);
    // Negative when the text is taller than its box. For a box of 100 and text of 40 the spare is
    // 60, so centred text starts at 30 and bottom text at 60; for a box of 30 the spare is -10 and
    // centred text starts at -5, overflowing evenly above and below.
    float spare = box.size.height - static_cast<float>(logical.height);
    float v = style.vAlignment == TextVAlignment::CENTER   ? spare / 2
              : style.vAlignment == TextVAlignment::BOTTOM ? spare
                                                           : 0.0f;
    // Rounded so that vertical alignment never puts the text between pixels, which would blur it.
    box.textY = std::round(v) - static_cast<float>(logical.y);
    return box;
}

Size PangoTextRenderer::measure(const TextStyle& style) {
    // With both sides fixed the text cannot change the answer, so no layout is built and the
    // dimensions return unrounded.
    if (style.dimensions.width > 0 && style.dimensions.height > 0) return style.dimensions;
    PangoLayout* layout = makeStyledLayout(style);
    Box box = layoutBox(layout, style);
    g_object_unref(layout);
    return {std::ceil(box.size.width), std::ceil(box.size.height)};
}

bool PangoTextRenderer::rasterize(const TextStyle& style, Image& out) {
    // Reset first, so that a false return leaves an empty image and not the caller's old pixels.
    out = Image{};
    if (style.text.empty()) return false;
    PangoLayout* layout = makeStyledLayout(style);
    Box box = layoutBox(layout, style);
    const float dx = style.shadow ? style.shadowOffset.width : 0;
    const float dy = style.shadow ? -style.shadowOffset.height : 0;   // y up -> y down
    const int blur = style.shadow ? std::clamp(style.shadowBlur, 0, 64) : 0;
    // The larger offset plus the blur radius, used on all four sides: offsets 3 and -4 with blur 2
    // give 4 + 2 = 6, so a 100 x 40 box asks for 112 x 52.
    const int pad = style.shadow ? static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))) + blur : 0;
    const int w = TextRenderer::rasterSide(box.size.width + 2.0f * static_cast<float>(pad));
    const int h = TextRenderer::rasterSide(box.size.height + 2.0f * static_cast<float>(pad));
    if (w <= 0 || h <= 0) {
        g_object_unref(layout);
        return false;
    }
    const double x = box.textX + static_cast<float>(pad);
    const double y = box.textY + static_cast<float>(pad);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // A fully transparent shadow is not drawn, but its margin stays, so the raster size does not
    // depend on the shadow's alpha.
    if (style.shadow && style.shadowColor.a > 0) {
        // The shadow is drawn as coverage only; its colour is applied when the blurred mask is
        // painted.
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* mcr = cairo_create(mask);
        cairo_move_to(mcr, x + dx, y + dy);
        pango_cairo_show_layout(mcr, layout);
        cairo_destroy(mcr);
        // The blur edits the mask's bytes behind Cairo's back, so the surface is flushed before it
        // and marked dirty after it.
        cairo_surface_flush(mask);
        AlphaBlur::blur(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), blur);
        cairo_surface_mark_dirty(mask);
        const Color4B& c = style.shadowColor;
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_surface_destroy(mask);
    }
    // Painted after the shadow so that the glyphs cover it.
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    g_object_unref(layout);

    toStraightRgba(surface, out);
    cairo_surface_destroy(surface);
    return true;
}

float PangoTextRenderer::lineWidth(const std::string& text, const std::string& font, float fontSize) {
    PangoLayout* layout = makeLayout(text, font, fontSize);
    // Keeps line breaks in the text from starting new lines, so the width is that of everything on
    // one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoRectangle logical;
    // Pango units keep the fraction that pixel extents would round away: 102912 / 1024 is 100.5
    // pixels.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<float>(logical.width) / PANGO_SCALE;
}

std::string PangoTextRenderer::cutWithEllipsis(const std::string& rawText, const std::string& font,
                                               float fontSize, float width) {
    // Repaired before cutting, because g_utf8_next_char needs valid input and the byte offsets
    // must refer to the string that is cut.
    const std::string text = validUtf8(rawText);
    if (text.empty() || lineWidth(text, font, fontSize) <= width) return text;
    // Character boundaries, so a cut never splits a UTF-8 sequence.
    std::vector<size_t> ends;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        // Each entry is the byte offset just past one character: characters of 1, 2 and 3 bytes
        // give 1, 3, 6.
        ends.push_back(static_cast<size_t>(g_utf8_next_char(p) - text.c_str()));
    }
    // Builds the result for a number of characters, not bytes. Blanks at the cut are dropped, so
    // "Hello " becomes "Hello…"; zero characters gives the ellipsis alone.
    auto candidate = [&](size_t chars) {
        std::string kept = text.substr(0, chars ? ends[chars - 1] : 0);
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\n')) kept.pop_back();
        return kept + kEllipsis;
    };
    // The longest prefix that fits with the ellipsis; widths grow with the
    // prefix, so a binary search finds it.
    size_t lo = 0, hi = ends.size() - 1;
    // When even the ellipsis is too wide the result is empty. Passing this check also establishes
    // what the loop relies on: candidate(lo) fits.
    if (lineWidth(candidate(0), font, fontSize) > width) return "";
    while (lo < hi) {
        // Rounds up so that the range always shrinks: with lo 3 and hi 4, rounding down would try
        // 3 again and never end.
        size_t mid = (lo + hi + 1) / 2;
        if (lineWidth(candidate(mid), font, fontSize) <= width) lo = mid;
        else hi = mid - 1;
    }
    return candidate(lo);
}

FontFace PangoTextRenderer::loadedFace(const std::string& font) {
    PangoLayout* layout = makeLayout("A", font, kDefaultFontSize);
    // The description belongs to the layout, so the layout is released only after the font has
    // been loaded from it.
    const PangoFontDescription* wanted = pango_layout_get_font_description(layout);
    PangoFont* loaded = pango_font_map_load_font(fontMap_, context_, wanted);
    FontFace face;
    if (loaded) {
        PangoFontDescription* desc = pango_font_describe(loaded);
        const char* family = pango_font_description_get_family(desc);
        face.family = family ? family : "";
        // Weights heavier than bold count as bold too, and below, oblique counts as italic. If no
        // font loads, the face keeps its default values.
        face.bold = pango_font_description_get_weight(desc) >= PANGO_WEIGHT_BOLD;
        face.italic = pango_font_description_get_style(desc) != PANGO_STYLE_NORMAL;
        pango_font_description_free(desc);
        g_object_unref(loaded);
    }
    g_object_unref(layout);
    return face;
}

}  // namespace engine
