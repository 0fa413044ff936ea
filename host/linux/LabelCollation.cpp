#include "host/linux/LabelCollation.h"

#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace linux {
namespace {

// The locale name that decides collation: the one given, else as the C
// library reads the environment.
std::string collationLocaleName(const std::string& given) {
    if (!given.empty()) return given;
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

bool hasNoLanguageOrder(const std::string& name) { return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0; }

// The name's letters: compatibility-decomposed, combining marks dropped,
// case folded. Text that is not UTF-8 is taken as it is.
std::string lettersOf(const std::string& label) {
    if (!g_utf8_validate(label.data(), static_cast<gssize>(label.size()), nullptr)) return label;
    gchar* decomposed = g_utf8_normalize(label.data(), static_cast<gssize>(label.size()), G_NORMALIZE_NFKD);
    if (!decomposed) return label;
    std::string bare;
    for (const gchar* p = decomposed; *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (g_unichar_ismark(c)) continue;
        bare.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
    }
    g_free(decomposed);
    gchar* folded = g_utf8_casefold(bare.data(), static_cast<gssize>(bare.size()));
    std::string out = folded ? folded : bare;
    g_free(folded);
    return out;
}

}  // namespace

LabelCollation::LabelCollation(const std::string& localeName) {
    const std::string name = collationLocaleName(localeName);
    if (hasNoLanguageOrder(name)) return;
    locale_ = newlocale(LC_COLLATE_MASK, name.c_str(), locale_t(0));
}

const LabelCollation& LabelCollation::user() {
    static const LabelCollation collation;
    return collation;
}

LabelCollation::~LabelCollation() {
    if (locale_ != locale_t(0)) freelocale(locale_);
}

std::string LabelCollation::key(const std::string& utf8Label) const {
    // strxfrm stops at a NUL: a label never holds one, but cut there anyway.
    const std::string label(utf8Label.c_str());
    std::string primary;
    if (locale_ != locale_t(0)) {
        std::vector<char> out(label.size() * 4 + 16);
        size_t n = strxfrm_l(out.data(), label.c_str(), out.size(), locale_);
        if (n >= out.size()) {
            out.resize(n + 1);
            n = strxfrm_l(out.data(), label.c_str(), out.size(), locale_);
        }
        primary.assign(out.data(), n);
    } else {
        primary = lettersOf(label);
    }
    // The NUL sorts below every byte of a key: "ab" + NUL + ... comes before
    // "abc", and equal primaries fall back to the bytes.
    primary.push_back('\0');
    primary += label;
    return primary;
}

}  // namespace linux
