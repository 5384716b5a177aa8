// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// What an installation holds, relative to its prefix, and how each file is
// checked; shared by the install test and the package test.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

enum class FileKind { Program, DesktopEntry, Metainfo, Png, Gzip, Text };

struct InstalledFile {
    const char* path;  // below the prefix
    FileKind kind;
    int sizePx = 0;  // Png: width and height
};

inline const std::vector<InstalledFile>& installedFiles()
{
    static const std::vector<InstalledFile> files = [] {
        std::vector<InstalledFile> files = {
            {"bin/velmora", FileKind::Program},
            {"bin/velmora-cli", FileKind::Program},
            {"share/applications/io.github.velmora.Velmora.desktop", FileKind::DesktopEntry},
            {"share/metainfo/io.github.velmora.Velmora.metainfo.xml", FileKind::Metainfo},
            {"share/doc/velmora/copyright", FileKind::Text},
            {"share/doc/velmora/changelog.gz", FileKind::Gzip},
            {"share/icons/hicolor/16x16/apps/velmora.png", FileKind::Png, 16},
            {"share/icons/hicolor/32x32/apps/velmora.png", FileKind::Png, 32},
            {"share/icons/hicolor/48x48/apps/velmora.png", FileKind::Png, 48},
            {"share/icons/hicolor/256x256/apps/velmora.png", FileKind::Png, 256},
            {"share/man/man1/velmora-cli.1.gz", FileKind::Gzip},
            {"share/man/man1/velmora.1.gz", FileKind::Gzip},
            {"share/doc/velmora/README.md", FileKind::Text},
        };
        // F1's help: every page and picture of docs/, beside the README.
        static std::vector<std::string> pages;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VELMORA_SOURCE_DIR) + "/docs")) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".md" || entry.path().extension() == ".png")
                pages.push_back("share/doc/velmora/docs/" + name);
        }
        for (const std::string& page : pages) files.push_back({page.c_str(), FileKind::Text});
        return files;
    }();
    return files;
}

inline std::string buildDir()
{
    const char* dir = std::getenv("VELMORA_BUILD_DIR");
    return dir ? dir : "";
}

}  // namespace velmora::test
