// The system host while the system hangs: a FIFO named like a desktop entry
// (opening it for reading would wait for a writer for ever) and an SVG icon
// that takes far longer to draw than any frame may. The host's frames and
// requests go on meanwhile; the FIFO is never opened so that it could block,
// and the overrunning drawing is cut off once and remembered.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine_core/LogCapture.h"
#include "tests/host_linux/SystemHostFixture.h"

namespace {

// Frees whoever waits in open() on the FIFOs, should anyone: every few
// seconds until disarmed it opens each for writing (which only succeeds
// while a reader has it open) and counts the readers it found.
class FifoReleaser {
public:
    explicit FifoReleaser(std::vector<std::string> fifos) : fifos_(std::move(fifos)), thread_([this] { run(); }) {}
    ~FifoReleaser() { disarm(); }
    void disarm() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    int released() const { return released_; }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(6), [this] { return done_; })) {
            for (const std::string& fifo : fifos_) {
                const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) continue;
                ++released_;
                close(fd);
            }
        }
    }
    std::vector<std::string> fifos_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<int> released_{0};
    std::thread thread_;
};

// An SVG small on disk that takes librsvg many seconds: thousands of
// overlapping circles, each blurred.
std::string slowSvg() {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\"><defs><filter id=\"b\" "
           "x=\"-1\" y=\"-1\" width=\"3\" height=\"3\"><feGaussianBlur stdDeviation=\"40\"/></filter></defs>";
    for (int i = 0; i < 3000; ++i) {
        svg << "<circle cx=\"" << (i * 37) % 512 << "\" cy=\"" << (i * 91) % 512 << "\" r=\"200\" fill=\"#" << std::hex
            << (0x102030 + i * 0x10101) % 0xffffff << std::dec << "\" filter=\"url(#b)\" opacity=\"0.5\"/>";
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace

class HungSystemTest : public SystemHostFixture {
protected:
    void SetUp() override {
        SystemHostFixture::SetUp();
        log_.emplace(true);
    }
    void TearDown() override {
        log_.reset();
        for (const std::string& fifo : fifos_) unlink(fifo.c_str());
        SystemHostFixture::TearDown();
    }
    // How many warnings and errors, from any thread, contain `text`.
    int warningsContaining(const std::string& text) const {
        return static_cast<int>(log_->warningsContaining(text).size());
    }
    std::optional<LogCapture> log_;
    // The host started at once (GIO's own listing would block on a FIFO).
    void startHostNow() {
        host_ = std::make_unique<linux::SystemHost>(
            dataDir_, linux::SystemSettings{}, [this] { return now_; }, "/opt/lumo/bin/lumo-launcher");
        host_->setMessageSink([this](const std::string& m) { sent_.push_back(m); });
    }
    std::string fifo(const std::string& path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        fifos_.push_back(path);
        return path;
    }
    std::vector<std::string> fifos_;
};

TEST_F(HungSystemTest, AFifoNamedLikeAnEntryIsSkippedAtStartAndWhileRunning) {
    writeEntry(systemApps(), "org.example.Real", "Name=Real\nExec=/bin/true\n");
    FifoReleaser releaser(
        {fifo(userApps() + "/org.example.Fifo.desktop"), fifo(systemApps() + "/org.example.Late.desktop")});
    startHostNow();
    auto list = appList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].className, "org.example.Real.desktop");

    // Another FIFO and a real entry while running: frames go on, the real one arrives.
    fifo(userApps() + "/org.example.Another.desktop");
    writeEntry(userApps(), "org.example.New", "Name=New\nExec=/bin/true\n");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppAdd").empty(); }));
    EXPECT_EQ(appList().size(), 2u);
    releaser.disarm();
    EXPECT_EQ(releaser.released(), 0) << "the host waited in open() on a FIFO";
    EXPECT_GE(warningsContaining("not a regular file"), 2);
}

TEST_F(HungSystemTest, AnSvgThatOverrunsItsBudgetIsCutOffOnceAndTheEntryKeepsTheDefaultIcon) {
    writeFile(systemIcons() + "/hicolor/scalable/apps/slow-icon.svg", slowSvg());
    writeFile(
        systemIcons() + "/hicolor/scalable/apps/quick-icon.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>");
    writeEntry(systemApps(), "org.example.Slow", "Name=Slow\nExec=/bin/true\nIcon=slow-icon\n");
    writeEntry(systemApps(), "org.example.Quick", "Name=Quick\nExec=/bin/true\nIcon=quick-icon\n");
    startHost();

    // Listed at once, before any drawing.
    auto list = appList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(find(list, "org.example.Slow.desktop")->iconPath, "");
    // Frames go on while it is drawn; it is cut off, the quick one drawn.
    ASSERT_TRUE(waitFor([&] { return warningsContaining("took over") == 1; }, 30))
        << "slow icon: " << find(appList(), "org.example.Slow.desktop")->iconPath;
    ASSERT_TRUE(waitFor([&] { return !find(appList(), "org.example.Quick.desktop")->iconPath.empty(); }));
    EXPECT_EQ(find(appList(), "org.example.Slow.desktop")->iconPath, "");

    // A change in the folder reads the entries again without drawing it again.
    writeEntry(systemApps(), "org.example.Third", "Name=Third\nExec=/bin/true\nIcon=slow-icon\n");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppAdd").empty(); }));
    host_->apps().waitForScans();
    EXPECT_EQ(warningsContaining("took over"), 1) << "the overrun drawing was tried again";
    EXPECT_EQ(find(appList(), "org.example.Third.desktop")->iconPath, "");
}
