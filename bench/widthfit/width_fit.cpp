// How fair the workbook's width estimate is: for texts the pages export, the
// width a spreadsheet program needs to show them whole, measured with the
// metrics of its default font, beside the estimate (a wide East Asian
// character 2, any other character 1, plus 1).
//
// The default font is Calibri 11 pt; Carlito (fonts-crosextra-carlito) has
// the same metrics. Chinese falls back to the system's CJK face at the same
// size. The sheet's width unit is the width of the digit "0" (7 pixels at 96
// dpi), and a column shows a text whole when it is the text's width plus 5
// pixels of margins wide: a text needs its width in digits plus 5/7 units.
//
// Run: QT_QPA_PLATFORM=offscreen build/default/width_fit

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>

#include "logpage/texts.h"
#include "reportpage/texts.h"
#include "sawnpage/texts.h"
#include "tables/Workbook.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);  // 96 dpi
    device.setDotsPerMeterY(3780);
    QFont font("Carlito");
    font.setPointSizeF(11);
    const QFontMetricsF metrics(font, &device);
    // Unhinted, the digit is wider than the 7 pixels a spreadsheet program
    // rounds it to; measuring in digits keeps the two consistent.
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    std::printf("font: %s, \"0\" is %.2f px\n", qPrintable(QFontInfo(font).family()), digit);

    std::vector<std::string> texts;
    for (const char* t : csb::logtext::kListHeaders) texts.push_back(t);
    for (const char* t : csb::sawntext::kHeaders) texts.push_back(t);
    for (const char* t : csb::reporttext::kReceiptHeaders) texts.push_back(t);
    for (const char* t : csb::reporttext::kTransferHeaders) texts.push_back(t);
    for (const char* t : {"4",
                          "20",
                          "0.955",
                          "1350",
                          "2160",
                          "1.6",
                          "0.11664",
                          "1234567.89",
                          "立方/元",
                          "支/元",
                          "合计",
                          "=15支",
                          "=2.5550立方",
                          "=3497元",
                          "-码费37元",
                          "=3460元",
                          "=12捆(支)",
                          "-运费150元",
                          "=1234567.5元",
                          "duzezura",
                          "Wood Trading Co.",
                          "收购柯老板原杉木",
                          "调柯老板杉木锯材",
                          "收购柯老板原杉木第二车间三号仓库",
                          "张三",
                          "李四木材加工厂（南平）",
                          "2014年12月份收货清单报表",
                          "MMMMMMMM",
                          "iiiiiiii",
                          "无法读取"})
        texts.push_back(t);

    int cut = 0;
    double over = 0, worstOver = 0, worstCut = 0;
    std::printf("%-40s %8s %8s %8s\n", "text", "needed", "estimate", "diff");
    for (const std::string& text : texts) {
        const double pixels = metrics.horizontalAdvance(QString::fromStdString(text));
        const double needed = pixels / digit + 5.0 / 7;
        const double estimate = csb::FitWidth(text);
        const double diff = estimate - needed;
        std::printf("%-40s %8.2f %8.0f %+8.2f\n", text.c_str(), needed, estimate, diff);
        if (diff < 0) {
            ++cut;
            worstCut = std::min(worstCut, diff);
        } else {
            over += diff;
            worstOver = std::max(worstOver, diff);
        }
    }
    const int n = static_cast<int>(texts.size());
    std::printf(
        "\n%d texts: %d shown whole by the estimate, %d cut (worst by %.2f units);\n"
        "mean room to spare %.2f units, most %.2f\n",
        n, n - cut, cut, -worstCut, n > cut ? over / (n - cut) : 0.0, worstOver);
    return 0;
}
