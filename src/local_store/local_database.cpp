#include "local_store/local_database.h"

#include <system_error>


namespace quill {

namespace {

// SQLite keeps this text in its schema as written, so its layout is part of
// the file format and stays exactly as it is.
constexpr std::string_view kSchema =
    "\n"
    "            create table if not exists todos (\n"
    "              id integer primary key autoincrement,\n"
    "              text text not null,\n"
    "              is_done integer not null default 0,\n"
    "              created_at text not null,\n"
    "              updated_at text not null\n"
    "            );\n"
    "            ";
static_assert(kSchema.size() == 290);

// A connection serves one command on one thread, so it needs no mutex.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
constexpr int kBusyTimeoutMs = 5000;

std::string sqlite_text(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

Status exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite_text(db));
    return {};
}

}  // namespace

Result<SqliteConnection> local_app_connection(const Result<std::filesystem::path>& found) {
    const std::filesystem::path path = QUILL_TRY(found);

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail(ec.message());

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, kOpenFlags, nullptr);
    SqliteConnection db(raw);  // also owns the handle of a failed open
    if (rc != SQLITE_OK) return fail(sqlite_text(db.get()));

    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Debian's SQLite leaves foreign keys off by default; switch them on
    // before anything else runs on the connection.
    QUILL_TRY(exec(db.get(), "pragma foreign_keys = on"));
    QUILL_TRY(exec(db.get(), std::string(kSchema).c_str()));
    return db;
}

Result<SqliteStatement> prepare_statement(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    SqliteStatement stmt(raw);
    if (rc != SQLITE_OK) return fail(sqlite_text(db));
    return stmt;
}

Status bind_i64(sqlite3_stmt* stmt, int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt, index, value) != SQLITE_OK) return fail(sqlite_text(sqlite3_db_handle(stmt)));
    return {};
}

Status bind_text(sqlite3_stmt* stmt, int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go.
    if (sqlite3_bind_text64(stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        return fail(sqlite_text(sqlite3_db_handle(stmt)));
    return {};
}

Status run_to_done(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return fail(sqlite_text(sqlite3_db_handle(stmt)));
    return {};
}

}  // namespace quill
