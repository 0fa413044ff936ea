/*
 * Maps resolved paths to shared textures, and decodes their files either on the calling thread or
 * on one worker thread. The worker touches only its queue and the decoder; its results are posted
 * to the UI thread, where the texture maps are changed. The cache holds one reference for each
 * texture in its map, while the bookkeeping of decoded pixels holds bare pointers and must be
 * cleared before that reference goes. On-demand textures enter with a size only and gain or lose
 * pixels as requests are counted.
 */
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
// Until a decoder with pixels is installed (engine/portable's
// PortableServices does it in every mode), the header reader gives real sizes.
std::mutex g_decoderMutex;
std::shared_ptr<ImageDecoder>& decoderSlot() {
    static std::shared_ptr<ImageDecoder> decoder = std::make_shared<ImageHeaderDecoder>();
    return decoder;
}
}  // namespace

// Width and height are left untouched on failure.
bool ImageDecoder::readSize(const std::string& path, int& width, int& height) {
    Image image;
    if (!ImageHeaderDecoder().decode(path, image)) return false;
    width = image.width;
    height = image.height;
    return true;
}

bool TextureCache::withinImageLimits(int width, int height) {
    // Widened before multiplying, so two huge sides cannot overflow int and slip under the pixel
    // limit.
    const long long pixels = static_cast<long long>(width) * height;
    return width <= kMaxImageSide && height <= kMaxImageSide && pixels <= kMaxImagePixels;
}

// Looks at the header only, so an oversized image is refused before memory for its pixels is
// allocated. The reason is optional and written only on failure.
bool TextureCache::checkImageSize(const std::string& path, std::string* reason) {
    Image header;
    std::string why;
    if (!ImageHeaderDecoder::readHeader(path, header, &why)) {
        if (reason) *reason = "it " + why;
        return false;
    }
    if (!withinImageLimits(header.width, header.height)) {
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
    // getImageDecoder locks only to copy the pointer; the decode runs outside that lock, on
    // whichever thread called.
    return TextureCache::getImageDecoder()->decode(path, out);
}
}  // namespace

void TextureCache::setImageDecoder(std::shared_ptr<ImageDecoder> decoder) {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    decoderSlot() = decoder ? std::move(decoder) : std::make_shared<ImageHeaderDecoder>();
}

std::shared_ptr<ImageDecoder> TextureCache::getImageDecoder() {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    // Returns an owning copy, so a decode under way keeps its decoder alive when setImageDecoder
    // replaces it.
    return decoderSlot();
}

// One worker thread that decodes queued files in order.
struct TextureCache::Loader {
    struct Job {
        std::string path;
        std::function<void(bool ok, Image&& image)> finish;  // runs on the worker
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool quit = false;
    // Must stay the last member: members are built in declaration order, and run() uses the mutex,
    // the queue and the flags as soon as the thread starts.
    std::thread thread;

    Loader() : thread([this] { run(); }) {}
    // Queued jobs are destroyed unrun, on the thread that destroys the loader. A job already
    // started still completes, its finish call included, because join waits for it.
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
    // Returning means every queued job has called its finish, not that the tasks those posted to
    // the UI thread have run.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is tested before sleeping too, so a job pushed while the worker
                // was busy is not missed.
                wake.wait(lock, [this] { return quit || !jobs.empty(); });
                if (quit) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                // Set under the same lock as the pop; otherwise waitIdle could see an empty queue
                // and an idle worker while a job is in hand.
                busy = true;
            }
            Image image;
            // Decodes without the lock, so push() does not wait for a slow image.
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

// The worker is joined before the maps are emptied. Waiting callbacks are discarded without being
// called.
TextureCache::~TextureCache() {
    loader_.reset();
    pixelWaiters_.clear();
    removeAllTextures();
}

// A key already in the map wins over a file lookup, which lets textures stored by addTexture under
// made-up names be found. A name that resolves to no file serves as its own key.
std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

// The result is borrowed: the cache owns the reference, and a caller that keeps the texture
// retains it. Null means the file is missing, refused or could not be decoded.
Texture2D* TextureCache::addImage(const std::string& fileName) {
    std::string key = keyFor(fileName);
    if (auto it = textures_.find(key); it != textures_.end()) {
        Texture2D* texture = it->second;
        if (texture->isOnDemand()) {
            // Wanted for good now: decode it here, as a plain load would.
            if (!texture->hasPixels() && !texture->getBackendHandle() && !reloadPixels(texture)) {
                return nullptr;
            }
            // Reached only once pixels or a GPU copy exist, so a failed reload leaves the texture
            // on demand. From here on releasePixels no longer drops its pixels.
            texture->demand().onDemand = false;
        }
        return texture;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return nullptr;
    Image image;
    if (!decodeChecked(path, image)) return nullptr;
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    texture->setKey(path);
    texture->setSourceFile(path);
    textures_[path] = texture;  // the cache keeps the creator's reference
    // Must follow the insertion, because noteDecoded looks the texture up in the map.
    noteDecoded(texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& fileName, std::function<void(Texture2D*)> done) {
    Director* director = Director::getInstance();
    std::string key = keyFor(fileName);
    if (auto it = textures_.find(key); it != textures_.end()) {
        // Held until the answer has run, or has been dropped unrun when the
        // engine stops first.
        Texture2D* texture = it->second;
        texture->retain();
        std::shared_ptr<Texture2D> hold(texture, [](Texture2D* t) { t->release(); });
        // A cached texture is answered through the UI queue as well, like a loaded one.
        director->postToUiThread([hold = std::move(hold), done] {
            if (done) done(hold.get());
        });
        return;
    }
    // In this case `done` is not called. Cached textures were already answered above.
    if (!loader_) return;  // shutting down
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        director->postToUiThread([done] {
            if (done) done(nullptr);
        });
        return;
    }
    loader_->push({path, [this, director, path, done](bool ok, Image&& image) {
                       // std::function needs a copyable closure, so the image travels behind a
                       // shared pointer; its pixels are then moved, not copied.
                       auto shared = std::make_shared<Image>(std::move(image));
                       director->postToUiThread([this, path, ok, shared, done] {
                           Texture2D* texture = nullptr;
                           if (ok) {
                               // Two calls for one file can both queue a decode, since the map has
                               // no entry until the first result lands. The second result then
                               // finds that texture and its own image is thrown away.
                               if (auto it = textures_.find(path); it != textures_.end()) {
                                   texture = it->second;  // loaded meanwhile
                               } else {
                                   texture = new Texture2D();
                                   texture->initWithImage(std::move(*shared));
                                   texture->setKey(path);
                                   texture->setSourceFile(path);
                                   textures_[path] = texture;
                                   noteDecoded(texture);
                               }
                           }
                           if (done) done(texture);
                       });
                   }});
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    // Retain comes before the removal: if this same texture is already stored under the key,
    // removing it could otherwise free it.
    texture->retain();
    removeTextureForKey(key);
    texture->setKey(key);
    textures_[key] = texture;
}

// ---- pixels on demand ----

Texture2D* TextureCache::addImageOnDemand(const std::string& fileName) {
    std::string key = keyFor(fileName);
    // An existing texture is returned in whatever mode it has; one loaded in full does not become
    // on demand.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return nullptr;
    int width = 0, height = 0;
    if (!getImageDecoder()->readSize(path, width, height)) return nullptr;
    if (!withinImageLimits(width, height)) {
        LUMO_LOGW("TextureCache: %s refused: %d x %d is larger than images may be", path.c_str(), width, height);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithSize(width, height);
    texture->setKey(path);
    texture->setSourceFile(path);
    texture->demand().onDemand = true;
    textures_[path] = texture;  // the cache keeps the creator's reference
    return texture;
}

// Each call counts as one request, even when the load fails, and is paired with one releasePixels.
// An earlier failure is answered with false without another decode.
void TextureCache::requestPixels(Texture2D* texture, std::function<void(bool)> done) {
    if (!texture) return;
    Texture2D::Demand& demand = texture->demand();
    ++demand.requests;
    // A GPU copy alone is enough, since the CPU copy may already have been dropped after upload.
    const bool present = !demand.onDemand || texture->hasPixels() || texture->getBackendHandle();
    if (present || demand.failed) {
        if (done) {
            const bool ok = !demand.failed;
            texture->retain();
            Director::getInstance()->postToUiThread([texture, ok, done] {
                done(ok);
                texture->release();
            });
        }
        return;
    }
    if (!loader_) return;  // shutting down: nothing loads any more
    // Registered before the loading check, so a second request joins the running decode: two
    // requests make one job and two callbacks.
    if (done) pixelWaiters_[texture].push_back(std::move(done));
    if (demand.loading) return;
    demand.loading = true;
    // The job holds a reference until its result has been handled on the UI
    // thread (or dropped unrun at shutdown, on the UI thread too): the
    // worker only moves it along, so it is never released there.
    texture->retain();
    std::shared_ptr<Texture2D> hold(texture, [](Texture2D* t) { t->release(); });
    Director* director = Director::getInstance();
    loader_->push({texture->getSourceFile(), [this, director, hold = std::move(hold)](bool ok, Image&& image) mutable {
                       auto shared = std::make_shared<Image>(std::move(image));
                       director->postToUiThread([this, ok, shared, hold = std::move(hold)] {
                           finishPixelLoad(hold.get(), ok, std::move(*shared));
                       });
                   }});
}

// Waiters hear whether the decode worked. With no requests left they still get true, although the
// image is discarded.
void TextureCache::finishPixelLoad(Texture2D* texture, bool ok, Image&& image) {
    Texture2D::Demand& demand = texture->demand();
    demand.loading = false;
    demand.failed = !ok;
    // Given back meanwhile: the pixels are not wanted any more.
    if (ok && demand.requests > 0 && !texture->hasPixels() && !texture->getBackendHandle()) {
        texture->initWithImage(std::move(image));
    }
    auto it = pixelWaiters_.find(texture);
    if (it == pixelWaiters_.end()) return;
    // Taken out of the map before any call, because a waiter may request pixels again and change
    // the map.
    auto waiters = std::move(it->second);
    pixelWaiters_.erase(it);
    for (auto& waiter : waiters) waiter(ok);
}

// With two requests, the first release goes from 2 to 1 and keeps everything; the second reaches 0
// and frees both the CPU and the GPU copy. The size stays, so a later request can load again. A
// decode still running is dropped by finishPixelLoad.
void TextureCache::releasePixels(Texture2D* texture) {
    if (!texture) return;
    Texture2D::Demand& demand = texture->demand();
    if (demand.requests > 0) --demand.requests;
    if (demand.requests > 0 || !demand.onDemand) return;
    texture->dropPixels();
    texture->releaseBackendHandle();
}

// Decodes on the calling thread and succeeds at once when the CPU copy is still there. An existing
// GPU copy does not count here.
bool TextureCache::reloadPixels(Texture2D* texture) {
    if (!texture || texture->getSourceFile().empty()) return false;
    if (texture->hasPixels()) return true;
    Image image;
    if (!decodeChecked(texture->getSourceFile(), image)) return false;
    texture->initWithImage(std::move(image));
    noteDecoded(texture);
    return true;
}

void TextureCache::noteDecoded(Texture2D* texture) {
    auto it = textures_.find(texture->getKey());
    // Only textures the cache holds under their own key are tracked. An existing entry keeps its
    // flag, as emplace does not overwrite.
    if (it != textures_.end() && it->second == texture) decoded_.emplace(texture, false);
}

// Needs repeated calls, as each one only compares reference counts with what earlier calls saw. A
// new texture with count 1 stays; a pass that sees count 2 sets the flag; a later pass that sees 1
// again drops the pixels.
void TextureCache::dropReleasedPixels() {
    for (auto it = decoded_.begin(); it != decoded_.end();) {
        Texture2D* texture = it->first;
        if (!texture->hasPixels() || !texture->canDropPixels() || texture->isOnDemand()) {
            it = decoded_.erase(it);  // uploaded, kept on purpose, or under releasePixels' rule
        } else if (texture->getReferenceCount() > 1) {
            it->second = true;  // someone holds it
            ++it;
        } else if (it->second) {
            texture->dropPixels();  // held once, let go before it was drawn
            it = decoded_.erase(it);
        } else {
            ++it;  // nobody has taken it yet
        }
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second;
}

// A count of 1 is not enough: that one reference must also be the cache's, which the lookup by key
// confirms.
bool TextureCache::isOnlyHolder(const Texture2D* texture) const {
    if (!texture || texture->getReferenceCount() != 1) return false;
    auto it = textures_.find(texture->getKey());
    return it != textures_.end() && it->second == texture;
}

// Searches by pointer, so it does not depend on the texture's key. The release comes last because
// it may destroy the texture.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            forgetDecoded(texture);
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
    forgetDecoded(texture);
    texture->release();
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so nothing that runs during them finds a texture
    // about to go. Textures retained elsewhere live on outside the cache.
    auto textures = std::move(textures_);
    textures_.clear();
    decoded_.clear();
    for (auto& [key, texture] : textures) texture->release();
}

void TextureCache::waitForPendingLoads() {
    if (loader_) loader_->waitIdle();
}

// Waits for the decode in progress and drops the queued ones. Afterwards addImage still decodes on
// the calling thread, while new background loads are ignored.
void TextureCache::stopBackgroundLoads() { loader_.reset(); }

}  // namespace engine
