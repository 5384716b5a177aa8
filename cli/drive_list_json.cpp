// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_list_json.h"

#include "cli/json_writer.h"
#include "cli/run_output.h"
#include "cli/storage_json.h"

namespace velmora {

std::string driveListJson(const DriveChoices& choices, const SystemRoot& root)
{
    JsonWriter json;
    json.beginObject();
    json.key("format").unsignedNumber(kJsonFormat);
    json.key("drives").beginArray();
    for (size_t i = 0; i < choices.drives.size(); ++i) {
        const DriveItem& drive = choices.drives[i];
        json.beginObject();
        json.key("item").string(drive.itemText());
        json.pathMember("root", drive.rootPath);
        json.key("default").boolean(i == choices.defaultIndex);
        writeStorageJson(json.key("storage"), probeStorageStack(drive.rootPath, root));
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

}  // namespace velmora
