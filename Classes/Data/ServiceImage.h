#pragma once
// One image fetched for a service screen: the host's image-download report,
// or a cached image the wallpaper grid already has.
//
// A plain heap record: made with new, freed with delete, never retained
// or autoreleased although it derives from engine::Ref. A texture set on it
// is owned by the record and released with it.

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Texture2D;
}

class ServiceImage : public engine::Ref {
public:
    ServiceImage();
    ~ServiceImage() override;
    ServiceImage(const ServiceImage&) = delete;
    ServiceImage& operator=(const ServiceImage&) = delete;

    // Image file name, resolved through the resource search path.
    virtual std::string getTextureName() const { return textureName_; }
    virtual void setTextureName(std::string textureName) { textureName_ = std::move(textureName); }
    // The caller's tag: the slot the image belongs to.
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    // A texture the record owns (the setter takes over one reference and
    // releases the texture it replaces). The image loaders never set it:
    // receivers find loaded textures in the texture cache by file name.
    virtual engine::Texture2D* getTexture2D() const { return texture2D_; }
    virtual void setTexture2D(engine::Texture2D* texture2D);
    // Name of the custom event announced when the texture has loaded.
    virtual std::string getService() const { return service_; }
    virtual void setService(std::string service) { service_ = std::move(service); }
    // 1 when the host stored the file successfully.
    virtual int getStatus() const { return status_; }
    virtual void setStatus(int status) { status_ = status; }

private:
    std::string textureName_;
    int index_ = 0;
    engine::Texture2D* texture2D_ = nullptr;
    std::string service_;
    int status_ = -1;
};
