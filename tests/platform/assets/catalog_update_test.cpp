// Update check and download against a real content server on loopback: the game ships
// version 1, the server has version 2 with a changed and a new asset.
#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/catalog/asset_catalog.h"
#include "tests/platform/assets/catalog_fixture.h"
#include "tools/content_server/content_server.h"

namespace platform {
namespace {

using namespace testing_support;
using ardenfall_tools::ContentServer;

// Takes an AssetCatalog through finding, installing and downloading a newer catalog from a server
// on loopback, and checks both its answers and the files it leaves under cache. The download tests
// go through open(), then update(), then downloadDependencies() and loadAsset(), because the new
// catalog must be installed before its changed files can be asked for. Work that depends on the
// server finishes later, so the tests pump() it before they read the outcome. Where no update can
// be installed, the shipped version has to stay in use.
constexpr const char* kArcher = "Assets/Resources_moved/units/Archer.template";
// Only version 2 has this asset, so unlike the archer it has no shipped copy to fall back on while
// its download is missing.
constexpr const char* kBoss = "Assets/Resources_moved/levels/Boss.template";

// Members are destroyed in reverse order, so the server goes before the content folder it serves
// from.
class CatalogUpdateTest : public testing::Test {
protected:
    // Both versions are staged from their own source folder into their own output: v1 into
    // shipped, which the game opens, and v2 into server. The version 2 edits must come before its
    // stage() call, because v2 keeps the sizes and hashes the tests compare with. The archer is
    // padded to a little over 200,000 bytes so that a download can be cut off in the middle.
    void SetUp() override {
        content.writeAssets("v1");
        v1 = content.stage("v1", "shipped");
        content.writeAssets("v2");
        // A bigger archer (in the units bundle) and a new level.
        writeFile(content.root() / "v2/templates/units/Archer.template",
                  R"({"name": "Archer", "arrows": ")" + std::string(200000, 'x') + R"("})");
        writeFile(content.root() / "v2/templates/levels/Boss.template", R"({"name": "Boss"})");
        v2 = content.stage("v2", "server");
        server = std::make_unique<ContentServer>(ContentServer::Options{(content.root() / "server").string()});
        ASSERT_TRUE(server->start());
    }

    std::unique_ptr<AssetCatalog> open(int timeoutMs = 5000) {
        CatalogSettings s = content.settings("shipped");
        s.contentServer = server->url();
        s.timeoutMs = timeoutMs;
        return std::make_unique<AssetCatalog>(s);
    }

    // Check and install version 2; returns its changed keys.
    std::vector<std::string> update(AssetCatalog& catalog) {
        // The check only reports which catalogs have a newer version; updateCatalogs() does the
        // installing. The id ardenfall names the whole catalog, while the keys returned here name
        // the changed bundles, such as levels and units.
        auto check = catalog.checkForCatalogUpdates();
        EXPECT_TRUE(pump(*check));
        EXPECT_TRUE(check->succeeded()) << check->error();
        EXPECT_EQ(check->result(), (std::vector<std::string>{"ardenfall"}));
        auto updated = catalog.updateCatalogs(check->result());
        EXPECT_TRUE(pump(*updated));
        EXPECT_TRUE(updated->succeeded()) << updated->error();
        // An empty result is turned into an empty key list, so a failed update shows up as failed
        // expectations in the caller and not as an out-of-range read.
        return updated->result().empty() ? std::vector<std::string>{} : updated->result()[0].keys;
    }

    TempContent content;
    CatalogData v1, v2;
    std::unique_ptr<ContentServer> server;
};

// With no server set there is nothing to wait for, so the check must already be done, without
// pumping, and counts as a success with an empty list.
TEST_F(CatalogUpdateTest, NoServerSettingMeansNoUpdates) {
    AssetCatalog catalog(content.settings("shipped"));
    auto check = catalog.checkForCatalogUpdates();
    EXPECT_TRUE(check->isDone());
    EXPECT_TRUE(check->succeeded());
    EXPECT_TRUE(check->result().empty());
}

TEST_F(CatalogUpdateTest, SameVersionOnTheServerMeansNoUpdates) {
    // A second server offers the very folder the game ships with, so both sides hold the same
    // version.
    ContentServer same(ContentServer::Options{(content.root() / "shipped").string()});
    ASSERT_TRUE(same.start());
    CatalogSettings s = content.settings("shipped");
    s.contentServer = same.url();
    AssetCatalog catalog(s);
    auto check = catalog.checkForCatalogUpdates();
    ASSERT_TRUE(pump(*check));
    EXPECT_TRUE(check->succeeded()) << check->error();
    EXPECT_TRUE(check->result().empty());
}

TEST_F(CatalogUpdateTest, UpdateThenDownloadWithProgressAndLoadTheNewContent) {
    auto catalog = open();
    const std::vector<std::string> keys = update(*catalog);
    EXPECT_EQ(keys, (std::vector<std::string>{"levels", "units"}));
    EXPECT_EQ(catalog->data().version, v2.version);
    EXPECT_TRUE(fs::exists(content.root() / "cache/catalog.json"));

    auto size = catalog->getDownloadSize(keys);
    ASSERT_TRUE(pump(*size));
    // The keys name whole bundles, but only the two files that differ from the shipped ones count.
    // The miner is in the units bundle too and adds nothing, since its shipped copy is still good.
    const std::int64_t expected = v2.find(kArcher)->size + v2.find(kBoss)->size;
    EXPECT_EQ(size->result(), expected);

    // Not yet downloaded: the new level cannot load, the unchanged templates still can.
    auto early = catalog->loadAsset(kBoss);
    ASSERT_TRUE(pump(*early));
    EXPECT_FALSE(early->succeeded());
    auto unchanged = catalog->loadAsset("Assets/Resources_moved/units/Miner.template");
    ASSERT_TRUE(pump(*unchanged));
    EXPECT_TRUE(unchanged->succeeded()) << unchanged->error();

    auto download = catalog->downloadDependencies(keys, MergeMode::Union);
    EXPECT_EQ(download->totalBytes(), expected);
    float last = 0;
    bool monotonic = true;
    // Drained by hand instead of with pump(), so that progress can be sampled between steps. Equal
    // samples are allowed; a fall, or a value above 1, is not.
    while (!download->isDone()) {
        const float p = download->progress();
        monotonic = monotonic && p >= last && p <= 1;
        last = p;
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(monotonic);
    ASSERT_TRUE(download->succeeded()) << download->error();
    EXPECT_FLOAT_EQ(download->progress(), 1);

    auto after = catalog->getDownloadSize(keys);
    EXPECT_EQ(after->result(), 0);
    auto boss = catalog->loadAsset(kBoss);
    ASSERT_TRUE(pump(*boss));
    ASSERT_TRUE(boss->succeeded()) << boss->error();
    unchanged->release();
    auto archer = catalog->loadAsset(kArcher);
    ASSERT_TRUE(pump(*archer));
    // Only the version 2 archer has arrows, so this tells the downloaded file from the shipped
    // one.
    EXPECT_TRUE((*archer->result()->get<nlohmann::json>()).contains("arrows"));

    // A restart keeps the installed catalog and the downloaded files.
    catalog.reset();
    // The first catalog is gone and no new check is made, so version 2 can only come from what was
    // saved under cache.
    auto restarted = open();
    EXPECT_EQ(restarted->data().version, v2.version);
    EXPECT_EQ(restarted->getDownloadSize(keys)->result(), 0);
}

TEST_F(CatalogUpdateTest, FileWithTheWrongHashIsDiscardedAndReported) {
    // The file is replaced after staging, so the server's catalog still carries the hash of the
    // real one and the download cannot match it.
    writeFile(content.root() / "server/templates/levels/Boss.template", R"({"name": "Imposter"})");
    auto catalog = open();
    const auto keys = update(*catalog);
    auto download = catalog->downloadDependencies({"levels"});
    ASSERT_TRUE(pump(*download));
    EXPECT_FALSE(download->succeeded());
    EXPECT_NE(download->error().find(kBoss), std::string::npos) << download->error();
    EXPECT_NE(download->error().find("hash"), std::string::npos) << download->error();
    // Finished files are stored under their hash and unfinished ones as the hash plus .part.
    // Neither may remain, or the bad bytes could be used or resumed later.
    EXPECT_FALSE(fs::exists(content.root() / "cache/files" / v2.find(kBoss)->hash));
    EXPECT_FALSE(fs::exists(content.root() / "cache/partial" / (v2.find(kBoss)->hash + ".part")));
    auto boss = catalog->loadAsset(kBoss);
    ASSERT_TRUE(pump(*boss));
    EXPECT_FALSE(boss->succeeded());
}

TEST_F(CatalogUpdateTest, InterruptedDownloadIsNeverUsedAndResumes) {
    auto catalog = open();
    const auto keys = update(*catalog);
    // Set only after update(), so that the limit cuts the asset download and not the fetch of the
    // catalog.
    server->setDropAfterBytes(50000);
    auto first = catalog->downloadDependencies({"units"});
    ASSERT_TRUE(pump(*first));
    EXPECT_FALSE(first->succeeded());
    const std::string hash = v2.find(kArcher)->hash;
    EXPECT_FALSE(fs::exists(content.root() / "cache/files" / hash));
    const auto partial = content.root() / "cache/partial" / (hash + ".part");
    ASSERT_TRUE(fs::exists(partial));
    // The partial file must hold some bytes but not all of them; an empty one would leave nothing
    // to resume from.
    EXPECT_GT(fs::file_size(partial), 0u);
    EXPECT_LT(fs::file_size(partial), static_cast<std::uintmax_t>(v2.find(kArcher)->size));
    // Half a file is never read: until the new archer is complete the shipped one plays.
    auto stillOld = catalog->loadAsset(kArcher);
    ASSERT_TRUE(pump(*stillOld));
    ASSERT_TRUE(stillOld->succeeded()) << stillOld->error();
    EXPECT_FALSE(stillOld->result()->get<nlohmann::json>()->contains("arrows"));
    // Given back here so that no handle to the old archer is still held when the same address is
    // loaded after the download.
    stillOld->release();

    // Each retry continues where the last one stopped.
    for (int attempt = 0; attempt < 8 && !fs::exists(content.root() / "cache/files" / hash); ++attempt) {
        auto again = catalog->downloadDependencies({"units"});
        ASSERT_TRUE(pump(*again));
    }
    EXPECT_TRUE(fs::exists(content.root() / "cache/files" / hash)) << "resumed downloads should finish the file";
    server->setDropAfterBytes(-1);
    auto last = catalog->downloadDependencies({"units"});
    ASSERT_TRUE(pump(*last));
    EXPECT_TRUE(last->succeeded()) << last->error();
    auto archer = catalog->loadAsset(kArcher);
    ASSERT_TRUE(pump(*archer));
    EXPECT_TRUE(archer->succeeded()) << archer->error();
}

TEST_F(CatalogUpdateTest, ServerDownOrSlowFailsWithinTheTimeOutAndKeepsTheShippedCatalog) {
    // The port is read before the server stops, so the first half connects to an address where
    // nothing is listening any more.
    const int port = server->port();
    server->stop();
    {
        // The inner scope closes this catalog before a second one is opened on the same content.
        CatalogSettings s = content.settings("shipped");
        s.contentServer = "http://127.0.0.1:" + std::to_string(port);
        s.timeoutMs = 500;
        AssetCatalog catalog(s);
        auto check = catalog.checkForCatalogUpdates();
        ASSERT_TRUE(pump(*check));
        EXPECT_FALSE(check->succeeded());
        EXPECT_EQ(catalog.data().version, v1.version);
    }
    ContentServer slow(ContentServer::Options{(content.root() / "server").string(), "127.0.0.1", 0, 1500});
    ASSERT_TRUE(slow.start());
    CatalogSettings s = content.settings("shipped");
    s.contentServer = slow.url();
    s.timeoutMs = 300;
    AssetCatalog catalog(s);
    // The clock starts before the call, so time spent blocking inside the check counts too. The
    // limit of 2500 ms leaves a busy machine over two seconds beyond the 300 ms time-out.
    const auto started = std::chrono::steady_clock::now();
    auto check = catalog.checkForCatalogUpdates();
    ASSERT_TRUE(pump(*check));
    EXPECT_FALSE(check->succeeded());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_EQ(catalog.data().version, v1.version);
    auto load = catalog.loadAsset(kArcher);
    ASSERT_TRUE(pump(*load));
    EXPECT_TRUE(load->succeeded());
}

TEST_F(CatalogUpdateTest, DamagedServerCatalogIsRejected) {
    // The entry's file path climbs out of the content folder with its .. parts. The whole catalog
    // has to be refused, with an error that names catalog.json.
    writeFile(content.root() / "server/catalog.json", R"({"id": "ardenfall", "entries": [{"address": "x", "file": "../../etc/passwd"}]})");
    auto catalog = open();
    auto check = catalog->checkForCatalogUpdates();
    ASSERT_TRUE(pump(*check));
    EXPECT_FALSE(check->succeeded());
    EXPECT_NE(check->error().find("catalog.json"), std::string::npos) << check->error();
    EXPECT_EQ(catalog->data().version, v1.version);
    // The id is a real one, but the check was refused, so asking for the update by hand must not
    // succeed either.
    auto none = catalog->updateCatalogs({"ardenfall"});
    EXPECT_FALSE(none->succeeded());
}

}  // namespace
}  // namespace platform
