/*
 * Picks an installed app for each of the live TV, video and market buttons. Desktop entries are
 * read into plain Entry values, each button has a function that scores an entry from its
 * categories, MIME types and words, and the best score above zero wins. An id in the settings
 * takes precedence over scoring. Live TV is settled before video, because the video choice tries
 * to avoid the same app.
 */
#include "host/linux/ButtonApps.h"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "host/linux/DesktopEntryFiles.h"
#include "host/linux/LabelCollation.h"

namespace linux {
namespace {

using Entry = ButtonApps::Entry;

bool has(const std::vector<std::string>& list, const char* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A prefix test: "video/mp4" counts, a type with "video/" further in does not.
bool handlesVideo(const Entry& e) {
    return std::any_of(e.mimeTypes.begin(), e.mimeTypes.end(),
                       [](const std::string& t) { return t.rfind("video/", 0) == 0; });
}

// Works byte by byte; the cast is needed because tolower is undefined for negative char values.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The fields are joined with line breaks so that a phrase cannot match across two of them: the
// keywords "media" and "center" side by side do not make a media centre.
bool isMediaCentre(const Entry& e) {
    std::string words = e.genericName + "\n" + e.name;
    for (const auto& k : e.keywords) words += "\n" + k;
    words = lower(words);
    for (const char* phrase : {"media center", "media centre", "mediacenter", "mediacentre", "htpc"}) {
        if (words.find(phrase) != std::string::npos) return true;
    }
    return false;
}

// How well an entry fits a button; 0 or less: it does not.
int liveTvFit(const Entry& e) {
    // The TV category outweighs the rest: with Audio and no media centre words it still scores 10
    // - 2 = 8, above the 5 of a media centre without TV.
    const bool media = (has(e.categories, "AudioVideo") || has(e.categories, "Video")) && isMediaCentre(e);
    if (has(e.categories, "TV")) {
        int fit = 10;
        if (media) fit += 4;
        // A file player that also tunes in (mpv lists TV) is a last resort.
        if (has(e.categories, "Audio")) fit -= 2;
        return fit;
    }
    return media ? 5 : 0;
}

// Editors, and recorders that are not players, score 0. What passes scores at least 3: Video alone
// gives 1 + 2, and so does AudioVideo with a video type. A full player reaches 1 + 4 + 2 + 2 = 9.
// choose() relies on that lower bound.
int videoFit(const Entry& e) {
    if (has(e.categories, "AudioVideoEditing") || (has(e.categories, "Recorder") && !has(e.categories, "Player"))) {
        return 0;
    }
    const bool video = has(e.categories, "Video");
    const bool player = has(e.categories, "Player") || has(e.categories, "AudioVideo");
    if (!video && !(player && handlesVideo(e))) return 0;
    int fit = 1;
    if (has(e.categories, "Player")) fit += 4;
    if (video) fit += 2;
    if (handlesVideo(e)) fit += 2;
    return fit;
}

// Handling appstream links weighs most: an entry with just those scores 5, a bare PackageManager
// 3, and one also in Settings 2.
int marketFit(const Entry& e) {
    const bool storeLinks = has(e.mimeTypes, "x-scheme-handler/appstream");
    const bool flatpakRefs =
        has(e.mimeTypes, "application/vnd.flatpak.ref") || has(e.mimeTypes, "application/vnd.flatpak.repo");
    if (!has(e.categories, "PackageManager") && !storeLinks && !flatpakRefs) return 0;
    int fit = 1;
    if (storeLinks) fit += 4;
    if (flatpakRefs) fit += 2;
    if (has(e.categories, "PackageManager")) fit += 2;
    if (has(e.categories, "Settings")) fit -= 1;  // a package manager's panels, not a store
    return std::max(fit, 1);
}

// The best fitting entry's id, the first by name among equals; "" for none.
std::string best(const std::vector<Entry>& entries, const LabelCollation& collation,
                 const std::function<int(const Entry&)>& fit) {
    const Entry* chosen = nullptr;
    int chosenFit = 0;
    std::string chosenKey;
    for (const Entry& e : entries) {
        const int f = fit(e);
        if (f <= 0) continue;
        // The id after the name's key makes equal names compare by id, so the result does not
        // depend on the order in which entries were read.
        std::string key = collation.key(e.name) + '\0' + e.id;
        if (!chosen || f > chosenFit || (f == chosenFit && key < chosenKey)) {
            chosen = &e;
            chosenFit = f;
            chosenKey = std::move(key);
        }
    }
    return chosen ? chosen->id : std::string();
}

// Copies a null-terminated array; a null array gives an empty list.
std::vector<std::string> listOf(const char* const* items) {
    std::vector<std::string> out;
    for (; items && *items; ++items) out.emplace_back(*items);
    return out;
}

// Splits at semicolons and drops empty items, so "TV;Video;" gives two. The end of the text closes
// the last item the same way, which is why the loop tests for it inside.
std::vector<std::string> split(const char* text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::string item;
    for (const char* p = text;; ++p) {
        if (*p == ';' || *p == '\0') {
            if (!item.empty()) out.push_back(item);
            item.clear();
            if (!*p) break;
        } else {
            item += *p;
        }
    }
    return out;
}

}  // namespace

// Copies what the scoring needs into strings of its own, so the Entry stays valid after the
// desktop info is released. An entry without a name goes by its id.
Entry ButtonApps::entryOf(const std::string& id, GDesktopAppInfo* desktopInfo) {
    GAppInfo* info = G_APP_INFO(desktopInfo);
    Entry e;
    e.id = id;
    const char* name = g_app_info_get_name(info);
    e.name = name ? name : id;
    e.categories = split(g_desktop_app_info_get_categories(desktopInfo));
    e.mimeTypes = listOf(g_app_info_get_supported_types(info));
    // The untranslated words too: "Media Center" is the same in every
    // language only there.
    const char* generic = g_desktop_app_info_get_generic_name(desktopInfo);
    e.genericName = generic ? generic : "";
    e.keywords = listOf(g_desktop_app_info_get_keywords(desktopInfo));
    for (const char* key : {"Name", "GenericName", "Keywords"}) {
        char* raw = g_desktop_app_info_get_string(desktopInfo, key);
        // Keywords is a list, while a name without a semicolon passes through split as one item; a
        // missing key adds nothing.
        for (std::string& word : split(raw)) e.keywords.push_back(std::move(word));
        g_free(raw);
    }
    return e;
}

std::vector<Entry> ButtonApps::installed() {
    std::vector<Entry> entries;
    // Not GIO's own listing: that opens a FIFO named like an entry and waits on it.
    std::vector<DesktopEntryFile> files = DesktopEntryFiles::readAll(DesktopEntryFiles::folders());
    for (const DesktopEntryFile& file : files) {
        // Hidden entries, and those not meant to be shown in the current desktop, cannot be chosen
        // for a button.
        if (!file.info || file.hidden || !g_app_info_should_show(G_APP_INFO(file.info))) continue;
        entries.push_back(entryOf(file.id, file.info));
    }
    DesktopEntryFiles::release(files);
    return entries;
}

// An id from the settings is taken as it stands, without checking that it is among the entries. A
// button with no fitting entry gets an empty id.
ButtonApps::Choice ButtonApps::choose(const std::vector<Entry>& entries, const SystemSettings& settings) {
    const LabelCollation& collation = LabelCollation::user();
    Choice choice;
    choice.liveTv = !settings.liveTv.empty() ? settings.liveTv : best(entries, collation, liveTvFit);
    choice.market = !settings.market.empty() ? settings.market : best(entries, collation, marketFit);
    if (!settings.video.empty()) {
        choice.video = settings.video;
    } else {
        // Another app than live TV's, when there is one.
        const std::string tv = choice.liveTv;
        // The live TV app's score is cut to 1, below the 3 that is the least videoFit gives a
        // fitting entry. So a different video app wins, yet the live TV app still serves both
        // buttons when it is the only one that fits.
        choice.video = best(entries, collation, [&](const Entry& e) {
            const int fit = videoFit(e);
            return fit > 0 && e.id == tv ? 1 : fit;
        });
    }
    return choice;
}

}  // namespace linux
