/*
 * Turns font names and characters into catalog indices, and indices into open fonts. resolve()
 * picks the primary face for a name, faceFor() finds the face that has a given character, and
 * file() opens a face when it is first needed. Names, search orders and character results are
 * cached as indices, which outlast the fonts themselves: closeUnused() may close an idle one and
 * file() opens it again. A FontFile pointer is therefore good only until closeUnused() drops its
 * face.
 */
#include "engine/portable/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>

#include "engine/core/FileUtils.h"
#include "engine/core/FontName.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A steady clock never runs backwards, so changing the system time cannot upset the idle times.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FontLibrary::FontLibrary(std::vector<std::string> folders, Clock clock)
    : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {
    if (FT_Init_FreeType(&library_) != 0) {
        LUMO_LOGW("FontLibrary: FreeType did not start; text draws nothing");
        // With a null library, resolve() returns a default choice and file() returns null.
        library_ = nullptr;
    }
    catalog_ = std::make_unique<FontCatalog>(library_, std::move(folders));
}

FontLibrary::~FontLibrary() {
    // Closing faces needs a living FreeType library, so the files go first and the library last.
    files_.clear();
    catalog_.reset();
    if (library_) FT_Done_FreeType(library_);
}

FontChoice FontLibrary::resolve(const std::string& fontName) {
    if (auto it = choices_.find(fontName); it != choices_.end()) return it->second;
    FontChoice choice;
    if (library_) {
        if (FontName::isFontFileName(fontName)) {
            choice = resolveFile(fontName);
        } else {
            FontFace face = FontName::parseFamilyName(fontName);
            // Keeps the style asked for, even if the face found lacks it; resolveFile() reports
            // the face's own style instead.
            choice = {catalog_->find(face.family, face.bold, face.italic), face.bold, face.italic};
        }
    }
    // Fallback results are stored too, so a missing file is looked up and logged once per name.
    choices_[fontName] = choice;
    return choice;
}

FontChoice FontLibrary::resolveFile(const std::string& name) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    int face = path.empty() ? -1 : catalog_->addFile(path);
    // FreeType has accepted the file by now; file() checks that HarfBuzz can open it as well.
    if (face >= 0 && file(face)) {
        const FontEntry& e = catalog_->entries()[static_cast<size_t>(face)];
        return {face, e.bold, e.italic};
    }
    if (path.empty()) {
        // The package may leave an optional face out: normal running.
        LUMO_LOGI("FontLibrary: font file %s not found, using %s", name.c_str(), FontName::kDefaultFamily);
    } else {
        LUMO_LOGW("FontLibrary: %s is not a usable font, using %s", path.c_str(), FontName::kDefaultFamily);
    }
    // kDefaultFamily must not look like a font file name, or a failure there would recurse without
    // end.
    return resolve(FontName::kDefaultFamily);
}

int FontLibrary::faceFor(const FontChoice& choice, char32_t c, bool emoji) {
    const auto key = std::make_tuple(choice.primary, choice.bold, choice.italic, emoji, c);
    if (auto it = faceCache_.find(key); it != faceCache_.end()) return it->second;
    const auto orderKey = std::make_tuple(choice.primary, choice.bold, choice.italic, emoji);
    auto order = orders_.find(orderKey);
    // Sorting the catalog is shared by all characters of the same choice; only the search below
    // runs per character.
    if (order == orders_.end()) {
        order =
            orders_.emplace(orderKey, catalog_->fallbackOrder(choice.primary, choice.bold, choice.italic, emoji)).first;
    }
    // When no face has the character, the primary face is used and that answer is cached as well.
    int found = choice.primary;
    for (int face : order->second) {
        FontFile* f = file(face);
        if (f && f->hasGlyph(c)) {
            found = face;
            break;
        }
    }
    faceCache_[key] = found;
    return found;
}

FontFile* FontLibrary::file(int face) {
    if (face < 0 || !library_) return nullptr;
    const double now = clock_();
    if (auto it = files_.find(face); it != files_.end()) {
        if (it->second.file) it->second.lastUse = now;
        return it->second.file.get();
    }
    const auto& entries = catalog_->entries();
    std::unique_ptr<FontFile> opened;
    if (static_cast<size_t>(face) < entries.size()) {
        const FontEntry& e = entries[static_cast<size_t>(face)];
        opened = FontFile::open(library_, e.path, e.index, e.bold);
    }
    FontFile* result = opened.get();
    // A failed opening is stored as null, so the file is not tried again on each call.
    files_[face] = OpenFace{std::move(opened), now};
    return result;
}

void FontLibrary::closeUnused() {
    const double now = clock_();
    // Sweeps at most once a second, however often it is called.
    if (now - lastSweep_ < 1) return;
    lastSweep_ = now;
    for (auto it = files_.begin(); it != files_.end();) {
        // Only file() renews lastUse, so callers must fetch the pointer again rather than keep it.
        // Null entries stay, as the record of a failed opening.
        if (it->second.file && now - it->second.lastUse >= kIdleSeconds) {
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t FontLibrary::openFileCount() const {
    size_t open = 0;
    for (const auto& [face, entry] : files_) open += entry.file ? 1 : 0;
    return open;
}

const FontEntry* FontLibrary::entry(int face) {
    const auto& entries = catalog_->entries();
    // Points into the catalog's vector, so it holds only until another font file is added.
    return face >= 0 && static_cast<size_t>(face) < entries.size() ? &entries[static_cast<size_t>(face)] : nullptr;
}

}  // namespace engine
