// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// The history's file as other processes and other files meet it: a damaged
// file found by several processes at once, links and strangers at its name, a
// reader beside a writer.

#include "history/result_store.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "run_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Json;

RunSummary summaryOf(const Json& run)
{
    return *summarizeRun(run, nullptr);
}

std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool keepOne(ResultStore& store, double kbPerSec = 1000)
{
    const Json run = test::classicRunFixture(kbPerSec);
    return store.keep(summaryOf(run), kFromRunner, "r", run.dump()).has_value();
}

bool saysSomething(const ResultStore& store, const std::string& words)
{
    for (const std::string& notice : store.notices())
        if (notice.find(words) != std::string::npos) return true;
    return false;
}

// Runs `SQL` in a database of another program's at `path`.
void makeOtherDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class HistoryFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.made());
        fs::create_directories(folder());
    }
    std::string folder() const { return m_dir.path() + "/share/velmora"; }
    std::string path() const { return folder() + "/results.sqlite3"; }
    std::vector<std::string> damagedCopies() const
    {
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("results.sqlite3.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                copies.push_back(entry.path().string());
        }
        return copies;
    }

    test::ScratchDir m_dir;
};

// Every process that finds the damage at once opens the new history; the
// damaged file is kept whole, once, under a name nobody overwrote.
TEST_F(HistoryFileTest, ProcessesFindingOneDamageTogetherKeepTheOriginal)
{
    constexpr int kTrials = 12;
    constexpr int kKeepers = 4;
    constexpr int kReaders = 2;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove_all(folder());
        fs::create_directories(folder());
        {
            ResultStore store(path());
            for (int i = 0; i < 40; ++i) {
                const Json run = test::sustainedRunFixture();
                store.keep(summaryOf(run), kFromRunner, std::string(2000, 'r'), run.dump());
            }
        }
        {
            // One bad page near the end, the header whole.
            std::fstream file(path(), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(fs::file_size(path()) - 3 * 4096));
            file << std::string(4096, 'x');
        }
        const std::string original = bytesOf(path());

        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kKeepers + kReaders; ++c) {
            const pid_t child = fork();
            if (child == 0) {
                char go = 0;
                close(ready[1]);
                if (read(ready[0], &go, 1) != 0) _exit(3);
                if (c < kKeepers) {
                    ResultStore store(path());
                    const bool kept = keepOne(store);
                    if (!kept)
                        for (const std::string& notice : store.notices())
                            fprintf(stderr, "%s\n", notice.c_str());
                    _exit(kept ? 0 : 1);
                }
                ResultStore store(path(), HistoryAccess::Read);
                store.runs();
                _exit(0);
            }
            children.push_back(child);
        }
        close(ready[0]);
        close(ready[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::vector<std::string> copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(bytesOf(copies[0]) == original) << "the damaged history was not kept as it was";
        ResultStore store(path(), HistoryAccess::Read);
        EXPECT_EQ(store.runs().size(), static_cast<size_t>(kKeepers));
        EXPECT_TRUE(store.notices().empty()) << store.notices().front();
    }
}

// A link at the history's name is never followed, whatever it points at, for
// keeping or for reading; nothing is made where it points.
TEST_F(HistoryFileTest, ALinkAtTheNameIsNotFollowed)
{
    struct Target {
        const char* what;
        void (*make)(const std::string& path);  // nullptr: the link dangles
    };
    const Target targets[] = {
        {"another program's database", [](const std::string& path) { makeOtherDatabase(path); }},
        {"an empty text file", [](const std::string& path) { std::ofstream{path}; }},
        {"a missing file", nullptr},
    };
    for (const HistoryAccess access : {HistoryAccess::Keep, HistoryAccess::Read}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(target.what) +
                         (access == HistoryAccess::Keep ? ", keeping" : ", reading"));
            const std::string pointedAt = m_dir.path() + "/notes.txt";
            fs::remove(pointedAt);
            fs::remove(path());
            if (target.make) target.make(pointedAt);
            const std::string before = target.make ? bytesOf(pointedAt) : "";
            fs::create_symlink(pointedAt, path());

            ResultStore store(path(), access);
            EXPECT_FALSE(store.isOpen());
            if (access == HistoryAccess::Keep) {
                EXPECT_FALSE(keepOne(store));
            }
            EXPECT_TRUE(store.runs().empty());
            EXPECT_TRUE(saysSomething(store, "is a symbolic link"))
                << testing::PrintToString(store.notices());
            EXPECT_EQ(fs::exists(pointedAt), target.make != nullptr);
            if (target.make) {
                EXPECT_TRUE(bytesOf(pointedAt) == before);
            }
            EXPECT_FALSE(fs::exists(pointedAt + "-wal"));
            EXPECT_FALSE(fs::exists(pointedAt + "-journal"));
            EXPECT_TRUE(fs::is_symlink(path()));
        }
    }
}

// A file at the name that is not one of our histories is left as it is.
TEST_F(HistoryFileTest, AStrangerAtTheNameIsLeftAsItIs)
{
    struct Stranger {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Stranger strangers[] = {
        {"another program's database", [](const std::string& path) { makeOtherDatabase(path); }},
        {"an empty file", [](const std::string& path) { std::ofstream{path}; }},
    };
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.what);
        fs::remove(path());
        stranger.make(path());
        const std::string before = bytesOf(path());

        ResultStore store(path());
        EXPECT_FALSE(keepOne(store));
        EXPECT_TRUE(saysSomething(store, "is not a history of VELMORA"))
            << testing::PrintToString(store.notices());
        EXPECT_TRUE(bytesOf(path()) == before);
        EXPECT_FALSE(fs::exists(path() + "-wal"));
        EXPECT_TRUE(damagedCopies().empty());
    }
}

// A history whose folder is reached through a link (a home on another disk)
// is kept where the link leads.
TEST_F(HistoryFileTest, AFolderReachedThroughALinkIsUsed)
{
    const std::string linked = m_dir.path() + "/linked-share";
    fs::create_symlink(m_dir.path() + "/share", linked);
    ResultStore store(linked + "/velmora/results.sqlite3");
    EXPECT_TRUE(keepOne(store));
    EXPECT_TRUE(store.notices().empty()) << store.notices().front();
    EXPECT_TRUE(fs::is_regular_file(path()));
}

// Reading takes no lock a writer holds: runs kept before the writer began
// come back at once, and nothing is said.
TEST_F(HistoryFileTest, AReaderDoesNotWaitForAWriter)
{
    {
        ResultStore store(path());
        ASSERT_TRUE(keepOne(store, 1000));
        ASSERT_TRUE(keepOne(store, 2000));
    }
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM figures", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    ResultStore store(path(), HistoryAccess::Read);
    const std::vector<KeptRun> runs = store.runs();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_TRUE(store.notices().empty()) << store.notices().front();
    // Well below the ten seconds a writer would wait for the lock.
    EXPECT_LT(waited, std::chrono::seconds(3));
    ASSERT_FALSE(runs.empty());
    EXPECT_FALSE(runs[0].summary.figures.empty()) << "the writer's open change was seen";

    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

// Reading changes nothing: a missing history is not made, an older schema is
// read as it is, a damaged file is named and left for the next run to move.
TEST_F(HistoryFileTest, ReadingChangesNothing)
{
    fs::remove_all(m_dir.path() + "/share");
    {
        ResultStore store(path(), HistoryAccess::Read);
        EXPECT_TRUE(store.runs().empty());
        EXPECT_TRUE(store.notices().empty());
        EXPECT_FALSE(fs::exists(m_dir.path() + "/share"));
    }
    fs::create_directories(folder());
    {
        ResultStore store(path());
        ASSERT_TRUE(keepOne(store));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "ALTER TABLE runs DROP COLUMN firmware; ALTER TABLE runs DROP COLUMN scheduler; "
                  "PRAGMA user_version=1; PRAGMA application_id=0",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string older = bytesOf(path());
    {
        ResultStore store(path(), HistoryAccess::Read);
        ASSERT_EQ(store.runs().size(), 1u);
        EXPECT_EQ(store.runs()[0].summary.storage.firmware, "");
        EXPECT_TRUE(store.notices().empty()) << store.notices().front();
    }
    EXPECT_TRUE(bytesOf(path()) == older);

    std::ofstream(path(), std::ios::binary) << std::string(8192, 'x');
    {
        ResultStore store(path(), HistoryAccess::Read);
        EXPECT_TRUE(store.runs().empty());
        EXPECT_TRUE(saysSomething(store, "moved aside when the next run is kept"))
            << testing::PrintToString(store.notices());
    }
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(fs::file_size(path()), 8192u);
}

}  // namespace
}  // namespace velmora
