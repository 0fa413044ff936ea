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

#include <regex>
#include <set>
#include <string>

inline std::set<std::string> findLocalisedKeys(const std::string& source) {
    static const std::regex keyLike("^[a-z][a-z0-9_]*$");
    static const std::regex literal("\"([^\"\\\\\\n]*)\"");
    static const std::regex direct("\\b\\w*[Ll]ocal\\w*\\s*\\(\\s*\"([^\"\\n]*)\"");
    static const std::regex namedKeys(
        "\\b\\w*(?:[Ll]abel|[Cc]aption|[Tt]ext|[Ss]tring|[Tt]itle|[Ll]ocal)\\w*[Kk]ey\\w*\\s*(?:\\[[^\\]]*\\])*\\s*=\\s*(\\{[^;]*\\}|\"[^\"\\n]*\")");
    static const std::regex imageRow("\\{[^{};]*\"[^\"\\n]*\\.(?:png|jpg)\"[^{};]*\\}");

    std::set<std::string> keys;
    auto addLiterals = [&](const std::string& text) {
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            std::string value = (*it)[1];
            if (std::regex_match(value, keyLike)) keys.insert(value);
        }
    };
    for (std::sregex_iterator it(source.begin(), source.end(), direct), end; it != end; ++it) {
        keys.insert((*it)[1]);
    }
    for (std::sregex_iterator it(source.begin(), source.end(), namedKeys), end; it != end; ++it) {
        addLiterals((*it)[1]);
    }
    for (std::sregex_iterator it(source.begin(), source.end(), imageRow), end; it != end; ++it) {
        addLiterals((*it)[0]);
    }
    return keys;
}
