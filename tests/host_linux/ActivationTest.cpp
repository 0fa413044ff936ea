// OK on an entry that says DBusActivatable=true: the app is activated over
// the session bus without the host ever waiting on it; a bus that does not
// answer gets the entry's Exec line started instead.

#ifdef LUMO_HAVE_MOCK_BUS

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine_core/LogCapture.h"
#include "tests/host_linux/SystemHostFixture.h"
#include "tests/host_linux_wifi/MockNetworkManager.h"

namespace {

// A session bus that takes connections and never says a word. Unless
// disarmed first, it gives up after a few seconds (closing its socket, which
// frees whoever waits on it) and says so.
class SilentBus {
public:
    explicit SilentBus(const std::string& path) : path_(path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0;
        watch_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_for(lock, std::chrono::seconds(6), [this] { return disarmed_; })) {
                gaveUp_ = true;
                shutdown(fd_, SHUT_RDWR);
            }
        });
    }
    ~SilentBus() {
        disarm();
        close(fd_);
        unlink(path_.c_str());
    }
    void disarm() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            disarmed_ = true;
        }
        wake_.notify_all();
        if (watch_.joinable()) watch_.join();
    }
    bool bound() const { return bound_; }
    bool gaveUp() const { return gaveUp_; }
    std::string address() const { return "unix:path=" + path_; }

private:
    std::string path_;
    int fd_ = -1;
    bool bound_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool disarmed_ = false;
    std::atomic<bool> gaveUp_{false};
    std::thread watch_;
};

class ActivationTest : public SystemHostFixture {
protected:
    void SetUp() override {
        SystemHostFixture::SetUp();
        const char* before = getenv("DBUS_SESSION_BUS_ADDRESS");
        if (before) savedAddress_ = before;
        log_.emplace(true);
    }
    void TearDown() override {
        log_.reset();
        SystemHostFixture::TearDown();
        if (savedAddress_)
            setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // An activatable entry whose Exec line writes `out`.
    void activatableEntry(const std::string& id, const std::string& out) {
        const std::string program = dataDir_ + "/bin/" + id;
        writeFile(program, "#!/bin/sh\necho started > " + out + ".part\nmv " + out + ".part " + out + "\n");
        chmod(program.c_str(), 0755);
        writeEntry(systemApps(), id, "Name=Act\nDBusActivatable=true\nExec=" + program + "\n");
    }
    std::string openApp(const std::string& pkg) {
        return request(R"({"module":"app","method":"openApp","data":{"pkgName":")" + pkg + R"(","className":")" + pkg +
                       R"("}})");
    }
    std::optional<std::string> savedAddress_;
    // The apps' warnings and errors (not the Wi-Fi's, which finds no system
    // bus here).
    std::vector<std::string> appWarnings() const { return log_->warningsContaining("system host:"); }
    std::optional<LogCapture> log_;
};

TEST_F(ActivationTest, ActivatedOverTheSessionBusAndStartedFromExecWhenTheBusIsSilent) {
    // A session bus with the app on it: activated, its program not started.
    {
        MockNetworkManager session(false);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(
            session.addService(LUMO_SOURCE_DIR "/tests/host_linux/activatable_app_mock.py", "org.example.Activatable"))
            << session.error();
        setenv("DBUS_SESSION_BUS_ADDRESS", session.address().c_str(), 1);
        const std::string out = dataDir_ + "/activatable.txt";
        activatableEntry("org.example.Activatable", out);
        startHost();
        openApp("org.example.Activatable.desktop");
        auto activations = [&] {
            GVariant* reply =
                session.callService("org.example.Activatable", "/org/example/Activatable", "org.freedesktop.DBus.Mock",
                                    "GetMethodCalls", g_variant_new("(s)", "Activate"));
            if (!reply) return -1;
            GVariant* calls = g_variant_get_child_value(reply, 0);
            const int n = static_cast<int>(g_variant_n_children(calls));
            g_variant_unref(calls);
            g_variant_unref(reply);
            return n;
        };
        ASSERT_TRUE(waitFor([&] { return activations() == 1; }));
        advance(1);
        EXPECT_FALSE(fs::exists(out)) << "its program was started as well";
        const std::vector<std::string> warnings = appWarnings();
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }

    // A session bus that never answers: frames go on meanwhile, its silence
    // runs out and the entry's program starts.
    SilentBus bus(dataDir_ + "/silent-bus");
    ASSERT_TRUE(bus.bound());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    const std::string out = dataDir_ + "/started.txt";
    activatableEntry("org.example.Quiet", out);
    ASSERT_TRUE(waitFor([&] {
        return request(
                   R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"org.example.Quiet.desktop"}})") ==
               "true";
    }));
    EXPECT_EQ(openApp("org.example.Quiet.desktop"), "");
    ASSERT_TRUE(waitFor([&] { return fs::exists(out); }));
    bus.disarm();
    EXPECT_FALSE(bus.gaveUp()) << "the host waited on the silent bus";
    bool said = false;
    for (const std::string& w : appWarnings()) said = said || w.find("did not answer in time") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace

#endif
