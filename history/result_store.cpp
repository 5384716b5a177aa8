// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "history/result_store.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/utc_text.h"

namespace velmora {

namespace {

// Each schema version's step from the one before; the file's user_version
// says how many it has taken.
constexpr std::array<const char*, 4> kMigrations{
    R"(CREATE TABLE runs (
         id INTEGER PRIMARY KEY,
         startedAt TEXT NOT NULL, kind TEXT NOT NULL, drive TEXT NOT NULL,
         comparisonKey TEXT NOT NULL, settings TEXT NOT NULL,
         hostName TEXT NOT NULL, kernel TEXT NOT NULL, machineIdHash TEXT NOT NULL,
         fsType TEXT NOT NULL, mountOptions TEXT NOT NULL, model TEXT NOT NULL,
         transport TEXT NOT NULL, link TEXT NOT NULL, shape TEXT NOT NULL,
         storageDescription TEXT NOT NULL,
         source TEXT NOT NULL, report TEXT NOT NULL, json TEXT NOT NULL);
       CREATE TABLE figures (
         runId INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
         test TEXT NOT NULL, caption TEXT NOT NULL, figure TEXT NOT NULL, unit TEXT NOT NULL, label TEXT NOT NULL,
         value REAL NOT NULL, higherIsBetter INTEGER NOT NULL, verdict TEXT NOT NULL,
         PRIMARY KEY (runId, test, figure));
       CREATE INDEX runsByDrive ON runs (drive, startedAt);
       CREATE INDEX runsByKey ON runs (comparisonKey, startedAt);)",
    R"(ALTER TABLE runs ADD COLUMN firmware TEXT NOT NULL DEFAULT '';
       ALTER TABLE runs ADD COLUMN scheduler TEXT NOT NULL DEFAULT '';)",
    // A repeated test's 95 % interval and its count of runs; null without one.
    R"(ALTER TABLE figures ADD COLUMN ci95Low REAL;
       ALTER TABLE figures ADD COLUMN ci95High REAL;
       ALTER TABLE figures ADD COLUMN runs INTEGER;)",
    R"(ALTER TABLE runs ADD COLUMN stopped INTEGER NOT NULL DEFAULT 0;)",
};
// A step added without raising kSchemaVersion stops the build. Writers stamp a file with the
// number of steps while readers compare it with kSchemaVersion, so the two must agree.
static_assert(kMigrations.size() == ResultStore::kSchemaVersion);

// A prepared statement, finalized when it goes.
class Statement {
public:
    // A statement that cannot be prepared stays null, and step() then returns SQLITE_ERROR, so
    // callers need to test only the step.
    Statement(sqlite3* db, const char* sql)
    {
        sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    // Parameters are numbered from 1 and m_bound goes up before each use, so the calls must follow
    // the order of the question marks. SQLITE_TRANSIENT makes SQLite copy the text, which lets a
    // caller pass a temporary.
    Statement& bind(const std::string& text)
    {
        sqlite3_bind_text(m_statement, ++m_bound, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int64_t value)
    {
        sqlite3_bind_int64(m_statement, ++m_bound, value);
        return *this;
    }
    Statement& bind(double value)
    {
        sqlite3_bind_double(m_statement, ++m_bound, value);
        return *this;
    }
    // A null takes up a position like any other value, so the binds after it still land on their
    // own question marks.
    Statement& bindNull()
    {
        sqlite3_bind_null(m_statement, ++m_bound);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    // Ready to be bound and stepped again.
    void reset()
    {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, and a
        // reset alone keeps the old values: both calls are needed.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        // The next bind fills the first question mark again.
        m_bound = 0;
    }
    std::string text(int column) const
    {
        // The text is fetched before its length, so the byte count is that of the UTF-8 form. SQL
        // NULL comes back as an empty string.
        const auto* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    bool isNull(int column) const
    {
        // Ask this before reading the column as another type: SQLite leaves the type undefined
        // once a value has been converted.
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_bound = 0;
};

bool isDamage(int code)
{
    // Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Makes each folder above the last slash, outermost first, and not the last name itself:
// "/a/b/c.sqlite3" makes "/a" and "/a/b". On failure errno is left for the caller's notice.
bool makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // New folders are open to their owner only; one that already stands keeps the mode it has.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// SQLite's words, and the system's where a system call failed under it:
// "disk I/O error (No space left on device)".
std::string errorOf(sqlite3* db)
{
    std::string text = sqlite3_errmsg(db);
    if (const int error = sqlite3_system_errno(db); error != 0)
        text += std::string(" (") + std::strerror(error) + ')';
    return text;
}

// A path as a file: URI takes it, every byte but the plain ones escaped.
std::string uriPath(const std::string& path)
{
    std::string uri;
    // The bytes are taken as unsigned because isalnum is undefined for negative values, which the
    // bytes of a UTF-8 name would be where char is signed.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing null. A "?" becomes "%3F";
            // left plain it would end the path and begin the URI's parameters.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// select() reads these by position, id being column 0 and json column 18, so a change of order
// here needs the same change there. The list ends in a comma because addedColumns() follows it.
constexpr const char* kRunColumns =
    "id, startedAt, kind, drive, comparisonKey, settings, hostName, kernel, machineIdHash, fsType, "
    "mountOptions, "
    "model, transport, link, shape, storageDescription, source, report, json, ";
// The columns each later schema added, or their defaults in an older file
// that is read as it is.
std::string addedColumns(int64_t version)
{
    // Three columns come out whatever the version, so positions 19 to 21 keep their meaning:
    // version 1 gives '', '', 0 and version 3 gives firmware, scheduler, 0.
    return std::string(version >= 2 ? "firmware, scheduler" : "'', ''") +
           (version >= 4 ? ", stopped" : ", 0");
}
// The figures' columns, with the third schema's intervals or none in an older file.
constexpr const char* kFigureColumns[] = {
    "test, caption, figure, unit, label, value, higherIsBetter, verdict, NULL, NULL, NULL",
    "test, caption, figure, unit, label, value, higherIsBetter, verdict, ci95Low, ci95High, runs"};

}  // namespace

// Failure does not throw: the store is left without a connection and the reason is in the notices.
// A missing history opened for reading is the quiet case, marked by m_nothingKept.
ResultStore::ResultStore(std::string path, HistoryAccess access, int busyTimeoutMs)
    : m_path(std::move(path)), m_access(access), m_busyTimeoutMs(busyTimeoutMs)
{
    if (m_path.empty()) {
        notice("no history: " + noHistoryReason());
        return;
    }
    // The folders are made before the path is resolved, since resolving needs them to exist. A
    // reader makes none.
    if (access == HistoryAccess::Keep && !makeFolders(m_path)) {
        notice("cannot keep runs in " + m_path + ": " + std::strerror(errno));
        return;
    }
    const std::optional<std::string> real = withFolderResolved(m_path);
    if (!real) {
        // A reader whose folder does not exist has an empty history rather than a failure, so it
        // gets no notice and isUsable() stays true. Other errors, and a missing folder when
        // keeping, are told.
        m_nothingKept = access == HistoryAccess::Read && errno == ENOENT;
        if (!m_nothingKept)
            notice("cannot use the history " + m_path + ": " + std::strerror(errno));
        return;
    }
    m_realPath = *real;
    connect();
}

// A file that changed under the look is looked at again; a damaged one is
// moved aside once, by whichever process finds it first.
void ResultStore::connect()
{
    // Changed goes round again, and so does Damaged once moveAside() returns true. The bound keeps
    // a file that is replaced over and over from holding the caller here for good.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Opening opening = m_access == HistoryAccess::Keep ? openToKeep() : openToRead();
        if (opening == Opening::Opened) return;
        // An attempt can fail with the connection already open. It is closed before the next one,
        // because openFile() writes a new handle over m_db.
        closeDb();
        if (opening == Opening::Refused) return;
        // Only a store opened to keep runs moves a file; a reader leaves it where it is.
        if (opening == Opening::Damaged && (m_access == HistoryAccess::Read || !moveAside()))
            return;
    }
    notice("cannot use the history " + m_path + ": it kept changing while it was opened");
}

// Whether the file at the name is no longer the one the connection is on:
// another process moved it aside.
bool ResultStore::movedAway() const
{
    // The name is looked at afresh and compared with the identity noted before opening. An open
    // connection stays on its file through a rename, so SQLite itself would not tell.
    return lookAtName(m_realPath).identity != m_identity;
}

ResultStore::~ResultStore()
{
    closeDb();
}

void ResultStore::closeDb()
{
    // Closing a null handle does nothing, and m_db is nulled afterwards, so this can be called
    // again after any failed opening.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void ResultStore::notice(const std::string& text)
{
    // Opening may be tried several times in one store's life, so the same words are held back when
    // they come again.
    for (const std::string& said : m_notices)
        if (said == text) return;
    m_notices.push_back(text);
}

// A name beside the file, as the user would know it.
std::string ResultStore::shown(const std::string& path) const
{
    // With m_path "/link/h.db" and m_realPath "/disk/h.db", the name "/disk/h.db.x" is shown as
    // "/link/h.db.x". A path that does not begin with m_realPath is returned unchanged.
    return path.starts_with(m_realPath) ? m_path + path.substr(m_realPath.size()) : path;
}

ResultStore::Opening ResultStore::openToKeep()
{
    // The WAL journal lives beside the file, so a folder that cannot be
    // written cannot even be read from; say why in the system's words.
    const std::string folder = m_realPath.substr(0, m_realPath.rfind('/') + 1);
    if (access(folder.c_str(), W_OK) != 0) {
        notice("cannot keep runs in " + m_path + ": " + std::strerror(errno));
        return Opening::Refused;
    }
    NameAt at = lookAtName(m_realPath);
    // After a new file is made the name is looked at again, because the identity kept below must
    // be that of whatever stands there now.
    if (at.kind == NameAt::Kind::Missing) {
        if (!makeNewFile()) return Opening::Refused;
        at = lookAtName(m_realPath);
    }
    switch (at.kind) {
    case NameAt::Kind::RegularFile: break;
    case NameAt::Kind::SymbolicLink:
        notice("the history " + m_path + " is a symbolic link: runs are not kept through it");
        return Opening::Refused;
    // Missing here means the file went away after it was made or found, so connect() starts over.
    case NameAt::Kind::Missing: return Opening::Changed;
    case NameAt::Kind::Unreadable:
        notice("cannot keep runs in " + m_path + ": " + std::strerror(at.error));
        return Opening::Refused;
    case NameAt::Kind::Other:
        notice("the history " + m_path + " is not a regular file: runs are not kept in it");
        return Opening::Refused;
    }
    // Noted before SQLite opens the file. Every later movedAway() compares with it, which also
    // catches a file swapped between this look and the opening.
    m_identity = at.identity;
    if (const Opening opened = openFile(SQLITE_OPEN_READWRITE); opened != Opening::Opened)
        return opened;
    // The check only reads and must come before prepareSchema(), which writes: another program's
    // database is refused before anything in it is changed.
    if (const Opening checked = checkFile(); checked != Opening::Opened) return checked;
    const size_t noticesBefore = m_notices.size();
    if (prepareSchema()) return Opening::Opened;
    // A file replaced meanwhile is no failure to report; the one now at the name is tried instead.
    if (movedAway()) return Opening::Changed;
    // A refusal prepareSchema named itself needs no second line.
    if (m_notices.size() == noticesBefore)
        notice("cannot use the history " + m_path + ": " + errorOf(m_db));
    return isDamage(sqlite3_extended_errcode(m_db)) ? Opening::Damaged : Opening::Refused;
}

ResultStore::Opening ResultStore::openToRead()
{
    const NameAt at = lookAtName(m_realPath);
    switch (at.kind) {
    case NameAt::Kind::RegularFile: break;
    // Nothing has been kept yet: no notice, and the store counts as usable with no runs.
    case NameAt::Kind::Missing: m_nothingKept = true; return Opening::Refused;
    case NameAt::Kind::SymbolicLink:
        notice("the history " + m_path + " is a symbolic link: it is not read through it");
        return Opening::Refused;
    case NameAt::Kind::Unreadable:
        notice("cannot read the history " + m_path + ": " + std::strerror(at.error));
        return Opening::Refused;
    case NameAt::Kind::Other:
        notice("the history " + m_path + " is not a regular file: it is not read");
        return Opening::Refused;
    }
    m_identity = at.identity;
    const std::string folder = m_realPath.substr(0, m_realPath.rfind('/') + 1);
    // Both must be writable, since in WAL mode SQLite also creates and removes files beside the
    // database.
    const bool writable =
        access(m_realPath.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
    // Taken at once, before later calls overwrite errno. It holds a reason only when one of the
    // two access() calls failed, and is used only then.
    const int unwritable = errno;
    // Where nobody can write, a history closed whole (no journal beside it) is
    // read as it stands: SQLite could not make its shared index there.
    const bool asItStands =
        !writable && lookAtName(m_realPath + "-wal").kind == NameAt::Kind::Missing;
    if (const Opening opened = openFile(SQLITE_OPEN_READONLY, asItStands);
        opened != Opening::Opened)
        return opened;
    const Opening checked = checkFile();
    if (checked == Opening::Damaged)
        notice("the history " + m_path + " is damaged (" + m_damage +
               "): it is moved aside when the next run is kept");
    // Damage becomes a refusal for a reader, so connect() stops here and the file stays in place.
    if (checked != Opening::Opened) return checked == Opening::Damaged ? Opening::Refused : checked;
    // Only newer files are turned away. An older one is not migrated when read: select() fills in
    // what its version lacks.
    if (m_version > kSchemaVersion) {
        notice("the history " + m_path + " was made by a newer VELMORA: it is not read");
        return Opening::Refused;
    }
    // The history can still be read, so this notice goes with a successful opening.
    if (!writable) notice("runs cannot be kept in " + m_path + ": " + std::strerror(unwritable));
    return Opening::Opened;
}

// The connection, on the file that was looked at, never through a link.
ResultStore::Opening ResultStore::openFile(int flags, bool immutable)
{
    // The immutable setting can only be given in a URI, hence the escaped path. It tells SQLite
    // that the file will not change, so it takes no locks and needs no shared index beside it.
    const std::string name =
        immutable ? "file:" + uriPath(m_realPath) + "?immutable=1" : m_realPath;
    if (immutable) flags |= SQLITE_OPEN_URI;
    // SQLITE_OPEN_NOFOLLOW refuses a link anywhere in the path, not just at its end. That is why
    // m_realPath, with its folder's links resolved, is opened and not m_path.
    if (sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        if (movedAway()) return Opening::Changed;
        // SQLite usually hands back a handle even when opening fails, and the error is read from
        // it; it is null only when memory ran out. connect() closes the handle.
        notice("cannot open the history " + m_path + ": " +
               (m_db ? errorOf(m_db) : "out of memory"));
        return Opening::Refused;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Set before the first statement, so that the check too waits for another process's lock
    // instead of failing at once.
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    return Opening::Opened;
}

// Whether the file is whole and a history of ours, read before anything is
// written to it.
ResultStore::Opening ResultStore::checkFile()
{
    // Words left from an earlier attempt must not be told about this file.
    m_damage.clear();
    {
        // A file that is not a database fails the check itself; a damaged one
        // says so in the check's row.
        Statement check(m_db, "PRAGMA quick_check(1)");
        const int status = check.step();
        // No row means that the check could not run. Damage is sorted out first, then a file
        // replaced meanwhile, and what remains is told as a plain error.
        if (status != SQLITE_ROW) {
            if (isDamage(sqlite3_extended_errcode(m_db))) {
                m_damage = errorOf(m_db);
                return Opening::Damaged;
            }
            if (movedAway()) return Opening::Changed;
            notice("cannot use the history " + m_path + ": " + errorOf(m_db));
            return Opening::Refused;
        }
        // A whole file gives the single row "ok". Otherwise the row describes the first fault
        // found, which is what the user is told.
        if (check.text(0) != "ok") {
            m_damage = check.text(0);
            return Opening::Damaged;
        }
    }
    // The file the check read is the one looked at, not one put there since.
    if (movedAway()) return Opening::Changed;
    bool readAll = true;
    // A failed read returns -1 and clears readAll, so the four reads below share one test and a -1
    // is never judged as a real count.
    auto number = [this, &readAll](const char* sql) -> int64_t {
        Statement read(m_db, sql);
        if (read.step() == SQLITE_ROW) return read.integer(0);
        readAll = false;
        return -1;
    };
    // Kept for openToRead(), which refuses newer files, and for select(), which picks its columns
    // by it.
    m_version = number("PRAGMA user_version");
    const int64_t applicationId = number("PRAGMA application_id");
    const int64_t tables = number("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    const int64_t ours = number(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('runs', 'figures')");
    // A read that failed says nothing about whose file this is, so it must not reach the judgement
    // below.
    if (!readAll) {
        if (movedAway()) return Opening::Changed;
        notice("cannot use the history " + m_path + ": " + errorOf(m_db));
        return Opening::Refused;
    }
    // The id alone settles it; the version is judged later, by openToRead() or prepareSchema().
    if (applicationId == kApplicationId) return Opening::Opened;
    // The first versions set no application id: their two tables tell them.
    if (applicationId == 0 && m_version >= 1 && tables == 2 && ours == 2) return Opening::Opened;
    // Refused and not Damaged, so that connect() does not move somebody else's file aside.
    notice("the history " + m_path + " is not a history of VELMORA (" +
           (tables == 0 ? std::string("an empty file")
                        : std::string("another program's database")) +
           "): it is left as it is and runs are not kept");
    return Opening::Refused;
}

// A new history is made whole under a name of its own, then put at the name
// only if nothing stands there yet: no process ever sees a half-made one, and
// an empty file at the name is somebody else's.
bool ResultStore::makeNewFile()
{
    // The process id keeps processes apart and the counter keeps threads and repeated calls apart:
    // "h.db.new-4711-0", then "h.db.new-4711-1".
    static std::atomic<unsigned> made{0};
    const std::string name =
        m_realPath + ".new-" + std::to_string(getpid()) + "-" + std::to_string(made.fetch_add(1));
    // O_EXCL fails if the name is taken, even by a link, so an existing file is never written
    // over. Creating it here rather than through SQLite fixes its mode: owner only.
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        notice("cannot keep runs in " + m_path + ": " + std::strerror(errno));
        return false;
    }
    // SQLite takes the empty file as a new database, so the opening below needs no create flag.
    close(fd);
    sqlite3* db = nullptr;
    // All the steps run in one transaction, from an empty file to the latest schema, in the order
    // an old file would take them. The version is written last, within the same transaction.
    std::string script = "PRAGMA application_id=" + std::to_string(kApplicationId) + "; BEGIN;";
    for (const char* step : kMigrations) script += step;
    script += "; PRAGMA user_version=" + std::to_string(kMigrations.size()) + "; COMMIT;";
    bool ok = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        notice("cannot keep runs in " + m_path + ": " +
               (db ? errorOf(db) : std::string("out of memory")));
    // The close comes first in the expression so that it runs even when ok is already false. A
    // close that fails counts as a failure too.
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    if (!ok) {
        // The unfinished file has a name of its own, so removing it touches no history.
        unlink(name.c_str());
        return false;
    }
    if (placeNewFile(name, m_realPath)) return true;
    notice("cannot keep runs in " + m_path + ": " + std::strerror(errno));
    return false;
}

bool ResultStore::prepareSchema()
{
    // WAL lets readers go on while a run is written. Foreign keys are off in SQLite unless each
    // connection turns them on, and the setting has no effect inside a transaction, so it stands
    // before BEGIN.
    sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON", nullptr, nullptr,
                 nullptr);
    // The write lock is taken before the version is read. Two processes with the same old file
    // then take turns, and the second finds the steps done.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    int64_t version = 0;
    {
        // Read again although checkFile() has read it: another process may have migrated the file
        // before the lock was ours. The braces finalize the statement before the transaction ends.
        Statement read(m_db, "PRAGMA user_version");
        if (read.step() == SQLITE_ROW) version = read.integer(0);
    }
    if (version > kSchemaVersion) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        notice("the history " + m_path + " was made by a newer VELMORA: runs are not kept in it");
        return false;
    }
    // The version is also the index of the first step not yet taken: a file at 2 takes steps 2 and
    // 3, a file at 4 takes none.
    for (auto step = static_cast<size_t>(version); step < kMigrations.size(); ++step) {
        if (sqlite3_exec(m_db, kMigrations[step], nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    // Files that were told by their tables get the application id here as well. Both settings are
    // part of the transaction, so a rollback undoes them with the steps.
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(kMigrations.size()) +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId);
    if (sqlite3_exec(m_db, setVersion.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The file may have been older when checkFile() read it; select() must now use the full
    // columns.
    m_version = kSchemaVersion;
    return true;
}

// Moves the damaged file aside, under the folder's lock and only while the
// file at the name is still the one found damaged: a second process that
// found the same damage finds it moved and opens the new one.
bool ResultStore::moveAside()
{
    // The connection is closed before the rename, so that this process no longer holds the file or
    // its journal open when the name changes.
    closeDb();
    const FolderLock lock(m_realPath.substr(0, m_realPath.rfind('/') + 1));
    const NameAt now = lookAtName(m_realPath);
    // True means "look again", not "moved": whatever is at the name now is left alone and
    // connect() opens it or makes a new one.
    if (now.kind != NameAt::Kind::RegularFile || now.identity != m_identity) return true;
    const std::optional<std::string> aside =
        moveAsideUnique(m_realPath, utcText(std::chrono::system_clock::now(), "%Y%m%dT%H%M%SZ"));
    // With the connection closed and false returned, connect() gives up and the store stays
    // without a history.
    if (!aside) {
        notice("the history " + m_path + " is damaged (" + m_damage +
               ") and cannot be moved aside: " + std::strerror(errno));
        return false;
    }
    notice("the history " + m_path + " was damaged (" + m_damage + "): kept as " + shown(*aside) +
           ", a new one started");
    return true;
}

std::optional<int64_t> ResultStore::keep(const RunSummary& summary, const std::string& source,
                                         const std::string& report, const std::string& json)
{
    // The opening has already said why there is no connection, so nothing is added here.
    if (!m_db) return std::nullopt;
    if (m_access != HistoryAccess::Keep) {
        notice("the history " + m_path + " was opened for reading: the run is not kept");
        return std::nullopt;
    }
    std::optional<int64_t> id = insertRun(summary, source, report, json);
    // Only a file that has left its name earns a second try. Any other failure would meet the same
    // file again.
    if (!id && movedAway()) {
        // Moved aside by a process that found it damaged: into the new one.
        closeDb();
        connect();
        // If the new opening failed too, connect() has given its own notice and m_keepError is not
        // told.
        if (m_db) id = insertRun(summary, source, report, json);
    }
    if (!id && m_db) notice("cannot keep the run in the history " + m_path + ": " + m_keepError);
    return id;
}

std::optional<int64_t> ResultStore::insertRun(const RunSummary& summary, const std::string& source,
                                              const std::string& report, const std::string& json)
{
    // The error is copied before the ROLLBACK, which would replace it with its own result. When
    // BEGIN itself failed there is nothing to roll back and that result is ignored.
    auto failed = [&]() -> std::optional<int64_t> {
        m_keepError = errorOf(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    };
    // Taking the write lock at the start puts the wait for another writer here, before any row has
    // been written.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    const StorageIdentity& s = summary.storage;
    Statement insert(
        m_db,
        "INSERT INTO runs (startedAt, kind, drive, comparisonKey, settings, hostName, kernel, "
        "machineIdHash, fsType, mountOptions, model, transport, link, shape, storageDescription, "
        "source, report, json, firmware, scheduler, stopped) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The 21 values are bound in the order the columns are named above; a new column needs its
    // name, a question mark and a bind at the same place.
    insert.bind(summary.startedAt)
        .bind(summary.kind)
        .bind(summary.drive)
        .bind(summary.comparisonKey);
    insert.bind(summary.settings)
        .bind(summary.hostName)
        .bind(summary.kernel)
        .bind(summary.machineIdHash);
    insert.bind(s.fsType)
        .bind(s.mountOptions)
        .bind(s.model)
        .bind(s.transport)
        .bind(s.link)
        .bind(s.shape);
    insert.bind(s.description)
        .bind(source)
        .bind(report)
        .bind(json)
        .bind(s.firmware)
        .bind(s.scheduler)
        .bind(int64_t{summary.stopped});
    if (insert.step() != SQLITE_DONE) return failed();
    // Read before the figures go in, since each of their inserts changes the connection's last row
    // id.
    const int64_t id = sqlite3_last_insert_rowid(m_db);
    // Prepared once and reused for each figure. A run that names the same test and figure twice
    // keeps the later one instead of failing on the primary key.
    Statement figure(m_db,
                     "INSERT OR REPLACE INTO figures (runId, test, caption, figure, unit, label, "
                     "value, higherIsBetter, verdict, ci95Low, ci95High, runs) VALUES "
                     "(?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const RunFigure& f : summary.figures) {
        figure.reset();
        figure.bind(id).bind(f.test).bind(f.caption).bind(f.figure).bind(f.unit).bind(f.label).bind(
            f.value);
        figure.bind(static_cast<int64_t>(f.higherIsBetter)).bind(f.verdict);
        if (f.interval) {
            figure.bind(f.interval->low)
                .bind(f.interval->high)
                .bind(static_cast<int64_t>(f.interval->runs));
        } else {
            // The three interval columns are null together, which lets select() test just the
            // first.
            figure.bindNull().bindNull().bindNull();
        }
        if (figure.step() != SQLITE_DONE) return failed();
    }
    // The run and its figures appear to others at this moment and together; a failure before it
    // leaves neither.
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return id;
}

// Serves every lookup. The clause in `where` is fixed text with one question mark, and what the
// caller asked for is bound, never joined into the SQL.
std::vector<KeptRun> ResultStore::select(const std::string& where, const std::string& value,
                                         int64_t id)
{
    std::vector<KeptRun> found;
    if (!m_db) return found;
    // startedAt is compared as text, so newest first holds as long as the texts sort as their
    // times do. Runs with the same start are ordered by id, the later one first.
    const std::string sql = std::string("SELECT ") + kRunColumns + addedColumns(m_version) +
                            " FROM runs" + where + " ORDER BY startedAt DESC, id DESC";
    Statement query(m_db, sql.c_str());
    if (!where.empty()) {
        // An empty value means that the clause is about the id: run(7) passes "" and 7, and 7 is
        // bound as a number.
        if (value.empty()) query.bind(id);
        else query.bind(value);
    }
    int status = SQLITE_ROW;
    while ((status = query.step()) == SQLITE_ROW) {
        KeptRun run;
        RunSummary& r = run.summary;
        run.id = query.integer(0);
        int c = 1;
        // The fields stand in the order of kRunColumns and addedColumns(). Twenty of them use
        // columns 1 to 20, which leaves c at 21, the stopped flag.
        for (std::string* field : {&r.startedAt,
                                   &r.kind,
                                   &r.drive,
                                   &r.comparisonKey,
                                   &r.settings,
                                   &r.hostName,
                                   &r.kernel,
                                   &r.machineIdHash,
                                   &r.storage.fsType,
                                   &r.storage.mountOptions,
                                   &r.storage.model,
                                   &r.storage.transport,
                                   &r.storage.link,
                                   &r.storage.shape,
                                   &r.storage.description,
                                   &run.source,
                                   &run.report,
                                   &run.json,
                                   &r.storage.firmware,
                                   &r.storage.scheduler})
            *field = query.text(c++);
        r.stopped = query.integer(c) != 0;
        // The conditions have no column of their own; they are worked out from the stored JSON at
        // each reading.
        r.conditions = conditionsOfRunText(run.json);
        found.push_back(std::move(run));
    }
    // A read that breaks off is told, and the runs found up to then are still returned.
    if (status != SQLITE_DONE) notice("cannot read the history " + m_path + ": " + errorOf(m_db));
    // The comparison picks the index: version 2 gives 0, the list with three NULLs, and version 3
    // or 4 gives 1, the real columns.
    const std::string figureSql = std::string("SELECT ") + kFigureColumns[m_version >= 3] +
                                  " FROM figures WHERE runId = ? ORDER BY rowid";
    // One statement serves all the runs, reset and bound to each id in turn. Row id order gives
    // the figures back in the order they were written.
    Statement figures(m_db, figureSql.c_str());
    for (KeptRun& run : found) {
        figures.reset();
        figures.bind(run.id);
        while (figures.step() == SQLITE_ROW) {
            const FigureName name{figures.text(0), figures.text(1), figures.text(2),
                                  figures.text(3), figures.text(4), figures.integer(6) != 0};
            RunFigure figure{name, figures.real(5), figures.text(7)};
            // Column 8 is null both for a figure without an interval and for any figure in a file
            // older than version 3.
            if (!figures.isNull(8))
                figure.interval = ConfidenceInterval{figures.real(8), figures.real(9),
                                                     static_cast<uint32_t>(figures.integer(10))};
            run.summary.figures.push_back(std::move(figure));
        }
    }
    return found;
}

std::vector<KeptRun> ResultStore::runs(const std::string& drive)
{
    // No drive means no clause, so every run is returned and nothing is bound.
    return drive.empty() ? select("", "", 0) : select(" WHERE drive = ?", drive, 0);
}

std::optional<KeptRun> ResultStore::run(int64_t id)
{
    std::vector<KeptRun> found = select(" WHERE id = ?", "", id);
    if (found.empty()) return std::nullopt;
    // The id is the primary key, so the front is the only run found, and it is moved out rather
    // than copied.
    return std::move(found.front());
}

std::vector<KeptRun> ResultStore::runsWithKey(const std::string& key)
{
    return select(" WHERE comparisonKey = ?", key, 0);
}

bool ResultStore::remove(int64_t id)
{
    if (!m_db) return false;
    // The run's figures go with it through ON DELETE CASCADE, which works because prepareSchema()
    // turned foreign keys on. On a store opened for reading the step fails and is told.
    Statement erase(m_db, "DELETE FROM runs WHERE id = ?");
    erase.bind(id);
    if (erase.step() != SQLITE_DONE) {
        notice("cannot delete from the history " + m_path + ": " + errorOf(m_db));
        return false;
    }
    // Cascaded rows are not counted, so this is 1 for a deleted run and 0 for an unknown id, which
    // returns false without a notice.
    return sqlite3_changes(m_db) > 0;
}

std::string defaultHistoryPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute path counts; an empty or relative XDG_DATA_HOME falls through to HOME.
    if (data && data[0] == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        // With HOME at "/home/u" the result is "/home/u/.local/share/velmora/results.sqlite3".
        base = std::string(home) + "/.local/share";
    } else {
        // The ResultStore constructor turns an empty path into a "no history" notice.
        return {};
    }
    return base + "/velmora/results.sqlite3";
}

bool historyDisabled()
{
    const char* value = std::getenv("VELMORA_NO_HISTORY");
    // Only the exact text "1" counts; "0", "true" and an empty value leave the history on. The
    // store does not ask this when given a path, so a caller has to.
    return value && std::strcmp(value, "1") == 0;
}

std::string noHistoryReason()
{
    // The switch is tested first, because it is the reason to name even when both folders are set.
    return historyDisabled() ? "VELMORA_NO_HISTORY=1 is set"
                             : "neither XDG_DATA_HOME nor HOME is set";
}

}  // namespace velmora
