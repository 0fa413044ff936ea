/*
 * Turns a text into lines of placed glyphs. The constructor splits it into paragraphs;
 * layParagraph picks a face for each character, shapes each run of one face with HarfBuzz and
 * looks for line ends; addLine then places the glyphs of one line and adds its size to the totals.
 * Shaped carries the result between the last two, indexed by character, so that lines can be cut
 * without shaping again. Sums stay in whole font units until they are stored as float pixels.
 */
#include "engine/portable/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// A float, so that dividing by it keeps the fraction of a pixel.
constexpr float kUnit = FontFile::kUnitsPerPixel;

// Glyph positions in whole pixels, as the desktop's text stack places them:
// sharper glyphs, and the same widths under both renderers.
int roundToPixel(int units) { return (units + FontFile::kUnitsPerPixel / 2) & ~(FontFile::kUnitsPerPixel - 1); }

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// Characters that belong to the one before them: joiners, variation
// selectors, combining marks, emoji modifiers and tags.
bool joinsPrevious(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x0300 && c <= 0x036F) || c == 0x20E3 ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A character followed by U+FE0F asks for its emoji form, so U+2764 counts as emoji only with that
// selector after it.
bool isEmoji(char32_t c, char32_t next) { return (c >= 0x1F000 && c <= 0x1FAFF) || next == 0xFE0F; }

// Characters between which lines may break without a space: CJK and emoji.
bool breaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFD) || (c >= 0x1F300 && c <= 0x1FAFF);
}

// Punctuation that never starts a line, and that never ends one.
bool closing(char32_t c) {
    static const std::u32string set = U"，。、！？：；）」』】》〉〕］｝〗〙〛‐ー…,.!?:;)]}%’”";
    return set.find(c) != std::u32string::npos;
}
bool opening(char32_t c) {
    static const std::u32string set = U"（「『【《〈〔［｛〖〘〚([{‘“";
    return set.find(c) != std::u32string::npos;
}

// Needs i >= 1. The refusals come first, so a closing mark stays with the CJK character before it
// although CJK may otherwise break anywhere. A hyphen allows a break in "well-known", before the
// k, but not in "-5" or "--x", where it does not follow a word.
bool canBreakBefore(const std::u32string& s, size_t i) {
    const char32_t prev = s[i - 1], cur = s[i];
    if (isSpace(cur) || closing(cur) || opening(prev) || joinsPrevious(cur)) return false;
    if (isSpace(prev)) return true;
    if (breaksAround(prev) || breaksAround(cur)) return true;
    return prev == U'-' && i >= 2 && !isSpace(s[i - 2]) && s[i - 2] != U'-';
}

}  // namespace

// A paragraph's glyphs in order, and each character's share of the advance.
struct TextLayout::Shaped {
    struct Glyph {
        int face;
        uint32_t glyph;
        // Index into chars of the first character this glyph stands for.
        uint32_t cluster;
        int advance;
        int xOffset;
        int yOffset;
    };
    std::u32string chars;
    std::vector<int> faceOf;  // per character
    std::vector<Glyph> glyphs;
    // The whole advance of a cluster sits on its first character: for an "fi" ligature the f has
    // it all and the i has 0.
    std::vector<long long> advance;  // per character, in 1/1024 pixel
    // Lines are cut only at characters marked here, which keeps ligatures and emoji sequences
    // whole.
    std::vector<bool> clusterStart;
};

TextLayout::TextLayout(FontLibrary& fonts, const std::string& text, const FontChoice& choice, float fontSize,
                       float wrapWidth)
    : fonts_(fonts), choice_(choice), size_(fontSize) {
    std::u32string all = utf8::decode(text);
    std::u32string paragraph;
    // Runs one step past the end with a made-up line break, which flushes the last paragraph. So
    // "a\n" gives two lines, the second empty, and an empty text gives one empty line.
    for (size_t i = 0; i <= all.size(); ++i) {
        const char32_t c = i < all.size() ? all[i] : U'\n';
        if (c != U'\n' && c != U'\r') {
            paragraph.push_back(c);
            continue;
        }
        if (c == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
        layParagraph(paragraph, wrapWidth);
        paragraph.clear();
    }
    width_ = static_cast<float>(widthUnits_) / kUnit;
    height_ = static_cast<float>(heightUnits_) / kUnit;
}

void TextLayout::layParagraph(const std::u32string& chars, float wrapWidth) {
    Shaped shaped;
    shaped.chars = chars;
    const size_t n = chars.size();
    shaped.faceOf.resize(n, choice_.primary);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && joinsPrevious(chars[i])) {
            // Taking the face of the character before keeps a joined sequence in one run; HarfBuzz
            // could not combine it across two.
            shaped.faceOf[i] = shaped.faceOf[i - 1];
            continue;
        }
        const char32_t next = i + 1 < n ? chars[i + 1] : 0;
        shaped.faceOf[i] = fonts_.faceFor(choice_, chars[i], isEmoji(chars[i], next));
    }
    shaped.advance.assign(n, 0);
    shaped.clusterStart.assign(n, false);
    hb_buffer_t* buffer = hb_buffer_create();
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && shaped.faceOf[end] == shaped.faceOf[start]) ++end;
        FontFile* file = fonts_.file(shaped.faceOf[start]);
        // A run without a font file adds no glyphs; its characters keep a zero advance.
        if (file) {
            hb_buffer_clear_contents(buffer);
            // The whole paragraph is passed with the run's offset and length, so HarfBuzz sees the
            // neighbouring text and its clusters come back as indices into the paragraph, not into
            // the run.
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(chars.data()), static_cast<int>(n),
                                static_cast<unsigned>(start), static_cast<int>(end - start));
            hb_buffer_guess_segment_properties(buffer);
            // Han characters take their Simplified Chinese forms where a
            // face holds several (the launcher's Chinese is Simplified).
            if (hb_buffer_get_script(buffer) == HB_SCRIPT_HAN) {
                hb_buffer_set_language(buffer, hb_language_from_string("zh-Hans", -1));
            }
            hb_shape(file->shapingFont(size_), buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                const uint32_t cluster = std::min<uint32_t>(info[g].cluster, static_cast<uint32_t>(n - 1));
                // Rounded before it is summed, so that measured widths and pen positions agree.
                // With 1024 units to a pixel, 1500 becomes 1024 and 1536 becomes 2048.
                const int advance = roundToPixel(pos[g].x_advance);
                shaped.glyphs.push_back({shaped.faceOf[start], info[g].codepoint, cluster, advance,
                                         roundToPixel(pos[g].x_offset), roundToPixel(pos[g].y_offset)});
                shaped.advance[cluster] += advance;
                shaped.clusterStart[cluster] = true;
            }
        }
        start = end;
    }
    hb_buffer_destroy(buffer);

    // -1 means no wrapping.
    const long long limit = wrapWidth > 0 ? static_cast<long long>(std::llround(wrapWidth * kUnit)) : -1;
    size_t begin = 0;
    // The body runs at least once, so an empty paragraph still adds a line with a height.
    while (true) {
        size_t end = n;
        if (limit >= 0) {
            long long used = 0;
            size_t lastBreak = 0;
            // With characters 10 pixels wide and a limit of 45, "ab cd" reaches 50 at the d. The
            // last break was before the c, so the line is "ab " and the next begins with "cd".
            for (size_t i = begin; i < n; ++i) {
                if (i > begin && shaped.clusterStart[i] && canBreakBefore(chars, i)) lastBreak = i;
                used += shaped.advance[i];
                // A space never forces a break, and the first character is taken however wide it
                // is, so each line moves forward.
                if (isSpace(chars[i]) || i == begin || used <= limit) continue;
                // Past the width: break at the last opportunity, or inside
                // the word when it has none, keeping whole clusters.
                end = lastBreak > begin ? lastBreak : i;
                while (end > begin + 1 && !shaped.clusterStart[end]) --end;
                // Stepping back may have reached the line's second character in the middle of its
                // first cluster. The cut then moves forward to the next cluster, even if the line
                // gets too wide.
                if (end == begin + 1) {
                    while (end < n && !shaped.clusterStart[end]) ++end;
                }
                break;
            }
        }
        addLine(shaped, begin, end, end < n);
        if (end >= n) break;
        begin = end;
    }
}

void TextLayout::addLine(const Shaped& shaped, size_t begin, size_t end, bool wrapped) {
    TextLine line;
    long long pen = 0;
    int ascent = 0, descent = 0;
    size_t visibleEnd = end;
    if (wrapped) {
        while (visibleEnd > begin && isSpace(shaped.chars[visibleEnd - 1])) --visibleEnd;
    }
    long long width = 0;
    for (const Shaped::Glyph& g : shaped.glyphs) {
        // Glyphs are chosen by cluster and not by position in the list, since one character may
        // give several glyphs or none.
        if (g.cluster < begin || g.cluster >= end) continue;
        line.glyphs.push_back(
            {g.face, g.glyph, static_cast<float>(pen + g.xOffset) / kUnit, static_cast<float>(g.yOffset) / kUnit});
        pen += g.advance;
        // Hanging spaces move the pen but not the width: "ab " from a wrap is 20 wide, not 30. On
        // a line that did not wrap, trailing spaces count.
        if (g.cluster < visibleEnd) width = pen;
    }
    // The line is as tall as the tallest face in it; an empty one as the
    // face the text asked for.
    bool anyFace = false;
    for (size_t i = begin; i < end; ++i) {
        if (FontFile* file = fonts_.file(shaped.faceOf[i])) {
            ascent = std::max(ascent, file->ascent(size_));
            descent = std::max(descent, file->descent(size_));
            anyFace = true;
        }
    }
    if (!anyFace) {
        if (FontFile* file = fonts_.file(choice_.primary)) {
            ascent = file->ascent(size_);
            descent = file->descent(size_);
        }
    }
    line.width = static_cast<float>(width) / kUnit;
    line.ascent = static_cast<float>(ascent) / kUnit;
    line.descent = static_cast<float>(descent) / kUnit;
    widthUnits_ = std::max(widthUnits_, width);
    heightUnits_ += ascent + descent;
    lines_.push_back(std::move(line));
}

}  // namespace engine
