// Package downloads for the main buttons, installing them, the self-update
// download and wallpaper images: from file:// sources and from a real HTTP
// server on 127.0.0.1 (with slow, endless and oversized answers).

#include <httplib.h>

#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/common/DownloadDesk.h"
#include "host/common/PasswordDigest.h"
#include "host/common/PictureFile.h"
#include "tests/engine_core/LogCapture.h"
#include "tests/host_desktop/BoxFixture.h"

namespace {

// A real PNG of one-bit grey pixels, all black: a few KB that decode to
// width x height x 4 bytes.
std::string blackPng(uint32_t width, uint32_t height) {
    // PNG stores its numbers with the highest byte first, whatever the machine's own order: 6900
    // is 0x1AF4 and is written as 00 00 1A F4.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    };
    // A PNG chunk is length, type, data and checksum. The length counts the data alone, while the
    // CRC covers type and data, so the two are joined in body before the sum is taken.
    auto chunk = [&u32](const char* type, const std::string& data) {
        std::string c;
        u32(c, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        c += body;
        u32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
        return c;
    };
    std::string ihdr;
    u32(ihdr, width);
    u32(ihdr, height);
    // The length 5 must be given: the four zero bytes would otherwise end the text after its first
    // byte and leave the header too short.
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);                                    // 1-bit grey, no interlace
    // Each row is one filter byte plus the pixels packed eight to a byte and rounded up. For a
    // width of 6900 that is 1 + 863 = 864 bytes, and 6900 rows make 5,961,600 bytes before
    // compression. Decoded to four bytes a pixel the picture would take 190,440,000.
    const std::string raw(static_cast<size_t>(height) * (1 + (width + 7) / 8), '\0');  // filter 0, black
    // packedSize goes in as the room available, the worst case zlib states for this input, and
    // comes back as the bytes really written. The string is then cut to that size, so that no
    // unused tail ends up inside the IDAT chunk.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              raw.size(), 9);
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", "");
}

// A cpp-httplib server on 127.0.0.1 for the life of a test.
class LocalServer {
public:
    // Routes are added first, then the port is bound, and only then does the thread start to
    // listen. When the constructor returns, url() already has the real port and requests are being
    // accepted.
    LocalServer() {
        server_.Get("/tv.apk", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("tv package bytes", "application/octet-stream");
        });
        server_.Get("/wall.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(jpegBytes(), "image/jpeg");
        });
        // 6 900 x 6 900: within what the box could decode, far beyond what
        // the launcher takes.
        server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // The packed file is only a few KB, so the byte cap used by the image tests lets it
            // through and the refusal has to come from its dimensions.
            res.set_content(blackPng(6900, 6900), "image/png");
        });
        server_.Get("/text.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("jpeg bytes", "image/jpeg");
        });
        server_.Get("/big.jpg", [](const httplib::Request&, httplib::Response& res) {
            // The body starts as a proper JPEG and has 102,400 bytes appended, which takes it past
            // the 65,536-byte cap the image tests set. set_content() sends the length ahead of the
            // body, unlike the streamed answer below.
            res.set_content(jpegBytes() + std::string(100 * 1024, 'x'), "image/jpeg");
        });
        // No length given: the cap has to stop the body as it streams in.
        server_.Get("/endless.jpg", [this](const httplib::Request&, httplib::Response& res) {
            // The server calls this provider again and again until it returns false. That happens
            // when the client has hung up and the write fails, or when the destructor raises
            // stopping_.
            res.set_chunked_content_provider("image/jpeg", [this](size_t, httplib::DataSink& sink) {
                const std::string block(8192, 'x');
                return !stopping_ && sink.write(block.data(), block.size());
            });
        });
        // A byte every 20 ms, until the client gives up or the test ends.
        server_.Get("/slow.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/jpeg", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return !stopping_ && sink.write("x", 1);
            });
        });
        // The system picks a free port, so tests running side by side don't compete for a fixed
        // one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop has started would not end it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalServer() {
        // The flag comes before stop() and join(): a provider still streaming sees it and returns
        // false. Without it, an endless answer could keep the join waiting.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // A real 64 x 36 JPEG.
    static const std::string& jpegBytes() {
        // Built on first use and kept for the rest of the process, so the server's answer and the
        // bytes the tests expect are the same string. The process id in the path keeps test
        // programs running at the same time from overwriting each other's file.
        static const std::string bytes = [] {
            engine::Image image;
            image.width = 64;
            image.height = 36;
            image.rgba.assign(size_t(64) * 36 * 4, 200);
            const std::string path = "/tmp/lumo-download-test-" + std::to_string(getpid()) + ".jpg";
            std::string error;
            EXPECT_TRUE(desktop::PictureFile::saveJpeg(image, path, 90, error)) << error;
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            std::remove(path.c_str());
            return text;
        }();
        return bytes;
    }

private:
    // Atomic because the test's thread writes it while the server's threads read it inside the
    // streaming providers.
    std::atomic<bool> stopping_{false};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// Tests of package downloads. A download is asked for by its public url, and the matching entry in
// the box file says where the bytes really come from.
class DownloadTest : public BoxFixture {
protected:
    // Both arguments are pasted into the JSON as they are: downloads is the inside of the array
    // and may be empty, while extra has to begin with a comma. The package is written first, under
    // the folder that a relative source such as pkgs/tv.apk starts from.
    void openWithDownloads(const std::string& downloads, const std::string& extra = "") {
        writeFile(dir_ + "/pkgs/tv.apk", "tv package bytes");
        openBox(R"({"apps": [], "downloads": [)" + downloads + "]" + extra + "}");
    }
    std::string download(const std::string& url) {
        return request(R"({"module":"download","method":"download","data":{"url":")" + url + R"("}})");
    }
    // messages() parses afresh and hands out new documents, so the one behind the returned
    // reference is held in kept_. The reference is good until the next call, which replaces that
    // document. At least one result must have arrived, because back() is called even after the
    // expectation fails.
    const rapidjson::Value& lastApkResult() {
        auto results = messages("download", "downloadCallback");
        EXPECT_FALSE(results.empty());
        kept_ = results.back();
        return (*kept_)["data"];
    }
    std::shared_ptr<rapidjson::Document> kept_;
};

constexpr const char* kTvUrl = "http://apps.lumo.example/tv.apk";

TEST_F(DownloadTest, FileSourceDownloadsThenInstallAddsTheApp) {
    openWithDownloads(R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk",
                          "app": {"pkgName": "com.lumo.tv", "label": "Live TV", "type": 2}})");
    download(kTvUrl);
    settle();
    const auto& result = lastApkResult();
    EXPECT_STREQ(result["url"].GetString(), kTvUrl);
    EXPECT_EQ(result["status"].GetInt(), 1);
    std::string path = result["filePath"].GetString();
    EXPECT_EQ(readFile(path), "tv package bytes");
    // rfind() with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(path.rfind(dataDir_, 0), 0u) << "downloads land in the data directory: " << path;

    request(R"({"module":"common","method":"installApk","data":{"apkPath":")" + path + R"("}})");
    settle();
    // settle() finishes the worker's jobs but leaves box time where it is, so the app can't have
    // appeared yet. The advance() below supplies the missing time.
    EXPECT_TRUE(messages("app", "onAppAdd").empty()) << "installing takes a moment of box time";
    advance(desktop::DesktopBox::kInstallSeconds);
    auto added = messages("app", "onAppAdd");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_STREQ((*added[0])["data"]["pkgName"].GetString(), "com.lumo.tv");
    EXPECT_STREQ((*added[0])["data"]["label"].GetString(), "Live TV");
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.lumo.tv"}})"), "true");
    // The box file read again still has an empty app list, so the second run can know of the
    // package only through what the first one left in the data directory.
    reopen();
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.lumo.tv"}})"), "true");
}

TEST_F(DownloadTest, HttpSourceDownloads) {
    LocalServer server;
    openWithDownloads(R"({"url": "http://apps.lumo.example/tv.apk", "source": ")" + server.url("/tv.apk") +
                      R"(", "app": {"pkgName": "com.lumo.tv"}})");
    download(kTvUrl);
    settle();
    const auto& result = lastApkResult();
    // This ends the test on failure, since the file path is worth reading only after a successful
    // download.
    ASSERT_EQ(result["status"].GetInt(), 1);
    EXPECT_EQ(readFile(result["filePath"].GetString()), "tv package bytes");
}

TEST_F(DownloadTest, FailuresReportAFailureStatusAndInstallNothing) {
    LocalServer server;
    struct Case {
        const char* name;
        std::string entry;
        std::string md5;
    };
    // Each entry breaks one step: the configured failure, opening the source, the server's answer,
    // the digest check, and the lookup of the url. In the last one the box offers other.apk while
    // the request still asks for tv.apk.
    const Case cases[] = {
        {"fail flag", R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk", "fail": true})", ""},
        {"missing file", R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/none.apk"})", ""},
        {"HTTP 404", R"({"url": "http://apps.lumo.example/tv.apk", "source": ")" + server.url("/gone.apk") + "\"}", ""},
        {"wrong digest", R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk"})",
         "00000000000000000000000000000000"},
        {"unknown address", R"({"url": "http://apps.lumo.example/other.apk"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a new box doesn't empty the collected messages. Without this, a case that sent
        // no answer would be judged by the answer of the case before it.
        sent_.clear();
        openWithDownloads(c.entry);
        // A case without a digest leaves the md5 member out of the request altogether instead of
        // sending an empty one.
        request(R"({"module":"download","method":"download","data":{"url":"http://apps.lumo.example/tv.apk")" +
                (c.md5.empty() ? std::string() : R"(,"md5":")" + c.md5 + "\"") + "}}");
        settle();
        const auto& result = lastApkResult();
        EXPECT_STREQ(result["url"].GetString(), kTvUrl);
        EXPECT_NE(result["status"].GetInt(), 1);
        EXPECT_STREQ(result["filePath"].GetString(), "");
        EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/downloads/package.apk"));
    }
}

TEST_F(DownloadTest, ARightDigestPasses) {
    openWithDownloads(R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk"})");
    std::string md5 = desktop::PasswordDigest::md5HexOfFile(dir_ + "/pkgs/tv.apk");
    // The digest is sent in capitals to show that the comparison ignores case. The cast matters
    // because toupper() is undefined for negative char values.
    for (char& c : md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    request(R"({"module":"download","method":"download","data":{"url":"http://apps.lumo.example/tv.apk","md5":")" +
            md5 + R"("}})");
    settle();
    EXPECT_EQ(lastApkResult()["status"].GetInt(), 1);
}

TEST_F(DownloadTest, APacedDownloadReportsAfterItsSeconds) {
    openWithDownloads(R"({"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk", "seconds": 3})");
    download(kTvUrl);
    // The worker has finished copying at this point, yet the answer is held back until 3 s of box
    // time have gone by: 2.9 s gives nothing, 3.1 s gives the one result.
    settle();
    advance(2.9);
    EXPECT_TRUE(messages("download", "downloadCallback").empty());
    advance(0.2);
    EXPECT_EQ(messages("download", "downloadCallback").size(), 1u);
}

TEST_F(DownloadTest, InstallingAFileTheBoxDidNotDownloadDoesNothing) {
    openWithDownloads("");
    // This file does exist, unlike the second path, so its presence on disk is not enough: the box
    // must also know it as one of its own downloads.
    writeFile(dir_ + "/stray.apk", "x");
    request(R"({"module":"common","method":"installApk","data":{"apkPath":")" + dir_ + R"(/stray.apk"}})");
    request(R"({"module":"common","method":"installApk","data":{"apkPath":"/nonexistent.apk"}})");
    settle();
    advance(2);
    EXPECT_TRUE(messages("app", "onAppAdd").empty());
}

// Tests of the launcher's own update: the check for an offer, the download with its progress, and
// the installation.
class UpdateTest : public BoxFixture {
protected:
    // Offers version 4 to a launcher at version 3, with a source file of exactly the 5000 bytes
    // that fileSize announces. The argument is added inside the update object, after its last
    // member, so it must be empty or begin with a comma.
    void openWithOffer(const std::string& members) {
        writeFile(dir_ + "/pkgs/launcher.apk", std::string(5000, 'L'));
        openBox(R"({"launcherVersionCode": 3, "update": {"status": 0, "versionCode": 4, "versionName": "1.4",
                    "updateInfo": "Faster\r\nSmaller", "md5": "", "updateUrl": "http://apps.lumo.example/launcher.apk",
                    "source": "pkgs/launcher.apk", "fileSize": 5000)" +
                members + "}}");
    }
    // Reduces the download messages to pairs in the order they were sent. In these tests status 1
    // goes with progress, 2 with the finished file and 3 with a failure.
    std::vector<std::pair<int, int>> reports() const {  // (status, progress)
        std::vector<std::pair<int, int>> out;
        for (auto& m : messages("update", "download")) {
            out.emplace_back((*m)["data"]["status"].GetInt(), (*m)["data"]["progress"].GetInt());
        }
        return out;
    }
};

TEST_F(UpdateTest, CheckUpdateEchoesTheTagWithTheOffer) {
    openWithOffer("");
    request(R"({"module":"update","method":"checkUpdate","data":{"tag":"update.layer.tag"}})");
    // The answer is due only after this much box time, so settle() alone would not bring it.
    advance(desktop::DesktopBox::kCheckSeconds);
    auto answers = messages("update", "checkUpdate");
    ASSERT_EQ(answers.size(), 1u);
    const auto& data = (*answers[0])["data"];
    EXPECT_STREQ(data["tag"].GetString(), "update.layer.tag");
    EXPECT_EQ(data["status"].GetInt(), 0);
    EXPECT_EQ(data["versionCode"].GetInt(), 4);
    EXPECT_STREQ(data["versionName"].GetString(), "1.4");
    EXPECT_STREQ(data["updateInfo"].GetString(), "Faster\r\nSmaller");
    EXPECT_EQ(data["fileSize"].GetInt(), 5000);
    EXPECT_STREQ(data["updateUrl"].GetString(), "http://apps.lumo.example/launcher.apk");
}

TEST_F(UpdateTest, DownloadReportsProgressThenTheFileAndInstallingEndsTheOffer) {
    openWithOffer(R"(, "seconds": 2)");
    request(
        R"({"module":"update","method":"download","data":{"updateUrl":"http://apps.lumo.example/launcher.apk","md5":""}})");
    settle();
    advance(1.05);
    auto halfway = reports();
    ASSERT_FALSE(halfway.empty());
    // At 1.05 s of 2 s the download is 52.5 % done, and the latest report says 50: progress is
    // told in steps, not frame by frame.
    EXPECT_EQ(halfway.back(), std::make_pair(1, 50));
    advance(1.0);
    auto all = reports();
    // Ten progress reports come first, the last of them at 100, and the eleventh carries status 2
    // and the file's path. The clock stands at 2.05 s, just past the configured 2 s.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[9], std::make_pair(1, 100));
    EXPECT_EQ(all[10].first, 2);
    std::string path = (*messages("update", "download").back())["data"]["filePath"].GetString();
    EXPECT_EQ(readFile(path), std::string(5000, 'L'));

    request(R"({"module":"update","method":"installApk","data":{"filePath":")" + path + R"("}})");
    // The box file still says launcher version 3 and offers version 4. That the check now answers
    // 1 instead of 0 shows that the installed version was kept in the data directory and outweighs
    // the file.
    reopen();
    request(R"({"module":"update","method":"checkUpdate","data":{"tag":"update.dialog.tag"}})");
    advance(desktop::DesktopBox::kCheckSeconds);
    auto answers = messages("update", "checkUpdate");
    EXPECT_EQ((*answers.back())["data"]["status"].GetInt(), 1) << "the installed version is the offered one";
}

TEST_F(UpdateTest, AWrongAddressOrDigestFails) {
    openWithOffer("");
    request(R"({"module":"update","method":"download","data":{"updateUrl":"http://elsewhere/x.apk","md5":""}})");
    // Here the address is the offered one and only the digest is wrong. Both requests end in a
    // report of their own, so the size of 2 also shows that neither was dropped.
    request(
        R"({"module":"update","method":"download","data":{"updateUrl":"http://apps.lumo.example/launcher.apk","md5":"abc"}})");
    settle();
    auto all = reports();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, 3);
    EXPECT_EQ(all[1].first, 3);
}

// Tests of image downloads, which take their address straight from the request, with no entry in
// the box file. They share one save folder below the data directory.
class ImageDownloadTest : public BoxFixture {
protected:
    void SetUp() override {
        // The base class must run first: it creates the folder that openBox() writes to and sets
        // dataDir_, from which save_ is built.
        BoxFixture::SetUp();
        openBox("{}");
        // Small limits, so that the failures below come quickly.
        box_->downloads().setImageLimits({64 * 1024, 300});
        save_ = dataDir_ + "/wallpaper";
    }
    void downloadImage(const std::string& url, const std::string& fileName, int tag = 1,
                       const std::string& service = "thumbs") {
        // The texts go into the JSON unescaped, so a backslash sequence in an argument is read as
        // a JSON escape. The test with line breaks in the address relies on this.
        request(R"({"module":"download","method":"downloadImage","data":{"url":")" + url + R"(","tag":)" +
                std::to_string(tag) + R"(,"service":")" + service + R"(","fileName":")" + fileName +
                R"(","savePath":")" + save_ + R"("}})");
    }
    // Every file left in the save folder (temporary ones included).
    std::vector<std::string> savedFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code given, a folder that doesn't exist yields an empty list instead of
        // an exception. A refused download may never have created it.
        for (const auto& e : std::filesystem::directory_iterator(save_, ec)) names.push_back(e.path().filename());
        return names;
    }
    std::string save_;
};

TEST_F(ImageDownloadTest, StoresTheImageUnderItsNameAndReportsIt) {
    LocalServer server;
    downloadImage(server.url("/wall.jpg"), "abc.jpg", 4);
    settle();
    auto reports = messages("download", "downloadImageCallback");
    ASSERT_EQ(reports.size(), 1u);
    const auto& ok = (*reports[0])["data"];
    EXPECT_EQ(ok["status"].GetInt(), 1);
    EXPECT_STREQ(ok["fileName"].GetString(), "abc.jpg");
    EXPECT_EQ(ok["tag"].GetInt(), 4);
    EXPECT_STREQ(ok["service"].GetString(), "thumbs");
    EXPECT_EQ(readFile(save_ + "/abc.jpg"), LocalServer::jpegBytes());
    // Comparing the whole listing, not just looking for abc.jpg, is what would reveal a leftover
    // temporary.
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"abc.jpg"}) << "no temporary file is left";
}

TEST_F(ImageDownloadTest, FailuresReportStatusZeroAndLeaveNoFile) {
    LocalServer server;
    writeFile(dir_ + "/secret.jpg", LocalServer::jpegBytes());
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"HTTP 404", {server.url("/gone.jpg"), "a.jpg"}},
        {"timeout", {server.url("/slow.jpg"), "a.jpg"}},
        {"over the size cap, length declared", {server.url("/big.jpg"), "a.jpg"}},
        {"over the size cap, streamed", {server.url("/endless.jpg"), "a.jpg"}},
        {"not an image", {server.url("/text.jpg"), "a.jpg"}},
        {"larger than the launcher takes", {server.url("/huge.png"), "a.jpg"}},
        {"a local file", {"file://" + dir_ + "/secret.jpg", "a.jpg"}},
        {"a name with a folder", {server.url("/wall.jpg"), "sub/a.jpg"}},
        {"a name climbing out", {server.url("/wall.jpg"), "../a.jpg"}},
        {"a name with ..", {server.url("/wall.jpg"), "a..jpg"}},
        {"a name that is ..", {server.url("/wall.jpg"), ".."}},
        {"an empty name", {server.url("/wall.jpg"), ""}},
    };
    for (const auto& [what, c] : cases) {
        SCOPED_TRACE(what);
        sent_.clear();
        downloadImage(c.first, c.second);
        settle();
        auto reports = messages("download", "downloadImageCallback");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ((*reports[0])["data"]["status"].GetInt(), 0);
        // The name comes back exactly as it was asked for, even when it was refused, so the
        // launcher can match the failure to its request.
        EXPECT_STREQ((*reports[0])["data"]["fileName"].GetString(), c.second.c_str());
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(savedFiles().empty()) << savedFiles().front();
        // This is where ../a.jpg would land when resolved from the save folder, a place the
        // listing above doesn't cover.
        EXPECT_FALSE(std::filesystem::exists(dataDir_ + "/a.jpg"));
    }
}

TEST_F(ImageDownloadTest, ALinkPlacedAtTheOldTemporaryNameIsNotWrittenThrough) {
    LocalServer server;
    std::filesystem::create_directories(save_);
    const std::string victim = dir_ + "/victim.txt";
    writeFile(victim, "keep me");
    // Writing to abc.jpg.part would follow the link and overwrite victim.txt. The download must
    // succeed all the same, leave that text alone and end as a regular file rather than a link.
    std::filesystem::create_symlink(victim, save_ + "/abc.jpg.part");
    downloadImage(server.url("/wall.jpg"), "abc.jpg");
    settle();
    auto reports = messages("download", "downloadImageCallback");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ((*reports[0])["data"]["status"].GetInt(), 1);
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(save_ + "/abc.jpg"));
    EXPECT_EQ(readFile(save_ + "/abc.jpg"), LocalServer::jpegBytes());
}

TEST_F(ImageDownloadTest, TemporariesOfDeadDownloadsAreRemovedAndLiveOnesKept) {
    // What a box killed mid-download left, in the downloads folder (cleaned
    // when the box loads) and in an image folder (when it is next used).
    const std::string own = ".tmp" + std::to_string(::getpid()) + ".7";
    const std::string downloads = dataDir_ + "/downloads";
    for (const std::string& folder : {downloads, save_}) {
        std::filesystem::create_directories(folder);
        // The number after .tmp is the id of the process that wrote the file. 999999999 stands for
        // one that is gone, while the test's own id belongs to a process that is plainly alive.
        writeFile(folder + "/tv.apk.tmp999999999.2", "dead");
        writeFile(folder + "/tv.apk" + own, "a writer still running");
        // Begins its ending with .tmp but has no process id or counter after it, so a cleanup
        // matching on .tmp alone would wrongly delete it.
        writeFile(folder + "/notes.tmpfile", "not a temporary");
    }
    // The box opened in SetUp() had loaded before these files existed, so a new one is needed to
    // run the cleanup of the downloads folder.
    reopen();
    EXPECT_FALSE(std::filesystem::exists(downloads + "/tv.apk.tmp999999999.2"));
    LocalServer server;
    downloadImage(server.url("/wall.jpg"), "abc.jpg");
    settle();
    EXPECT_FALSE(std::filesystem::exists(save_ + "/tv.apk.tmp999999999.2"));
    for (const std::string& folder : {downloads, save_}) {
        EXPECT_TRUE(std::filesystem::exists(folder + "/tv.apk" + own)) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder + "/notes.tmpfile")) << folder;
    }
}

TEST_F(ImageDownloadTest, AnAddressWithLineBreaksIsLoggedOnOneLine) {
    LogCapture capture;
    // The raw string keeps the backslashes, and the JSON parser turns them into a real carriage
    // return and line feed. The box therefore sees an address with true line breaks, which the log
    // must show as visible escapes again.
    downloadImage(R"(http://127.0.0.1:1/a.jpg\r\n[E] box: forged line)", "abc.jpg");
    settle();
    const auto lines = capture.warnings();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    EXPECT_NE(lines.back().find("a.jpg\\r\\n[E] box: forged line"), std::string::npos) << lines.back();
}

TEST_F(ImageDownloadTest, AFullSizePictureGoesAheadOfTheThumbnailsWaiting) {
    LocalServer server;
    // Keeps the worker busy with an answer that ends only at the time limit, so that the requests
    // below have a queue to wait in. Its failure is reported as well and counts as one of the five
    // messages.
    downloadImage(server.url("/slow.jpg"), "slow.jpg", 1);  // under way while the rest queue
    for (int tag = 2; tag <= 4; ++tag) downloadImage(server.url("/wall.jpg"), "t" + std::to_string(tag) + ".jpg", tag);
    // Asked for last but expected before tags 2 to 4: the service name gives it priority, while
    // the thumbnails keep their own order.
    downloadImage(server.url("/wall.jpg"), "big.jpg", 9, desktop::DownloadDesk::kFullSizeImageService);
    settle();
    std::vector<int> order;
    for (const auto& report : messages("download", "downloadImageCallback")) {
        order.push_back((*report)["data"]["tag"].GetInt());
    }
    // (The first may or may not have left the queue when the others came.)
    ASSERT_EQ(order.size(), 5u);
    std::vector<int> afterFirst(order.begin(), order.end());
    // Both 1, 9, 2, 3, 4 and 9, 1, 2, 3, 4 are valid outcomes, depending on whether the worker had
    // already taken the slow picture. Without the 1 they give the same list.
    std::erase(afterFirst, 1);
    EXPECT_EQ(afterFirst, (std::vector<int>{9, 2, 3, 4}));
}
