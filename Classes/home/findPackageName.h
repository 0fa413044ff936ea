#pragma once
// Search predicate over application records: true for the record whose
// package name equals the one given, exactly.

#include <string>

#include "Classes/Data/AppInfoData.h"

class findPackageName {
public:
    explicit findPackageName(std::string packageName) : packageName_(std::move(packageName)) {}
    bool operator()(AppInfoData* app) const { return app && app->getPackageName() == packageName_; }

private:
    std::string packageName_;
};
