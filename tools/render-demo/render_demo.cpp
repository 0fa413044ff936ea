// render_demo: draws a test scene with every node kind the renderer knows,
// headless, and writes it to a PNG for a person to look at.
//
//   render_demo [out.png]      (default: render_demo.png)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/headless/OffscreenRenderer.h"

using namespace engine;

namespace {

// Shapes straight on the canvas: a dot, a ring of rectangles, and a clip.
class ShapesNode : public Node {
public:
    static ShapesNode* create() { return engine::create<ShapesNode>(); }
    void draw(Canvas& canvas, const AffineTransform& toWorld) override {
        canvas.fillCircle({80, 80}, 70, {240, 180, 40, 255}, toWorld);
        canvas.strokeRect(Rect(170, 10, 140, 140), 4, {255, 255, 255, 255}, toWorld);
        // pushClip() takes no transform, so the square is turned into world coordinates first,
        // while the draw calls receive toWorld themselves. The push needs its popClip() before
        // draw() returns, or the clip would go on cutting what is drawn next.
        canvas.pushClip(toWorld.applyToRect(Rect(340, 10, 140, 140)));
        // The square's corners lie 70 * sqrt(2), about 99, from the centre, just inside the radius
        // of 100, so a working clip leaves a solid blue square without rounded corners.
        canvas.fillCircle({410, 80}, 100, {60, 160, 240, 255}, toWorld);  // cut to the square
        canvas.popClip();
    }
    // Worked out by hand from draw(), in local coordinates: 10 is the dot's 80 - 70, and the far
    // edges 510 and 180 are the blue circle's 410 + 100 and 80 + 100 before clipping.
    Rect getDrawnRect() const override { return Rect(10, 10, 500, 170); }
};

// Red grows with x and green with y over a fixed blue, so the four corners differ and a flip or a
// turn can be seen. With w = 120, x = 0 gives 0 and x = 119 gives 255. Both sizes must be at least
// 2, as the divisors are w - 1 and h - 1.
Texture2D* gradientTexture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(255 * x / (w - 1));
            p[1] = static_cast<uint8_t>(255 * y / (h - 1));
            p[2] = 160;
            p[3] = 255;
        }
    }
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    texture->autorelease();
    return texture;
}

Texture2D* whiteTexture(int w, int h) {
    auto* texture = new Texture2D();
    texture->initWithColor(w, h, {255, 255, 255, 255});
    texture->autorelease();
    return texture;
}

void addLabel(Scene* scene, const std::string& text, const std::string& font, float size, Vec2 at,
              Color4B color = {255, 255, 255, 255}) {
    Label* label = Label::createWithSystemFont(text, font, size);
    label->setAnchorPoint({0, 0.5f});
    label->setTextColor(color);
    label->setPosition(at);
    scene->addChild(label);
}

void buildScene(Scene* scene) {
    scene->addChild(LayerColor::create({28, 36, 52, 255}));  // whole window
    LayerColor* panel = LayerColor::create({255, 255, 255, 40}, 860, 980);
    panel->setPosition(1010, 50);
    scene->addChild(panel);

    // Sprites: plain, tinted, scaled, rotated, flipped, faded.
    const char* notes[] = {"plain", "tint", "scale 1.5", "rotate 30", "flip x", "opacity 50%"};
    for (int i = 0; i < 6; ++i) {
        // Only the tint case takes plain white, which shows the tint colour as it is; the gradient
        // makes turning and flipping visible in the others.
        Sprite* s = Sprite::createWithTexture(i == 1 ? whiteTexture(120, 120) : gradientTexture(120, 120));
        s->setPosition(110 + 150.f * static_cast<float>(i), 900);
        if (i == 1) s->setColor({101, 191, 97});
        if (i == 2) s->setScale(1.5f);
        if (i == 3) s->setRotation(30);
        if (i == 4) s->setFlippedX(true);
        if (i == 5) s->setOpacity(128);
        scene->addChild(s);
        Label* note = Label::createWithSystemFont(notes[i], "Arial", 22);
        note->setPosition(110 + 150.f * static_cast<float>(i), 800);
        scene->addChild(note);
    }

    ShapesNode* shapes = ShapesNode::create();
    shapes->setPosition(40, 560);
    scene->addChild(shapes);

    addLabel(scene, "Arial 40: The quick brown fox", "Arial", 40, {40, 480});
    addLabel(scene, "Arial-BoldMT 40: The quick brown fox", "Arial-BoldMT", 40, {40, 420});
    // Arial has no Chinese glyphs, so this line shows whether the text falls back to another font.
    addLabel(scene, "中文：系统设置 壁纸 无线网络", "Arial", 40, {40, 360}, {255, 220, 120, 255});
    Label* shadow = Label::createWithSystemFont("Shadow, blur 3", "Arial", 48);
    shadow->enableShadow({0, 0, 0, 200}, {4, -4}, 3);
    shadow->setAnchorPoint({0, 0.5f});
    shadow->setPosition(40, 290);
    scene->addChild(shadow);
    auto& text = TextRenderer::current();
    // The text is measured with the same font and size as the label that shows it; with different
    // ones the 360 limit would not hold for the drawn line.
    addLabel(scene, text.cutWithEllipsis("A very long application name that is cut", "Arial", 32, 360), "Arial", 32,
             {40, 220});

    // Alignment inside boxes.
    const TextHAlignment hs[] = {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT};
    const TextVAlignment vs[] = {TextVAlignment::TOP, TextVAlignment::CENTER, TextVAlignment::BOTTOM};
    // hs[i] and vs[i] are taken in pairs: left-top, centre-centre, right-bottom. Boxes 260 wide
    // start every 280 units, so the last one ends at 1600 + 260 = 1860, inside the panel's edge at
    // 1870.
    for (int i = 0; i < 3; ++i) {
        LayerColor* box = LayerColor::create({80, 80, 120, 255}, 260, 140);
        box->setPosition(1040 + 280.f * static_cast<float>(i), 860);
        scene->addChild(box);
        Label* l = Label::createWithSystemFont("aligned\ntext", "Arial", 30, {260, 140}, hs[i], vs[i]);
        l->setAnchorPoint({0, 0});
        l->setPosition(1040 + 280.f * static_cast<float>(i), 860);
        scene->addChild(l);
    }
    Label* wrapped = Label::createWithSystemFont(
        "A box width wraps a long text inside it, line after line, so it never leaves the panel.", "Arial", 34,
        {800, 0}, TextHAlignment::CENTER);
    wrapped->setPosition(1440, 700);
    scene->addChild(wrapped);
}

// A frame-like image: a bright 8-pixel border around a dark centre.
Texture2D* frameTexture() {
    Image image;
    image.width = image.height = 48;
    image.rgba.resize(48u * 48 * 4);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The dark centre is pixels 8 to 39, 32 each way, which is the Rect(8, 8, 32, 32) that
            // addWidgets() passes for the nine-slice. Change both together.
            const bool border = x < 8 || y < 8 || x >= 40 || y >= 40;
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 48 + x) * 4];
            p[0] = border ? 250 : 40;
            p[1] = border ? 200 : 40;
            p[2] = border ? 60 : 90;
            p[3] = 255;
        }
    }
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    texture->autorelease();
    return texture;
}

// The newer node kinds: shapes, nine-slice, progress bars and a scroll view.
void addWidgets(Scene* scene) {
    ShapeNode* shape = ShapeNode::create();
    shape->drawSolidRect({0, 0}, {120, 60}, Color4F(0.9f, 0.3f, 0.3f, 1));
    shape->setLineWidth(3);
    shape->drawRect({140, 0}, {260, 60}, Color4F(1, 1, 1, 1));
    shape->drawDot({320, 30}, 28, Color4F(0.3f, 0.9f, 0.5f, 1));
    shape->setPosition(600, 560);
    scene->addChild(shape);

    NineSliceSprite* frame = NineSliceSprite::createWithTexture(frameTexture(), Rect(8, 8, 32, 32));
    // The 8-pixel edges keep their thickness, so the 32 x 32 middle is stretched to 344 x 84.
    frame->setContentSize({360, 100});
    frame->setPosition(1440, 480);
    scene->addChild(frame);

    for (int i = 0; i < 2; ++i) {
        auto* white = new Texture2D();
        white->initWithColor(i == 0 ? 400 : 120, i == 0 ? 30 : 120, {255, 255, 255, 255});
        Sprite* image = Sprite::createWithTexture(white);
        // The sprite holds its own reference by now, so the one from new is given back at once
        // instead of through autorelease().
        white->release();
        ProgressSprite* progress = ProgressSprite::create(image);
        progress->setType(i == 0 ? ProgressSprite::Type::BAR : ProgressSprite::Type::RADIAL);
        if (i == 0) {
            // The bar grows from the middle of its left edge, and only in width: at 50 percent the
            // left 200 of its 400 units show. The radial type needs neither setting.
            progress->setMidpoint({0, 0.5f});
            progress->setBarChangeRate({1, 0});
        }
        progress->setPercentage(i == 0 ? 50 : 70);
        progress->setColor(i == 0 ? Color3B(101, 191, 97) : Color3B(90, 170, 255));
        progress->setPosition(i == 0 ? 1240 : 1700, i == 0 ? 330 : 330);
        scene->addChild(progress);
        Label* note = Label::createWithSystemFont(i == 0 ? "bar 50%" : "radial 70%", "Arial", 22);
        note->setPosition(i == 0 ? 1240 : 1700, 250);
        scene->addChild(note);
    }

    // A scroll view: a 300 x 120 window onto a long row of tiles.
    Node* row = Node::create();
    // The red value climbs to 60 + 24 * 7 = 228. It still fits a byte with nine tiles (252), but a
    // tenth would give 276 and wrap round in the cast.
    for (int i = 0; i < 8; ++i) {
        LayerColor* tile = LayerColor::create({static_cast<uint8_t>(60 + 24 * i), 120, 200, 255}, 90, 100);
        tile->setPosition(10 + 100.f * static_cast<float>(i), 10);
        row->addChild(tile);
    }
    row->setContentSize({810, 120});
    ScrollView* view = ScrollView::create({300, 120}, row);
    // Moves the row 150 to the left, so the window shows its x from 150 to 450: tiles 2 and 3
    // whole, tiles 1 and 4 cut at the sides. That makes the clipping visible at both edges.
    view->setContentOffset({-150, 0});
    view->setPosition(1090, 80);
    scene->addChild(view);
    Label* note = Label::createWithSystemFont("scroll view (clipped)", "Arial", 22);
    note->setPosition(1240, 60);
    scene->addChild(note);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "render_demo.png";
    // Must come before the renderer is created, because SDL reads the variable when its video
    // starts. The final 0 keeps a value the user has already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto renderer = OffscreenRenderer::create(OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    buildScene(scene);
    addWidgets(scene);
    Director::getInstance()->tick(1 / 60.f);
    renderer->drawFrame();
    if (!renderer->saveScreenshot(out, &error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("render_demo: %s\n", out.c_str());
    // Torn down by hand while `renderer` is still alive, so that the director goes first and the
    // renderer follows when main() returns.
    Director::destroyInstance();
    return 0;
}
