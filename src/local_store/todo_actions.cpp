/*
 * Carries out the to-do changes and the to-do listing against the SQLite file. An action that
 * changes rows reads its parameters, opens its own connection, runs one statement through
 * change_rows and wraps the count in runtime_action_result. The listing steps through a select and
 * turns rows into JSON, refusing columns of an unexpected type. QUILL_TRY leaves the function with
 * the error at the first step that fails, and no connection outlives its call.
 */
#include "local_store/todo_actions.h"

#include <string>
#include <variant>

#include "common/utf8.h"
#include "local_store/action_params.h"
#include "local_store/action_result.h"
#include "local_store/local_database.h"

namespace quill {

namespace {

using nlohmann::json;

// Runs one statement that changes rows, with its values bound in order as
// ?1, ?2, ...; answers SQLite's count of changed rows.
using Bound = std::variant<std::int64_t, std::string>;

// Values bind by position, so their order in the list must match the numbers in the SQL text.
// Numbering starts at 1, as SQLite counts parameters.
Result<std::int64_t> change_rows(sqlite3* db, std::string_view sql, std::initializer_list<Bound> values) {
    auto stmt = QUILL_TRY(prepare_statement(db, sql));
    int index = 1;
    for (const Bound& value : values) {
        QUILL_TRY(std::holds_alternative<std::int64_t>(value) ? bind_i64(stmt.get(), index, std::get<std::int64_t>(value))
                                                             : bind_text(stmt.get(), index, std::get<std::string>(value)));
        ++index;
    }
    QUILL_TRY(run_to_done(stmt.get()));
    // SQLite keeps this count per connection for the latest insert, update or delete, so it is
    // read before anything else runs on db. An update counts the rows its where clause matched,
    // even if the new values equal the old.
    return static_cast<std::int64_t>(sqlite3_changes64(db));
}

const char* type_name(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

// Columns count from 0 here, unlike parameters. A blob in the second column of the listing gives:
// cannot read column 1 (text): holds blob, expected text.
std::string column_error(sqlite3_stmt* stmt, int column, std::string_view problem) {
    return "cannot read column " + std::to_string(column) + " (" + sqlite3_column_name(stmt, column) +
           "): " + std::string(problem);
}

// A column that must hold an integer; no conversion from other types.
Result<std::int64_t> integer_column(sqlite3_stmt* stmt, int column) {
    // The type is checked first because sqlite3_column_int64 converts silently: a stored 1.5 would
    // come out as 1.
    int type = sqlite3_column_type(stmt, column);
    if (type != SQLITE_INTEGER)
        return fail(column_error(stmt, column, std::string("holds ") + type_name(type) + ", expected integer"));
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
}

Result<std::string> text_column(sqlite3_stmt* stmt, int column) {
    int type = sqlite3_column_type(stmt, column);
    if (type != SQLITE_TEXT)
        return fail(column_error(stmt, column, std::string("holds ") + type_name(type) + ", expected text"));
    // The text is fetched before its byte count, so the count belongs to the UTF-8 form. Using the
    // count keeps embedded NUL characters, and the copy is needed because the next step
    // invalidates SQLite's pointer.
    auto data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    std::string text(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    if (!is_valid_utf8(text)) return fail(column_error(stmt, column, "text is not valid UTF-8"));
    return text;
}

}  // namespace

Result<json> add_local_todo(CommandContext& context, const json& params) {
    auto text = QUILL_TRY(required_text_param(params, "text"));
    // A missing or unreadable flag means not done, whereas toggle_local_todo_done refuses it.
    bool done = bool_param(params, "isDone").value_or(false);
    std::string now = now_iso_string();

    auto db = QUILL_TRY(local_app_connection(context.database_path()));
    // ?3 is used twice, so a new row starts with equal creation and update times.
    QUILL_TRY(change_rows(db.get(), "insert into todos (text, is_done, created_at, updated_at) values (?1, ?2, ?3, ?3)",
                          {text, std::int64_t{done ? 1 : 0}, now}));
    // The id column is an integer primary key and so is the rowid itself. The value must come from
    // the connection that did the insert.
    return runtime_action_result(1, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db.get())));
}

Result<json> update_local_todo_text(CommandContext& context, const json& params) {
    auto id = QUILL_TRY(required_i64_param(params, "id"));
    auto text = QUILL_TRY(required_text_param(params, "text"));
    std::string now = now_iso_string();

    auto db = QUILL_TRY(local_app_connection(context.database_path()));
    // An id that matches no row is not an error: the answer reports 0 rows affected. created_at is
    // left as it was.
    auto changed = QUILL_TRY(change_rows(db.get(), "update todos set text = ?1, updated_at = ?2 where id = ?3", {text, now, id}));
    return runtime_action_result(changed, std::nullopt);
}

Result<json> toggle_local_todo_done(CommandContext& context, const json& params) {
    auto id = QUILL_TRY(required_i64_param(params, "id"));
    // Sets the flag to the value given; the stored one is never inverted.
    auto done = bool_param(params, "isDone");
    // Only an absent or unusable value fails here. The number 0 and the text "no" both read as
    // false and clear the flag.
    if (!done) return fail("Missing isDone parameter");
    std::string now = now_iso_string();

    auto db = QUILL_TRY(local_app_connection(context.database_path()));
    auto changed = QUILL_TRY(change_rows(db.get(), "update todos set is_done = ?1, updated_at = ?2 where id = ?3",
                                         {std::int64_t{*done ? 1 : 0}, now, id}));
    return runtime_action_result(changed, std::nullopt);
}

Result<json> delete_local_todo(CommandContext& context, const json& params) {
    auto id = QUILL_TRY(required_i64_param(params, "id"));

    auto db = QUILL_TRY(local_app_connection(context.database_path()));
    // The table uses autoincrement, so the id of a deleted row is not given to a later one.
    auto changed = QUILL_TRY(change_rows(db.get(), "delete from todos where id = ?1", {id}));
    return runtime_action_result(changed, std::nullopt);
}

Result<json> query_local_todos(CommandContext& context) {
    // Opening creates the file and table when missing, so a first listing answers an empty array
    // instead of failing.
    auto db = QUILL_TRY(local_app_connection(context.database_path()));
    auto stmt = QUILL_TRY(prepare_statement(db.get(), "select id, text, is_done from todos order by id"));

    json rows = json::array();
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        // Anything but a row or the end is an error, and the rows gathered so far are dropped with
        // it.
        if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
        // The first row that cannot be read fails the whole query.
        auto id = QUILL_TRY(integer_column(stmt.get(), 0));
        auto text = QUILL_TRY(text_column(stmt.get(), 1));
        auto done = QUILL_TRY(integer_column(stmt.get(), 2));
        // Any non-zero integer counts as done, so a stored 2 is answered as true.
        rows.push_back(json{{"id", id}, {"isDone", done != 0}, {"text", std::move(text)}});
    }
    return rows;
}

}  // namespace quill
