// wallpaper_shots: the wallpaper store headless, from the home screen's
// settings, against a real HTTP wallpaper service on 127.0.0.1, for a person
// to look at.
//
//   wallpaper_shots [folder]      (default: /tmp/wallpaper-shots)
//
// The tool draws fifteen landscapes of its own, leaves them where the host's
// image cache would (so the store finds every thumbnail and full-size image
// already downloaded), serves their hot list, and blurs an applied wallpaper
// with the simulated box's own blur.
//
// Shots: the store's first page with the focus on a thumbnail, the store
// after scrolling a row, the preview with the focus on "use", the home
// screen after applying, and the settings screen's blurred background.

#include <httplib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/HostMessageDispatcher.h"
#include "Classes/Data/MyMd5/MyMd5.h"
#include "tools/common/ShotSession.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/ImageWriter.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainLayer.h"
#include "host/common/GaussianBlur.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/wallpaper/WallpaperLayer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWallpapers = 15;

std::string address(int i, const char* size) {
    return "http://wallpapers.lumo.example/" + std::to_string(i) + "_" + size + ".jpg";
}
std::string cacheName(const std::string& url) { return MyMd5::GetMD5OfString(url) + ".jpg"; }

// A landscape: a sky from a colour at the top to a paler one at the horizon,
// a sun, and three ranges of hills, each picture in its own colours.
Image landscape(int index, int width, int height) {
    const double hue = index * 0.41;
    auto channel = [](double phase) { return 0.5 + 0.5 * std::sin(phase); };
    const double top[3] = {channel(hue) * 0.6, channel(hue + 2.1) * 0.6, 0.35 + channel(hue + 4.2) * 0.6};
    const double sunX = 0.2 + 0.6 * std::fmod(index * 0.37, 1.0);
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;   // 0 at the top
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            double rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = top[c] + (1.0 - top[c]) * 0.7 * v;
            const double dx = (u - sunX) * width / height, dy = v - 0.3;
            const double sun = std::exp(-(dx * dx + dy * dy) / 0.004);
            for (int c = 0; c < 3; ++c) rgb[c] = rgb[c] * (1 - sun) + (c == 2 ? 0.7 : 1.0) * sun;
            for (int range = 0; range < 3; ++range) {
                const double ridge = 0.55 + 0.1 * range +
                                     0.06 * std::sin(u * (5 + range * 3) + index + range * 1.7) +
                                     0.03 * std::sin(u * 17 + range);
                if (v > ridge) {
                    const double shade = 0.25 + 0.2 * range;
                    for (int c = 0; c < 3; ++c) rgb[c] = top[(c + range + 1) % 3] * shade + 0.05 * c;
                }
            }
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(rgb[c], 0.0, 1.0) * 255);
            p[3] = 255;
        }
    }
    return image;
}

// Knows the time, a Wi-Fi signal, no installed apps, the files folder and
// the service address; keeps the blur the launcher asks for.
class ShotHost : public HostChannel {
public:
    std::string request(const std::string& json) override {
        if (json.find(R"("getTime")") != std::string::npos) return "1427767140000";
        if (json.find(R"("getWifiTitle")") != std::string::npos) return "Status_RSSI_2";
        if (json.find(R"("getAppList")") != std::string::npos) return R"({"data":{"list":[]}})";
        if (json.find(R"("getFilesDir")") != std::string::npos) return filesDir;
        if (json.find(R"("getHotWallpaperUrl")") != std::string::npos) return serviceUrl;
        if (json.find(R"("blurImageFile")") != std::string::npos) blurRequests.push_back(json);
        return "";
    }
    std::string filesDir;
    std::string serviceUrl;
    std::vector<std::string> blurRequests;
};

std::string member(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\":\"");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 4;
    return json.substr(start, json.find('"', start) - start);
}

// Until the service has answered and every image has loaded.
void settle() {
    Director* director = Director::getInstance();
    for (int i = 0; i < 600; ++i) {
        HttpClient::getInstance()->waitForPendingRequests();
        director->getTextureCache()->waitForPendingLoads();
        if (!director->hasPendingUiTasks()) break;
        director->tick(1 / 60.f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/wallpaper-shots";
    // Each run starts from the package's wallpaper, not the last run's choice.
    std::error_code ignored;
    fs::remove(fs::path(folder) / "settings.db", ignored);
    ShotHost host;
    ShotSession session("wallpaper_shots", folder, host);
    if (!session.ready()) return 1;

    // The host's files folder, with every picture already in its image cache.
    const fs::path files = fs::path(folder) / "files";
    fs::create_directories(files / "wallpaper");
    host.filesDir = files.string();
    FileUtils::getInstance()->addSearchPath(files.string());
    FileUtils::getInstance()->addSearchPath((files / "wallpaper").string());
    std::string list;
    for (int i = 0; i < kWallpapers; ++i) {
        const struct {
            const char* size;
            int w, h;
        } sizes[] = {{"thumb", 384, 216}, {"720p", 1280, 720}, {"1080p", 1920, 1080}};
        for (const auto& s : sizes) {
            const fs::path path = files / "wallpaper" / cacheName(address(i, s.size));
            if (!fs::exists(path)) ImageWriter::savePng(landscape(i, s.w, s.h), path.string());
        }
        if (!list.empty()) list += ",";
        list += R"({"title":"Landscape )" + std::to_string(i + 1) + R"(","hits":)" + std::to_string(12873 - i * 811) +
                R"(,"thumb":")" + address(i, "thumb") + R"(","url_720p":")" + address(i, "720p") + R"(","url":")" +
                address(i, "1080p") + R"("})";
    }
    httplib::Server service;
    const std::string hot = R"({"success":true,"data":{"list":[)" + list + "]}}";
    service.Get("/hot", [&](const httplib::Request&, httplib::Response& res) { res.set_content(hot, "application/json"); });
    const int port = service.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { service.listen_after_bind(); });
    while (!service.is_running()) std::this_thread::yield();
    host.serviceUrl = "http://127.0.0.1:" + std::to_string(port) + "/hot";

    Director* director = Director::getInstance();
    Layer* root = session.runHomeScene();
    MainLayer* home = MainLayer::create();
    root->addChild(home, 1);
    auto shot = [&](const std::string& name) { session.shot(name); };

    // Settings, then its wallpaper tile.
    home->getMainBtnContainerLayer()->openUpOper();
    director->advance(0.6);
    home->enterArrowOper(1);
    director->advance(0.6);
    home->rightArrowOper();
    director->advance(0.5);
    home->enterArrowOper(-1);
    settle();
    director->advance(0.5);
    home->rightArrowOper();   // onto the first downloaded wallpaper
    director->advance(0.5);
    shot("01-store-first-page.png");

    for (int row = 1; row <= 3; ++row) {   // the last row comes up into view
        home->downArrowOper();
        director->advance(0.5);
        settle();   // its thumbnails load as it comes into view
    }
    shot("02-store-after-row-scroll.png");

    home->enterArrowOper(-1);   // the full-size picture, then the preview
    settle();
    director->advance(0.3);
    shot("03-preview-use-focused.png");

    home->enterArrowOper(-1);   // "use": the box blurs it and reports
    for (const std::string& request : host.blurRequests) {
        const std::string src = member(request, "srcPath"), dst = member(request, "dstPath");
        std::string error;
        const bool done = desktop::GaussianBlur::blurFile(src, dst, desktop::GaussianBlur::kDefaultSigma, error);
        if (!done) std::fprintf(stderr, "wallpaper_shots: blur: %s\n", error.c_str());
        lumoHostMessage(std::string(R"({"module":"common","action":"blurImageFile","data":{"result":)") +
                        (done ? "true" : "false") + R"(,"path":")" + dst + R"("}})");
    }
    director->advance(0.3);
    home->backArrowOper();   // the store
    home->backArrowOper();   // the settings screen
    director->advance(0.5);
    shot("04-home-after-apply.png");

    home->getMainBtnContainerLayer()->openUpOper();
    director->advance(0.6);
    home->enterArrowOper(1);
    director->advance(0.6);
    shot("05-settings-blurred-after-apply.png");

    service.stop();
    serving.join();
    return session.exitCode();
}
