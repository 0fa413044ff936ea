#pragma once
// findAppInfoData: matches application records against an application report,
// for a linear search over the application list. A record matches when it is
// non-null, its package name equals the target's and, when the target names a
// class, its class name equals the target's too.

class AppInfoData;

struct findAppInfoData {
    explicit findAppInfoData(const AppInfoData* target) : target_(target) {}
    bool operator()(const AppInfoData* candidate) const;

private:
    const AppInfoData* target_;
};
