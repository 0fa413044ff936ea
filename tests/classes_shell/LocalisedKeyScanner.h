#pragma once
// Finds the localised-string keys that launcher source text looks up:
//   - literals passed straight to getLocalStringByKey("...") or to any other
//     function whose name says it fetches a localised text (localText("..."));
//   - key-like literals in the initialiser of anything named for a text's
//     key (kLabelKeys[] = {...}, captionKey = "...", kTitleKey); other keys,
//     such as stored-settings keys (kBackgroundKey), are not texts;
//   - key-like literals in table rows that also name an image file, the
//     shape of the icon-and-caption tables ({"main_icon_x.png", "caption"}).
// A key-like literal is lower case letters, digits and underscores.

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace keyscan {

struct Literal {
    std::string text;
    size_t begin;  // offset of the opening quote
    size_t end;    // offset just past the closing quote
};

inline bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

inline bool isKeyLike(const std::string& s) {
    if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The source with comments blanked out, so their text is never scanned.
inline std::string withoutComments(const std::string& src) {
    std::string out = src;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {  // skip literals whole
            char quote = out[i];
            for (++i; i < out.size() && out[i] != quote && out[i] != '\n'; ++i) {
                if (out[i] == '\\') ++i;
            }
        } else if (out[i] == '/' && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            size_t close = out.find("*/", i + 2);
            size_t stop = close == std::string::npos ? out.size() : close + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        }
    }
    return out;
}

inline std::vector<Literal> literals(const std::string& src) {
    std::vector<Literal> found;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '\'') {
            for (++i; i < src.size() && src[i] != '\'' && src[i] != '\n'; ++i) {
                if (src[i] == '\\') ++i;
            }
        } else if (src[i] == '"') {
            Literal lit{"", i, 0};
            for (++i; i < src.size() && src[i] != '"' && src[i] != '\n'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size())
                    lit.text += src[++i];
                else
                    lit.text += src[i];
            }
            lit.end = i + 1;
            found.push_back(lit);
        }
    }
    return found;
}

// The identifier that ends just before `pos` (skipping blanks), or "".
inline std::string identifierBefore(const std::string& src, size_t pos) {
    size_t end = pos;
    while (end > 0 && std::isspace(static_cast<unsigned char>(src[end - 1]))) --end;
    size_t begin = end;
    while (begin > 0 && isIdentChar(src[begin - 1])) --begin;
    return src.substr(begin, end - begin);
}

inline size_t skipBlanksBack(const std::string& src, size_t pos) {
    while (pos > 0 && std::isspace(static_cast<unsigned char>(src[pos - 1]))) --pos;
    return pos;
}

// True for a name like kLabelKeys, captionKey, titleKey.
inline bool namesTextKey(const std::string& identifier) {
    std::string name = lower(identifier);
    size_t key = name.rfind("key");
    if (key == std::string::npos) return false;
    std::string before = name.substr(0, key);
    for (const char* word : {"label", "caption", "text", "string", "title", "local"}) {
        if (before.find(word) != std::string::npos) return true;
    }
    return false;
}

// The name a literal is assigned to or initialises: `name = "x"`,
// `name[] = {"x", ...}` or `name[N] = { {...}, "x" }`; "" when none (the
// literal is a call argument, or the statement has no "=").
inline std::string initialisedName(const std::string& src, const Literal& lit) {
    int closedBraces = 0, closedParens = 0;
    size_t pos = lit.begin;
    for (; pos > 0; --pos) {
        char c = src[pos - 1];
        if (c == ';') return "";
        if (c == '}') ++closedBraces;
        if (c == ')') ++closedParens;
        if (c == '{' && closedBraces > 0) --closedBraces;  // a group we passed over
        if (c == '(') {
            if (closedParens == 0) return "";  // inside a call's arguments
            --closedParens;
        }
        if (c == '=' && closedBraces == 0 && closedParens == 0) break;
    }
    if (pos == 0) return "";
    size_t at = skipBlanksBack(src, pos - 1);
    if (at > 0 && std::string("=!<>+-*/").find(src[at - 1]) != std::string::npos) return "";
    while (at > 0 && src[at - 1] == ']') {  // array extents
        size_t open = src.rfind('[', at - 1);
        if (open == std::string::npos) return "";
        at = skipBlanksBack(src, open);
    }
    return identifierBefore(src, at);
}

// The innermost brace row around a literal when it has no nested braces.
inline std::string braceRow(const std::string& src, const Literal& lit) {
    size_t open = src.find_last_of("{};", lit.begin);
    size_t close = src.find_first_of("{};", lit.end);
    if (open == std::string::npos || close == std::string::npos) return "";
    if (src[open] != '{' || src[close] != '}') return "";
    return src.substr(open, close - open + 1);
}

inline bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace keyscan

inline std::set<std::string> findLocalisedKeys(const std::string& source) {
    using namespace keyscan;
    const std::string src = withoutComments(source);
    const std::vector<Literal> all = literals(src);
    std::set<std::string> keys;
    for (const Literal& lit : all) {
        size_t before = skipBlanksBack(src, lit.begin);
        if (before > 0 && src[before - 1] == '(' &&
            lower(identifierBefore(src, before - 1)).find("local") != std::string::npos) {
            keys.insert(lit.text);  // a direct look-up, whatever the key looks like
            continue;
        }
        if (!isKeyLike(lit.text)) continue;
        if (namesTextKey(initialisedName(src, lit))) {
            keys.insert(lit.text);
            continue;
        }
        std::string row = braceRow(src, lit);
        for (const Literal& other : literals(row)) {
            if (endsWith(other.text, ".png") || endsWith(other.text, ".jpg")) {
                keys.insert(lit.text);
                break;
            }
        }
    }
    return keys;
}
