/*
 * Picks the picture by trying the two stored settings in turn and falling back to a fixed name.
 * isUsable decides for both fileName, which changes nothing, and repairStoredSetting, which writes
 * the choice back.
 */
#include "Classes/common/BlurredWallpaper.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"

namespace {
engine::StoredSettings* settings() { return engine::StoredSettings::getInstance(); }
}  // namespace

bool BlurredWallpaper::isUsable(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return false;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(nameOrPath);
    return !path.empty() && engine::TextureCache::checkImageSize(path);
}

std::string BlurredWallpaper::fileName() {
    const std::string blurred = settings()->getStringForKey(kSettingKey, kDefaultFile);
    if (isUsable(blurred)) return blurred;
    const std::string plain = settings()->getStringForKey(kPlainSettingKey, kPlainDefaultFile);
    if (isUsable(plain)) return plain;
    // The last resort is returned unchecked, so the result is never empty.
    return kDefaultFile;
}

bool BlurredWallpaper::repairStoredSetting() {
    const std::string stored = settings()->getStringForKey(kSettingKey, kDefaultFile);
    if (isUsable(stored)) return false;
    // The stored file has just failed, so this yields the plain wallpaper or the default.
    const std::string usable = fileName();
    LUMO_LOGW("BlurredWallpaper: \"%s\" cannot be shown; \"%s\" is shown instead", stored.c_str(), usable.c_str());
    settings()->setStringForKey(kSettingKey, usable);
    return true;
}
