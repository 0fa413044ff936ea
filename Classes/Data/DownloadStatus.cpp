/*
 * Constructs a record with zero status and progress and no path.
 */
#include "Classes/Data/DownloadStatus.h"

DownloadStatus::DownloadStatus() = default;

DownloadStatus::~DownloadStatus() = default;
