/*
 * Defines construction and destruction out of line; a new list is empty.
 */
#include "Classes/Data/AppInfoDataVec.h"

AppInfoDataVec::AppInfoDataVec() = default;

AppInfoDataVec::~AppInfoDataVec() = default;
