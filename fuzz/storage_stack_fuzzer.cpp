// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as a small machine, /proc and /sys written into a
// scratch tree, then the storage-stack probe over it.
//
// The input is sections split by a line "--". The first is the mount table.
// Each further one is a path under the tree on its first line and the file's
// text after it; a path that starts with "@" is a symbolic link instead, its
// target on the second line. Paths are tamed so nothing is written outside
// the tree; link targets are not, since the probe has to stay inside on its own.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/storage_stack.h"

namespace {

namespace fs = std::filesystem;
using velmora::BlockDevice;
using velmora::StorageStack;

constexpr size_t kMaxSections = 32;
constexpr size_t kMaxPathLength = 200;
constexpr unsigned kMaxChainDepth = 17;

void require(bool holds)
{
    if (!holds) std::abort();
}

// A fresh tree for one input, removed with everything in it afterwards.
class Tree {
public:
    Tree()
    {
        // In memory where there is a tmpfs for it: every input writes a tree.
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/velmora-stack-fuzz-XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr);
        m_root = pattern;
    }
    ~Tree()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

std::vector<std::string_view> sections(std::string_view input)
{
    std::vector<std::string_view> parts;
    while (parts.size() < kMaxSections) {
        const size_t split = input.find("\n--\n");
        parts.push_back(input.substr(0, split));
        if (split == std::string_view::npos) break;
        input.remove_prefix(split + 4);
    }
    return parts;
}

// A relative path of plain names, or "" when the text is not one.
std::string tamedPath(std::string_view text)
{
    if (text.empty() || text.size() > kMaxPathLength || text.front() == '/') return {};
    for (const fs::path& part : fs::path(text)) {
        const std::string name = part.string();
        if (name.empty() || name == "." || name == "..") return {};
        for (char c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == ':' || c == '.' || c == '_' ||
                               c == '-' || c == '+';
            if (!plain) return {};
        }
    }
    return std::string(text);
}

// True when no directory on the way to `path` is a link, so writing there stays in the tree.
bool stepsAreDirectories(const fs::path& root, const fs::path& relative)
{
    fs::path at = root;
    std::error_code error;
    for (const fs::path& part : relative.parent_path()) {
        at /= part;
        const fs::file_status status = fs::symlink_status(at, error);
        if (fs::is_symlink(status) || (fs::exists(status) && !fs::is_directory(status)))
            return false;
    }
    return true;
}

void writeSection(const fs::path& root, std::string_view section)
{
    const size_t newline = section.find('\n');
    std::string_view head = section.substr(0, newline);
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view() : section.substr(newline + 1);
    const bool isLink = !head.empty() && head.front() == '@';
    if (isLink) head.remove_prefix(1);
    const std::string path = tamedPath(head);
    if (path.empty() || !stepsAreDirectories(root, path)) return;

    std::error_code error;
    fs::create_directories((root / path).parent_path(), error);
    if (isLink) {
        const std::string target(body.substr(0, body.find('\n')));
        if (!target.empty() && target.find('\0') == std::string::npos)
            fs::create_symlink(target, root / path, error);
    } else if (!fs::exists(fs::symlink_status(root / path, error))) {
        std::ofstream(root / path, std::ios::binary) << body;
    }
}

void checkChain(const std::vector<BlockDevice>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        require(chain[i].depth <= kMaxChainDepth);
        // Depth first: a device sits at most one level below the one before it.
        require(i == 0 ? chain[i].depth == 0 : chain[i].depth <= chain[i - 1].depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Tree tree;
    const fs::path& root = tree.root();
    std::error_code error;

    const std::vector<std::string_view> parts = sections(input);
    fs::create_directories(root / "proc/self", error);
    std::ofstream(root / "proc/self/mountinfo", std::ios::binary) << parts.front();
    for (size_t i = 1; i < parts.size(); ++i) writeSection(root, parts[i]);

    for (const char* directory : {"/", "/home/ann", "/mnt/image", "/data"}) {
        const StorageStack stack = velmora::probeStorageStack(directory, {root.string()});
        checkChain(stack.chain);
        const std::string line = velmora::describeStack(stack);
        require(!line.empty());
        require(stack.fsType.empty() || line.rfind(stack.fsType, 0) == 0);
    }
    return 0;
}
