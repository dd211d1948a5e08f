// A receipt report over a month folder of 1,000 log lists of 20 lines, beside
// reading the same files' bytes: how much listing, sorting, decoding and
// writing the rows cost on top of the disk reads the report cannot avoid.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "../tests/CalculationFiles.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "reportpage/ReportPage.h"
#include "tables/TableFile.h"
#include "workbench/Workbench.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kLines = 20;

// The folder is made once per run and removed when the program ends.
class MonthFolder {
public:
    MonthFolder() {
        std::string pattern = (fs::temp_directory_path() / "csb-report-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_root = pattern;
        fs::create_directories(files());
        for (int i = 0; i < kFiles; ++i) {
            const std::string n = csb::ToText(i + 1);
            csb::Grid list =
                csb::test::LogListDocument({"=" + n + "支", "=" + csb::ToText((i + 1) * 0.0123) + "立方",
                                            "=" + n + "00元", "-码费" + n + "元", "=" + n + "99元"},
                                           "客户" + n);
            // Twenty lines, as a lot is: the first line's texts again.
            for (int line = 1; line < kLines; ++line) {
                list.insertRow(1);
                for (int column = 0; column < list.columnCount(); ++column)
                    list.setText(1, column, list.text(2, column));
            }
            if (!csb::TableFile::Save(list, (files() / ("客户" + n + ".Kv")).string())) std::abort();
        }
        // The thousand new files are written out before anything is timed:
        // reads while the system is still writing them back would cost the
        // first case measured more than the others.
        ::sync();
    }
    ~MonthFolder() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path files() const { return m_root / "十二月"; }
    fs::path settings() const { return m_root / "ule.dll"; }

private:
    fs::path m_root;
};

const MonthFolder& Folder() {
    static const MonthFolder folder;
    return folder;
}

void BM_ReceiptReport1000(benchmark::State& state) {
    const MonthFolder& folder = Folder();
    csb::SettingsStore store(folder.settings());
    csb::ScriptedDesktop desktop;
    csb::Workbench bench(store, desktop);
    bench.start(1);
    for (auto _ : state) {
        bench.reportPage().clearData();
        desktop.folderAnswers.push_back(folder.files().string());
        if (!bench.reportPage().receiptReport()) state.SkipWithError("report failed");
        benchmark::DoNotOptimize(bench.reportGrid.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReceiptReport1000)->Unit(benchmark::kMillisecond);

// Only the bytes of the same files, read whole in folder order.
void BM_ReceiptReport1000_Baseline(benchmark::State& state) {
    const MonthFolder& folder = Folder();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& entry : fs::directory_iterator(folder.files())) {
            std::string bytes;
            if (!csb::ReadFileBytes(entry.path().string(), std::size_t{1} << 20, bytes)) {
                state.SkipWithError("read failed");
            }
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReceiptReport1000_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
