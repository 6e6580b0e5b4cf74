#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "store/Store.h"
#include "support/TempFolder.h"

using namespace marel;

namespace {

struct Mapped {
    int code;
    int detail;
    int store;
};

// The engine's codes as the store reports them; a detail left over from an
// earlier failure of another kind must not decide a constraint's code.
const Mapped kMapped[] = {
    {SQLITE_BUSY, SQLITE_BUSY, kFileLocked},
    {SQLITE_LOCKED, SQLITE_LOCKED_SHAREDCACHE, kFileLocked},
    {SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_UNIQUE, kDuplicateKey},
    {SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_PRIMARYKEY, kDuplicateKey},
    {SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_FOREIGNKEY, kLinkBroken},
    {SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_NOTNULL, kRuleBroken},
    {SQLITE_CONSTRAINT, SQLITE_BUSY, kRuleBroken},
    {SQLITE_CONSTRAINT_UNIQUE, SQLITE_ERROR, kDuplicateKey},
    {SQLITE_READONLY, SQLITE_READONLY, kAccessDenied},
    {SQLITE_FULL, SQLITE_FULL, kDiskFull},
    {SQLITE_NOTADB, SQLITE_NOTADB, kFileInvalid},
    {SQLITE_CORRUPT, SQLITE_CORRUPT, kFileInvalid},
    {SQLITE_IOERR, SQLITE_IOERR_WRITE, kStoreFailure},
    {SQLITE_ERROR, SQLITE_ERROR, kStoreFailure},
};

// The server's SQLSTATEs: a constraint by its kind, a snapshot or lock
// conflict as another station's lock, a refused role as no access.
const std::pair<const char*, int> kServerMapped[] = {
    {"23505", kDuplicateKey}, {"23503", kLinkBroken}, {"23502", kRuleBroken},  {"23514", kRuleBroken},
    {"40001", kFileLocked},   {"55P03", kFileLocked}, {"42501", kAccessDenied}, {"28P01", kAccessDenied},
    {"53100", kDiskFull},     {"XX001", kFileInvalid}, {"42P01", kStoreFailure}, {"24000", kStoreFailure},
};

TEST(Engine, FailuresMapIntoTheStoresCodes) {
    for (const Mapped& m : kMapped)
        EXPECT_EQ(SqliteConnection::storeCodeOf(m.code, m.detail), m.store) << m.code << "/" << m.detail;
    for (auto [state, store] : kServerMapped)
        EXPECT_EQ(PgConnection::storeCodeOf(PgConnection::codeOf(state)), store) << state;
}

TEST(Engine, OnlyServerAddressesLeaveTheDataFolder) {
    for (const char* server : {"postgresql://host/db", "postgres://u@h:5433/marel", "host=h dbname=marel", "service=ured"})
        EXPECT_TRUE(isServerAddress(server)) << server;
    for (const char* folder : {"/home/ured/MAREL", "C:/MAREL", "postgresql", "./podaci"})
        EXPECT_FALSE(isServerAddress(folder)) << folder;
}

// A station that cannot reach its server never falls back to a file of its
// own, and an address must not carry a password into a shared MAREL.conf:
// refused before anything is connected or made.
TEST(Engine, AStationRefusesWhatWouldLeaveTheServerOrShowItsPassword) {
    const struct {
        const char* conf;
        int code;
        const char* says;
    } cases[] = {
        {"# nothing but a remark\n", kFileInvalid, "nema adrese poslužitelja"},
        {"adresa = /home/ured/podaci\n", kFileInvalid, "nema adrese poslužitelja"},
        {"adresa = postgresql://marel:tajna@server/marel\n", kAccessDenied, "ne smije sadržavati lozinku"},
        {"host=server dbname=marel password=tajna\n", kAccessDenied, "ne smije sadržavati lozinku"},
    };
    for (const auto& c : cases) {
        marel::test::TempFolder folder;
        std::ofstream(folder.path() / "MAREL.conf", std::ios::trunc) << c.conf;
        Store store;
        EXPECT_EQ(store.open(folder.str(), ""), c.code) << c.conf;
        EXPECT_NE(storeErrorText().find(c.says), std::string::npos) << storeErrorText();
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "MAREL.DB")) << c.conf;
    }
}

// A station without the server's client library gets the store's refusal,
// not a crash at start-up: the library is loaded only for a server.
TEST(Engine, AServerWithoutItsClientLibraryIsRefusedWithTheReason) {
    const char* before = setPostgresLibraryForTests("libpq-nema.so.5");
    Store store;
    EXPECT_EQ(store.open("postgresql://server/marel", ""), kStoreFailure);
    EXPECT_NE(storeErrorText().find("nije moguće učitati biblioteku libpq-nema.so.5"), std::string::npos)
        << storeErrorText();
    setPostgresLibraryForTests(before);
}

}  // namespace
