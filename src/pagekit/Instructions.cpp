/*
 * Builds the built-in help document and serves the "使用说明" command. The document is glued once from
 * a head piece and four section pieces and kept for the program's lifetime. ShowInstructions first
 * ends the grids' cursors and edits. It then tries to save a copy in one folder after another,
 * keeping the first that succeeds. Finally it shows the in-memory document whether or not any copy
 * was written. The caller learns only the written path, or an empty text when every folder refused
 * it.
 */
#include "pagekit/Instructions.h"

#include <filesystem>
#include <vector>

#include "base/FileIo.h"
#include "pagekit/CalculationFile.h"

namespace csb {

namespace {

namespace fs = std::filesystem;

// The document in pieces, each well below the size some compilers allow for
// one string literal.
constexpr const char* kHead = R"HTML(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>材算宝使用说明</title>
<style>
body { font-family: "Microsoft YaHei", "WenQuanYi Micro Hei", "黑体", sans-serif; margin: 0; color: #222; line-height: 1.7; }
header { border-bottom: 4px solid #2f5d3a; padding: 14px 28px; }
header h1 { margin: 0; font-size: 24px; color: #2f5d3a; }
nav { background: #eef3ee; padding: 8px 28px; border-bottom: 1px solid #c8d6c8; }
nav a { margin-right: 22px; color: #2f5d3a; font-weight: bold; text-decoration: none; }
main { padding: 8px 28px 40px; max-width: 920px; }
section { border-bottom: 1px dashed #c8d6c8; padding-bottom: 12px; }
h2 { color: #2f5d3a; border-left: 6px solid #2f5d3a; padding-left: 10px; }
h3 { margin-bottom: 4px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #aab; padding: 3px 10px; text-align: center; }
th { background: #eef3ee; }
kbd { border: 1px solid #999; border-radius: 3px; padding: 0 5px; background: #f6f6f6; font-family: inherit; }
.note { background: #fff8e0; border: 1px solid #e8d48a; padding: 6px 12px; }
code { background: #f2f2f2; padding: 0 4px; }
</style>
</head>
<body>
<header><h1>材算宝使用说明</h1></header>
<nav>
<a href="#log">原木计算使用说明</a>
<a href="#sawn">锯材计算使用说明</a>
<a href="#report">报表使用说明</a>
<a href="#common">保存、打开、精确计算与设置</a>
</nav>
<main>
)HTML";

// The log page's section; its id and anchor must stay "log" because the nav links in kHead jump to
// "#log", and likewise for the three sections after it.
constexpr const char* kLogSection = R"HTML(
<section id="log">
<h2><a name="log"></a>原木计算使用说明</h2>
<p>“原木材积计算”页用来收一批原木：上面一行是输入行，下面是清单。每输入一档径级，清单就多一行，并自动算出材积、价值、合计、卸码费和实际价值。</p>

<h3>输入行各格</h3>
<table>
<tr><th>格</th><th>填什么</th></tr>
<tr><td>跳径(cm)</td><td>每档径级相差的厘米数：单码填 1，双码填 2；不填则检尺径不跳</td></tr>
<tr><td>卸码费(元)</td><td>每立方的卸码费；不填则不收卸码费</td></tr>
<tr><td>计算方式</td><td>1 表示按支计价（元/支），空着表示按立方计价（元/立方）</td></tr>
<tr><td>检尺长(m)</td><td>这批原木的检尺长</td></tr>
<tr><td>检尺径(cm)</td><td>第一档的检尺径</td></tr>
<tr><td>数量(支)</td><td>这一档的根数</td></tr>
<tr><td>单价(元)</td><td>这一档的单价</td></tr>
</table>

<h3>用键盘快速输入一批原木</h3>
<ol>
<li>在输入行依次填写跳径、卸码费、计算方式、检尺长和第一档检尺径，每填一格按 <kbd>回车</kbd> 到下一格。</li>
<li>填这一档的数量，按 <kbd>回车</kbd>；填单价，再按 <kbd>回车</kbd>：这一档就加进清单，结果立即算好。</li>
<li>加进清单后，检尺径自动加上跳径，光标回到“数量(支)”；单价不变时只需填数量，连按两次 <kbd>回车</kbd>。</li>
</ol>
<p>计算方式可以不用打字：在输入行按 <kbd>Ctrl</kbd> 或小键盘 <kbd>+</kbd> 改为按支计价，按 <kbd>Shift</kbd> 或小键盘 <kbd>-</kbd> 改为按立方计价。</p>
<p>清单里的任何一格都可以双击直接修改；光标离开这一格时，整张清单重新计算。</p>
<p>要删掉清单里的一行：在这一行上点鼠标右键，选“删除此行”；或者点一下这一行，再按 <kbd>Ctrl</kbd>+<kbd>Delete</kbd>。删掉后整张清单马上重新计算。表头和合计行不能删。</p>
<p>清单很长时，新加的一行和合计行总会自动滚到眼前。</p>

<h3>合计行</h3>
<p>清单最后一行是合计行，从左往右像一道算式：</p>
<p><code>合计　=23支　=3.1930立方　=4322元　-码费42元　=4280元</code></p>
<p>依次是总根数、总材积（保留四位小数）、总价值、卸码费和实际价值（总价值减卸码费）。</p>

<h3>卸码费怎样算</h3>
<ul>
<li>卸码费 = 总材积 × 每立方卸码费。</li>
<li>不按精确计算时，先四舍五入到十元，再把个位数改成和总价值的个位数相同，这样实际价值正好是整十元；如果这样得到的卸码费不高于按材积算出的卸码费，就再加 10 元。卸码费因此不会少收。<br>
例：总材积 3.193 立方，每立方 12 元，按材积算 38.316 元，四舍五入到十元是 40 元，总价值 4322 元的个位是 2，卸码费就是 42 元，实际价值 4280 元。</li>
<li>按精确计算时，卸码费四舍五入到分，不再改个位。</li>
<li>卸码费一格空着时不收卸码费：合计行不显示码费，根数和材积右移一格，正好对着“数量(支)”和“材积(m3)”。</li>
<li>要改成别的卸码费：在合计行的码费格里直接填总码费（如 150 或 -码费150元），按 <kbd>回车</kbd>，实际价值按填的码费重算。光标再移到别的格时，又按每立方卸码费重新计算。</li>
</ul>

<h3>按钮</h3>
<ul>
<li>“清空输入”：清空输入行的全部七格（包括跳径和卸码费），光标回到“跳径(cm)”。</li>
<li>“清空列表”：清空清单，不会询问；输入行保持不变。</li>
<li>“打开”“保存”“导出到Execl”：见下面“保存、打开、精确计算与设置”。保存时输入行里的每立方卸码费也存进文件，打开时回到输入行，所以打开以后再点清单，卸码费和实际价值不会变。</li>
</ul>
<p class="note">不按精确计算时，一行的价值超过 10 亿元会弹出提示；这样的大额请打开“精确计算”。</p>
</section>
)HTML";

// The sawn page's section, reached from the nav link "#sawn"; it describes the same columns,
// totals row and freight cell that the sawn page computes, so it needs changing along with that
// page.
constexpr const char* kSawnSection = R"HTML(
<section id="sawn">
<h2><a name="sawn"></a>锯材计算使用说明</h2>
<p>“锯材材积计算”页是一张可以自由填写的锯材表：每一行是一种规格的板材。没有“计算”按钮——光标每移动一次，整张表就重新计算一遍，所以填一个数按 <kbd>回车</kbd> 就能看到结果。</p>

<h3>各列</h3>
<table>
<tr><th>列</th><th>填什么</th></tr>
<tr><td>长(M)</td><td>长度，米</td></tr>
<tr><td>宽(mm)</td><td>宽度，毫米</td></tr>
<tr><td>厚(mm)</td><td>厚度，毫米</td></tr>
<tr><td>支/捆</td><td>每捆支数，可以不填</td></tr>
<tr><td>捆(把)</td><td>捆数，可以不填</td></tr>
<tr><td>单价(立方/元)</td><td>每立方的单价</td></tr>
<tr><td>材积(立方)</td><td>自动计算</td></tr>
<tr><td>价值(元)</td><td>自动计算</td></tr>
<tr><td>备注</td><td>随意填写，红字显示</td></tr>
</table>

<h3>怎样计算</h3>
<ul>
<li>材积 = 长 × 宽 ÷ 1000 × 厚 ÷ 1000，再乘“支/捆”和“捆(把)”。<br>
例：长 4 米、宽 200 毫米、厚 50 毫米、每捆 10 支、5 捆，材积是 2 立方。</li>
<li>“支/捆”或“捆(把)”完全空着时不乘；填了 0、空格或不是数字的字，就当作 0，材积也就是 0。</li>
<li>价值 = 表里显示的材积 × 单价。不按精确计算时只取整元（小数舍去，157.46 元记作 157 元）；按精确计算时保留两位小数（分）。</li>
</ul>

<h3>用键盘快速填表</h3>
<ul>
<li><kbd>回车</kbd>：到右边一格；在备注列按回车，先经过一个看不见的格，再按一次就到下一行的第一格。</li>
<li><kbd>Tab</kbd>：直接到下一行的第一格（长(M)），从最后一行数据到合计行。</li>
<li>填错了：双击那一格直接修改。</li>
<li>行不够用：点“增加行”，在合计行上面加一个空行。</li>
<li>删掉一行：在这一行上点鼠标右键选“删除此行”，或者点一下这一行再按 <kbd>Ctrl</kbd>+<kbd>Delete</kbd>；表头和合计行不能删，最后一行数据删掉后会留下一个空行。</li>
</ul>

<h3>合计行</h3>
<p>最后一行是合计行：</p>
<p><code>合计　=12捆(支)　=2.4立方　=3120元　-运费 元　=3120元</code></p>
<p>依次是总捆数、总材积、总价值、运费格和实际价值（总价值减运费）。</p>

<h3>运费格</h3>
<p>运费格一开始写着“-运费 元”。双击它，把运费金额填进去，例如 <code>-运费350元</code>（直接填 <code>350</code> 也可以），再移动光标，实际价值就扣掉运费。计算时只取格里的数字，负号和文字都不算；运费格不填数字就是不扣运费。</p>

<h3>其他按钮</h3>
<ul>
<li>“清空数据”：清空整张表，不会询问，恢复成三行空白数据和合计行；客户单位保持不变。</li>
<li>“打开”“保存”“导出到Execl”：见下面“保存、打开、精确计算与设置”。</li>
</ul>
<p class="note">不按精确计算时，一行的价值超过 10 亿元会弹出提示，每次计算每行提示一次；这样的大额请打开“精确计算”。</p>
</section>
)HTML";

// The report page's section, reached from "#report"; it opens and closes only its own section
// element, so it can be moved among the middle pieces without breaking the markup.
constexpr const char* kReportSection = R"HTML(
<section id="report">
<h2><a name="report"></a>报表使用说明</h2>
<p>“报表”页把一个文件夹里保存的计算文件（.Kv）汇总成一张月报表：每个文件一行，最后是合计行。</p>

<h3>平时怎样保存，月底才好做报表</h3>
<ol>
<li>每个月建一个文件夹，收货单（原木）和调货单（锯材）分开放，例如“2024年3月收货”“2024年3月调货”。</li>
<li>每收一批原木或调一批锯材，填好客户单位，点“保存”，存到当月的文件夹里。文件名就是报表里的“客户名称”。</li>
</ol>

<h3>制作月报表</h3>
<ul>
<li>“制作收货报表”：选择存放原木计算文件的文件夹。每个文件一行：客户名称、数量(支)、材积、总价值、卸码费、实际价值，都照抄文件合计行里的内容；最后空一行，再加一行合计。</li>
<li>“制作调货报表”：选择存放锯材计算文件的文件夹，列出捆数、材积、总价值、运费和实际价值。</li>
<li>制作报表不会先清空：新的报表接在原有内容下面。要重新做，请先点“清空数据”。</li>
<li>只读所选文件夹里的文件，不读子文件夹。</li>
<li>做收货报表时，文件夹里的锯材计算表不算进去，这一行的备注写“不是收货单”；做调货报表时，原木清单的备注写“不是调货单”。打不开的文件备注写“无法读取”。</li>
</ul>

<h3>保存和打开报表</h3>
<ul>
<li>“保存”：先输入报表标题（已经填好本月的标题，如“2024年3月份收货清单报表”，可以改），标题显示在备注列的表头上，再选择保存位置，报表存为 .Kvy 文件。</li>
<li>“打开”：打开以前保存的 .Kvy 报表，并提示报表的标题。</li>
<li>“清空数据”：只留下表头。</li>
</ul>
</section>
)HTML";

// The shared section on saving, opening, exact calculation and settings; unlike the others it also
// closes main, body and html, so it must stay the last piece in the concatenation.
constexpr const char* kCommonSection = R"HTML(
<section id="common">
<h2><a name="common"></a>保存、打开、精确计算与设置</h2>

<h3>保存和打开计算文件</h3>
<ul>
<li>原木页和锯材页的“保存”把整张清单存为 .Kv 计算文件，文件名默认是“客户单位”里的文字；制表单位和客户单位也一起存进文件。</li>
<li>“打开”读回一个 .Kv 文件：清单恢复成保存时的样子，制表单位和客户单位也一起恢复。打不开的文件会提示原因，当前清单不会改变。</li>
<li>原木清单和锯材计算表都存成 .Kv 文件：在原木页打开锯材计算表（或者反过来），程序会提示“这个文件不是……”，当前清单不会改变。</li>
<li>选择文件的窗口会从这一页上次用过的文件夹开始。</li>
<li>保存失败时会提示原因，原来的文件不会被写坏。</li>
<li>关闭窗口时，如果原木清单、锯材表或报表有还没有保存的内容，程序会先问您是否仍然关闭；选“不关闭”就回到程序，可以先保存。</li>
<li>制表单位、两个客户单位、字体、行高和列宽会自动记住，下次打开程序还在。</li>
</ul>

<h3>导出到Execl</h3>
<p>每一页的“导出到Execl”把这一页的表格存为 Excel 文件（.xlsx）：选好保存的位置和文件名，写好后会提示“导出成功”；写不成会提示原因，原来的文件不会被写坏。</p>

<h3>精确计算</h3>
<p>顶部的“精确计算”按钮按下时，价值、卸码费和实际价值都精确到分（保留两位小数）；弹起时，每行价值只取整元。一按按钮，原木清单和锯材表就马上按新的方式全部重新计算，这时保存存下的就是按钮所示的结果。程序每次启动时都不是精确计算。</p>

<h3>看得清楚</h3>
<ul>
<li>格子太窄放不下的文字会缩小显示，再放不下就在末尾显示“…”；鼠标停在这一格上，可以看到完整的文字。</li>
<li>该填数字的格里填的不全是数字（例如 5o、1,200、abc）时，这一格显示成橙色；计算时只取开头的数字（5o 按 5 算，1,200 按 1 算，abc 按 0 算），鼠标停在这一格上可以看到按多少算。</li>
<li>窗口可以拉大，表格跟着变大，按钮位置不变。</li>
<li>列宽请直接在表头处拖动；拖得很窄（不到 10 像素）的列会隐藏起来，下次启动仍然隐藏，可以在表头处再把它拖开，或者在“设置表格”里点“默认列宽”。</li>
</ul>

<h3>检查更新</h3>
<p>顶部的“检查更新”查看有没有新版本，并告诉您结果；程序运行时也会不时自己查看。有新版本要关闭程序时，如果还有没保存的清单，程序不会关闭。</p>

<h3>设置表格</h3>
<p>顶部的“设置表格”可以分别改原木清单、锯材表和报表的字体、字体大小和行高，改了马上生效并自动记住；“默认字体”“默认行高”“默认列宽”“全部默认”恢复原来的样子。</p>
</section>
</main>
</body>
</html>
)HTML";

}  // namespace

// The document is assembled only on the first call; later calls return a view of the same string.
// The string is a function-local static, so the returned view stays valid until the program ends.
std::string_view InstructionsDocument() {
    // The order of the pieces matters: kHead opens html, body and main, and only kCommonSection
    // closes them. Putting another piece after it would leave text outside the html element.
    static const std::string document =
        std::string(kHead) + kLogSection + kSawnSection + kReportSection + kCommonSection;
    // Converted to a view of the static string, so callers never copy the whole document.
    return document;
}

std::string ShowInstructions(PageServices& services, const std::string& programDir) {
    // Ends any open edit and takes the current cell out of the grids, keeping typed text and
    // recalculating nothing, so no grid is left mid-edit behind the help window.
    ClearCurrentCells(services);

    // The program's own folder first; an installed program usually may not
    // write there, so the folder above the settings folder is the fallback.
    std::vector<fs::path> folders;
    // An empty programDir is skipped, so the list may hold only the fallback folder.
    if (!programDir.empty()) folders.push_back(PathFromUtf8(programDir));
    // The settings file's parent is the settings folder, and its parent in turn is the fallback.
    // For a settings path a/b/c the document goes into a.
    folders.push_back(services.settings.path().parent_path().parent_path());

    // Stays empty when no folder takes the file, and that empty text is what the caller receives.
    std::string written;
    // Tries the folders in order; the first successful write wins, so at most one copy is written.
    for (const fs::path& folder : folders) {
        // The file name is joined to the folder as a path, then turned back into UTF-8 for both
        // the write call and the returned text.
        const std::string path = Utf8FromPath(folder / PathFromUtf8(kInstructionsFileName));
        // A false result from the write falls through to the next folder, leaving `written`
        // unchanged.
        if (WriteFileAtomically(path, InstructionsDocument())) {
            written = path;
            // Stops so the fallback folder is not also written once the program's folder has taken
            // the file.
            break;
        }
    }
    // The help window shows the document from memory: a folder that takes
    // no file, or a computer without a browser, still shows it.
    services.desktop.showHelp(InstructionsDocument());
    // The path of the one copy written, or an empty text; the help window has been shown in both
    // cases.
    return written;
}

}  // namespace csb
