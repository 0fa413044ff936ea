#include "engine/core/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Until the render layer installs a decoder with pixels, the header reader
// gives real sizes.
std::mutex g_decoderMutex;
std::shared_ptr<ImageDecoder>& decoderSlot() {
    static std::shared_ptr<ImageDecoder> decoder = std::make_shared<ImageHeaderDecoder>();
    return decoder;
}
}  // namespace

bool TextureCache::checkImageSize(const std::string& path, std::string* reason) {
    Image header;
    if (!ImageHeaderDecoder().decode(path, header)) {
        if (reason) *reason = "not a whole PNG or JPEG file";
        return false;
    }
    const long long pixels = static_cast<long long>(header.width) * header.height;
    if (header.width > kMaxImageSide || header.height > kMaxImageSide || pixels > kMaxImagePixels) {
        if (reason) *reason = format("%d x %d is larger than images may be", header.width, header.height);
        return false;
    }
    return true;
}

namespace {
// The one way every cache decodes a file: the size check, then the decoder.
bool decodeChecked(const std::string& path, Image& out) {
    std::string reason;
    if (!TextureCache::checkImageSize(path, &reason)) {
        LUMO_LOGW("TextureCache: %s refused: %s", path.c_str(), reason.c_str());
        return false;
    }
    return TextureCache::getImageDecoder()->decode(path, out);
}
}  // namespace

void TextureCache::setImageDecoder(std::shared_ptr<ImageDecoder> decoder) {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    decoderSlot() = decoder ? std::move(decoder) : std::make_shared<ImageHeaderDecoder>();
}

std::shared_ptr<ImageDecoder> TextureCache::getImageDecoder() {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    return decoderSlot();
}

// One worker thread that decodes queued files in order.
struct TextureCache::Loader {
    struct Job {
        std::string path;
        std::function<void(bool ok, Image&& image)> finish;   // runs on the worker
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool quit = false;
    std::thread thread;

    Loader() : thread([this] { run(); }) {}
    ~Loader() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
            jobs.clear();
        }
        wake.notify_all();
        thread.join();
    }
    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quit || !jobs.empty(); });
                if (quit) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
            }
            Image image;
            bool ok = decodeChecked(job.path, image);
            job.finish(ok, std::move(image));
            {
                std::lock_guard<std::mutex> lock(mutex);
                busy = false;
            }
            idle.notify_all();
        }
    }
};

TextureCache::TextureCache() : loader_(std::make_unique<Loader>()) {}

TextureCache::~TextureCache() {
    loader_.reset();
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    std::string key = keyFor(fileName);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return nullptr;
    Image image;
    if (!decodeChecked(path, image)) return nullptr;
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    texture->setKey(path);
    textures_[path] = texture;   // the cache keeps the creator's reference
    return texture;
}

void TextureCache::addImageAsync(const std::string& fileName, std::function<void(Texture2D*)> done) {
    Director* director = Director::getInstance();
    std::string key = keyFor(fileName);
    if (auto it = textures_.find(key); it != textures_.end()) {
        Texture2D* texture = it->second;
        texture->retain();
        director->postToUiThread([texture, done] {
            if (done) done(texture);
            texture->release();
        });
        return;
    }
    if (!loader_) return;   // shutting down
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        director->postToUiThread([done] { if (done) done(nullptr); });
        return;
    }
    loader_->push({path, [this, director, path, done](bool ok, Image&& image) {
        auto shared = std::make_shared<Image>(std::move(image));
        director->postToUiThread([this, path, ok, shared, done] {
            Texture2D* texture = nullptr;
            if (ok) {
                if (auto it = textures_.find(path); it != textures_.end()) {
                    texture = it->second;   // loaded meanwhile
                } else {
                    texture = new Texture2D();
                    texture->initWithImage(std::move(*shared));
                    texture->setKey(path);
                    textures_[path] = texture;
                }
            }
            if (done) done(texture);
        });
    }});
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    texture->retain();
    removeTextureForKey(key);
    texture->setKey(key);
    textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(keyFor(name));
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : textures) texture->release();
}

void TextureCache::waitForPendingLoads() {
    if (loader_) loader_->waitIdle();
}

void TextureCache::stopBackgroundLoads() { loader_.reset(); }

}  // namespace engine
