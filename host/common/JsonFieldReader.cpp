/*
 * Parses JSON text and reads typed fields from it, turning each mismatch into a BoxFileError that
 * names the file and the place. parseJsonOrThrow comes first and bounds the nesting; readers are
 * then laid over the document's objects, and nested readers extend the path so that an error deep
 * inside still says where it is. Optional fields that are absent leave the caller's value alone.
 */
#include "host/common/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include "host/common/BoxFileError.h"

namespace desktop {

// The reader refers to the value and does not copy it, so the parsed document must outlive it.
JsonFieldReader::JsonFieldReader(const rapidjson::Value& value, std::string file, std::string path)
    : value_(value), file_(std::move(file)), path_(std::move(path)) {
    if (!value_.IsObject()) {
        throw BoxFileError(file_ + ": " + (path_.empty() ? "the document" : path_) + ": expected an object");
    }
}

// Inside the element "a[0]", the field "b" becomes "a[0].b"; at the top level the name stands
// alone.
std::string JsonFieldReader::pathOf(const char* name) const {
    return path_.empty() ? std::string(name) : path_ + "." + name;
}

// Always throws. The callers rely on this and go on to use the value without a return after the
// call.
void JsonFieldReader::fail(const char* name, const std::string& what) const {
    throw BoxFileError(file_ + ": " + pathOf(name) + ": " + what);
}

const rapidjson::Value* JsonFieldReader::member(const char* name) const {
    auto it = value_.FindMember(name);
    return it == value_.MemberEnd() ? nullptr : &it->value;
}

bool JsonFieldReader::has(const char* name) const { return member(name) != nullptr; }

void JsonFieldReader::read(const char* name, std::string& out) const {
    const rapidjson::Value* v = member(name);
    // An absent field keeps the default already in `out`. A JSON null is present, so it fails the
    // type check instead.
    if (!v) return;
    if (!v->IsString()) fail(name, "expected a string");
    out.assign(v->GetString(), v->GetStringLength());
}

void JsonFieldReader::read(const char* name, int& out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return;
    // 3.0 is refused as well as 2147483648: the first is held as a floating-point number, the
    // second is one past the largest int.
    if (!v->IsInt()) fail(name, "expected a whole number that fits 32 bits");
    out = v->GetInt();
}

void JsonFieldReader::read(const char* name, int64_t& out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return;
    if (!v->IsInt64()) fail(name, "expected a whole number");
    out = v->GetInt64();
}

void JsonFieldReader::read(const char* name, double& out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return;
    // Whole numbers are accepted too and converted, so 5 reads as 5.0.
    if (!v->IsNumber()) fail(name, "expected a number");
    double d = v->GetDouble();
    if (!std::isfinite(d)) fail(name, "expected a finite number");
    out = d;
}

void JsonFieldReader::read(const char* name, bool& out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return;
    if (!v->IsBool()) fail(name, "expected true or false");
    out = v->GetBool();
}

// An absent array counts as an empty one. An element that is not an object throws when its reader
// is built, by which time `each` has already run for those before it.
void JsonFieldReader::forEachObject(const char* name, const std::function<void(const JsonFieldReader&)>& each) const {
    const rapidjson::Value* v = member(name);
    if (!v) return;
    if (!v->IsArray()) fail(name, "expected an array");
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        std::string elementPath = pathOf(name) + "[" + std::to_string(i) + "]";
        each(JsonFieldReader((*v)[i], file_, elementPath));
    }
}

JsonFieldReader JsonFieldReader::object(const char* name) const {
    const rapidjson::Value* v = member(name);
    // Unlike the read methods, this one treats an absent field as an error, since there is no
    // default object to fall back on.
    if (!v || !v->IsObject()) fail(name, "expected an object");
    return JsonFieldReader(*v, file_, pathOf(name));
}

namespace {

// How deeply the values nest (a scalar: 0, an empty array: 1), walked with a
// stack of its own; stops counting once past `limit`.
int nestingDepth(const rapidjson::Value& root, int limit) {
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        // A copy, not a reference, because pop_back destroys the entry on the next line.
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->IsObject() && !value->IsArray()) continue;
        deepest = std::max(deepest, depth + 1);
        // One level past the limit settles the answer, so the rest of the tree is not walked.
        if (deepest > limit) return deepest;
        if (value->IsObject()) {
            for (auto m = value->MemberBegin(); m != value->MemberEnd(); ++m) pending.push_back({&m->value, depth + 1});
        } else {
            for (const rapidjson::Value& element : value->GetArray()) pending.push_back({&element, depth + 1});
        }
    }
    return deepest;
}

}  // namespace

void parseJsonOrThrow(rapidjson::Document& doc, const std::string& text, const std::string& file) {
    // Iterative parsing keeps the stack flat however deep the text nests;
    // the depth check then keeps the readers' walks short.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (!doc.HasParseError()) {
        if (nestingDepth(doc, kMaxJsonDepth) > kMaxJsonDepth) {
            throw BoxFileError(file + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        }
        return;
    }
    size_t offset = doc.GetErrorOffset();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    throw BoxFileError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                       rapidjson::GetParseError_En(doc.GetParseError()));
}

}  // namespace desktop
