// Commands on lanes: a call that waits holds only the calls of its own lane,
// and the calls of one lane keep the order the page made them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "app/command_lanes.h"
#include "app/dispatch.h"
#include "host/services/net_fixtures.h"
#include "services/service_cache.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The answers of calls, by label, as they arrive from the lanes.
class Answers {
public:
    // The callback holds a bare `this`, so this object must outlive every call that was given a
    // slot. The label is copied and may be a temporary.
    std::function<void(CommandAnswer)> slot(const std::string& label) {
        return [this, label](CommandAnswer answer) {
            std::lock_guard guard(lock_);
            // emplace keeps the first answer if a label is answered twice, while order_ would list
            // the label both times.
            answers_.emplace(label, std::move(answer));
            order_.push_back(label);
            changed_.notify_all();
        };
    }
    // True once every label has its answer; false after 20 s.
    bool wait_for(const std::vector<std::string>& labels) {
        std::unique_lock guard(lock_);
        // The condition is tested before the first sleep, so answers that came in earlier count,
        // and a wake-up for some other label goes back to waiting.
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] {
            return std::all_of(labels.begin(), labels.end(), [&](const auto& l) { return answers_.contains(l); });
        });
    }
    bool has(const std::string& label) {
        std::lock_guard guard(lock_);
        return answers_.contains(label);
    }
    std::string text(const std::string& label) {
        std::lock_guard guard(lock_);
        // Throws for a label without an answer, so wait for the label first.
        auto& answer = answers_.at(label);
        return answer ? *answer : "error: " + answer.error();
    }
    std::vector<std::string> order() {
        std::lock_guard guard(lock_);
        return order_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::string, CommandAnswer> answers_;
    std::vector<std::string> order_;
};

// Without a cacheKey the service id, method and URL make up the cache key. The body is sent with
// GETs too.
json service_args(const std::string& service, const std::string& method, const std::string& url) {
    return {{"request", {{"serviceId", service}, {"method", method}, {"url", url}, {"body", "{}"}}}};
}

class Lanes : public ::testing::Test {
protected:
    // A failed ASSERT leaves this helper only; the test that called it goes on.
    void send(const std::string& label, const std::string& name, json args) {
        CommandCall call{name, std::move(args), answers.slot(label)};
        ASSERT_TRUE(lanes.dispatch(call, app)) << name;
    }

    test::ProxyEnv env;
    test::TempDir dir;
    // The data folder is a subfolder of the temporary one, which is where the tests look for the
    // service cache.
    test::FakeApp app{dir.path() / "data", dir.path() / "no-executable"};
    Answers answers;
    CommandLanes lanes;  // last: its calls use everything above
};

// One service that did not answer held every other command for as long as it
// waited (up to 30 s), the to-do list and the page's log with it.
TEST_F(Lanes, AServiceThatWaitsHoldsNoOtherCommand) {
    // The reply is held back until release() below. Its content-length of 4 is the length of [42].
    test::RawServer slow([&](int fd, const test::HttpExchange&) {
        slow.hold();
        test::RawServer::send_all(fd, "HTTP/1.1 200 OK\r\ncontent-length: 4\r\nconnection: close\r\n\r\n[42]");
    });
    test::LoopbackServer fast([](const test::HttpExchange&) { return test::HttpReply{200, "[7]", {}}; });

    // Sent first, so that the calls after it are made while this one waits.
    send("slow service", "request_service", service_args("slow", "GET", slow.url("/orders")));
    const auto sent = Clock::now();
    send("to-do", "run_app_action", {{"actionId", "addTodo"}, {"params", {{"text", "buy milk"}}}});
    send("log", "run_app_action", {{"actionId", "log"}, {"params", {{"message", "step"}}}});
    // Shares the "runtime-files" lane with the read after it, so the read must find the text
    // written here. The added to-do and the list rely on "local-store" in the same way.
    send("write", "write_runtime_config_text", {{"relativePath", "screens/a.json"}, {"contents", "{}"}});
    send("read", "read_runtime_config_text", {{"relativePath", "screens/a.json"}});
    send("to-do list", "query_resource", {{"resourceId", "todos"}});
    // Another service id gives another lane, "service:fast" beside "service:slow".
    send("other service", "request_service", service_args("fast", "GET", fast.url("/items")));
    send("overlay", "embedded_config_overlay", json::object());

    // "write" is not waited for: the read behind it on the same lane cannot show {} unless the
    // write has run.
    ASSERT_TRUE(answers.wait_for({"to-do", "log", "read", "to-do list", "other service", "overlay"}));
    auto took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    // Has to be checked before release(), after which the slow answer may arrive at any moment.
    EXPECT_FALSE(answers.has("slow service")) << "the slow service still waits";
    EXPECT_EQ(answers.text("to-do"), R"({"lastInsertId":1,"rows":[],"rowsAffected":1})");
    EXPECT_EQ(answers.text("log"), R"({"lastInsertId":null,"rows":[],"rowsAffected":1})");
    EXPECT_EQ(answers.text("read"), "\"{}\"");
    EXPECT_EQ(answers.text("to-do list"), R"([{"id":1,"isDone":false,"text":"buy milk"}])");
    EXPECT_EQ(answers.text("other service"), R"({"status":200,"ok":true,"body":"[7]","fromCache":false})");
    EXPECT_EQ(answers.text("overlay"), "null");
    // The time is only recorded; no limit is asserted, so a slow machine does not fail the test.
    RecordProperty("others_answered_ms", std::to_string(took));

    slow.release();
    ASSERT_TRUE(answers.wait_for({"slow service"}));
    EXPECT_EQ(answers.text("slow service"), R"({"status":200,"ok":true,"body":"[42]","fromCache":false})");
}

// A service's cache is written by its GETs and emptied by its other methods:
// a POST sent after a GET that waits must not overtake it, or the GET's entry
// would outlive the POST that was meant to remove it.
TEST_F(Lanes, OneServiceAndTheToDoListKeepTheirOrder) {
    test::RawServer server([&](int fd, const test::HttpExchange& request) {
        // Only the GET is held. A POST that overtook it would be answered at once, and the check
        // on "post" below would catch that.
        if (request.method == "GET") server.hold();
        test::RawServer::send_all(fd, "HTTP/1.1 200 OK\r\ncontent-length: 2\r\nconnection: close\r\n\r\n[]");
    });
    send("get", "request_service", service_args("orders", "GET", server.url("/orders")));
    send("post", "request_service", service_args("orders", "POST", server.url("/orders")));
    for (int i = 0; i < 20; ++i)
        send("add " + std::to_string(i), "run_app_action", {{"actionId", "addTodo"}, {"params", {{"text", "t" + std::to_string(i)}}}});
    send("list", "query_resource", {{"resourceId", "todos"}});

    // The list was sent after the twenty additions on their lane, so its answer means they are
    // done, with the GET still held.
    ASSERT_TRUE(answers.wait_for({"list"}));
    EXPECT_FALSE(answers.has("post")) << "the POST waits behind the GET of its service";
    json expected = json::array();
    // Ids start at 1 and texts at t0, so the last pair is id 20 with t19. An addition run out of
    // turn would pair an id with the wrong text.
    for (int i = 0; i < 20; ++i) expected.push_back({{"id", i + 1}, {"isDone", false}, {"text", "t" + std::to_string(i)}});
    EXPECT_EQ(answers.text("list"), expected.dump());

    server.release();
    ASSERT_TRUE(answers.wait_for({"get", "post"}));
    auto order = answers.order();
    // Compares positions in the order of arrival; both labels are present, as the wait above made
    // sure.
    EXPECT_LT(std::find(order.begin(), order.end(), "get"), std::find(order.begin(), order.end(), "post"));
    // Cache writes land after the answer, so a look at the folder before this could come too
    // early.
    wait_for_service_cache_writes();
    // The GET stored an entry here and the POST then removed the service's cache; in the opposite
    // order the entry would remain.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "service-cache" / "orders"));
}

TEST(CommandLane, ByCommandAndService) {
    struct Case {
        const char* name;
        json args;
        std::string lane;
    };
    // The service id is taken from the object form or from the first array element. An id that is
    // missing or not a string gives "service:_", so a malformed request still has a lane on which
    // its error can be answered.
    const Case cases[] = {
        {"request_service", service_args("orders", "GET", "http://h/"), "service:orders"},
        {"request_service", {{"request", json::array({"orders", "GET", "http://h/", nullptr, nullptr, nullptr})}},
         "service:orders"},
        // Ids that share a cache folder share a lane.
        {"request_service", service_args("a/b", "GET", "http://h/"), "service:a_b"},
        {"request_service", service_args("a_b", "GET", "http://h/"), "service:a_b"},
        {"request_service", {{"request", {{"serviceId", 5}}}}, "service:_"},
        {"request_service", json::object(), "service:_"},
        {"run_app_action", {{"actionId", "log"}}, "local-store"},
        {"query_resource", {{"resourceId", "todos"}}, "local-store"},
        {"read_runtime_config_text", json::object(), "runtime-files"},
        {"write_runtime_config_binary", json::object(), "runtime-files"},
        {"clear_runtime_config_cache", json::object(), "runtime-files"},
        {"exit_app", json::object(), "host"},
        {"read_active_config_id", json::object(), "host"},
    };
    for (const auto& c : cases) {
        // The callback stays empty because command_lane only names the lane and runs nothing; the
        // URLs are not contacted.
        CommandCall call{c.name, c.args, {}};
        EXPECT_EQ(command_lane(call), c.lane) << c.name << " " << c.args.dump();
    }
    // A bytes payload has no `request` to look into and ends up on the same lane as a missing id.
    CommandCall bytes{"request_service", std::vector<std::uint8_t>{1, 2}, {}};
    EXPECT_EQ(command_lane(bytes), "service:_");
}

TEST_F(Lanes, AfterStopCallsAreRefusedAndOtherNamesAreNotTaken) {
    CommandCall unknown{"plugin:x|y", json::object(), answers.slot("unknown")};
    // A refused name leaves its callback uncalled, which the last line of the test confirms; the
    // caller still has to deal with the call.
    EXPECT_FALSE(lanes.dispatch(unknown, app));
    send("before", "read_active_config_id", json::object());
    // Waited for, so that this call is answered before stop() and the outcome does not depend on
    // timing.
    ASSERT_TRUE(answers.wait_for({"before"}));
    lanes.stop();
    // send expects dispatch to return true even now: a known command is still taken after stop(),
    // but answered with an error.
    send("after", "read_active_config_id", json::object());
    // Checked without waiting, so the refusal has to be given inside dispatch itself and not later
    // from a lane.
    ASSERT_TRUE(answers.has("after"));
    EXPECT_EQ(answers.text("after"), "error: the application is closing");
    EXPECT_FALSE(answers.has("unknown"));
}

}  // namespace
}  // namespace quill
