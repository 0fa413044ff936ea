// Uninstalling a system package through PackageKit on the system bus (a
// stand-in PackageKit on a private bus): the package that owns the entry is
// removed without its dependents, and the viewer hears how it went.

#ifdef LUMO_HAVE_MOCK_BUS

#include <optional>

#include "tests/host_linux/SystemHostFixture.h"
#include "tests/host_linux_wifi/MockNetworkManager.h"

namespace {

constexpr const char* kPackageKit = "org.freedesktop.PackageKit";
constexpr const char* kMockIface = "org.freedesktop.DBus.Mock";

// Puts a mock PackageKit on a private bus and points the system bus address at it before a test
// starts the host. Tests first tell the mock who owns which file, then ask the host to delete, and
// compare the mock's record with the messages the host sent.
class PackageKitRemovalTest : public SystemHostFixture {
protected:
    void SetUp() override {
        // Has to run first: on its first use in the process it sets the bus address itself, and
        // would overwrite the one set below.
        SystemHostFixture::SetUp();
        ASSERT_TRUE(bus_.ok()) << bus_.error();
        ASSERT_TRUE(bus_.addService(LUMO_PACKAGEKIT_TEMPLATE, kPackageKit)) << bus_.error();
        const char* before = getenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (before) savedAddress_ = before;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().c_str(), 1);
    }
    void TearDown() override {
        // The host is destroyed while the private bus is still its address; then the old address
        // returns, so later tests again find no system bus.
        SystemHostFixture::TearDown();
        if (savedAddress_) setenv("DBUS_SYSTEM_BUS_ADDRESS", savedAddress_->c_str(), 1);
    }
    // Tells the mock that `package` owns `file`. The path must be the entry's full path, as
    // writeEntry returns it.
    void own(const std::string& file, const std::string& package) {
        drop(bus_.callService(kPackageKit, "/org/freedesktop/PackageKit", kMockIface, "AddPackageFile",
                              g_variant_new("(ss)", file.c_str(), package.c_str())));
    }
    void refuse() {
        drop(bus_.callService(kPackageKit, "/org/freedesktop/PackageKit", kMockIface, "RefuseRemovals", nullptr));
    }
    // No reply gives an empty list, the same as no removals. The "&s" format lends strings that
    // live inside the reply, so they are copied into `out` before the reply is released.
    std::vector<std::string> removals() {
        std::vector<std::string> out;
        GVariant* reply =
            bus_.callService(kPackageKit, "/org/freedesktop/PackageKit", kMockIface, "GetRemovals", nullptr);
        if (!reply) return out;
        GVariantIter* it = nullptr;
        const gchar* line = nullptr;
        g_variant_get(reply, "(as)", &it);
        while (g_variant_iter_next(it, "&s", &line)) out.emplace_back(line);
        g_variant_iter_free(it);
        g_variant_unref(reply);
        return out;
    }
    static void drop(GVariant* v) {
        if (v) g_variant_unref(v);
    }
    std::string deleteApp(const std::string& pkg) {
        return request(R"({"module":"common","method":"deleteApp","data":{"pkgName":")" + pkg + R"("}})");
    }
    // One string per status message, in the order sent, such as "org.example.Player.desktop
    // removing".
    std::vector<std::string> statuses() const {
        std::vector<std::string> out;
        for (const auto& m : messages("app", "onAppDeleteStatus")) {
            out.push_back(std::string((*m)["data"]["pkgName"].GetString()) + " " + (*m)["data"]["status"].GetString());
        }
        return out;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the bus outlives the
    // host that uses it.
    MockNetworkManager bus_{false};
    std::optional<std::string> savedAddress_;
};

TEST_F(PackageKitRemovalTest, ThePackageOwningTheEntryIsRemovedAloneAndAnUnownedOneIsSaidToBeTheSystems) {
    const std::string player = writeEntry(systemApps(), "org.example.Player", "Name=Player\nExec=/bin/true\n");
    const std::string local = writeEntry(systemApps(), "org.example.Local", "Name=Local\nExec=/bin/true\n");
    // A PackageKit package id: name, version, architecture and data, parted by semicolons. The
    // Local entry gets no owner on purpose.
    own(player, "player;1.0-1;amd64;debian");
    startHost();

    deleteApp("org.example.Player.desktop");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppDelete").empty(); })) << "the entry did not go";
    EXPECT_STREQ((*messages("app", "onAppDelete")[0])["data"]["pkgName"].GetString(), "org.example.Player.desktop");
    // Both flags are off: packages that depend on this one are not taken along, and neither are
    // dependencies left unused.
    EXPECT_EQ(removals(), (std::vector<std::string>{"player;1.0-1;amd64;debian deps=False autoremove=False"}));
    EXPECT_EQ(statuses(), (std::vector<std::string>{"org.example.Player.desktop removing"}));

    deleteApp("org.example.Local.desktop");
    ASSERT_TRUE(waitFor([&] { return statuses().size() == 2; }));
    // PackageKit answers here, but no package owns the file, so the outcome is the same status as
    // without PackageKit.
    EXPECT_EQ(statuses()[1], "org.example.Local.desktop systemPackage");
    EXPECT_TRUE(fs::exists(local));
    EXPECT_EQ(removals().size(), 1u);
}

TEST_F(PackageKitRemovalTest, ARefusedRemovalIsSaidToHaveFailed) {
    const std::string player = writeEntry(systemApps(), "org.example.Player", "Name=Player\nExec=/bin/true\n");
    own(player, "player;1.0-1;amd64;debian");
    refuse();
    startHost();
    deleteApp("org.example.Player.desktop");
    // The first status goes out when the removal begins and the second when it is refused, so the
    // wait is for two.
    ASSERT_TRUE(waitFor([&] { return statuses().size() == 2; }));
    EXPECT_EQ(statuses(),
              (std::vector<std::string>{"org.example.Player.desktop removing", "org.example.Player.desktop failed"}));
    EXPECT_TRUE(fs::exists(player));
    EXPECT_TRUE(messages("app", "onAppDelete").empty());
}

}  // namespace

#endif
