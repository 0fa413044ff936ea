/*
 * The list starts empty; its raw pointers are not deleted with it.
 */
#include "Classes/Data/WifiInfoVec.h"

WifiInfoVec::WifiInfoVec() = default;

WifiInfoVec::~WifiInfoVec() = default;
