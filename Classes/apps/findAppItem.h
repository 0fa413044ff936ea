#pragma once
// findAppItem: matches grid tiles against an application report, for a linear
// search over the tile list. A tile matches when it has a record whose
// package name equals the target's and, when the target names a class, whose
// class name equals the target's too.

class AppInfoData;
class AppItemLayer;

struct findAppItem {
    explicit findAppItem(const AppInfoData* target) : target_(target) {}
    bool operator()(const AppItemLayer* item) const;

private:
    const AppInfoData* target_;
};
