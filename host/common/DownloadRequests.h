#pragma once
// The "download" and "update" modules' request rows and the blur, shared by
// both Linux hosts: each row reads its arguments and hands them to the
// host's DownloadDesk, which answers with messages when the work is done.
// What differs between the hosts is given here:
//   - whether the box has a package source (the launcher then offers the
//     main buttons' default apps for download);
//   - how the host checks for a launcher update (`checkUpdate(tag)`, which
//     answers later with updateCheckMessage()).
// Installing a package is each host's own affair and not among these rows.
//
//   addDownloadRequests(requests_, *downloads_, {true, [this](const std::string& tag) { checkUpdate(tag); }});
//
// `desk` must outlive the table.

#include <functional>
#include <string>

#include "host/common/BoxConfig.h"
#include "host/common/DownloadDesk.h"
#include "host/common/RequestTable.h"

namespace desktop {

struct DownloadHost {
    bool hasPackageSource = false;
    std::function<void(const std::string& tag)> checkUpdate;
};

void addDownloadRequests(RequestTable& table, DownloadDesk& desk, DownloadHost host);

// The update/checkUpdate message: the offer's members, or status 1 (up to
// date) when `newer` is null.
std::string updateCheckMessage(const std::string& tag, const BoxUpdateOffer* newer);

}  // namespace desktop
