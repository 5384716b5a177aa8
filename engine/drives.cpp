/*
 * Recovers a drive's root path by cutting the item text at its last " (" when the text ends in
 * ")".
 */
#include "engine/drives.h"

namespace velmora {

std::string DriveRootOfItem(const std::string& itemText)
{
    if (!itemText.empty() && itemText.back() == ')') {
        auto open = itemText.rfind(" (");
        if (open != std::string::npos) return itemText.substr(0, open);
    }
    return itemText;
}

}  // namespace velmora
