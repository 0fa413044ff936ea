/*
 * Asks the host for the viewer's locale and UTC offset and keeps the answers in one shared object.
 * refreshLanguage derives the clock style and the language table from the locale; refreshUtcOffset
 * stores the parsed offset, or none. The two do not depend on each other's order.
 */
#include "Classes/Data/ViewerLocale.h"

#include <cctype>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/LocaleMatcher.h"
#include "Classes/Data/PlatformInterface.h"
#include "engine/core/Log.h"

ViewerLocale& ViewerLocale::instance() {
    static ViewerLocale locale;
    return locale;
}

bool ViewerLocale::refreshLanguage() {
    locale_ = PlatformInterface::getInstance()->getLocale();
    // Set before the early returns, so the clock style follows the locale even when the table
    // stays the same.
    twelveHour_ = LocaleMatcher::usesTwelveHourClock(locale_);
    markBefore_ = LocaleMatcher::markBeforeTime(locale_);
    const std::string code = LocaleMatcher::tableCodeFor(locale_);
    LanguageManager* strings = LanguageManager::getInstance();
    if (code == strings->currentLanguage()) return false;
    if (!strings->useLanguage(code)) {
        LUMO_LOGW("ViewerLocale: no readable table for %s (locale \"%s\"); keeping %s", code.c_str(), locale_.c_str(),
                  strings->currentLanguage().c_str());
        return false;
    }
    return true;
}

void ViewerLocale::refreshUtcOffset() {
    const std::string reply = PlatformInterface::getInstance()->getUtcOffset();
    // An unusable reply also clears an offset stored earlier.
    utcOffset_ = parseUtcOffset(reply);
    if (!utcOffset_ && !reply.empty()) {
        LUMO_LOGW("ViewerLocale: getUtcOffset answered \"%s\", not seconds; the clock shows UTC+8", reply.c_str());
    }
}

std::optional<int64_t> ViewerLocale::parseUtcOffset(const std::string& reply) {
    size_t i = 0;
    bool negative = false;
    if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
    // Refuses an empty reply or a lone sign; six digits at most keep value below 1000000.
    if (i == reply.size() || reply.size() - i > 6) return std::nullopt;
    int64_t value = 0;
    for (; i < reply.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(reply[i]))) return std::nullopt;
        value = value * 10 + (reply[i] - '0');
    }
    // Checked before the sign is applied, so it bounds both sides: 64800 passes, 64801 does not.
    if (value > kMaxUtcOffset) return std::nullopt;
    return negative ? -value : value;
}

void ViewerLocale::reset() { *this = ViewerLocale(); }
