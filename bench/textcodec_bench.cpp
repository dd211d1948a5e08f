// Converting the cell texts of a saved log list between UTF-8 and GBK, one
// call a cell as the table file does: headers, numbers, totals, names, the
// font face and empty cells, in the proportions a list of 200 lines has.
//
// The baseline copies each cell's bytes into a new string: every conversion
// must at least make its output string and move the bytes once, so the ratio
// shows what the conversion itself adds. The old iconv path is measured
// beside it (not a baseline: it does the same work, only slower) to show what
// the tables gained.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/TextCodec.h"

#if defined(__GLIBC__) && __has_include(<iconv.h>)
#define CSB_BENCH_ICONV 1
#include <iconv.h>
#include <cerrno>
#endif

namespace {

using namespace csb;

const std::vector<std::string>& Utf8Cells() {
    static const std::vector<std::string> cells = [] {
        std::vector<std::string> c;
        for (const char* header : {"检尺长(m)", "检尺径(cm)", "数量(支)", "材积(m3)", "单价(元)", "价值(元)",
                                   "计算方式", "备注", ""})
            c.push_back(header);
        for (int line = 1; line <= 200; ++line) {
            c.push_back(std::to_string(2 + line % 7) + ".8");
            c.push_back(std::to_string(8 + line % 30 * 2));
            c.push_back(std::to_string(line % 40 + 1));
            c.push_back("0." + std::to_string(1000 + line * 37 % 9000));
            c.push_back(std::to_string(900 + line % 11 * 50));
            c.push_back(std::to_string(line * 173 % 50000));
            c.push_back(line % 2 ? "按立方" : "按支");
            c.push_back(line % 10 ? "" : "杉木");
            c.push_back("");
        }
        for (const char* total : {"合计", "=4120支", "=317.2210立方", "=285640元", "-码费3172元", "=282468元",
                                  "宏达木材厂", "林场甲", "宋体"})
            c.push_back(total);
        return c;
    }();
    return cells;
}

const std::vector<std::string>& GbkCells() {
    static const std::vector<std::string> cells = [] {
        std::vector<std::string> c;
        for (const std::string& cell : Utf8Cells()) c.push_back(ToGbk(cell));
        return c;
    }();
    return cells;
}

std::size_t TotalBytes(const std::vector<std::string>& cells) {
    std::size_t bytes = 0;
    for (const std::string& cell : cells) bytes += cell.size();
    return bytes;
}

template <typename Convert>
void ConvertCells(benchmark::State& state, const std::vector<std::string>& cells, Convert convert) {
    for (auto _ : state) {
        for (const std::string& cell : cells) {
            std::string out = convert(cell);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(TotalBytes(cells)));
}

std::string Copy(std::string_view cell) { return std::string(cell); }

void BM_GbkEncodeCells(benchmark::State& state) { ConvertCells(state, Utf8Cells(), &ToGbk); }
BENCHMARK(BM_GbkEncodeCells);
void BM_GbkEncodeCells_Baseline(benchmark::State& state) { ConvertCells(state, Utf8Cells(), &Copy); }
BENCHMARK(BM_GbkEncodeCells_Baseline);

void BM_GbkDecodeCells(benchmark::State& state) { ConvertCells(state, GbkCells(), &FromGbk); }
BENCHMARK(BM_GbkDecodeCells);
void BM_GbkDecodeCells_Baseline(benchmark::State& state) { ConvertCells(state, GbkCells(), &Copy); }
BENCHMARK(BM_GbkDecodeCells_Baseline);

// Long texts (a help page, a pasted note): mostly Chinese, where the ASCII
// shortcut does not help.
const std::string& LongUtf8() {
    static const std::string text = [] {
        std::string t;
        while (t.size() < 64 * 1024)
            t += "学会使用回车键，更快速、更方便！光标在单价上时回车计算结果！输入错误直接下框修改！ "
                 "3.1930立方\r\n";
        return t;
    }();
    return text;
}

void BM_GbkEncodeLong(benchmark::State& state) { ConvertCells(state, {LongUtf8()}, &ToGbk); }
BENCHMARK(BM_GbkEncodeLong);
void BM_GbkEncodeLong_Baseline(benchmark::State& state) { ConvertCells(state, {LongUtf8()}, &Copy); }
BENCHMARK(BM_GbkEncodeLong_Baseline);
void BM_GbkDecodeLong(benchmark::State& state) { ConvertCells(state, {ToGbk(LongUtf8())}, &FromGbk); }
BENCHMARK(BM_GbkDecodeLong);
void BM_GbkDecodeLong_Baseline(benchmark::State& state) { ConvertCells(state, {ToGbk(LongUtf8())}, &Copy); }
BENCHMARK(BM_GbkDecodeLong_Baseline);

#ifdef CSB_BENCH_ICONV
// The conversion as it was done before the tables: one descriptor a
// direction, reset before each cell, bytes iconv refuses replaced one by one.
class IconvPath {
public:
    IconvPath(const char* to, const char* from, std::string_view replacement)
        : m_cd(iconv_open(to, from)), m_replacement(replacement) {}
    ~IconvPath() { iconv_close(m_cd); }
    IconvPath(const IconvPath&) = delete;
    IconvPath& operator=(const IconvPath&) = delete;

    std::string operator()(std::string_view in) {
        for (unsigned char c : in)
            if (c >= 0x80) return convert(in);
        return std::string(in);
    }

private:
    std::string convert(std::string_view in) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 8);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
            out.append(m_replacement);
            ++src;
            --srcLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    iconv_t m_cd;
    std::string m_replacement;
};

void BM_GbkEncodeCellsThroughIconv(benchmark::State& state) {
    IconvPath path("GB18030", "UTF-8", "?");
    ConvertCells(state, Utf8Cells(), [&](std::string_view cell) { return path(cell); });
}
BENCHMARK(BM_GbkEncodeCellsThroughIconv);

void BM_GbkDecodeCellsThroughIconv(benchmark::State& state) {
    IconvPath path("UTF-8", "GB18030", "\xEF\xBF\xBD");
    ConvertCells(state, GbkCells(), [&](std::string_view cell) { return path(cell); });
}
BENCHMARK(BM_GbkDecodeCellsThroughIconv);

void BM_GbkDecodeLongThroughIconv(benchmark::State& state) {
    IconvPath path("UTF-8", "GB18030", "\xEF\xBF\xBD");
    ConvertCells(state, {ToGbk(LongUtf8())}, [&](std::string_view cell) { return path(cell); });
}
BENCHMARK(BM_GbkDecodeLongThroughIconv);
#endif

}  // namespace
