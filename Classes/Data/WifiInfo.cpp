/*
 * A new record starts unlocked, with level and network id -1.
 */
#include "Classes/Data/WifiInfo.h"

WifiInfo::WifiInfo() = default;

WifiInfo::~WifiInfo() = default;
