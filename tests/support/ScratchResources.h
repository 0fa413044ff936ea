#pragma once
// ScratchResources: a fresh folder named after the running test, set as the
// engine's only resource search path, for a test to fill with the files it
// needs. The folder and the search path go with the object.
//
//   ScratchResources resources_{"lumo_apps_"};      // a fixture member
//   resources_.write("icon.png", fixtures::png(120, 120));

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/FileUtils.h"

class ScratchResources {
public:
    explicit ScratchResources(const std::string& prefix)
        : folder_(std::filesystem::temp_directory_path() /
                  (prefix + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::FileUtils::getInstance()->setSearchPaths({folder_.string()});
    }
    ~ScratchResources() {
        engine::FileUtils::getInstance()->setSearchPaths({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Writes a file, making the folders on its way.
    void write(const std::string& name, const std::string& contents) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        engine::FileUtils::getInstance()->writeStringToFile(contents, path(name));
    }

private:
    std::filesystem::path folder_;
};
