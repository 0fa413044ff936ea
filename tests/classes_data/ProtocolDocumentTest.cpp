// docs/protocol.md is what a box maker writes a host from: every request the
// launcher can send and every message the dispatcher handles must have its
// own heading there. The requests are read from the launcher's sources (each
// is built as HostRequest NAME("module", "method")), the messages from the
// dispatcher's table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Classes/Data/HostMessageDispatcher.h"
#include "tests/support/FileText.h"

namespace {

// "module/method" names in the "### " headings of the document's section
// `section` ("## Requests", …) up to the next "## " heading.
std::set<std::string> headingNames(const std::string& doc, const std::string& section) {
    std::set<std::string> names;
    std::istringstream lines(doc);
    std::string line;
    bool inside = false;
    const std::regex name(R"(([A-Za-z]+/[A-Za-z]+))");
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inside = (line == section);
        if (!inside || line.rfind("### ", 0) != 0) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

std::set<std::string> requestsInSources(const std::filesystem::path& root) {
    std::set<std::string> requests;
    const std::regex built(R"re(HostRequest\s+\w+\s*\(\s*"(\w+)"\s*,\s*"(\w+)"\s*\))re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string source = readFile(entry.path());
        for (std::sregex_iterator it(source.begin(), source.end(), built), end; it != end; ++it) {
            requests.insert((*it)[1].str() + "/" + (*it)[2].str());
        }
    }
    return requests;
}

class ProtocolDocumentTest : public testing::Test {
protected:
    const std::filesystem::path source_ = LUMO_SOURCE_DIR;
    const std::string doc_ = readFile(source_ / "docs/protocol.md");
};

TEST_F(ProtocolDocumentTest, EveryRequestTheLauncherSendsHasItsHeading) {
    const std::set<std::string> requests = requestsInSources(source_ / "Classes");
    ASSERT_TRUE(requests.count("time/getTime")) << "the source scan found no requests";
    std::set<std::string> documented = headingNames(doc_, "## Requests");
    documented.merge(headingNames(doc_, "## Requests added"));
    for (const std::string& request : requests) {
        EXPECT_TRUE(documented.count(request)) << request << " is sent but not in docs/protocol.md";
    }
}

TEST_F(ProtocolDocumentTest, EveryMessageTheDispatcherHandlesHasItsHeading) {
    const std::set<std::string> documented = headingNames(doc_, "## Messages");
    for (const auto& [module, action] : HostMessageDispatcher::knownMessages()) {
        EXPECT_TRUE(documented.count(module + "/" + action))
            << module << "/" << action << " is handled but not in docs/protocol.md";
    }
}

}  // namespace
