// Service images: loading an image file into the texture cache off the UI
// thread and announcing it to the screen that asked for it.
#include <memory>

#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ServiceNames.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace {

// Holds a record while its image loads. The load's completion takes it; if
// the completion never runs (the engine shuts down first), the record goes
// with the holder instead of leaking.
class PendingImage {
public:
    explicit PendingImage(ServiceImage* image) : image_(image) {}
    ~PendingImage() { delete image_; }
    PendingImage(const PendingImage&) = delete;
    PendingImage& operator=(const PendingImage&) = delete;

    ServiceImage* take() {
        ServiceImage* image = image_;
        image_ = nullptr;
        return image;
    }

private:
    ServiceImage* image_;
};

}  // namespace

void PlatformInterface::addTextureAsyncByFile(ServiceImage* image) {
    if (!image) {
        return;
    }
    if (!ServiceNames::isImageService(image->getService())) {
        LUMO_LOGW("PlatformInterface::addTextureAsyncByFile: no image service \"%s\"; dropped",
                  image->getService().c_str());
        deleServiceImage(image);
        return;
    }
    auto pending = std::make_shared<PendingImage>(image);
    const std::string fileName = image->getTextureName();
    engine::Director::getInstance()->getTextureCache()->addImageAsync(fileName, [pending](engine::Texture2D* texture) {
        PlatformInterface::getInstance()->loadingTextureCallback(texture, pending->take());
    });
}

void PlatformInterface::loadingTextureCallback(engine::Texture2D* texture, ServiceImage* image) {
    if (!image) {
        return;
    }
    const std::string service = image->getService();
    if (!ServiceNames::isImageService(service)) {
        deleServiceImage(image);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    if (!events->hasListenersForCustomEvent(service)) {
        // Nobody keeps it: a texture loaded only for this record goes too.
        if (texture && texture->getReferenceCount() == 1) {
            director->getTextureCache()->removeTexture(texture);
        }
        deleServiceImage(image);
        return;
    }
    events->dispatchCustomEvent(service, image);  // the receiver releases it
}

void PlatformInterface::deleServiceImage(ServiceImage* image) { delete image; }
