#pragma once
// One Windows Installer transaction for "(Un)Install MSI Setup", through msi.dll bound at run
// time: a system without it gets an error result instead of a plug-in that does not load.
#include <cstdint>

#include "plugins/core/msi_setup_request.h"

namespace zev::plugins {

// The installer's answer; ERROR_INSTALL_SERVICE_FAILURE (1601) when msi.dll or one of its
// functions is missing.
std::uint32_t RunMsiTransaction(const MsiSetupRequest& request);

}  // namespace zev::plugins
