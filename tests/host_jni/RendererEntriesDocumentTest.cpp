// docs/android.md's "The renderer entries" is the one description of the
// native entries a host calls: every entry the library exports
// (host/jni/JniEntries.cpp) must have a row in its table, and every entry a
// row names must exist, so the section cannot drift from the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include "tests/support/FileText.h"

namespace {

// The text from the "## " heading `heading` up to the next "## " heading.
std::string section(const std::string& doc, const std::string& heading) {
    const size_t start = doc.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    const size_t end = doc.find("\n## ", start + 1);
    return doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
    return found;
}

// The entries the first cells of the table rows in `text` name
// ("| `boolean nativeKeyDown(keyCode)`, … |", "| `Engine.sendMessage(json)` |").
std::set<std::string> rowEntries(const std::string& text) {
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    const std::regex entry(R"(`(?:\w+[ .])?(native\w+|sendMessage)\()");
    while (std::getline(lines, line)) {
        if (line.rfind("| ", 0) != 0) continue;
        const std::string cell = line.substr(0, line.find(" |", 1));
        const std::set<std::string> found = matches(cell, entry);
        names.insert(found.begin(), found.end());
    }
    return names;
}

TEST(RendererEntriesDocumentTest, TheTableHasARowForEveryExportedEntryAndNoOther) {
    const std::filesystem::path root = LUMO_SOURCE_DIR;
    const std::set<std::string> exported =
        matches(readFile(root / "host/jni/JniEntries.cpp"), std::regex(R"(Java_com_lumo_platform_\w+?_(\w+)\()"));
    ASSERT_TRUE(exported.count("nativeInit") && exported.count("sendMessage")) << "the entries were not read";

    const std::string entries = section(readFile(root / "docs/android.md"), "## The renderer entries");
    ASSERT_FALSE(entries.empty()) << "docs/android.md has no \"## The renderer entries\"";
    const std::set<std::string> rows = rowEntries(entries);
    for (const std::string& entry : exported) {
        EXPECT_TRUE(rows.count(entry)) << entry << " is exported but has no row in docs/android.md";
    }
    for (const std::string& entry : rows) {
        EXPECT_TRUE(exported.count(entry)) << entry << " has a row in docs/android.md but is not exported";
    }
}

}  // namespace
