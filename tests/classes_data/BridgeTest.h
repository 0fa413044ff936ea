#pragma once
// The fixture of the host bridge tests: each case starts with a fresh
// PlatformInterface and engine, and the engine's resources limited to a
// scratch directory the case may fill.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Data/PlatformInterface.h"
#include "Data/RequestLog.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::filesystem::temp_directory_path() /
                   ("lumo_bridge_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        engine::FileUtils::getInstance()->setSearchPaths({scratch_.string()});
    }
    void TearDown() override {
        RequestLog::close();
        engine::AutoreleasePool::current().drain();
        engine::Director::destroyInstance();
        PlatformInterface::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
        std::filesystem::remove_all(scratch_);
    }

    PlatformInterface* platform() { return PlatformInterface::getInstance(); }
    std::string scratch(const std::string& name) const { return (scratch_ / name).string(); }
    void writeScratch(const std::string& name, const std::string& contents) const {
        engine::FileUtils::getInstance()->writeStringToFile(contents, scratch(name));
    }

private:
    std::filesystem::path scratch_;
};
