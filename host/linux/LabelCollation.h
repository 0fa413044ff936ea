#pragma once
// LabelCollation: sort keys that put app names in the viewer's order, not
// in the order of their bytes ("mpv Media Player" before "XTerm", "Écran"
// beside "Editor").
//
// The collation is that of the locale named, "" meaning the environment's
// (LC_ALL, else LC_COLLATE, else LANG), through the C library's own tables.
// Where that is a locale without a language order (C, POSIX, C.UTF-8, or
// one this system does not have), names are compared by their letters
// alone: decomposed, accents dropped, case folded. Equal names (in either
// way) then compare by their bytes, so the order is always total.
//
//   LabelCollation collation;
//   collation.key("mpv Media Player") < collation.key("XTerm")   // true

#include <locale.h>

#include <string>

namespace linux {

class LabelCollation {
public:
    explicit LabelCollation(const std::string& localeName = "");
    // The environment's collation, read once for the whole run (the C
    // library keeps a little memory for each locale it opens).
    static const LabelCollation& user();
    ~LabelCollation();
    LabelCollation(const LabelCollation&) = delete;
    LabelCollation& operator=(const LabelCollation&) = delete;

    // A byte string that compares (std::string's <) as the label sorts.
    std::string key(const std::string& utf8Label) const;
    // True when the locale's own order is used, false for the letters-only
    // order.
    bool usesLocale() const { return locale_ != locale_t(0); }

private:
    locale_t locale_ = locale_t(0);
};

}  // namespace linux
