// The box's own wallpaper service: the hot list it serves from a folder of
// pictures, the three sizes it makes of each (cover-cropped), its cache, and
// the box file's outside service winning over it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "engine/portable/ImageWriter.h"
#include "host/common/BoxFileError.h"
#include "host/common/GaussianBlur.h"
#include "host/common/PictureFile.h"
#include "host/common/WallpaperService.h"
#include "tests/host_desktop/BoxFixture.h"

using desktop::PictureFile;
using desktop::WallpaperService;

namespace {

struct Rgb {
    int r, g, b;
};
// Any two of these differ by at least 140 in two channels (green and blue: 200 against 60, and 60
// against 220), far more than near() allows, so JPEG loss cannot turn one band into another.
constexpr Rgb kRed{220, 30, 30}, kGreen{30, 200, 60}, kBlue{30, 60, 220};

// Three bands, across (`vertical` false: left, middle, right) or down.
engine::Image bands(int w, int h, bool vertical) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division gives 0, 1 or 2, as x < w and y < h. With w = 1200, x = 399 gives
            // 0, 400 gives 1 and 800 gives 2.
            const int band = vertical ? y * 3 / h : x * 3 / w;
            const Rgb c = band == 0 ? kRed : band == 1 ? kGreen : kBlue;
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        }
    }
    return image;
}

// Compares one pixel's colour, leaving some room per channel for JPEG loss and scaling; alpha is
// not looked at. The caller must keep x and y inside the image, since nothing here checks them.
bool near(const engine::Image& image, int x, int y, Rgb c) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return std::abs(p[0] - c.r) < 24 && std::abs(p[1] - c.g) < 24 && std::abs(p[2] - c.b) < 24;
}

// GET on 127.0.0.1: the status and body.
std::pair<int, std::string> get(const std::string& url) {
    const std::string origin = url.substr(0, url.find('/', std::string("http://").size()));
    httplib::Client client(origin);
    auto res = client.Get(url.substr(origin.size()));
    // Status 0 stands for no answer at all, which no HTTP status can be mistaken for.
    if (!res) return {0, ""};
    return {res->status, res->body};
}

}  // namespace

class WallpaperServiceTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        // A tall PNG (its middle band is what a wide frame keeps), a wide
        // JPEG (the same across), and two files that are not pictures.
        std::string error;
        std::filesystem::create_directories(pics());
        // At 6:1 this is far wider than 16:9. A centred crop keeps 200 * 16 / 9, about 355
        // columns, from about 422 to 778, well inside the green band at 400 to 799.
        ASSERT_TRUE(PictureFile::saveJpeg(bands(1200, 200, false), pics() + "/wide-river.jpg", 95, error)) << error;
        // The same downwards: a 16:9 crop of the full width keeps about 112 rows, from about 244
        // to 356, inside the green band at 200 to 399.
        writePng(bands(200, 600, true), pics() + "/Tall_Tower.png");
        writeFile(pics() + "/notes.txt", "not a picture");
        writeFile(pics() + "/broken.jpg", "not a picture either");
        // The list also names a picture that is not in the folder, with the most hits, so a
        // service that listed names from here instead of files would show it first.
        writeFile(pics() + "/hits.json", R"({"wide-river.jpg": 12, "gone.jpg": 900})");
    }
    std::string pics() const { return dir_ + "/pics"; }
    void writePng(const engine::Image& image, const std::string& path) {
        // PictureFile writes JPEG only; SDL_image's PNG writer is reached
        // through the blur with no blur at all.
        const std::string jpeg = path + ".tmp.jpg";
        std::string error;
        ASSERT_TRUE(PictureFile::saveJpeg(image, jpeg, 100, error)) << error;
        ASSERT_TRUE(desktop::GaussianBlur::blurFile(jpeg, path, 0.0, error)) << error;
        // The intermediate JPEG lies beside its target, in the picture folder itself; left there,
        // it would be served as one more picture.
        std::filesystem::remove(jpeg);
    }
    std::string hotUrl() { return request(R"({"module":"common","method":"getHotWallpaperUrl"})"); }
    // The served list, parsed.
    rapidjson::Document hotList() {
        auto [status, body] = get(hotUrl());
        // EXPECT and not ASSERT, here and in fetchImage(): a fatal assertion returns without a
        // value, which does not compile in a function that returns one.
        EXPECT_EQ(status, 200);
        rapidjson::Document doc;
        doc.Parse(body.c_str());
        EXPECT_FALSE(doc.HasParseError()) << body;
        return doc;
    }
    // Flattens the list to three addresses per picture, in list order. Tests rely on the
    // positions: 0 to 2 are the first picture's thumb, 720p and full size, and 3 is the second
    // picture's thumb.
    std::vector<std::string> imageUrls() {
        std::vector<std::string> urls;
        auto doc = hotList();
        for (const auto& e : doc["data"]["list"].GetArray()) {
            for (const char* m : {"thumb", "url_720p", "url"}) urls.push_back(e[m].GetString());
        }
        return urls;
    }
    engine::Image fetchImage(const std::string& url) {
        auto [status, body] = get(url);
        EXPECT_EQ(status, 200) << url;
        // decode() reads from a path, so the body goes through a file, kept outside pics() to stay
        // off the list. Each call overwrites the same file, so this helper must not run on several
        // threads at once.
        const std::string path = dir_ + "/fetched.jpg";
        writeFile(path, body);
        engine::Image image;
        std::string error;
        EXPECT_TRUE(PictureFile::decode(path, image, error)) << url << ": " << error;
        return image;
    }
};

TEST_F(WallpaperServiceTest, ServesTheFolderAsAHotListWithHitsAndTitles) {
    openBox(R"({"wallpapers": "pics"})");
    const std::string url = hotUrl();
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    auto doc = hotList();
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc["success"].IsBool() && doc["success"].GetBool());
    const auto& list = doc["data"]["list"];
    ASSERT_EQ(list.Size(), 2u) << "the text file and the false JPEG are skipped";
    // Most hits first; hits from the list, 0 for a picture it does not name.
    EXPECT_STREQ(list[0]["title"].GetString(), "wide river");
    EXPECT_EQ(list[0]["hits"].GetInt(), 12);
    EXPECT_STREQ(list[1]["title"].GetString(), "Tall Tower");
    EXPECT_EQ(list[1]["hits"].GetInt(), 0);
    for (const auto& e : list.GetArray()) {
        std::set<std::string> addresses;
        for (const char* m : {"thumb", "url_720p", "url"}) {
            ASSERT_TRUE(e[m].IsString()) << m;
            // The 9 characters cut off are "/hot.json"; what remains is the service's origin,
            // which each picture address must start with.
            EXPECT_EQ(std::string(e[m].GetString()).rfind(url.substr(0, url.size() - 9), 0), 0u) << e[m].GetString();
            addresses.insert(e[m].GetString());
        }
        EXPECT_EQ(addresses.size(), 3u);
    }
}

TEST_F(WallpaperServiceTest, MakesThreeExactSizesCoverCroppedToTheCentre) {
    openBox(R"({"wallpapers": "pics"})");
    auto doc = hotList();
    const std::pair<const char*, std::pair<int, int>> sizes[] = {
        {"thumb", {384, 216}}, {"url_720p", {1280, 720}}, {"url", {1920, 1080}}};
    for (const auto& e : doc["data"]["list"].GetArray()) {
        for (const auto& [member, wh] : sizes) {
            SCOPED_TRACE(std::string(e["title"].GetString()) + " " + member);
            engine::Image image = fetchImage(e[member].GetString());
            ASSERT_EQ(image.width, wh.first);
            ASSERT_EQ(image.height, wh.second);
            // Both pictures are wider or taller than 16:9 by more than a
            // band: the frame shows only their middle band, unstretched.
            for (auto [x, y] : {std::pair{0, 0},
                                {image.width - 1, 0},
                                {0, image.height - 1},
                                {image.width - 1, image.height - 1},
                                {image.width / 2, image.height / 2}}) {
                // The corners are what tell a crop from a stretch: a picture squeezed into the
                // frame would still be green in the centre but show red and blue at its edges.
                EXPECT_TRUE(near(image, x, y, kGreen)) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(WallpaperServiceTest, TransparentPartsOfAPictureShowAsBlack) {
    // Transparent pixels that hold white, as some painting programs leave
    // them: without flattening they would show.
    engine::Image image = bands(384, 216, false);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // i / 4 is the pixel's index and % 384 its column, so columns 0 to 191 become clear white.
        // That covers the red band and half of the green one, leaving green at 192 to 255 and blue
        // from 256 on.
        if ((i / 4) % 384 < 192) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255, image.rgba[i + 3] = 0;
    }
    std::filesystem::remove_all(pics());
    std::filesystem::create_directories(pics());
    // Saved as PNG directly, because writePng() goes through a JPEG, which has no alpha. The
    // picture already has the thumb's size, 384 by 216, so the columns probed below are the
    // columns set above.
    ASSERT_TRUE(engine::ImageWriter::savePng(image, pics() + "/half-clear.png"));
    openBox(R"({"wallpapers": "pics"})");
    auto doc = hotList();
    engine::Image thumb = fetchImage(doc["data"]["list"][0]["thumb"].GetString());
    EXPECT_TRUE(near(thumb, 10, 108, {0, 0, 0}));
    EXPECT_TRUE(near(thumb, 220, 108, kGreen)) << "the opaque half keeps its colours";
    EXPECT_TRUE(near(thumb, 340, 108, kBlue));
}

TEST_F(WallpaperServiceTest, ASecondStartServesFromTheCacheAtTheSameAddresses) {
    openBox(R"({"wallpapers": "pics"})");
    const auto first = imageUrls();
    for (const auto& url : first) fetchImage(url);
    // Asks once more for a size that was just made: seven fetches, but two pictures in three sizes
    // still count as 6.
    fetchImage(first[0]);
    EXPECT_EQ(box_->wallpaperService()->madeCount(), 6) << "each size is made once";

    reopen();
    EXPECT_EQ(imageUrls(), first) << "the same port and keys, so the launcher's copies stay valid";
    for (const auto& url : first) fetchImage(url);
    // The count belongs to the service just opened, so 0 means that the six fetches were answered
    // from files the first run left.
    EXPECT_EQ(box_->wallpaperService()->madeCount(), 0);

    // A picture that changes gets new addresses, and its old sizes go.
    std::string error;
    ASSERT_TRUE(PictureFile::saveJpeg(bands(1600, 200, false), pics() + "/wide-river.jpg", 90, error));
    // Puts the time clearly past the old one, so that the change does not hinge on how finely the
    // file system keeps times.
    std::filesystem::last_write_time(pics() + "/wide-river.jpg",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    reopen();
    const auto changed = imageUrls();
    EXPECT_NE(changed[0], first[0]);
    // Index 3 is the tower's thumb: a change to one picture must leave the other's addresses
    // alone.
    EXPECT_EQ(changed[3], first[3]);
    size_t cached = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir_ + "/cache/wallpapers")) {
        // Counts by extension because the remembered port is kept in this folder too. The changed
        // picture's new sizes are not there yet, as its addresses were listed but not fetched.
        cached += e.path().extension() == ".jpg";
    }
    EXPECT_EQ(cached, 3u) << "only the unchanged picture's sizes are kept";
}

TEST_F(WallpaperServiceTest, ManyClientsAtOnceEachGetTheirSizeMadeOnce) {
    openBox(R"({"wallpapers": "pics"})");
    const auto urls = imageUrls();
    std::vector<std::thread> clients;
    std::vector<std::vector<std::string>> bodies(6);
    for (int c = 0; c < 6; ++c) {
        clients.emplace_back([&, c] {
            // Client c starts c addresses further on, so different sizes are asked for at the same
            // moment and each one by several clients. Each thread appends to its own inner vector
            // and the outer one is not resized, so no lock is needed.
            for (size_t i = 0; i < urls.size(); ++i) bodies[c].push_back(get(urls[(i + c) % urls.size()]).second);
        });
    }
    for (auto& t : clients) t.join();
    for (int c = 1; c < 6; ++c) {
        for (size_t i = 0; i < urls.size(); ++i) {
            // Undoes the shift: client c's answer i belongs to address (i + c) % 6, which is
            // client 0's answer of that index. For client 2, answer 5 is compared with answer 1.
            EXPECT_EQ(bodies[c][i], bodies[0][(i + c) % urls.size()])
                << "client " << c << ", " << urls[(i + c) % urls.size()];
        }
    }
    EXPECT_EQ(box_->wallpaperService()->madeCount(), 6);
}

TEST_F(WallpaperServiceTest, TheListFollowsTheFolderWhileTheBoxRuns) {
    openBox(R"({"wallpapers": "pics"})");
    ASSERT_EQ(imageUrls().size(), 6u);
    std::string error;
    ASSERT_TRUE(PictureFile::saveJpeg(bands(640, 360, false), pics() + "/new-one.jpg", 90, error));
    std::filesystem::remove(pics() + "/Tall_Tower.png");
    // There is no reopen between the change and this request, so the running service must look at
    // the folder again to answer it.
    auto doc = hotList();
    const auto& list = doc["data"]["list"];
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_STREQ(list[0]["title"].GetString(), "wide river");
    EXPECT_STREQ(list[1]["title"].GetString(), "new one");
    EXPECT_EQ(fetchImage(list[1]["url"].GetString()).width, 1920);

    // A hits list that breaks keeps the list as it was.
    writeFile(pics() + "/hits.json", "{");
    // At start a broken hits list is an error, but here the service is already running and goes on
    // with the hits it had.
    auto kept = hotList();
    ASSERT_EQ(kept["data"]["list"].Size(), 2u);
    EXPECT_EQ(kept["data"]["list"][0]["hits"].GetInt(), 12);
}

TEST_F(WallpaperServiceTest, ARememberedPortThatAnotherServerHoldsIsNotShared) {
    httplib::Server other;  // the library's default options: SO_REUSEPORT
    const int taken = other.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), so it needs a thread of its own; the test waits
    // until the server runs before it opens the box.
    std::thread listener([&] { other.listen_after_bind(); });
    while (!other.is_running()) std::this_thread::yield();
    // Written before the box opens, so the service finds it as the port of an earlier run. With
    // SO_REUSEPORT on both sockets the bind could succeed, and the system would then split
    // connections between the two servers.
    writeFile(dataDir_ + "/cache/wallpapers/port", std::to_string(taken));
    openBox(R"({"wallpapers": "pics"})");
    EXPECT_NE(box_->wallpaperService()->port(), taken);
    EXPECT_EQ(hotList()["data"]["list"].Size(), 2u);
    box_.reset();
    // stop() has to come before join(), as the listener thread returns from listening only then.
    other.stop();
    listener.join();
}

TEST_F(WallpaperServiceTest, UnknownAddressesAndUnreadablePicturesAre404) {
    openBox(R"({"wallpapers": "pics"})");
    const std::string base = hotUrl().substr(0, hotUrl().size() - std::string("/hot.json").size());
    const std::string key = box_->wallpaperService()->pictures()[0].key;
    // Four ways to miss: a key no picture has, a real key with an unknown size, a path that climbs
    // out of the picture's address, and a file of the folder asked for by its own name.
    EXPECT_EQ(get(base + "/wallpapers/0123456789abcdef/thumb.jpg").first, 404);
    EXPECT_EQ(get(base + "/wallpapers/" + key + "/4k.jpg").first, 404);
    EXPECT_EQ(get(base + "/wallpapers/" + key + "/../../hits.json").first, 404);
    EXPECT_EQ(get(base + "/hits.json").first, 404);
    // A picture whose pixels are cut off after its header: once listed it
    // cannot be served, and it is no longer listed.
    const auto listed = imageUrls();
    ASSERT_EQ(listed.size(), 6u);
    std::string bytes = readFile(pics() + "/Tall_Tower.png");
    // A third of the file keeps the PNG header, so its width and height can still be read;
    // decoding the pixels is what fails.
    writeFile(pics() + "/Tall_Tower.png", bytes.substr(0, bytes.size() / 3));
    EXPECT_EQ(get(listed[3]).first, 404);
    const auto urls = imageUrls();
    ASSERT_EQ(urls.size(), 3u) << "a picture cut short is listed";
    EXPECT_EQ(get(urls[0]).first, 200) << "the other picture is still served";
}

TEST_F(WallpaperServiceTest, TheBoxFilesServiceAddressWins) {
    openBox(R"({"wallpaperService": "http://wall.example/hot.json", "wallpapers": "pics"})");
    EXPECT_EQ(hotUrl(), "http://wall.example/hot.json");
    EXPECT_EQ(box_->wallpaperService(), nullptr) << "nothing is served";
    openBox("{}");
    EXPECT_EQ(hotUrl(), "");
}

TEST_F(WallpaperServiceTest, AMissingFolderOrABadHitsListIsABoxFileError) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"wallpapers": "nowhere"})", "nowhere"},
        {R"({"wallpapers": "pics"})", "hits.json"},
    };
    for (const auto& [box, named] : cases) {
        SCOPED_TRACE(box);
        // `named` both picks the setup and is the text the error must contain. The hits list is
        // spoilt just for the second case, with a string where a number belongs.
        if (named == "hits.json") writeFile(pics() + "/hits.json", R"({"wide-river.jpg": "many"})");
        try {
            openBox(box);
            ADD_FAILURE() << "opened";
        } catch (const desktop::BoxFileError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

TEST_F(WallpaperServiceTest, SlowClientsDoNotMakeItUnreachable) {
    openBox(R"({"wallpapers": "pics"})");
    const int port = box_->wallpaperService()->port();
    // More connections than the service has threads for quick clients, each
    // trickling its request a byte every 1.5 s, as long as they are let.
    std::vector<int> slow;
    for (int i = 0; i < 6; ++i) {
        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        slow.push_back(sock);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        // The blank line that ends the headers is missing, so this request is never complete. Its
        // 33 bytes at 1.5 s each would take about 50 s, far longer than the quick client below
        // waits.
        const std::string request = "GET /hot.json HTTP/1.1\r\nHost: x\r\n";
        for (size_t at = 0; !stop && at < request.size(); ++at) {
            // Once the service has closed a connection, sending on it would raise SIGPIPE and end
            // the whole test process; MSG_NOSIGNAL turns that into an error return.
            for (int sock : slow) ::send(sock, &request[at], 1, MSG_NOSIGNAL);
            // The 1.5 s are slept in 15 short naps so that `stop` is noticed within about 100 ms.
            for (int i = 0; i < 15 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Gives the slow connections time to reach the service's threads before the quick client
    // comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(4, 0);
    auto res = client.Get("/hot.json");
    // The thread is stopped and joined before the assertion: a failed ASSERT returns at once, and
    // destroying a thread that is still joinable would terminate the process.
    stop = true;
    trickle.join();
    ASSERT_TRUE(res) << "the list was not served while slow clients were connected";
    EXPECT_EQ(res->status, 200);
    // The slow clients were cut off, not kept waiting: each sees its end.
    for (int sock : slow) {
        // Limits each recv below to 10 s, so that a connection still open cannot hang the test.
        timeval wait{10, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte;
        EXPECT_LE(::recv(sock, &byte, 1, 0), 0);
        ::close(sock);
    }
}

TEST_F(WallpaperServiceTest, AHitsListThatIsNoSmallFileIsRefusedAtOnce) {
    const std::string hits = pics() + "/hits.json";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a pipe",
         [&] {
             // mkfifo fails on a name that exists, so the list written by SetUp() has to go first.
             std::filesystem::remove(hits);
             ASSERT_EQ(::mkfifo(hits.c_str(), 0600), 0);
         }},
        {"larger than a hits list is",
         [&] {
             // The pipe of the case before must be gone: writing to it would block, as nobody
             // reads from it.
             std::filesystem::remove(hits);
             // Still valid JSON, with 2 MiB of spaces before the closing brace, so its size is the
             // one thing to refuse it for.
             writeFile(hits, R"({"wide-river.jpg": 12)" + std::string(2 * 1024 * 1024, ' ') + "}");
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        make();
        // Opening a pipe for reading blocks until a writer comes, so the box is opened on another
        // thread and the test can give up waiting. The exception is turned into its text there,
        // and "opened" stands for no exception.
        auto opening = std::async(std::launch::async, [this] {
            try {
                openBox(R"({"wallpapers": "pics"})");
                return std::string("opened");
            } catch (const desktop::BoxFileError& e) {
                return std::string(e.what());
            }
        });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Reporting is not enough: get() below, and the destructor of a future from
            // std::async, wait for the thread to end, so a blocked reader must be released first.
            ADD_FAILURE() << "the box hangs reading the hits list";
            // Let the reader go: a writer opens the pipe and closes it.
            const int fd = ::open(hits.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_NE(opening.get().find("hits.json"), std::string::npos);
    }
}

TEST_F(WallpaperServiceTest, OddFilesInTheFolderAreSkipped) {
    ASSERT_EQ(::mkfifo((pics() + "/pipe.jpg").c_str(), 0600), 0);
    // The link has a picture's name but leads to a device that yields bytes without end; reading
    // it to the end would not finish.
    std::filesystem::create_symlink("/dev/zero", pics() + "/zero.jpg");
    std::filesystem::create_directory(pics() + "/folder.jpg");
    // A picture's header before more bytes than any picture has (sparse).
    std::filesystem::copy_file(pics() + "/wide-river.jpg", pics() + "/huge.jpg");
    // One byte over the limit, and with a valid header in front, so the size alone rules the file
    // out. Growing it this way leaves a hole that takes up hardly any disk space.
    std::filesystem::resize_file(pics() + "/huge.jpg", desktop::WallpaperFolder::kMaxPictureBytes + 1);
    openBox(R"({"wallpapers": "pics"})");
    std::vector<std::string> names;
    for (const auto& p : box_->wallpaperService()->pictures()) names.push_back(p.name);
    // The order is part of the check: 12 hits come before the tower's none.
    EXPECT_EQ(names, (std::vector<std::string>{"wide-river.jpg", "Tall_Tower.png"}));
}

TEST_F(WallpaperServiceTest, APictureRewrittenWithItsOldSizeAndTimeGetsANewKey) {
    openBox(R"({"wallpapers": "pics"})");
    const std::string path = pics() + "/wide-river.jpg";
    const std::string oldKey = box_->wallpaperService()->pictures()[0].key;
    // Fetches the full size first, so that a cached copy of the old picture exists and could be
    // served by mistake.
    EXPECT_TRUE(near(fetchImage(hotList()["data"]["list"][0]["url"].GetString()), 960, 540, kGreen));
    // Another picture in the same bytes' length, and the old time put back
    // (as a copy that keeps times does).
    const auto oldSize = std::filesystem::file_size(path);
    const auto oldTime = std::filesystem::last_write_time(path);
    std::string error;
    const std::string other = dir_ + "/other.jpg";
    // Small and of one colour, so its JPEG comes out shorter than the old file and can be padded
    // to the same length.
    engine::Image blue = bands(64, 36, false);
    for (size_t i = 0; i < blue.rgba.size(); i += 4) blue.rgba[i] = 30, blue.rgba[i + 1] = 60, blue.rgba[i + 2] = 220;
    ASSERT_TRUE(PictureFile::saveJpeg(blue, other, 90, error)) << error;
    std::string bytes = readFile(other);
    ASSERT_LT(bytes.size(), oldSize);
    // The zeros come after the JPEG's end marker, where a decoder has already stopped, so the file
    // still decodes as the blue picture.
    bytes.resize(oldSize, '\0');
    writeFile(path, bytes);
    // Must follow the write, which sets a new time itself. Name, size and modification time now
    // match the old picture's, so a key made from those three alone would not change.
    std::filesystem::last_write_time(path, oldTime);
    // Asking for the list is what makes the running service look at the folder again, so it comes
    // before the key is read.
    const auto doc = hotList();
    EXPECT_NE(box_->wallpaperService()->pictures()[0].key, oldKey);
    EXPECT_TRUE(near(fetchImage(doc["data"]["list"][0]["url"].GetString()), 960, 540, kBlue))
        << "the old picture was served for the new one";
}
