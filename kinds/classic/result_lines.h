// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The one-line summary of a test that ran: "Write 123456 KB/s",
// "2K 18000 ops/min 400 KB/s", with the cache verdict where it is not
// bypassed: " (cache not bypassed: the file system refused unbuffered I/O)",
// " (cache unverified: network file system nfs4: ...)".

#include <string>

#include "engine/classic/classic_run.h"
#include "kinds/classic/cli_host.h"

namespace velmora {

std::string testResultLine(const TestRecord& record, CliHost& host);

}  // namespace velmora
