#pragma once
// JsonFieldReader: typed reads of one JSON object's members that never trust
// the document's shape. A member that is absent keeps the caller's default;
// a member of the wrong type throws BoxFileError naming the file and the
// member's path ("apps[2].verCode").

#include <cstdint>
#include <functional>
#include <string>

#include <rapidjson/document.h>

namespace desktop {

class JsonFieldReader {
public:
    // `value` must outlive the reader. Throws when it is not an object.
    JsonFieldReader(const rapidjson::Value& value, std::string file, std::string path);

    void read(const char* name, std::string& out) const;
    void read(const char* name, int& out) const;
    void read(const char* name, int64_t& out) const;
    void read(const char* name, double& out) const;
    void read(const char* name, bool& out) const;
    bool has(const char* name) const;
    const rapidjson::Value* member(const char* name) const;

    // Calls `each` with a reader for every element of the array member
    // `name` (absent: no calls). Elements must be objects.
    void forEachObject(const char* name, const std::function<void(const JsonFieldReader&)>& each) const;
    // A reader for the object member `name`; throws when it is not an object.
    JsonFieldReader object(const char* name) const;

    [[noreturn]] void fail(const char* name, const std::string& what) const;
    const std::string& file() const { return file_; }
    std::string pathOf(const char* name) const;

private:
    const rapidjson::Value& value_;
    std::string file_;
    std::string path_;
};

// The deepest nesting of arrays and objects a box file or state file may
// have; their real shapes need 4.
constexpr int kMaxJsonDepth = 32;

// Parses `text` as JSON without recursion; on a syntax error throws
// BoxFileError with the file name, line, column and RapidJSON's reason, and
// on nesting deeper than kMaxJsonDepth one that says so.
void parseJsonOrThrow(rapidjson::Document& doc, const std::string& text, const std::string& file);

}  // namespace desktop
