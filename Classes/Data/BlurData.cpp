/*
 * Constructs a record with an empty path and a false result.
 */
#include "Classes/Data/BlurData.h"

BlurData::BlurData() = default;

BlurData::~BlurData() = default;
