#include "Classes/Data/WifiDetailData.h"

WifiDetailData::WifiDetailData() = default;

WifiDetailData::~WifiDetailData() = default;
