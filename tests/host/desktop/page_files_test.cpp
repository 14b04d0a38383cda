// The page-file table: the embedder's perfect hash, compression and script
// hashes, and the lookup, MIME types and fallback rule the page scheme serves by.
#include <gtest/gtest.h>

#include <random>

#include "page_index.h"
#include "platform/page_files.h"

namespace quill {
namespace {

// A table built the way the generated source is: files in slot order.
struct BuiltTable {
    // The files point into packed, and the table refers to files instead of copying them. A copy
    // of this struct would still point into the original, which is why it is built on the heap and
    // handed over by pointer.
    std::vector<std::string> paths;
    std::vector<std::string> packed;
    std::vector<EmbeddedPageFile> files;
    std::vector<PageHashDisplacement> displacements;
    EmbeddedPageFiles table;
};

std::unique_ptr<BuiltTable> build_table(std::vector<std::string> paths, const std::vector<std::string>& contents) {
    auto built = std::make_unique<BuiltTable>();
    built->paths = std::move(paths);
    // All the compressed strings are added before any pointer to them is taken. A later push_back
    // could move the bytes of short strings and leave earlier pointers dangling.
    for (const auto& content : contents) built->packed.push_back(embed::brotli_compress(content).value());
    auto index = embed::build_page_index(built->paths);
    if (!index) return nullptr;
    // Each slot holds the position of its path in the input. Slots 2, 0, 1 would put the third
    // path first, and i fetches the matching path, packed bytes and original size together.
    for (std::size_t i : index->slots) {
        const auto& packed = built->packed[i];
        built->files.push_back({built->paths[i], reinterpret_cast<const unsigned char*>(packed.data()), packed.size(),
                                contents[i].size()});
    }
    built->displacements = index->displacements;
    built->table = {built->files, index->key, built->displacements, {}, {}};
    return built;
}

// Names like the bundler's: a stem, a content hash and an extension.
std::vector<std::string> bundle_like_paths(std::size_t count) {
    // The seed is fixed and the standard defines the output of mt19937. Plain remainders are used
    // instead of a distribution, whose results may differ between libraries, so the names are the
    // same on each run.
    std::mt19937 random(42);
    // 26 + 26 + 10 + 2 = 64 characters, matching the remainder by 64 below.
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    const char* extensions[] = {".js", ".css", ".woff2", ".woff", ".ttf"};
    // These two are there from the start, so a count of 1 also gives two paths.
    std::vector<std::string> paths = {"/index.html", "/config/app.config.json"};
    while (paths.size() < count) {
        std::string hash;
        for (int i = 0; i < 8; ++i) hash.push_back(alphabet[random() % 64]);
        // The running number keeps paths distinct even if two hashes agree; a duplicate would make
        // the index fail.
        paths.push_back("/assets/chunk" + std::to_string(paths.size()) + "-" + hash + extensions[random() % 5]);
    }
    return paths;
}

TEST(PageIndex, FindsEveryPathAndNothingElse) {
    for (std::size_t count : {1u, 2u, 7u, 202u, 1000u}) {
        auto paths = bundle_like_paths(count);
        // With the path as content, a lookup that lands on the wrong file shows up in the
        // decompressed text as well.
        std::vector<std::string> contents(paths.begin(), paths.end());  // content = its own path
        auto built = build_table(paths, contents);
        ASSERT_TRUE(built) << count;
        // This rounds up: 7 paths need (7 + 4) / 5 = 2 pairs, 202 need 41 and 1000 need 200.
        EXPECT_EQ(built->displacements.size(), (count + 4) / 5) << "about five paths per pair";
        for (const auto& path : paths) {
            const auto* file = find_page_file(built->table, path);
            ASSERT_NE(file, nullptr) << path;
            EXPECT_EQ(file->path, path);
            EXPECT_EQ(decompress_page_file(*file).value(), path);
        }
        // A perfect hash sends unknown strings to some slot too, so the lookup must compare the
        // stored path. These near misses differ by one character, by case or by a slash.
        for (std::string unknown : {"/", "", "/index.htm", "/INDEX.HTML", "index.html", "/assets/", "/index.html/"})
            EXPECT_EQ(find_page_file(built->table, unknown), nullptr) << unknown;
    }
}

TEST(PageIndex, IsReproducibleAndRefusesDuplicatesAndEmptyLists) {
    auto paths = bundle_like_paths(202);
    auto first = embed::build_page_index(paths);
    auto second = embed::build_page_index(paths);
    ASSERT_TRUE(first && second);
    // The search for a key must not depend on chance, or the same files would give a different
    // generated table on each build.
    EXPECT_EQ(first->key, second->key);
    EXPECT_EQ(first->slots, second->slots);

    EXPECT_FALSE(embed::build_page_index({}));
    // Equal paths hash alike under every key, so no key could give them separate slots.
    EXPECT_FALSE(embed::build_page_index({"/a.js", "/b.js", "/a.js"}));
}

TEST(PageIndex, EmptyTableFindsNothing) {
    EmbeddedPageFiles empty;
    // With no slots and no displacements there is nothing to take a remainder by, so an empty
    // table has to be handled before the hash is reduced to an index.
    EXPECT_EQ(find_page_file(empty, "/index.html"), nullptr);
    // "/" stands for index.html, which is absent here, so the fallback ends in a 404 too.
    EXPECT_EQ(PageFileServer(empty).answer("/").status, 404);
}

TEST(PageFiles, BrotliRoundTrip) {
    std::string binary;
    // 7919 leaves 239 when divided by 256. As that is odd, each run of 256 steps goes through all
    // byte values, zero included, so the data cannot pass as text or end at a NUL.
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
    const std::string cases[] = {"", "x", std::string(100000, 'a'), "<!doctype html><title>Zelk</title>", binary};
    for (const auto& content : cases) {
        auto packed = embed::brotli_compress(content);
        ASSERT_TRUE(packed);
        EmbeddedPageFile file{"/f", reinterpret_cast<const unsigned char*>(packed->data()), packed->size(), content.size()};
        EXPECT_EQ(decompress_page_file(file).value(), content);
    }
    // Repetitive text shrinks a lot at quality 11.
    EXPECT_LT(embed::brotli_compress(std::string(100000, 'a'))->size(), 100u);
}

TEST(PageFiles, CorruptContentIsAnErrorNotAPage) {
    auto packed = embed::brotli_compress("console.log('hello')").value();
    // The packed bytes are valid, but they decode to 20 bytes and the entry says 5. The recorded
    // size is checked, not just used as a hint.
    EmbeddedPageFile wrong_size{"/a.js", reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), 5};
    EXPECT_FALSE(decompress_page_file(wrong_size));
    std::string garbage = "not brotli at all";
    // Twenty is a plausible size, so the failure has to come from the stream itself.
    EmbeddedPageFile corrupt{"/a.js", reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size(), 20};
    EXPECT_FALSE(decompress_page_file(corrupt));
    // The size is right this time, but half of the stream is gone; a partial result must not be
    // served as the file.
    EmbeddedPageFile truncated{"/a.js", reinterpret_cast<const unsigned char*>(packed.data()), packed.size() / 2, 20};
    EXPECT_FALSE(decompress_page_file(truncated));
}

TEST(PageFiles, ScriptHash) {
    // SHA-256("abc") = ba7816bf 8f01cfea ... f20015ad
    EXPECT_EQ(embed::script_hash("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
    // SHA-256 of nothing.
    EXPECT_EQ(embed::script_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    for (const std::string& content : {std::string(), std::string("abc"), std::string(5000, 'z')}) {
        std::string hash = embed::script_hash(content);
        // Base64 turns the 32 bytes of a SHA-256 into 44 characters. With 8 for the opening quote
        // and sha256- and 1 for the closing quote, that makes 53. 32 is two more than a multiple
        // of three, hence a single = at the end.
        EXPECT_EQ(hash.size(), 53u);
        EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='"));
    }
}

TEST(PageFiles, MimeTypes) {
    // The extension is matched without regard to case, as logo.PNG shows, and is taken from the
    // last segment, so the dot in assets.v2 does not count. Unknown or absent extensions give
    // application/octet-stream.
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-EHJ4TgP8.js", "text/javascript"},
        {"/assets/worker.mjs", "text/javascript"},
        {"/assets/index-DAwZ_TFx.css", "text/css"},
        {"/config/app.config.json", "application/json"},
        {"/assets/inter.woff2", "font/woff2"},
        {"/assets/inter.woff", "font/woff"},
        {"/assets/katex.ttf", "font/ttf"},
        {"/assets/logo.svg", "image/svg+xml"},
        {"/assets/logo.PNG", "image/png"},
        {"/assets/x.wasm", "application/wasm"},
        {"/assets/blob.bin", "application/octet-stream"},
        {"/assets/noextension", "application/octet-stream"},
        {"/assets.v2/noextension", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(page_mime_type(path), type) << path;
}

TEST(PageFiles, RequestRules) {
    const std::string index = "<!doctype html><title>Zelk</title><div id=\"app\"></div>";
    const std::string script = "console.log(1)";
    auto built = build_table({"/index.html", "/assets/index-EHJ4TgP8.js", "/config/app.config.json"},
                             {index, script, "{}"});
    ASSERT_TRUE(built);
    struct Case {
        const char* path;
        int status;
        const char* mime;
        std::string body;
    };
    // An exact match is served first. Otherwise a dot in the last segment marks a missing file and
    // gives 404, while a path without one is a route and gets index.html. The dot in /v1.2/orders
    // sits in a directory, so that is still a route.
    const Case cases[] = {
        {"/index.html", 200, "text/html", index},
        {"/", 200, "text/html", index},
        {"", 200, "text/html", index},
        {"/assets/index-EHJ4TgP8.js", 200, "text/javascript", script},
        {"/config/app.config.json", 200, "application/json", "{}"},
        // Routes of the page: no extension, so index.html.
        {"/todos", 200, "text/html", index},
        {"/customers/42/edit", 200, "text/html", index},
        {"/customers/", 200, "text/html", index},
        {"/v1.2/orders", 200, "text/html", index},
        // Missing files: 404.
        {"/assets/missing-abc.js", 404, "text/plain", "Not Found"},
        {"/favicon.ico", 404, "text/plain", "Not Found"},
        {"/index.html.map", 404, "text/plain", "Not Found"},
    };
    PageFileServer server(built->table);
    for (const auto& c : cases) {
        PageReply reply = server.answer(c.path);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.mime, c.mime) << c.path;
        // The body is held by pointer, so the text is compared here; the tests further down
        // compare the pointers themselves.
        EXPECT_EQ(*reply.body, c.body) << c.path;
    }
}

TEST(PageFiles, StartPathsAreTheFilesIndexHtmlNames) {
    struct Case {
        const char* name;
        const char* html;
        std::vector<std::string> paths;
    };
    // The paths come out in the order of the page, rewritten to start with a slash as in the
    // table, so ./assets/index-A.js becomes /assets/index-A.js. The attribute name must stand by
    // itself: data-src and xsrc merely end in src. A value without a closing quote yields nothing,
    // but paths found before it are kept.
    const Case cases[] = {
        {"as the page build writes it",
         R"(<script type="module" crossorigin src="./assets/index-A.js"></script>)"
         R"(<link rel="stylesheet" crossorigin href="./assets/index-B.css">)"
         R"(<link rel="modulepreload" crossorigin href="./assets/bridge-C.js">)",
         {"/assets/index-A.js", "/assets/index-B.css", "/assets/bridge-C.js"}},
        {"root-relative and bare relative", R"(<script src="/a.js"></script><img src="b.png">)", {"/a.js", "/b.png"}},
        {"named twice, listed once", R"(<script src="./a.js"></script><link rel="modulepreload" href="./a.js">)", {"/a.js"}},
        {"other origins, anchors, data and parents left out",
         R"(<a href="https://example.org/x.js"></a><a href="//cdn/x.js"></a><a href="#top"></a>)"
         R"(<img src="data:image/png;base64,AA"><script src="../up.js"></script><a href=""></a>)",
         {}},
        {"an attribute name inside text is no attribute", R"(<p>data-src="./x.js" and xsrc="./y.js"</p>)", {}},
        {"an unclosed value ends the scan", R"(<script src="./a.js"></script><script src="./b.js)", {"/a.js"}},
    };
    for (const auto& c : cases) EXPECT_EQ(page_start_paths(c.html), c.paths) << c.name;
}

TEST(PageFiles, StartFilesAreDecodedOnceAndKeptOthersAreNot) {
    const std::string index = R"(<script type="module" src="./assets/entry.js"></script><link rel="stylesheet" href="./assets/page.css">)";
    // lazy.js and missing.js are in the table, but index.html does not name them, so they are not
    // start files.
    auto built = build_table({"/index.html", "/assets/entry.js", "/assets/page.css", "/assets/lazy.js", "/assets/missing.js"},
                             {index, "entry()", "body{}", "lazy()", "x"});
    ASSERT_TRUE(built);
    PageFileServer server(built->table);
    // Ahead of any request: index.html, then each file it names, then nothing more.
    int prepared = 0;
    while (server.prepare_next()) ++prepared;
    // One for index.html and two for the files it names. The call returns false once nothing is
    // left to prepare, which ends the loop.
    EXPECT_EQ(prepared, 3);

    auto entry = server.answer("/assets/entry.js");
    EXPECT_EQ(*entry.body, "entry()");
    // This compares pointers, not text: equal pointers mean that both replies share one decoded
    // copy.
    EXPECT_EQ(server.answer("/assets/entry.js").body, entry.body) << "the same kept bytes, not decoded again";
    EXPECT_EQ(server.answer("/").body, server.answer("/index.html").body);
    // A route falls back to the same kept index.html, so it costs no further decoding.
    EXPECT_EQ(server.answer("/orders/42").body, server.answer("/index.html").body);
    // The first reply stays alive during the second request. Were it released, the new body could
    // land at the same address and the pointers would compare equal by accident.
    auto lazy = server.answer("/assets/lazy.js");
    EXPECT_EQ(*lazy.body, "lazy()");
    EXPECT_NE(server.answer("/assets/lazy.js").body, lazy.body) << "decoded for each request, not kept";
}

TEST(PageFiles, AFirstRequestBeforeAnyPreparingGivesTheSameAnswers) {
    const std::string index = R"(<script type="module" src="./assets/entry.js"></script>)";
    auto built = build_table({"/index.html", "/assets/entry.js"}, {index, "entry()"});
    ASSERT_TRUE(built);
    PageFileServer server(built->table);
    // The script asked for before index.html: decoded, but not known as a start file yet.
    EXPECT_EQ(*server.answer("/assets/entry.js").body, "entry()");
    // Answering with index.html also reads which files it names, so from here on entry.js counts
    // as a start file.
    EXPECT_EQ(*server.answer("/").body, index);
    auto entry = server.answer("/assets/entry.js");
    // The request just before decoded entry.js again and kept it, so this one returns the same
    // pointer.
    EXPECT_EQ(server.answer("/assets/entry.js").body, entry.body);
    // Requests and preparation share the same store: both start files are already kept, so there
    // is nothing left to prepare.
    EXPECT_FALSE(server.prepare_next());
}

TEST(PageFiles, ACorruptFileIsAServerErrorEachTime) {
    std::string garbage = "not brotli at all";
    EmbeddedPageFile file{"/index.html", reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size(), 20};
    auto built = build_table({"/index.html"}, {"x"});
    ASSERT_TRUE(built);
    // The index is built from valid content first and the entry swapped afterwards. With a single
    // path, slot 0 is the only one, and the table sees the change because it refers to this
    // vector.
    built->files[0] = file;
    PageFileServer server(built->table);
    // A file that cannot be decoded ends the preparation with false, so a loop like the one above
    // does not spin on it.
    EXPECT_FALSE(server.prepare_next());
    // The second round shows that a failure is not stored as a usable body. The path exists in the
    // table, so the status is 500 and not 404.
    for (int i = 0; i < 2; ++i) {
        auto reply = server.answer("/");
        EXPECT_EQ(reply.status, 500);
        EXPECT_EQ(*reply.body, "corrupt embedded page file /index.html");
    }
}

}  // namespace
}  // namespace quill
