// lists_bench: what the scrolled and paged lists cost as they grow, each size
// side by side in one run, through the real text renderer (FreeType + HarfBuzz), decoder
// and GPU renderer (offscreen). Times are the UI thread's CPU time (this
// machine's GPU is llvmpipe, whose threads would blur a wall-clock figure);
// each figure is the median of several tries.
//
//   lists_bench [TRIES [wifi|notes|grid|pages]]    (default 7 tries, every list)
//
// It prints, for each list, the small size's figure, the others', and their
// ratio to the small one (the goal: flat, about 1 x):
//   - the Wi-Fi list, 5 / 50 / 500 networks: the opening frame (the screen
//     made, the scan shown, the frame drawn) and a rescan frame (the same
//     networks again, the frame drawn);
//   - the release notes, 5 / 200 / 2 000 lines (the update check screen's
//     column and font): the opening frame and a scroll key's frame;
//   - the app grid, 24 / 240 / 1 000 / 10 000 apps: the opening (list shown,
//     first frame, icons decoded, the frame that shows them), a Right
//     key's frames within the first page until its animation ends, and a
//     Right key's frames from the page's last column to the next page;
//   - the grid's list order alone (the exchange procedure's order), the
//     same sizes;
//   - whole-process CPU of a child that opens the grid and shows its first
//     ten pages, 2 400 against 240 apps.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/WifiInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "Classes/apps/AppItemLayer.h"
#include "Classes/apps/ApplicationLayer.h"
#include "Classes/settings/ReleaseNotes.h"
#include "Classes/settings/WifiMainLayer.h"
#include "Classes/settings/WifiScreenParts.h"
#include "bench/BenchGrid.h"
#include "bench/BenchScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/headless/OffscreenRenderer.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<engine::OffscreenRenderer> g_renderer;
fs::path g_icons;
constexpr int kIcons = 1000;
int g_tries = 7;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void frame() { benchFrame(*g_renderer); }

void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void waitForDecodes() { engine::Director::getInstance()->getTextureCache()->waitForPendingLoads(); }

struct Figure {
    double median = 0, low = 0, high = 0;
};

// `setUp` untimed, then `timed`, `g_tries` times on fresh engines.
Figure measure(const std::function<void()>& setUp, const std::function<void()>& timed) {
    std::vector<double> runs;
    for (int i = 0; i < g_tries; ++i) {
        setUp();
        const double start = threadMs();
        timed();
        runs.push_back(threadMs() - start);
    }
    engine::Director::destroyInstance();
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.front(), runs.back()};
}

void printRow(const char* what, const std::vector<int>& sizes, const std::vector<Figure>& figures) {
    std::printf("%-34s", what);
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::printf("  %6d: %8.2f ms (%.2f-%.2f)", sizes[i], figures[i].median, figures[i].low, figures[i].high);
    }
    std::printf("\n%-34s", "  vs the smallest:");
    for (size_t i = 1; i < sizes.size(); ++i) {
        std::printf("  %6d: %6.2f x", sizes[i], figures[i].median / std::max(1e-6, figures[0].median));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// ---------------------------------------------------------------- Wi-Fi

WifiInfoVec* networks(int n) {
    auto* list = new WifiInfoVec();
    for (int i = 0; i < n; ++i) {
        auto* r = new WifiInfo();
        r->setSsid("Network " + std::to_string(i));
        r->setLevel(i % 3);
        r->setLock(i % 2 == 0);
        r->setState(i == 0 ? "CONNECTED" : "IDLE");
        r->setNetworkId(-1);
        list->items.push_back(r);
    }
    return list;
}

void wifiRows() {
    const std::vector<int> sizes{5, 50, 500};
    std::vector<Figure> open, rescan;
    WifiMainLayer* screen = nullptr;
    for (int n : sizes) {
        engine::Scene* scene = nullptr;
        open.push_back(measure(
            [&] {
                scene = freshScene();
                frame();
            },
            [&] {
                screen = WifiMainLayer::create();
                scene->addChild(screen);
                screen->updateScrollView(networks(n));
                frame();
            }));
        rescan.push_back(measure(
            [&] {
                scene = freshScene();
                screen = WifiMainLayer::create();
                scene->addChild(screen);
                screen->updateScrollView(networks(n));
                frames(30);
            },
            [&] {
                screen->updateScrollView(networks(n));
                frame();
            }));
    }
    printRow("Wi-Fi list, opening frame:", sizes, open);
    printRow("Wi-Fi list, rescan frame:", sizes, rescan);
}

// ---------------------------------------------------------------- notes

std::vector<std::string> noteLines(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        lines.push_back(std::to_string(i + 1) + ". Faster start, fixes to the Wi-Fi list and the app grid");
    }
    return lines;
}

void releaseNoteRows() {
    const std::vector<int> sizes{5, 200, 2000};
    std::vector<Figure> open, scroll;
    ReleaseNotes::Layout layout;
    layout.left = 360;
    layout.width = 1200;
    layout.firstY = 700;
    layout.spacing = 60;
    layout.rows = 6;
    auto makeLabel = [](const std::string& text) { return wifiscreen::shadowedLabel(text, 36); };
    for (int n : sizes) {
        const std::vector<std::string> lines = noteLines(n);
        engine::Scene* scene = nullptr;
        engine::Layer* screen = nullptr;
        ReleaseNotes notes;
        open.push_back(measure(
            [&] {
                notes = ReleaseNotes();
                scene = freshScene();
                screen = engine::Layer::create();
                scene->addChild(screen);
                frame();
            },
            [&] {
                notes.show(screen, lines, layout, makeLabel);
                frame();
            }));
        // Down, a line at a time, from the middle of the notes.
        scroll.push_back(measure(
            [&] {
                notes = ReleaseNotes();
                scene = freshScene();
                screen = engine::Layer::create();
                scene->addChild(screen);
                notes.show(screen, lines, layout, makeLabel);
                notes.scrollBy(n / 2);
                frames(3);
            },
            [&] {
                notes.scrollBy(1);
                frame();
            }));
    }
    printRow("release notes, opening frame:", sizes, open);
    printRow("release notes, scroll key frame:", sizes, scroll);
}

// ---------------------------------------------------------------- grid

AppInfoDataVec* apps(int n) { return benchApps(n, g_icons, kIcons); }

ApplicationLayer* openGrid(engine::Scene* scene, AppInfoDataVec* list) {
    return openBenchGrid(scene, list, *g_renderer);
}

// Enough frames for a page scroll or a focus pop (0.2 s) to end.
constexpr int kFramesPerKey = 16;
// A page scroll (0.2 s) and the focus pop after it (0.2 s).
constexpr int kPageFrames = 30;

void gridRows() {
    const std::vector<int> sizes{24, 240, 1000, 10000};
    std::vector<Figure> open, right, rightPage, order;
    for (int n : sizes) {
        engine::Scene* scene = nullptr;
        AppInfoDataVec* list = nullptr;
        open.push_back(measure(
            [&] {
                scene = freshScene();
                list = apps(n);
            },
            [&] { openGrid(scene, list); }));
        ApplicationLayer* grid = nullptr;
        // Right within the first page, from its first tile.
        right.push_back(measure(
            [&] {
                scene = freshScene();
                grid = openGrid(scene, apps(n));
                frames(30);
                waitForDecodes();
                frames(2);
            },
            [&] {
                grid->rightArrowOper();
                for (int i = 0; i < kFramesPerKey; ++i) {
                    frame();
                    waitForDecodes();
                }
            }));
        // Right from the top row's last column: the next page scrolls in,
        // and the tiles of the page left behind show the one after it.
        rightPage.push_back(measure(
            [&] {
                scene = freshScene();
                grid = openGrid(scene, apps(n));
                frames(30);
                waitForDecodes();
                grid->setCurrentFocusIndex(ApplicationLayer::kColumns - 1);
                frames(2);
            },
            [&] {
                grid->rightArrowOper();
                for (int i = 0; i < kPageFrames; ++i) {
                    frame();
                    waitForDecodes();
                }
            }));
        order.push_back(
            measure([&] { list = apps(n); }, [&] { PlatformInterface::getInstance()->sortAppListByType(list); }));
        PlatformInterface::getInstance()->deleAppInfoDataVec(list);
    }
    printRow("app grid, opening:", sizes, open);
    printRow("app grid, Right key frames:", sizes, right);
    printRow("app grid, Right key to the next page:", sizes, rightPage);
    printRow("app grid, list order alone:", sizes, order);
}

// Whole-process CPU (ms) of a child that opens a grid of n apps and shows
// its first ten pages; 0 when it failed.
double tenPagesProcessMs(int n) {
    std::fflush(stdout);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 0;
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        close(pipeFds[0]);
        auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{});
        if (!renderer) _exit(1);
        g_renderer = std::move(renderer);
        engine::Scene* scene = freshScene();
        const double start = processMs();
        ApplicationLayer* grid = openGrid(scene, apps(n));
        for (int page = 0; page + 1 < 10; ++page) {
            grid->setCurrentFocusIndex(page * ApplicationLayer::kPerPage + 5);
            grid->rightArrowOper();
            for (int i = 0; i < kFramesPerKey; ++i) {
                frame();
                waitForDecodes();
            }
        }
        const double spent = processMs() - start;
        if (write(pipeFds[1], &spent, sizeof spent) != sizeof spent) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    double spent = 0;
    if (read(pipeFds[0], &spent, sizeof spent) != sizeof spent) spent = 0;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent : 0;
}

void tenPagesRow() {
    const std::vector<int> sizes{240, 2400};
    std::vector<Figure> figures;
    for (int n : sizes) {
        std::vector<double> runs;
        for (int i = 0; i < std::max(3, g_tries / 2); ++i) runs.push_back(tenPagesProcessMs(n));
        std::sort(runs.begin(), runs.end());
        figures.push_back({runs[runs.size() / 2], runs.front(), runs.back()});
    }
    printRow("ten grid pages, whole process:", sizes, figures);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (argc > 1) g_tries = std::max(1, std::atoi(argv[1]));
    const std::string only = argc > 2 ? argv[2] : "";
    auto wanted = [&only](const char* list) { return only.empty() || only == list; };
    g_icons = makeBenchIcons("lists_bench", kIcons);
    if (g_icons.empty()) {
        std::fprintf(stderr, "lists_bench: cannot make the icon files\n");
        return 1;
    }
    engine::FileUtils::getInstance()->setSearchPaths({(fs::path(LUMO_SOURCE_DIR) / "Resources").string()});
    // Before this process loads the GL driver, so each child starts alike.
    if (wanted("pages")) tenPagesRow();

    std::string error;
    g_renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!g_renderer) {
        std::fprintf(stderr, "lists_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("UI-thread CPU, median of %d (range):\n", g_tries);
    if (wanted("wifi")) wifiRows();
    if (wanted("notes")) releaseNoteRows();
    if (wanted("grid")) gridRows();

    engine::Director::destroyInstance();
    g_renderer.reset();
    PlatformInterface::destroyInstance();
    fs::remove_all(g_icons);
    return 0;
}
