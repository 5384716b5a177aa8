// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Saving a file the user names (a chart, a report) so that a failure leaves
// what was there: the bytes go into a new file beside it, every write checked,
// synced and closed, and only then renamed over the name.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// `bytes` as the whole of the file at `path`: a file there keeps its mode,
// a new one gets 0666 less the umask. A name that is a symbolic link or
// anything but a regular file (a FIFO, a device, a directory) is refused and
// left alone. The reason when it cannot be saved; the file at the name is
// then as it was, and nothing of the attempt is left.
std::optional<std::string> saveFile(const std::string& path, std::string_view bytes);

}  // namespace velmora
