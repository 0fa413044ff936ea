/*
 * Fills a settings struct, which starts out with its defaults, from a JSON file. Each member is
 * looked up and checked on its own, so one of the wrong type leaves its field at the default and
 * the rest are still read. A file that cannot be opened, or whose top level is not an object,
 * returns the defaults untouched.
 */
#include "host/linux/SystemSettings.h"

#include <glib.h>

#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include "engine/core/Log.h"
#include "host/common/PowerRequests.h"

namespace linux {

std::string SystemSettings::defaultPath() {
    return std::string(g_get_user_config_dir()) + "/lumo-launcher/system-host.json";
}

SystemSettings SystemSettings::read(const std::string& path) {
    SystemSettings settings;
    std::ifstream in(path);
    if (!in) return settings;
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested input cannot use up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        LUMO_LOGW("system host: %s is not a JSON object; its settings are ignored", path.c_str());
        return settings;
    }
    // Any string replaces the default, an empty one too: "channel": "" turns "linux" into "".
    auto take = [&](const char* name, std::string& field) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) return;
        if (it->value.IsString())
            field = it->value.GetString();
        else
            LUMO_LOGW("system host: %s: \"%s\" is not a text; ignored", path.c_str(), name);
    };
    take("liveTv", settings.liveTv);
    take("video", settings.video);
    take("market", settings.market);
    take("channel", settings.channel);
    take("wallpapers", settings.wallpapers);
    take("wallpaperService", settings.wallpaperService);
    take("model", settings.model);
    auto support = doc.FindMember("support");
    if (support != doc.MemberEnd() && support->value.IsObject()) {
        // The pairs point into settings, so the loop writes straight to its fields; a member that
        // is not a string leaves its field empty.
        for (auto [name, field] :
             {std::pair{"forum", &settings.supportForum}, std::pair{"group", &settings.supportGroup},
              std::pair{"phone", &settings.supportPhone}}) {
            auto it = support->value.FindMember(name);
            if (it != support->value.MemberEnd() && it->value.IsString()) *field = it->value.GetString();
        }
    }
    if (auto it = doc.FindMember("screenSaverMinutes"); it != doc.MemberEnd()) {
        // IsInt has to come first, because GetInt may be asked only of a value that holds an int.
        // 7.5 stops there, and the default of 10 stays.
        if (it->value.IsInt() && it->value.GetInt() >= 0 && it->value.GetInt() <= desktop::kMaxScreenSaverMinutes) {
            settings.screenSaverMinutes = it->value.GetInt();
        } else {
            LUMO_LOGW("system host: %s: \"screenSaverMinutes\" is not a whole number from 0 (off) to %d; ignored",
                      path.c_str(), desktop::kMaxScreenSaverMinutes);
        }
    }
    return settings;
}

}  // namespace linux
