#include "host/linux/AutostartEntry.h"

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace linux {

AutostartEntry::AutostartEntry(std::string program, std::vector<std::string> arguments)
    : program_(std::move(program)), arguments_(std::move(arguments)) {}

std::string AutostartEntry::path() { return std::string(g_get_user_config_dir()) + "/autostart/lumo-launcher.desktop"; }

bool AutostartEntry::isOn() const {
    GKeyFile* file = g_key_file_new();
    bool on = g_key_file_load_from_file(file, path().c_str(), G_KEY_FILE_NONE, nullptr) &&
              !g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
    g_key_file_free(file);
    return on;
}

std::string AutostartEntry::quoteArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string AutostartEntry::text() const {
    std::string exec = quoteArgument(program_);
    for (const std::string& a : arguments_) {
        exec.push_back(' ');
        exec += quoteArgument(a);
    }
    // A percent sign is a field code in Exec ("%%" is one percent sign),
    // and the key file format reads a backslash as an escape once more.
    std::string escaped;
    for (char c : exec) {
        if (c == '\\') escaped.push_back('\\');
        if (c == '%') escaped.push_back('%');
        escaped.push_back(c);
    }
    std::ostringstream out;
    out << "[Desktop Entry]\nType=Application\nName=Lumo launcher\n"
        << "Comment=The TV home screen\nExec=" << escaped << "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    return out.str();
}

bool AutostartEntry::set(bool on) const {
    const std::string file = path();
    std::error_code ec;
    if (!on) {
        fs::remove(file, ec);
        if (ec) LUMO_LOGW("system host: cannot remove %s: %s", file.c_str(), ec.message().c_str());
        return !ec;
    }
    fs::create_directories(fs::path(file).parent_path(), ec);
    // An exclusive temporary beside the file, renamed over it once complete:
    // nothing placed at the temporary's name is written through.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeStaleTemporaries(file);
    if (!files->writeStringToFile(text(), file)) {
        LUMO_LOGW("system host: cannot write %s", file.c_str());
        return false;
    }
    return true;
}

}  // namespace linux
