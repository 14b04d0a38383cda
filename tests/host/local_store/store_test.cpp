// The to-do store and the built-in resources, through the dispatcher, in a
// temporary data directory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/dispatch.h"
#include "local_store/local_database.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Answer text, or "error: " and the error text.
std::string call(AppHandle& app, const std::string& name, const json& args) {
    // Stays in place if the command never answers, so the caller's comparison fails with this word
    // in its message. The callback writes to this local, so the answer has to come before
    // dispatch_command returns.
    std::string out = "unanswered";
    CommandCall c{name, args, [&](CommandAnswer a) { out = a ? *a : "error: " + a.error(); }};
    EXPECT_TRUE(dispatch_command(c, app)) << name;
    return out;
}

// The default is an empty record, not null, so an action without parameters still sends a "params"
// member.
std::string action(AppHandle& app, const std::string& id, const json& params = json::object()) {
    return call(app, "run_app_action", {{"actionId", id}, {"params", params}});
}

std::string resource(AppHandle& app, const std::string& id) { return call(app, "query_resource", {{"resourceId", id}}); }

// A stand-in executable with a configuration overlay appended.
fs::path packed_executable(const fs::path& dir, const std::string& overlay) {
    fs::path path = dir / "packed-runtime";
    std::ofstream out(path, std::ios::binary);
    // The literal is split because a hex escape takes all hex digits that follow it: in "\x7fELF"
    // the E would be read as part of the number.
    out << "\x7f" "ELF stand-in image\n"
        << "QUILLARON_CONFIG_V1_BEGIN\n"
        << overlay << "\nQUILLARON_CONFIG_V1_END\n";
    // The stream is closed when the function returns, so the overlay is on disk before the caller
    // hands the path to an app.
    return path;
}

// A missing folder and an empty one both count as having no entries, so tests may say that nothing
// was stored whether or not the folder was made. exists() has to come first, as is_empty() throws
// on a missing path.
bool has_entries(const fs::path& dir) { return fs::exists(dir) && !fs::is_empty(dir); }

// The answer of an action that changed one row without inserting: only an insert reports an id.
constexpr const char* kOneRow = R"({"lastInsertId":null,"rows":[],"rowsAffected":1})";
constexpr const char* kNoRow = R"({"lastInsertId":null,"rows":[],"rowsAffected":0})";

// The test library builds a new fixture for each test, so each begins with its own temporary
// folder and no database.
class LocalStore : public ::testing::Test {
protected:
    // Has to stand before `app`: members are built in this order, and the path of the app is taken
    // from this folder. It is also removed after the app is gone.
    test::TempDir dir;
    test::FakeApp app{dir.path() / "data"};
    // "runtime" is the folder used when no overlay supplies a configuration id, as for the
    // fixture's app.
    fs::path runtime_db() const { return dir.path() / "data" / "local-data" / "runtime" / "app.sqlite"; }
};

TEST_F(LocalStore, AddRenameTickDelete) {
    // Asking before anything was added gives an empty list, not an error about a missing table or
    // file.
    EXPECT_EQ(resource(app, "todos"), "[]");
    EXPECT_EQ(action(app, "addTodo", {{"text", "  buy milk "}}),
              R"({"lastInsertId":1,"rows":[],"rowsAffected":1})");
    EXPECT_TRUE(fs::exists(runtime_db()));
    EXPECT_EQ(resource(app, "todos"), R"([{"id":1,"isDone":false,"text":"buy milk"}])");

    // "YES" is read as true, so this row starts ticked, which the step with "maybe" below depends
    // on.
    EXPECT_EQ(action(app, "addTodo", {{"text", "bread"}, {"isDone", "YES"}}),
              R"({"lastInsertId":2,"rows":[],"rowsAffected":1})");
    // The id arrives as text with a sign and still finds row 1, through the same reader that takes
    // plain numbers.
    EXPECT_EQ(action(app, "updateTodoText", {{"id", "+1"}, {"text", "oat milk"}}), kOneRow);
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", 1}, {"isDone", true}}), kOneRow);
    // The flag is set, never inverted: ticking twice leaves it ticked.
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", 1}, {"isDone", true}}), kOneRow);
    // "maybe" is read as false and not refused, so it clears the tick that row 2 was added with.
    // The answer counts the row as changed.
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", "2"}, {"isDone", "maybe"}}), kOneRow);
    EXPECT_EQ(resource(app, "todos"),
              R"([{"id":1,"isDone":true,"text":"oat milk"},{"id":2,"isDone":false,"text":"bread"}])");

    // No row with that id is no error.
    EXPECT_EQ(action(app, "updateTodoText", {{"id", 99}, {"text", "x"}}), kNoRow);
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", 99}, {"isDone", 1}}), kNoRow);
    EXPECT_EQ(action(app, "deleteTodo", {{"id", 1}}), kOneRow);
    // The second delete finds nothing and answers 0 rows, so repeating an action is harmless to
    // the caller.
    EXPECT_EQ(action(app, "deleteTodo", {{"id", 1}}), kNoRow);
    EXPECT_EQ(resource(app, "todos"), R"([{"id":2,"isDone":false,"text":"bread"}])");
}

TEST_F(LocalStore, IdsAreNeverReusedAndRowsComeInIdOrder) {
    for (const char* text : {"a", "b", "c"}) action(app, "addTodo", {{"text", text}});
    // Row 3 is the highest, the one case where a plain integer primary key would hand the id out
    // again. With autoincrement SQLite remembers the highest id ever used, so the next insert gets
    // 4.
    EXPECT_EQ(action(app, "deleteTodo", {{"id", 3}}), kOneRow);
    // The quote and the SQL after it must be stored as plain text, which holds as long as the
    // value is bound and not pasted into the statement.
    EXPECT_EQ(action(app, "addTodo", {{"text", "d'); drop table todos; --"}}),
              R"({"lastInsertId":4,"rows":[],"rowsAffected":1})");
    // Changing row 1 after the others were added shows that the list is ordered by id and not by
    // time of change.
    EXPECT_EQ(action(app, "updateTodoText", {{"id", 1}, {"text", "a2"}}), kOneRow);
    EXPECT_EQ(resource(app, "todos"),
              R"([{"id":1,"isDone":false,"text":"a2"},{"id":2,"isDone":false,"text":"b"},)"
              R"({"id":4,"isDone":false,"text":"d'); drop table todos; --"}])");
}

TEST_F(LocalStore, FreshDatabaseLayout) {
    action(app, "addTodo", {{"text", "a"}});
    sqlite3* raw = nullptr;
    // Opened read-only, so that the checks cannot create or alter what they look at.
    ASSERT_EQ(sqlite3_open_v2(runtime_db().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Declared before the statements below, so it is destroyed after them. sqlite3_close refuses
    // to close a connection that still has open statements.
    SqliteConnection db(raw);

    // The table's statement as other tools will see it in the file.
    auto schema = prepare_statement(db.get(), "select group_concat(name, ',') from sqlite_master");
    ASSERT_TRUE(schema.has_value());
    ASSERT_EQ(sqlite3_step(schema->get()), SQLITE_ROW);
    // SQLite makes sqlite_sequence by itself for an autoincrement table. The exact list also shows
    // that there is no index and no further table.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(schema->get(), 0)), "todos,sqlite_sequence");
    auto sql = prepare_statement(db.get(), "select sql from sqlite_master where name = 'todos'");
    ASSERT_TRUE(sql.has_value());
    ASSERT_EQ(sqlite3_step(sql->get()), SQLITE_ROW);
    // SQLite keeps the text of the statement, line breaks and indentation included. Re-indenting
    // the SQL in the store therefore changes what new files contain and fails this comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(sql->get(), 0)),
                 "CREATE TABLE todos (\n"
                 "              id integer primary key autoincrement,\n"
                 "              text text not null,\n"
                 "              is_done integer not null default 0,\n"
                 "              created_at text not null,\n"
                 "              updated_at text not null\n"
                 "            )");

    // Both stamps of a new row are the one stamp taken before the insert.
    auto stmt = prepare_statement(db.get(), "select created_at, updated_at, is_done from todos");
    ASSERT_TRUE(stmt.has_value());
    ASSERT_EQ(sqlite3_step(stmt->get()), SQLITE_ROW);
    // Copied because the pointer is valid only until the statement is stepped or finalized.
    std::string created = reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0));
    EXPECT_EQ(created.size(), 20u);
    EXPECT_EQ(created, reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 1)));
    EXPECT_EQ(sqlite3_column_type(stmt->get(), 2), SQLITE_INTEGER);
}

TEST_F(LocalStore, BadParametersAnswerTheirTextAndCreateNothing) {
    struct Case {
        const char* action;
        json params;
        const char* expected;
    };
    // The order of reading shows in the answers: with both members missing the text names id, and
    // only a usable id lets the text or isDone be looked at.
    const Case cases[] = {
        {"addTodo", json::object(), "Missing text parameter"},
        {"addTodo", {{"text", "   "}}, "Missing text parameter"},
        {"addTodo", {{"text", 5}}, "Missing text parameter"},
        {"updateTodoText", json::object(), "Missing id parameter"},  // id is read first
        {"updateTodoText", {{"id", " 12"}, {"text", "x"}}, "Missing id parameter"},
        {"updateTodoText", {{"id", 12.5}, {"text", "x"}}, "Missing id parameter"},
        {"updateTodoText", {{"id", 12}, {"text", ""}}, "Missing text parameter"},
        {"toggleTodoDone", json::object(), "Missing id parameter"},
        {"toggleTodoDone", {{"id", 1}}, "Missing isDone parameter"},
        {"toggleTodoDone", {{"id", 1}, {"isDone", nullptr}}, "Missing isDone parameter"},
        {"toggleTodoDone", {{"id", 1}, {"isDone", 0.5}}, "Missing isDone parameter"},
        {"deleteTodo", {{"id", true}}, "Missing id parameter"},
        {"deleteTodo", {{"id", "12.0"}}, "Missing id parameter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(action(app, c.action, c.params), std::string("error: ") + c.expected) << c.action << c.params;
    // Holds only while the parameters are read before the database is opened, since opening it
    // would leave a folder and a file behind.
    EXPECT_FALSE(has_entries(dir.path() / "data"));
}

TEST_F(LocalStore, LogAndUnknownActionsTouchNoFile) {
    // The bad id is not looked at: "log" reads none of its parameters, and the next call shows
    // that they may be missing altogether.
    EXPECT_EQ(action(app, "log", {{"level", "Information"}, {"message", "x"}, {"id", "bad"}}), kOneRow);
    EXPECT_EQ(call(app, "run_app_action", {{"actionId", "log"}}), kOneRow);
    // Action names are compared exactly, with letter case and trailing spaces. An unknown one is
    // no error but an answer with 0 rows, even when its parameters would suit a real action.
    for (const char* id : {"LOG", "addtodo", "", "log ", "selectTodos"})
        EXPECT_EQ(action(app, id, {{"text", "x"}}), kNoRow) << id;
    EXPECT_FALSE(has_entries(dir.path() / "data"));
}

TEST_F(LocalStore, ATableOfAnotherLayoutFailsWithTheLibraryTextAndStays) {
    // SQLite creates a missing file but not the folders above it.
    fs::create_directories(runtime_db().parent_path());
    // SQLite stores the statement from its first keyword on, in capitals.
    const std::string foreign = "CREATE TABLE todos (id integer primary key autoincrement, text text not null)";
    {
        // The block ends this connection before the app opens the same file.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(runtime_db().c_str(), &raw), SQLITE_OK);
        SqliteConnection db(raw);
        ASSERT_EQ(sqlite3_exec(db.get(), (foreign + "; insert into todos (text) values ('kept')").c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    // Opening the store must accept a table of this name as it is, so the mismatch shows only when
    // a statement names a missing column. Each text is the one SQLite gives for the first such
    // column, which is why the answers differ by action.
    EXPECT_EQ(resource(app, "todos"), "error: no such column: is_done");
    EXPECT_EQ(action(app, "addTodo", {{"text", "x"}}), "error: table todos has no column named is_done");
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", 1}, {"isDone", true}}), "error: no such column: is_done");
    EXPECT_EQ(action(app, "updateTodoText", {{"id", 1}, {"text", "gone"}}), "error: no such column: updated_at");
    // A statement that names only existing columns still runs on it.
    EXPECT_EQ(action(app, "deleteTodo", {{"id", 5}}), kNoRow);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(runtime_db().c_str(), &raw), SQLITE_OK);
    SqliteConnection db(raw);
    auto stmt = prepare_statement(db.get(), "select sql, (select count(*) from todos) from sqlite_master where name = 'todos'");
    ASSERT_TRUE(stmt.has_value());
    ASSERT_EQ(sqlite3_step(stmt->get()), SQLITE_ROW);
    // The stored statement is unchanged, so nothing was added to the table or rebuilt, and the
    // count of 1 shows that the failed insert left no row.
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0)), foreign);
    EXPECT_EQ(sqlite3_column_int(stmt->get(), 1), 1);
}

TEST_F(LocalStore, AStatementWaitsForAnotherProcessesLock) {
    // Creates the database and the row first, so the later action needs nothing but the lock.
    action(app, "addTodo", {{"text", "a"}});
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(runtime_db().c_str(), &raw), SQLITE_OK);
    SqliteConnection other(raw);
    // Keeps other connections from writing to the file until the commit in the thread below.
    ASSERT_EQ(sqlite3_exec(other.get(), "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    // Released well inside the busy timeout; without one the action would fail at once.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other.get(), "commit", nullptr, nullptr, nullptr);
    });
    // An EXPECT on purpose: a failed ASSERT would return before the join, and destroying a thread
    // that was not joined ends the whole program.
    EXPECT_EQ(action(app, "toggleTodoDone", {{"id", 1}, {"isDone", 1}}), kOneRow);
    // Also keeps `other` alive until the thread has finished with it.
    release.join();
}

TEST_F(LocalStore, ARowThatCannotBeReadFailsTheWholeQuery) {
    // Written by another program: a blob, and text that is not UTF-8, in the text column.
    for (const char* bad : {"x'ff00'", "cast(x'ff' as text)"}) {
        // These hide the fixture's members of the same names, so each value gets a database of its
        // own.
        test::TempDir dir;
        test::FakeApp app(dir.path());
        // Creates the table and puts a readable row ahead of the bad one. The answer must still be
        // an error and not the rows read so far.
        action(app, "addTodo", {{"text", "fine"}});
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open((dir.path() / "local-data/runtime/app.sqlite").c_str(), &raw), SQLITE_OK);
            SqliteConnection db(raw);
            std::string insert = std::string("insert into todos (text, is_done, created_at, updated_at) values (") +
                                 bad + ", 0, '', '')";
            ASSERT_EQ(sqlite3_exec(db.get(), insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        auto answer = resource(app, "todos");
        // Columns count from 0, so the text after the id is column 1. Only the start is compared,
        // as the reason that follows differs between the two values.
        EXPECT_TRUE(answer.starts_with("error: cannot read column 1 (text)")) << answer;
    }
}

TEST_F(LocalStore, StorageFailuresAnswerTheirOwnTexts) {
    // The folder of the database cannot be made: a file stands in its way.
    fs::create_directories(dir.path() / "data");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the action runs.
    std::ofstream(dir.path() / "data" / "local-data") << "not a folder";
    auto answer = action(app, "addTodo", {{"text", "x"}});
    // The reason comes from the system and may vary, so only its presence is checked: "error: "
    // alone has 7 characters.
    EXPECT_TRUE(answer.starts_with("error: ") && answer.size() > 7) << answer;
    EXPECT_EQ(resource(app, "todos").substr(0, 7), "error: ");

    // Fails where the path of the data folder is asked for, before any file is involved. The error
    // must reach the answer unchanged.
    class NoDataDir : public test::FakeApp {
    public:
        using FakeApp::FakeApp;
        Result<fs::path> app_data_dir() const override { return fail("no home folder"); }
    } homeless{dir.path()};
    EXPECT_EQ(action(homeless, "deleteTodo", {{"id", 1}}), "error: no home folder");
    // "log" still works without a data folder, because it never asks for one.
    EXPECT_EQ(action(homeless, "log"), kOneRow);
}

TEST_F(LocalStore, ResourcesBesideTheTodos) {
    auto time = json::parse(resource(app, "timehub"));
    // One row with a single member, so a member added to this resource fails here.
    ASSERT_TRUE(time.is_array() && time.size() == 1 && time[0].size() == 1) << time;
    auto stamp = time[0]["time"].get<std::string>();
    EXPECT_EQ(stamp.size(), 20u);
    EXPECT_EQ(stamp.back(), 'Z');

    // No overlay: no id.
    EXPECT_EQ(resource(app, "app-info"), R"([{"appName":null,"companyName":"Quillaron"}])");
    // Resource names are compared exactly, and an unknown one gives an empty list, which a caller
    // cannot tell from a resource without rows.
    for (const char* id : {"Todos", "TIMEHUB", "App-Info", "", "todos ", "users"}) EXPECT_EQ(resource(app, id), "[]") << id;
    // Extra members are read by no one.
    EXPECT_EQ(call(app, "query_resource",
                   {{"resourceId", "todos"}, {"columns", {"id"}}, {"sort", "text"}, {"params", 5}, {"configId", "x"}}),
              "[]");
    // A configId sent by the page must not choose the database: no folder "x" may appear.
    EXPECT_FALSE(has_entries(dir.path() / "data" / "local-data" / "x"));
}

// The database and "app-info" follow the configuration id of the overlay
// appended to the executable.
TEST(LocalStoreOverlay, EachConfigurationHasItsOwnDatabase) {
    // `app_name` is JSON text, so a name carries its own quotes and a missing one is the bare word
    // null.
    struct Case {
        const char* overlay;
        const char* folder;    // under local-data
        const char* app_name;  // as "app-info" answers it
    };
    // In "../Sales Äpp" the dots stay, while the slash, the space and the Ä each become one
    // underscore, giving ".._Sales__pp". Ä is two bytes in UTF-8, so the replacement goes by
    // character. An empty name is still a name and gets the folder "_"; only an overlay without
    // one falls back to "runtime".
    const Case cases[] = {
        {R"({"config": {"app": {"name": "demo"}}})", "demo", R"("demo")"},
        {R"({"config": {"appName": "../Sales Äpp"}})", ".._Sales__pp", R"("../Sales Äpp")"},
        {R"({"config": {"appName": ""}})", "_", R"("")"},
        {R"({"config": {"_meta": {"configurationId": "meta-id"}}})", "meta-id", R"("meta-id")"},
        {R"({"config": {"routes": []}})", "runtime", "null"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::FakeApp app(dir.path() / "data", packed_executable(dir.path(), c.overlay));
        // The name is answered as the overlay has it, not in the form cleaned for the folder.
        EXPECT_EQ(resource(app, "app-info"), std::string(R"([{"appName":)") + c.app_name + R"(,"companyName":"Quillaron"}])")
            << c.overlay;
        // Id 1 shows that the insert went into a new database.
        EXPECT_EQ(action(app, "addTodo", {{"text", "x"}}), R"({"lastInsertId":1,"rows":[],"rowsAffected":1})");
        EXPECT_TRUE(fs::exists(dir.path() / "data" / "local-data" / c.folder / "app.sqlite")) << c.overlay;
        // Exactly one entry: a database opened under the fallback folder as well would make it
        // two.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data" / "local-data"), fs::directory_iterator()), 1)
            << c.overlay;
    }
}

}  // namespace
}  // namespace quill
