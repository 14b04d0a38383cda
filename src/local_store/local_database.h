// The per-configuration to-do database: where its file lies, how a connection
// is opened, and owning handles for connections and statements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <sqlite3.h>

#include "common/expected.h"
#include "lib/app_handle.h"

namespace quill {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// <app data dir>/local-data/<sanitised active configuration id, else "runtime">/app.sqlite
Result<std::filesystem::path> local_database_path(const AppHandle& app);

// Opens (creating the folders and the file when missing) the database of the
// active configuration and makes sure the table exists. Errors are the file
// system's or SQLite's own texts.
Result<SqliteConnection> local_app_connection(const AppHandle& app);

// Prepares one statement; the error is SQLite's text.
Result<SqliteStatement> prepare_statement(sqlite3* db, std::string_view sql);

// Binds ?index; the error is SQLite's text.
Status bind_i64(sqlite3_stmt* stmt, int index, std::int64_t value);
Status bind_text(sqlite3_stmt* stmt, int index, std::string_view value);

// Steps a statement that yields no rows to its end.
Status run_to_done(sqlite3_stmt* stmt);

}  // namespace quill
