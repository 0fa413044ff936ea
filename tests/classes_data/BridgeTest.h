#pragma once
// The fixture of the host bridge tests: each case starts with a fresh
// PlatformInterface and engine, and the engine's resources limited to a
// scratch directory the case may fill.

#include <gtest/gtest.h>

#include "tests/support/ScratchResources.h"

#include <string>

#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/RequestLog.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {
        RequestLog::close();
        engine::AutoreleasePool::current().drain();
        engine::Director::destroyInstance();
        PlatformInterface::destroyInstance();
    }

    PlatformInterface* platform() { return PlatformInterface::getInstance(); }
    std::string scratch(const std::string& name) const { return resources_.path(name); }
    void writeScratch(const std::string& name, const std::string& contents) const { resources_.write(name, contents); }

private:
    ScratchResources resources_{"lumo_bridge_"};
};
