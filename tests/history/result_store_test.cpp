// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/result_store.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "run_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace velmora {
namespace {

using test::Json;

// Runs ResultStore against real SQLite files in a scratch folder: keeping and listing runs, moving
// damage aside, migrating older schemas, refusing newer ones, and meeting locks and concurrent
// writers. Runs start as fixture JSON; the summary made from it goes to the store with a report
// and the dumped JSON, and is checked after being read back. Where a test alters the file behind
// the store's back, it first lets the store go out of scope, changes the file directly or through
// a raw sqlite3 connection, then opens a new store to see what it makes of it. The last test needs
// no store and checks how the default path follows the environment.
RunSummary summaryOf(const Json& run)
{
    // The result is dereferenced unchecked, so a fixture passed here must be one that summarizeRun
    // accepts.
    return *summarizeRun(run, nullptr);
}

class ResultStoreTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.made()); }
    // Nothing here makes share/velmora, so a store opened for keeping has to create the folders
    // itself.
    std::string path() const { return m_dir.path() + "/share/velmora/results.sqlite3"; }

    test::ScratchDir m_dir;
};

TEST_F(ResultStoreTest, KeepsRunsAndGivesThemBackNewestFirst)
{
    ResultStore store(path());
    ASSERT_TRUE(store.isOpen());
    const Json older = test::classicRunFixture(1000, "2026-12-17T10:00:00Z");
    const Json newer = test::classicRunFixture(2000, "2026-12-17T11:00:00Z");
    Json elsewhere = test::depthRunFixture();
    // The third run gets its own drive and recorded conditions, so it must stay out of the
    // per-drive listing while still counting in the full one.
    elsewhere["conditions"] = {
        {"fillPercent", 91.5}, {"fillBand", "over75"}, {"writeCache", "write back"}};
    elsewhere["drive"] = "/home/ann";
    const auto olderId = store.keep(summaryOf(older), kFromRunner, "report 1\n", older.dump());
    const auto newerId = store.keep(summaryOf(newer), kFromWindow, "report 2\n", newer.dump());
    const auto elsewhereId =
        store.keep(summaryOf(elsewhere), kFromRunner, "report 3\n", elsewhere.dump());
    // Checks that each id is present, not its value; the dereferences below rely on this.
    ASSERT_TRUE(olderId && newerId && elsewhereId);
    EXPECT_TRUE(store.notices().empty());

    const std::vector<KeptRun> onDrive = store.runs("/media/ann");
    ASSERT_EQ(onDrive.size(), 2u);
    EXPECT_EQ(onDrive[0].id, *newerId);
    EXPECT_EQ(onDrive[1].id, *olderId);
    EXPECT_EQ(store.runs().size(), 3u);

    const std::optional<KeptRun> kept = store.run(*newerId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->report, "report 2\n");
    EXPECT_EQ(kept->source, kFromWindow);
    EXPECT_EQ(Json::parse(kept->json), newer);
    EXPECT_EQ(kept->summary.comparisonKey, summaryOf(newer).comparisonKey);
    EXPECT_EQ(kept->summary.storage.shape, "ext4 partition disk");
    // A fatal check, since the next line dereferences the figure found.
    ASSERT_NE(findFigure(kept->summary, "read", "kbPerSec"), nullptr);
    EXPECT_DOUBLE_EQ(findFigure(kept->summary, "read", "kbPerSec")->value, 2000);
    EXPECT_EQ(kept->summary.figures.size(), summaryOf(newer).figures.size());
    EXPECT_FALSE(kept->summary.conditions.known) << "a run without conditions";
    // A kept run's conditions come back from its JSON.
    const ConditionsSummary conditions = store.run(*elsewhereId)->summary.conditions;
    EXPECT_TRUE(conditions.known);
    EXPECT_EQ(conditions.fillBand, "over75");
    // The fill of 91.5 is expected as 91: the fraction is dropped, not rounded up. The band over75
    // is spelled out as "over 75 %".
    EXPECT_EQ(conditions.text, "91 % full (over 75 %), write cache write back");

    // The two classic runs differ in speed and time yet share one key, so the count is 2 here and
    // 1 once the older is removed.
    EXPECT_EQ(store.runsWithKey(summaryOf(older).comparisonKey).size(), 2u);
    EXPECT_TRUE(store.remove(*olderId));
    // Removing the same id again reports false, because no run was there to remove.
    EXPECT_FALSE(store.remove(*olderId));
    EXPECT_FALSE(store.run(*olderId));
    EXPECT_EQ(store.runsWithKey(summaryOf(older).comparisonKey).size(), 1u);
}

TEST_F(ResultStoreTest, KeepsInWalModeAndAfterReopening)
{
    int64_t id = 0;
    {
        ResultStore store(path());
        const Json run = test::sustainedRunFixture();
        id = store.keep(summaryOf(run), kFromRunner, "r", run.dump()).value_or(0);
    }
    ResultStore again(path());
    ASSERT_TRUE(again.run(id));
    // SQLite records WAL mode in the database file itself, so a separate plain connection can tell
    // whether the store set it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the statement is finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

// Damaged files are moved aside, never deleted, and a new history begins.
TEST_F(ResultStoreTest, MovesADamagedFileAsideAndStartsAgain)
{
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path);
    };
    // The first case replaces the whole content, leaving no SQLite header; the second keeps the
    // header but loses the later pages, so damage must be noticed beyond the first bytes.
    const Damage damages[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path) << std::string(8192, 'x'); }},
        {"truncated to half",
         [](const std::string& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Clears the whole folder, otherwise the copy set aside for the first damage would be
        // counted again in the second round.
        std::filesystem::remove_all(m_dir.path() + "/share");
        {
            ResultStore store(path());
            // Forty reports of 2000 characters come to 80,000 bytes of text, so cutting the file
            // in half takes away pages in use.
            for (int i = 0; i < 40; ++i) {
                const Json run = test::sustainedRunFixture();
                store.keep(summaryOf(run), kFromRunner, std::string(2000, 'r'), run.dump());
            }
        }
        damage.apply(path());
        // Measured before the store reopens, because afterwards the path names the new history.
        const auto damagedSize = std::filesystem::file_size(path());

        ResultStore store(path());
        ASSERT_TRUE(store.isOpen());
        ASSERT_EQ(store.notices().size(), 1u);
        EXPECT_NE(store.notices()[0].find("kept as"), std::string::npos) << store.notices()[0];
        EXPECT_TRUE(store.runs().empty());
        const Json run = test::classicRunFixture();
        EXPECT_TRUE(store.keep(summaryOf(run), kFromRunner, "r", run.dump()));

        size_t asideFiles = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_dir.path() + "/share/velmora")) {
            if (entry.path().filename().string().starts_with("results.sqlite3.damaged-") &&
                entry.path().extension() != ".sqlite3-wal") {
                ++asideFiles;
                // An unchanged size shows that the damaged file was moved, not rewritten or cut
                // down.
                EXPECT_EQ(entry.file_size(), damagedSize);
            }
        }
        EXPECT_EQ(asideFiles, 1u);
    }
}

// A history of the first schema (no firmware or scheduler, no intervals, no
// stopped mark), the second (no intervals, no stopped mark) or the third (no
// stopped mark) is read as it is and takes the fourth in place, its runs
// kept; a repeated, stopped run kept then has its intervals and its mark.
TEST_F(ResultStoreTest, AnOlderSchemaIsMigratedWithItsRuns)
{
    const Json run = test::classicRunFixture();
    Json repeated = run;
    repeated["tests"][0]["intervals"] = {
        {"kbPerSec", {{"ci95Low", 120000}, {"ci95High", 125000}, {"runs", 5}}}};
    // The summary carries the intervals and the stopped mark, while the JSON kept with it below is
    // that of the unedited run. What comes back for them is therefore what the store kept from the
    // summary.
    RunSummary stopped = summaryOf(repeated);
    stopped.stopped = true;
    // Each entry turns a freshly made history back into an older one by dropping the later columns
    // and lowering user_version. Version 3 loses only the stopped column, so its intervals
    // survive.
    const struct {
        int version;
        const char* undo;
    } older[] = {
        {1,
         "ALTER TABLE runs DROP COLUMN firmware; ALTER TABLE runs DROP COLUMN scheduler; "
         "ALTER TABLE figures DROP COLUMN ci95Low; ALTER TABLE figures DROP COLUMN ci95High; "
         "ALTER TABLE figures DROP COLUMN runs; ALTER TABLE runs DROP COLUMN stopped; "
         "PRAGMA user_version=1"},
        {2,
         "ALTER TABLE figures DROP COLUMN ci95Low; ALTER TABLE figures DROP COLUMN ci95High; "
         "ALTER TABLE figures DROP COLUMN runs; ALTER TABLE runs DROP COLUMN stopped; "
         "PRAGMA user_version=2"},
        {3, "ALTER TABLE runs DROP COLUMN stopped; PRAGMA user_version=3"},
    };
    for (const auto& schema : older) {
        SCOPED_TRACE(schema.version);
        std::filesystem::remove(path());
        {
            ResultStore store(path());
            ASSERT_TRUE(store.keep(stopped, kFromRunner, "old report", run.dump()));
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema.undo, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        {
            // The reader comes before the store opened for keeping, which migrates the file; in
            // the other order the old schema would never be read as it is.
            ResultStore reader(path(), HistoryAccess::Read);
            const std::vector<KeptRun> runs = reader.runs();
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].summary.figures[0].interval.has_value(), schema.version == 3);
            // The run was kept as stopped, but the mark went with its column, so it reads as
            // false.
            EXPECT_FALSE(runs[0].summary.stopped);
        }

        ResultStore store(path());
        EXPECT_TRUE(store.notices().empty());
        ASSERT_TRUE(store.keep(stopped, kFromRunner, "new report", run.dump()));
        const std::vector<KeptRun> runs = store.runs();
        // Both runs come from the same fixture, so the one kept later is expected first: index 0
        // is the new run, index 1 the old.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[1].report, "old report");
        // Only version 1 lost the firmware column. Migration adds it back empty and does not
        // recover the old value.
        EXPECT_EQ(runs[1].summary.storage.firmware, schema.version == 1 ? "" : "01.01A01");
        EXPECT_EQ(runs[1].summary.figures[0].interval.has_value(), schema.version == 3);
        EXPECT_FALSE(runs[1].summary.stopped);
        EXPECT_TRUE(runs[0].summary.stopped);
        EXPECT_EQ(runs[0].summary.storage.firmware, "01.01A01");
        EXPECT_EQ(runs[0].summary.storage.scheduler, "mq-deadline");
        ASSERT_TRUE(runs[0].summary.figures[0].interval);
        EXPECT_EQ(runs[0].summary.figures[0].interval->low, 120000);
        EXPECT_EQ(runs[0].summary.figures[0].interval->high, 125000);
        EXPECT_EQ(runs[0].summary.figures[0].interval->runs, 5u);
    }
}

TEST_F(ResultStoreTest, LeavesAHistoryOfANewerSchemaAlone)
{
    {
        ResultStore store(path());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto before = std::filesystem::file_size(path());

    ResultStore store(path());
    const Json run = test::classicRunFixture();
    EXPECT_FALSE(store.keep(summaryOf(run), kFromRunner, "r", run.dump()));
    // Opening and keeping both meet the newer schema, yet only one notice is expected.
    ASSERT_EQ(store.notices().size(), 1u);
    EXPECT_NE(store.notices()[0].find("newer"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path()), before);
}

TEST_F(ResultStoreTest, SaysOnceWhereItCannotKeepAnything)
{
    // A plain file takes the place of the parent folder, so the history's folder cannot be created
    // below it.
    std::ofstream(m_dir.path() + "/share") << "a file where the folder should be";
    ResultStore store(path());
    EXPECT_FALSE(store.isOpen());
    const Json run = test::classicRunFixture();
    EXPECT_FALSE(store.keep(summaryOf(run), kFromRunner, "r", run.dump()));
    EXPECT_TRUE(store.runs().empty());
    // Opening, keeping and listing have all been tried by now, and the reason is still given only
    // once.
    ASSERT_EQ(store.notices().size(), 1u);
    EXPECT_NE(store.notices()[0].find("Not a directory"), std::string::npos) << store.notices()[0];
}

TEST_F(ResultStoreTest, ALockHeldPastTheTimeoutIsSaidAndNothingIsKept)
{
    {
        // Makes the history first, so that the lock below is held on a complete file and not an
        // empty one.
        ResultStore store(path());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // The shortened timeout lets the attempt give up while the holder still has its
        // transaction open.
        ResultStore store(path(), HistoryAccess::Keep, 200);
        const Json run = test::classicRunFixture();
        EXPECT_FALSE(store.keep(summaryOf(run), kFromRunner, "r", run.dump()));
        ASSERT_FALSE(store.notices().empty());
        EXPECT_NE(store.notices().back().find("locked"), std::string::npos)
            << store.notices().back();
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // With the lock gone, a fresh store must find the same history, empty and without notices; a
    // busy file taken for damage would have been moved aside.
    ResultStore store(path());
    EXPECT_TRUE(store.runs().empty());
    EXPECT_TRUE(store.notices().empty()) << "the lock is no damage";
}

// Two processes ending their runs at the same moment both land.
TEST_F(ResultStoreTest, TwoWritersAtOnceBothLand)
{
    constexpr int kWriters = 4;
    constexpr int kRunsEach = 20;
    // The pipe is a starting gate. A child's read returns 0 only at end of file, which comes once
    // every copy of the write end is closed, so each child closes its own copy and waits for the
    // parent to close the last.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        if (child == 0) {
            char go = 0;
            close(ready[1]);
            if (read(ready[0], &go, 1) != 0) _exit(3);
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process. No history exists yet, so the writers also compete to create it.
            ResultStore store(path());
            int kept = 0;
            for (int i = 0; i < kRunsEach; ++i) {
                // Gives every run its own figure: writer 0 uses 100 to 119 and writer 3 uses 400
                // to 419, so the ranges never overlap.
                const Json run = test::depthRunFixture(100 + w * 100 + i);
                kept += store.keep(summaryOf(run), kFromRunner, "r", run.dump()).has_value();
            }
            // _exit ends the child without running destructors or the rest of the test program,
            // which belong to the parent.
            _exit(kept == kRunsEach ? 0 : 1);
        }
        children.push_back(child);
    }
    close(ready[0]);
    close(ready[1]);  // every writer starts now
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ResultStore store(path());
    // Four writers with 20 runs each must leave 80, so a run lost between processes shows up here.
    EXPECT_EQ(store.runs().size(), static_cast<size_t>(kWriters * kRunsEach));
}

TEST(HistoryPlace, FollowsXdgDataHomeThenHome)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because later setenv calls may invalidate the pointers from getenv. After
    // this the pointers serve only to tell whether a variable was set.
    const std::string data = savedData ? savedData : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(defaultHistoryPath(), "/srv/data/velmora/results.sqlite3");
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(defaultHistoryPath(), "/home/ann/.local/share/velmora/results.sqlite3");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set there is no place for a history, and the answer is an empty path.
    EXPECT_EQ(defaultHistoryPath(), "");
    // Both variables are unset at this point, so one that was missing at the start rightly stays
    // missing.
    if (savedData) setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace velmora
