#pragma once
// Sprite: an image drawn at its anchor point (the centre by default). Its
// content size is the image's size in pixels (one pixel per design unit).
// The node colour tints the image: a white image tinted (101, 191, 97) shows
// exactly that colour.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;

    static Sprite* create();  // empty, no texture
    // nullptr when the file cannot be loaded.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    // A sprite of an image whose pixels load only while requested (see
    // requestPixels): its size is known at once from the file's header, and
    // it draws nothing until the pixels have arrived. nullptr when the file
    // is missing or its header is no image.
    static Sprite* createOnDemand(const std::string& fileName);
    bool init() override { return true; }
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture2D* texture);
    const char* getTypeName() const override { return "Sprite"; }

    // Replaces the image; the content size follows the new image.
    void setTexture(Texture2D* texture);
    bool setTexture(const std::string& fileName);
    Texture2D* getTexture() const { return texture_; }
    // The file name the image was loaded from, as given ("" for a texture).
    const std::string& getFileName() const { return fileName_; }

    // Asks the texture cache for this sprite's pixels (TextureCache::
    // requestPixels); `done` tells when they arrived or could not be decoded.
    // One request is open at most: asking again only waits for the same.
    void requestPixels(std::function<void(bool ok)> done = {});
    // Gives the request back; the pixels go once no sprite wants them.
    void releasePixels();
    bool hasPixelRequest() const { return pixelRequest_; }

    // Mirrors the image without moving the node.
    void setFlippedX(bool flipped) {
        flippedX_ = flipped;
        markDirty();
    }
    void setFlippedY(bool flipped) {
        flippedY_ = flipped;
        markDirty();
    }

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;

protected:
    Texture2D* texture_ = nullptr;  // retained
    std::string fileName_;
    bool pixelRequest_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
