/*
 * Constructs a record with empty strings and status 0, not success.
 */
#include "Classes/Data/DownLoadApkData.h"

DownLoadApkData::DownLoadApkData() = default;

DownLoadApkData::~DownLoadApkData() = default;
