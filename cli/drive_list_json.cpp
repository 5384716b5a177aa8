// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/drive_list_json.h"

#include "cli/json_writer.h"
#include "cli/run_output.h"
#include "cli/storage_json.h"

namespace velmora {

std::string DriveListJson(const DriveChoices& choices, const SystemRoot& root)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("format").UnsignedNumber(kJsonFormat);
    json.Key("drives").BeginArray();
    for (size_t i = 0; i < choices.drives.size(); ++i) {
        const DriveItem& drive = choices.drives[i];
        json.BeginObject();
        json.Key("item").String(drive.ItemText());
        json.PathMember("root", drive.rootPath);
        json.Key("default").Boolean(i == choices.defaultIndex);
        writeStorageJson(json.Key("storage"), probeStorageStack(drive.rootPath, root));
        json.EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

}  // namespace velmora
