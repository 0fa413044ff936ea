#include "Classes/apps/findAppInfoData.h"

#include "Classes/Data/AppInfoData.h"

bool findAppInfoData::operator()(const AppInfoData* candidate) const {
    if (!candidate || !target_) return false;
    if (candidate->getPackageName() != target_->getPackageName()) return false;
    // A report without a class name matches every activity of the package.
    const std::string cls = target_->getClassName();
    return cls.empty() || candidate->getClassName() == cls;
}
