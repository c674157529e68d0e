// Costs of the settings and user-data stores at the sizes that real apps reach: a lookup in a table of 5,000
// settings (target: under 300 ns), and a save of 2,000 user-data entries (target: under 5 ms apart from the disk's
// sync, measured on a memory file system; the same save to the disk is shown beside it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"

namespace {

std::string folder(const std::filesystem::path& base, const char* name) {
    auto path = base / (std::string("windleharbor_bench_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
}

ZUBSettings* settingsOf(int entries) {
    static ZUBSettings* settings = [] {
        engine::setLogToStderr(false);
        engine::FileUtils::shared().setWritablePath(folder("/dev/shm", "settings"));
        return ZUBSettings::sharedZUBSettings();
    }();
    framework::StringTable table;
    for (int i = 0; i < entries; ++i)
        table.emplace(framework::fillPattern("ITEM%d_ICON_FILENAME", i), framework::fillPattern("icon_%d.png", i));
    settings->setTable(std::move(table));
    return settings;
}

void SettingsLookup(benchmark::State& state) {
    auto* settings = settingsOf(5000);
    std::string key = framework::fillPattern("ITEM%d_ICON_FILENAME", 2500);
    for (auto _ : state) benchmark::DoNotOptimize(settings->valueForKey(key));
}
BENCHMARK(SettingsLookup);

void SettingsLookupMissing(benchmark::State& state) {
    auto* settings = settingsOf(5000);
    for (auto _ : state) benchmark::DoNotOptimize(settings->valueForKey("NOT_A_SETTING", "default"));
}
BENCHMARK(SettingsLookupMissing);

class BenchStore : public ZUBUserData {
public:
    explicit BenchStore(std::string path) : path_(std::move(path)) {
        init();
        for (int i = 0; i < 2000; ++i)
            setStringForKey(framework::fillPattern("LEVEL_%d_MARK", i), framework::fillPattern("%d", i * 7));
    }
    std::string dataFilePath() const override { return path_; }

private:
    std::string path_;
};

void UserDataFlush(benchmark::State& state, const char* base) {
    engine::setLogToStderr(false);
    BenchStore store(folder(base, "data") + "user.plist");
    for (auto _ : state)
        if (!store.flush()) state.SkipWithError("flush failed");
}
BENCHMARK_CAPTURE(UserDataFlush, memory, "/dev/shm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserDataFlush, disk, "/var/tmp")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
