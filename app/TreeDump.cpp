/*
 * Writes a node tree as indented JSON, one object per node with its children nested inside.
 * writeNode puts down the properties common to all nodes, adds the ones particular to a type, then
 * calls itself for the children. dumpTree returns the text and dumpTreeToFile stores it. The
 * helpers share one writer, which needs a value after each key and an end for each start.
 */
#include "app/TreeDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Node.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextInputBox.h"
#include "engine/core/Texture2D.h"
#include "engine/core/ToggleSwitch.h"
#include "engine/core/Utf8.h"

namespace lumo {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void key(Writer& w, const char* name) { w.Key(name); }

// The size is passed along, so text with a zero byte inside is written whole.
void string(Writer& w, const char* name, const std::string& value) {
    key(w, name);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The value must be finite: RapidJSON's writer refuses NaN and infinity by default, and the key
// would be left without a value.
void number(Writer& w, const char* name, double value) {
    key(w, name);
    w.Double(value);
}

// The image's file name without its directory, as a viewer would name it.
std::string imageName(const engine::Sprite& sprite) {
    std::string file = sprite.getFileName();
    // Falls back to the texture's key for a sprite without a file name. With neither, the name is
    // empty. "ui/icons/star.png" gives "star.png".
    if (file.empty() && sprite.getTexture()) file = sprite.getTexture()->getKey();
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// "#rrggbb", the node's own colour (the tint it draws with, before its
// parents' colours are mixed in).
std::string hexColor(const engine::Color3B& c) {
    // Room for "#", six digits and the closing zero: 255, 128, 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

void writeNode(Writer& w, const engine::Node& node) {
    w.StartObject();
    string(w, "type", node.getTypeName());
    string(w, "name", node.getName());
    key(w, "tag");
    w.Int(node.getTag());
    key(w, "z");
    w.Int(node.getLocalZOrder());
    number(w, "x", node.getPositionX());
    number(w, "y", node.getPositionY());
    number(w, "anchorX", node.getAnchorPoint().x);
    number(w, "anchorY", node.getAnchorPoint().y);
    number(w, "scaleX", node.getScaleX());
    number(w, "scaleY", node.getScaleY());
    number(w, "rotation", node.getRotation());
    key(w, "visible");
    w.Bool(node.isVisible());
    key(w, "opacity");
    w.Int(node.getOpacity());
    number(w, "width", node.getContentSize().width);
    number(w, "height", node.getContentSize().height);
    string(w, "color", hexColor(node.getColor()));
    // Separate tests rather than an else chain, so a node that is several of these types gets the
    // fields of each.
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        string(w, "text", label->getString());
    }
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        string(w, "image", imageName(*sprite));
    }
    if (const auto* progress = dynamic_cast<const engine::ProgressSprite*>(&node)) {
        number(w, "percentage", progress->getPercentage());
    }
    if (const auto* toggle = dynamic_cast<const engine::ToggleSwitch*>(&node)) {
        key(w, "on");
        w.Bool(toggle->isOn());
    }
    if (const auto* box = dynamic_cast<const engine::TextInputBox*>(&node)) {
        // How many characters were typed, never what: a password stays secret.
        key(w, "length");
        // Decoded first because the text's own size counts UTF-8 bytes: "é" is two bytes but one
        // character.
        w.Uint(static_cast<unsigned>(engine::utf8::decode(box->getText()).size()));
    }
    key(w, "children");
    w.StartArray();
    // Children appear in the order the node holds them. A leaf still gets an empty array, so
    // readers can rely on "children" being there.
    for (const engine::Node* child : node.getChildren()) writeNode(w, *child);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string dumpTree(const engine::Node* root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 1);
    if (root) {
        writeNode(writer, *root);
    } else {
        // Keeps the output valid JSON when there is no root.
        writer.Null();
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool dumpTreeToFile(const engine::Node* root, const std::string& path) {
    // The added newline ends the file's last line, and a failed write comes back as false.
    return engine::FileUtils::getInstance()->writeStringToFile(dumpTree(root) + "\n", path);
}

}  // namespace lumo
