/*
 * Turns the box's remembered state into JSON and back, and seeds it from the box file when there
 * is no usable state file. Loading reads the text, parses it and repairs what has to agree: the id
 * counter is moved past the saved ids, and a joined network without a saved record is forgotten.
 * Saving writes the same members that parsing reads, so a member added to one side needs its
 * partner on the other.
 */
#include "host/common/BoxState.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxFileReader.h"
#include "host/common/BoxJson.h"
#include "host/common/JsonFieldReader.h"

namespace desktop {
namespace {

// Written by toJson and required by parse; raising it makes load set aside the state files written
// before.
constexpr int kStateVersion = 1;

// The first free name "<path>.corrupt", "<path>.corrupt.1", ... so that a
// file set aside earlier is never overwritten.
std::string asideName(const std::string& path) {
    // The error code keeps exists from throwing; a check that fails counts as a free name and ends
    // the search.
    std::error_code ec;
    std::string name = path + ".corrupt";
    // With ".corrupt" and ".corrupt.1" taken, n = 1 gives a name that exists and n = 2 gives
    // ".corrupt.2", which is returned.
    for (int n = 1; std::filesystem::exists(name, ec); ++n) name = path + ".corrupt." + std::to_string(n);
    return name;
}

}  // namespace

BoxState BoxState::fromConfig(const BoxConfig& config) {
    BoxState state;
    state.apps = config.apps;
    state.bootStart = config.bootStart;
    state.wifiEnabled = config.wifiEnabled;
    state.launcherVersionCode = config.launcherVersionCode;
    for (const BoxNetwork& n : config.networks) {
        // Networks that are not saved get no record and no id, and one marked connected but not
        // saved does not become the joined network.
        if (!n.saved) continue;
        SavedNetwork s;
        s.ssid = n.ssid;
        // Ids count up from 0 in the order of the box file, skipping the unsaved: saved, unsaved,
        // saved gives 0 and 1.
        s.networkId = state.allocateNetworkId();
        if (n.security != 0) s.passphrase = PasswordDigest::make(n.password);
        state.saved.push_back(s);
        // If several saved networks are marked connected, the last one wins.
        if (n.connected) state.connectedSsid = n.ssid;
    }
    return state;
}

BoxState BoxState::load(const std::string& path, const BoxConfig& config) {
    engine::FileUtils::getInstance()->removeStaleTemporaries(path);
    auto text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!text) return fromConfig(config);
    try {
        // Only a BoxFileError leads to the fallback below; an exception of another type passes
        // through to the caller.
        return parse(*text, path);
    } catch (const BoxFileError& e) {
        const std::string aside = asideName(path);
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            LUMO_LOGW("box: %s; kept it as %s and started from the box file", e.what(), aside.c_str());
        } else {
            LUMO_LOGW("box: %s; started from the box file (cannot move it aside: %s)", e.what(), std::strerror(errno));
        }
        return fromConfig(config);
    }
}

BoxState BoxState::parse(const std::string& text, const std::string& path) {
    rapidjson::Document doc;
    parseJsonOrThrow(doc, text, path);
    JsonFieldReader root(doc, path, "");
    // Zero is not an accepted version, so a value left as it starts here fails the check below.
    int version = 0;
    root.read("version", version);
    if (version != kStateVersion) root.fail("version", "not a box state file of version 1");
    BoxState state;
    // The empty folder keeps icon paths as stored; they were made relative to the box file's
    // folder, if at all, when that file was read.
    root.forEachObject("apps", [&](const JsonFieldReader& r) { state.apps.push_back(BoxFileReader::readApp(r, "")); });
    root.read("bootStart", state.bootStart);
    root.read("wifiEnabled", state.wifiEnabled);
    root.read("connectedSsid", state.connectedSsid);
    // Has to be read before the saved networks, whose ids may raise it; read later, the stored
    // value would undo that.
    root.read("nextNetworkId", state.nextNetworkId);
    root.read("launcherVersionCode", state.launcherVersionCode);
    root.forEachObject("saved", [&](const JsonFieldReader& r) {
        SavedNetwork s;
        r.read("ssid", s.ssid);
        r.read("networkId", s.networkId);
        r.read("salt", s.passphrase.salt);
        r.read("digest", s.passphrase.digest);
        if (s.ssid.empty()) r.fail("ssid", "a saved network needs a name");
        // The next id is past every saved one; the largest id leaves it there
        // and allocateNetworkId finds a free one.
        if (s.networkId >= state.nextNetworkId) {
            // With a stored counter of 2 and a saved id of 7 the counter becomes 8. INT_MAX is
            // kept as it is, since adding one would overflow.
            state.nextNetworkId = s.networkId == INT_MAX ? INT_MAX : s.networkId + 1;
        }
        state.saved.push_back(s);
    });
    // Comes after the saved networks are read, because it looks the name up among them. From here
    // on connectedSsid is empty or names a saved network.
    if (!state.connectedSsid.empty() && !state.findSaved(state.connectedSsid)) state.connectedSsid.clear();
    return state;
}

std::string BoxState::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("version");
    w.Int(kStateVersion);
    w.Key("apps");
    w.StartArray();
    // The exec member goes in because the apps are rebuilt from this text at the next start.
    for (const BoxApp& app : apps) BoxJson::writeApp(w, app, true);
    w.EndArray();
    w.Key("bootStart");
    w.Bool(bootStart);
    w.Key("wifiEnabled");
    w.Bool(wifiEnabled);
    w.Key("connectedSsid");
    w.String(connectedSsid.c_str(), static_cast<rapidjson::SizeType>(connectedSsid.size()));
    w.Key("nextNetworkId");
    w.Int(nextNetworkId);
    w.Key("launcherVersionCode");
    w.Int(launcherVersionCode);
    w.Key("saved");
    w.StartArray();
    for (const SavedNetwork& s : saved) {
        w.StartObject();
        w.Key("ssid");
        w.String(s.ssid.c_str(), static_cast<rapidjson::SizeType>(s.ssid.size()));
        w.Key("networkId");
        w.Int(s.networkId);
        w.Key("salt");
        // Salt and digest are written up to their first zero byte, so both have to be plain text;
        // an open network has two empty strings here.
        w.String(s.passphrase.salt.c_str());
        w.Key("digest");
        w.String(s.passphrase.digest.c_str());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool BoxState::save(const std::string& path) const {
    return engine::FileUtils::getInstance()->writeStringToFile(toJson(), path);
}

// Does not add a record itself. The fallback returns the same id again until the caller has put a
// network with it into saved.
int BoxState::allocateNetworkId() {
    auto inUse = [this](int id) {
        for (const SavedNetwork& s : saved) {
            if (s.networkId == id) return true;
        }
        return false;
    };
    if (nextNetworkId >= 0 && nextNetworkId < INT_MAX && !inUse(nextNetworkId)) return nextNetworkId++;
    // The counter ran out (or a state file set it oddly): the lowest free
    // id, of which there is one among the first saved.size() + 1.
    int id = 0;
    while (inUse(id)) ++id;
    return id;
}

// The pointer leads into the saved vector, so adding or removing a network can make it invalid;
// null when the name is not saved.
const SavedNetwork* BoxState::findSaved(const std::string& ssid) const {
    for (const SavedNetwork& s : saved) {
        if (s.ssid == ssid) return &s;
    }
    return nullptr;
}

// Returns the first match, or null; the pointer holds only until apps changes.
const BoxApp* BoxState::findApp(const std::string& pkgName) const {
    for (const BoxApp& a : apps) {
        if (a.pkgName == pkgName) return &a;
    }
    return nullptr;
}

}  // namespace desktop
