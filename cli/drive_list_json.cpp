// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_list_json.h"

#include <nlohmann/json.hpp>

#include "cli/run_output.h"
#include "output/json/json_values.h"
#include "output/json/storage_json.h"

namespace velmora {

// Builds the JSON text of the drive list, probing each drive's storage stack under the given root
// as it goes, so the work grows with the number of drives.
std::string driveListJson(const DriveChoices& choices, const SystemRoot& root)
{
    Json drives = Json::array();
    for (size_t i = 0; i < choices.drives.size(); ++i) {
        const DriveItem& drive = choices.drives[i];
        Json item;
        item["item"] = drive.itemText();
        setPath(item, "root", drive.rootPath);
        // Marks one entry at most; an empty list leaves the array empty, whatever defaultIndex
        // holds.
        item["default"] = i == choices.defaultIndex;
        item["storage"] = storageJson(probeStorageStack(drive.rootPath, root));
        drives.push_back(std::move(item));
    }
    Json json;
    json["format"] = kJsonFormat;
    json["drives"] = std::move(drives);
    return jsonText(json);
}

}  // namespace velmora
