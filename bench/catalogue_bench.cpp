// Catalogue join: the indexed join beside the plain ordered comparison, in one run.
#include "BenchSupport.h"
#include "PlainJoin.h"

#include "catalogue/Assembly.h"
#include "catalogue/Readers.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct JoinInput {
    std::vector<std::string> entries, lines;
};

JoinInput Synthetic(int entryCount, int lineCount) {
    JoinInput input;
    for (int i = 0; i < entryCount; ++i)
        input.entries.push_back("itm_item_" + std::to_string(i) + " ");
    for (int i = 0; i < lineCount; ++i) {
        int item = (i / 2) % entryCount;
        input.lines.push_back("\nitm_item_" + std::to_string(item) + (i % 2 ? "_pl" : "") +
                              "|名字 " + std::to_string(i));
    }
    return input;
}

// As a load of that many items joins them: each entry, and the odd line the scan keeps of its two.
JoinInput AsScanned(int count) {
    JoinInput input;
    for (int i = 0; i < count; ++i) {
        input.entries.push_back("itm_item_" + std::to_string(i) + " ");
        input.lines.push_back("\nitm_item_" + std::to_string(i) + "|名字 " + std::to_string(i));
    }
    return input;
}

JoinInput LargestModule() {
    const std::string module = bench_support::GameDataFolder() + "/Modules/Large/";
    JoinInput input;
    if (!std::filesystem::exists(module))
        return input;
    input.entries = catalogue::SelectIdentifierEntries(
        catalogue::ReadTextLines(module + "item_kinds1.txt").Lines, true);
    // Its tables end lines in LF alone, so the scan yields nothing; split them at LF instead to
    // time a join of the module's real size.
    auto bytes = platform::ReadWholeFile(module + "languages/cns/item_kinds.csv");
    for (const std::string_view line :
         catalogue::SplitTextLines({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        input.lines.emplace_back(line);
    return input;
}

const JoinInput& Input(int which) {
    static JoinInput synthetic = Synthetic(20000, 40000);
    static JoinInput large = LargestModule();
    static JoinInput sample = Synthetic(2000, 4000);
    if (which == 3) {
        static JoinInput scanned = AsScanned(620000);
        return scanned;
    }
    return which == 0 ? synthetic : which == 1 ? large : sample;
}

void BM_IndexedJoin(benchmark::State& state) {
    const auto& input = Input(int(state.range(0)));
    const std::vector<std::string_view> lines(input.lines.begin(), input.lines.end());
    for (auto _ : state) {
        platform::TStringList catalogue(input.entries);
        catalogue::JoinNames(catalogue, lines);
        benchmark::DoNotOptimize(catalogue.Count());
    }
    state.counters["entries"] = double(input.entries.size());
    state.counters["lines"] = double(input.lines.size());
}

void BM_PlainJoin(benchmark::State& state) {
    const auto& input = Input(int(state.range(0)));
    for (auto _ : state) {
        auto entries = input.entries;
        PlainJoin(entries, input.lines);
        benchmark::DoNotOptimize(entries.size());
    }
    state.counters["entries"] = double(input.entries.size());
    state.counters["lines"] = double(input.lines.size());
}

} // namespace

// 0: synthetic 20,000 entries x 40,000 lines; 1: the largest real module; 2: a 1/10 sample;
// 3: 620,000 entries and their lines, as the largest load joins them.
BENCHMARK(BM_IndexedJoin)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJoin)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// The full synthetic case once: about ten seconds on its own.
BENCHMARK(BM_PlainJoin)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
std::string SyntheticTable() {
    return bench_support::SyntheticNameTable(20000);
}

void BM_DecodeNameTable(benchmark::State& state) {
    static const std::string bytes = SyntheticTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue::DecodeNameTable(bytes).Text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ScanItemNameLines(benchmark::State& state) {
    static const auto table = catalogue::DecodeNameTable(SyntheticTable());
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue::ScanItemNameLines(table).size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(table.Text.size()));
}
} // namespace

// Reading the synthetic module's 40,000-line name table.
BENCHMARK(BM_DecodeNameTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanItemNameLines)->Unit(benchmark::kMillisecond);

namespace {
// The whole assembly for the largest real module, files read each time.
void BM_BuildCatalogues_LargestModule(benchmark::State& state) {
    const std::string game = bench_support::GameDataFolder() + "/";
    if (!std::filesystem::exists(game + "Modules/Large")) {
        state.SkipWithError("no game data");
        return;
    }
    for (auto _ : state) {
        platform::TStringList items, modifiers, working;
        catalogue::BuildCatalogues(game, game + "Savegames/Large/sg00.sav",
                                   {items, modifiers, working});
        benchmark::DoNotOptimize(items.Count());
    }
}
} // namespace
BENCHMARK(BM_BuildCatalogues_LargestModule)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
