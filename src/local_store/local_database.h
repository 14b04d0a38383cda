// The per-configuration to-do database: where its file lies, how a connection
// is opened, and owning handles for connections and statements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <sqlite3.h>

#include "common/expected.h"
#include "common/releaser.h"

namespace quill {

using SqliteConnection = Owned<sqlite3, sqlite3_close_v2>;
using SqliteStatement = Owned<sqlite3_stmt, sqlite3_finalize>;

// Opens (creating the folders and the file when missing) the database at
// `path` (the command context's database path, or why there is none) and
// makes sure the table exists. Errors are the file system's or SQLite's own texts.
Result<SqliteConnection> local_app_connection(const Result<std::filesystem::path>& path);

// Prepares one statement; the error is SQLite's text.
Result<SqliteStatement> prepare_statement(sqlite3* db, std::string_view sql);

// Binds ?index; the error is SQLite's text.
Status bind_i64(sqlite3_stmt* stmt, int index, std::int64_t value);
Status bind_text(sqlite3_stmt* stmt, int index, std::string_view value);

// Steps a statement that yields no rows to its end.
Status run_to_done(sqlite3_stmt* stmt);

}  // namespace quill
