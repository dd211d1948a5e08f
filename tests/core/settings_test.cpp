#include "base/TextCodec.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../TestPlatform.h"
#include "base/FileIo.h"

namespace csb {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// Sets an environment variable for the life of the object, then puts back
// what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            test::SetEnv(name, value);
        else
            test::UnsetEnv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            test::SetEnv(m_name, *m_old);
        else
            test::UnsetEnv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(Utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own empty folder as the D: drive.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_drive.empty()); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_drive, ec);
    }

    fs::path folder() const { return m_drive / "Documents" / "Tencent Files" / "Kv"; }
    fs::path file() const { return folder() / "ule.dll"; }

    // Puts a settings file in place; `utf8` is stored in GBK like the real one.
    void givenFile(std::string_view utf8) { givenBytes(ToGbk(utf8)); }
    void givenBytes(std::string_view bytes) {
        fs::create_directories(folder());
        WriteBytes(file(), bytes);
    }
    std::string bytesOnDisk() const { return ReadBytes(file()); }

    // Every write is flushed to the disk: a RAM folder keeps a thousand quick.
    const fs::path m_drive = test::MakeFolder(test::QuickTemporaryFolder(), "csb-settings-");
    ScopedEnv m_env{"CAISUANBAO_DRIVE_D", m_drive.string().c_str()};
    SettingsStore m_store{file()};
};

// On Windows the file's place is fixed: D:\Documents\Tencent Files\Kv\ule.dll,
// which the Windows test run checks on a scratch drive D:.
constexpr const char* kFixedOnWindows = "on Windows the settings file is always on drive D:";

TEST(SettingsPath, DriveFolderThenDataHomeThenHome) {
#ifdef _WIN32
    GTEST_SKIP() << kFixedOnWindows;
#endif
    struct Case {
        const char* drive;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/mnt/d", "/data", "/home/u", "/mnt/d/Documents/Tencent Files/Kv/ule.dll"},
        {nullptr, "/data", "/home/u", "/data/caisuanbao/D/Documents/Tencent Files/Kv/ule.dll"},
        {"", "", "/home/u", "/home/u/.local/share/caisuanbao/D/Documents/Tencent Files/Kv/ule.dll"},
        // A relative data home is to be ignored.
        {nullptr, "rel", "/home/u", "/home/u/.local/share/caisuanbao/D/Documents/Tencent Files/Kv/ule.dll"},
    };
    for (const Case& c : cases) {
        ScopedEnv drive("CAISUANBAO_DRIVE_D", c.drive);
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultPath(), fs::path(c.expected));
    }
}

TEST_F(SettingsStoreTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(m_store.read("制表单位"), "");
    EXPECT_FALSE(m_store.exists());
    for (const char* content : {"", "[其他]\r\n制表单位=甲\r\n", "[程序配置]\r\n原木字体=宋体\r\n",
                                "制表单位=在任何节之前\r\n[程序配置]\r\n"}) {
        givenFile(content);
        EXPECT_EQ(m_store.read("制表单位"), "") << content;
    }
}

TEST_F(SettingsStoreTest, ChineseValuesRoundTripAsGbk) {
    fs::create_directories(folder());
    ASSERT_TRUE(m_store.write("原木字体", "黑体"));
    EXPECT_EQ(bytesOnDisk(),
              "[\xB3\xCC\xD0\xF2\xC5\xE4\xD6\xC3]\r\n"
              "\xD4\xAD\xC4\xBE\xD7\xD6\xCC\xE5=\xBA\xDA\xCC\xE5\r\n");
    EXPECT_EQ(m_store.read("原木字体"), "黑体");

    // A character GBK lacks survives in its GB18030 form.
    ASSERT_TRUE(m_store.write("制表单位", "𠀀木材厂"));
    ASSERT_TRUE(m_store.write("原木字体", "微软雅黑"));
    EXPECT_EQ(m_store.read("制表单位"), "𠀀木材厂");
    EXPECT_EQ(m_store.read("原木字体"), "微软雅黑");
    EXPECT_EQ(bytesOnDisk(), ToGbk("[程序配置]\r\n原木字体=微软雅黑\r\n制表单位=𠀀木材厂\r\n"));

    // An empty value is a stored key, not a missing one.
    ASSERT_TRUE(m_store.write("制表单位", ""));
    EXPECT_EQ(bytesOnDisk(), ToGbk("[程序配置]\r\n原木字体=微软雅黑\r\n制表单位=\r\n"));
}

TEST_F(SettingsStoreTest, NamesMatchLikeAPrivateProfileReader) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"[程序配置]\r\nCompany=ACME\r\n", "程序配置", "company", "ACME"},
        {"[abc]\r\nk=1\r\n", "ABC", "K", "1"},
        {"  [ 程序配置 ]\r\n \tKey \t=  v a l \t\r\n", "程序配置", "KEY", "v a l"},
        {"[程序配置]\r\nk=1\r\n", "\t\x01 程序配置", "\x1f k \t", "1"},
        {"[程序配置]\r\nk=a=b\r\n", "程序配置", "k", "a=b"},
        // Lone CR and LF line endings, no ending at the end.
        {"[程序配置]\ra=1\nk=2", "程序配置", "k", "2"},
        // Comments and lines without '=' are not keys.
        {"[程序配置]\r\n;k=1\r\nk\r\nk=3\r\n", "程序配置", "k", "3"},
        // The first section and the first key of a name win; a later section
        // of the same name is not searched.
        {"[程序配置]\r\nk=1\r\nK=2\r\n[程序配置]\r\nk=3\r\n", "程序配置", "k", "1"},
        {"[程序配置]\r\na=1\r\n[程序配置]\r\nk=3\r\n", "程序配置", "k", ""},
        {"[程序配置\r\nk=1\r\n", "程序配置", "k", ""},
        // Letter case folds on ASCII characters only: 丄 is 81 41 and 乤 is
        // 81 61, whose trail bytes are 'A' and 'a'.
        {"[程序配置]\r\n丄=1\r\n", "程序配置", "乤", ""},
        {"[程序配置]\r\n乤=2\r\n", "程序配置", "乤", "2"},
        // 乚 is 81 5D: its trail byte is ']' but does not close the name.
        {"[乚]\r\nk=3\r\n", "乚", "k", "3"},
        {"[a]b]\r\nk=4\r\n", "a]b", "k", "4"},
    };
    for (const Case& c : cases) {
        givenFile(c.file);
        EXPECT_EQ(m_store.read(c.section, c.key), c.expected) << c.file << " / " << c.key;
        // Several keys at once read as each key alone.
        if (std::string_view(c.section) == "程序配置") {
            const std::vector<std::string> expected{c.expected, m_store.read("company"), c.expected};
            EXPECT_EQ(m_store.read({c.key, "company", c.key}), expected) << c.file << " / " << c.key;
        }
    }
}

// One key rewritten many times: every byte of the file around its value
// stays as it was, whatever else the file holds.
TEST_F(SettingsStoreTest, ThousandWritesKeepEveryOtherByte) {
    const std::string before = ToGbk(
        "; 材算宝 settings\r\n"
        "[Other]\r\n"
        "company=another section keeps this\r\n"
        "\r\n"
        "[程序配置]\n"
        "原木字体=宋体\r\n"
        " CoMpAnY =");
    const std::string after = ToGbk(
        "\r\n"
        ";company=commented out\r\n"
        "unknown line without equals\r\n"
        "\r\n"
        "[ 程序配置 ]\r\n"
        "company=a second section of the same name\r\n"
        "[other2]\n"
        "COMPANY=x");
    givenBytes(before + "old value" + after);

    for (int i = 0; i < 1000; ++i) {
        std::string value = (i % 2 == 0 ? "木材厂" : "Timber ") + std::to_string(i) + std::string(i % 7, 'x');
        ASSERT_TRUE(m_store.write("company", value)) << i;
        ASSERT_EQ(bytesOnDisk(), before + ToGbk(value) + after) << i;
    }
    EXPECT_EQ(m_store.read("Other", "COMPANY"), "another section keeps this");
    EXPECT_EQ(m_store.read("原木字体"), "宋体");
    EXPECT_EQ(FolderEntries(folder()), std::vector<std::string>{"ule.dll"});
}

TEST_F(SettingsStoreTest, NewKeysGoToTheEndOfTheirSectionOrANewSection) {
    givenFile("[程序配置]\r\na=1\n\r\n[其他]\r\nb=2");
    ASSERT_TRUE(m_store.write("c", "3"));
    EXPECT_EQ(bytesOnDisk(), ToGbk("[程序配置]\r\na=1\nc=3\r\n\r\n[其他]\r\nb=2"));
    ASSERT_TRUE(m_store.write("其他", "d", "4"));
    EXPECT_EQ(bytesOnDisk(), ToGbk("[程序配置]\r\na=1\nc=3\r\n\r\n[其他]\r\nb=2\r\nd=4\r\n"));
    ASSERT_TRUE(m_store.write("新节", "e", "5"));
    EXPECT_EQ(bytesOnDisk(),
              ToGbk("[程序配置]\r\na=1\nc=3\r\n\r\n[其他]\r\nb=2\r\nd=4\r\n[新节]\r\ne=5\r\n"));

    givenFile("; only a comment");
    ASSERT_TRUE(m_store.write("k", "v"));
    EXPECT_EQ(bytesOnDisk(), ToGbk("; only a comment\r\n[程序配置]\r\nk=v\r\n"));
}

TEST_F(SettingsStoreTest, ValuesCannotAddLinesAndUnreadableKeysAreRefused) {
    fs::create_directories(folder());
    ASSERT_TRUE(m_store.write("制表单位", "甲\r\n[程序配置]\r\n原木字体=x\0y"s));
    EXPECT_EQ(m_store.read("制表单位"), "甲  [程序配置]  原木字体=x y");
    EXPECT_EQ(m_store.read("原木字体"), "");

    const std::string kept = bytesOnDisk();
    const std::string_view badNames[] = {"", " \t", "a\nb", "a\rb", "a\0b"sv};
    for (std::string_view name : badNames) {
        EXPECT_FALSE(m_store.write(name, "v")) << name;
        EXPECT_FALSE(m_store.write(name, "k", "v")) << name;
    }
    // Keys the reader would take for something else.
    for (std::string_view key : {"a=b", "[x]", ";c"}) EXPECT_FALSE(m_store.write(key, "v")) << key;
    EXPECT_EQ(bytesOnDisk(), kept);
}

TEST_F(SettingsStoreTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    givenFile("[程序配置]\r\n制表单位=旧的\r\n原木字体=宋体\r\n");
    const std::string kept = bytesOnDisk();
    {
        test::FileSizeLimit limit(10);
        if (!limit.set()) GTEST_SKIP() << test::FileSizeLimit::kUnavailable;
        EXPECT_FALSE(m_store.write("制表单位", "新的单位名称"));
    }
    EXPECT_EQ(bytesOnDisk(), kept);
    EXPECT_EQ(FolderEntries(folder()), std::vector<std::string>{"ule.dll"});
    EXPECT_EQ(m_store.read("制表单位"), "旧的");

    EXPECT_TRUE(m_store.write("制表单位", "新的"));
    EXPECT_EQ(m_store.read("制表单位"), "新的");
}

TEST_F(SettingsStoreTest, WritesNeedTheFolderButRecreateADeletedFile) {
    EXPECT_FALSE(m_store.write("制表单位", "甲"));
    EXPECT_FALSE(fs::exists(m_drive / "Documents"));

    // A folder where the file should be cannot be replaced.
    fs::create_directories(file());
    EXPECT_FALSE(m_store.write("制表单位", "甲"));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(FolderEntries(folder()), std::vector<std::string>{"ule.dll"});

    fs::remove(file());
    EXPECT_TRUE(m_store.write("制表单位", "甲"));
    EXPECT_EQ(bytesOnDisk(), ToGbk("[程序配置]\r\n制表单位=甲\r\n"));
}

TEST_F(SettingsStoreTest, FilesThatAreNotSettingsReadEmptyAndAreLeftAlone) {
    const std::string good = ToGbk("[程序配置]\r\n制表单位=甲\r\n");
    std::string manyLines;
    while (manyLines.size() < 5 * 1024 * 1024) manyLines += "filler=0123456789\r\n";
    const std::string cases[] = {
        good + std::string("\0\0\0\x01\x02", 5),
        good + std::string(100 * 1024, 'x') + "\r\n",
        good + manyLines,
    };
    for (const std::string& bytes : cases) {
        givenBytes(bytes);
        EXPECT_EQ(m_store.read("制表单位"), "") << bytes.size();
        EXPECT_FALSE(m_store.write("原木字体", "宋体")) << bytes.size();
        EXPECT_EQ(bytesOnDisk(), bytes);
    }

    fs::remove(file());
    fs::create_directories(file() / "sub");
    EXPECT_EQ(m_store.read("制表单位"), "");
    EXPECT_FALSE(m_store.exists());
}

TEST_F(SettingsStoreTest, ValuesAreCutAt10239GbkBytesOnACharacterBoundary) {
    // Two ASCII bytes, then two-byte characters: the 10239th byte would split
    // one, so 10238 bytes come back.
    std::string wide;
    for (int i = 0; i < 6000; ++i) wide += "黑";
    givenFile("[程序配置]\r\nk=ab" + wide + "\r\nascii=" + std::string(20000, 'z') + "\r\n");
    std::string value = m_store.read("k");
    EXPECT_EQ(GbkLength(value), 10238u);
    EXPECT_EQ(value, "ab" + wide.substr(0, 5118 * std::string("黑").size()));
    EXPECT_EQ(m_store.read("ascii"), std::string(10239, 'z'));

    // What is written is what a read can give back.
    ASSERT_TRUE(m_store.write("k", std::string(30000, 'y')));
    EXPECT_EQ(m_store.read("k"), std::string(10239, 'y'));
    EXPECT_LT(bytesOnDisk().size(), 10239u + 20000u + 100u);
}

TEST_F(SettingsStoreTest, FirstStartCreatesTheFoldersAndTheFile) {
    ASSERT_TRUE(m_store.create());
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_EQ(bytesOnDisk(), "[\xB3\xCC\xD0\xF2\xC5\xE4\xD6\xC3]\r\n");
    EXPECT_TRUE(m_store.exists());
    EXPECT_EQ(m_store.read("制表单位"), "");

    // An existing file is kept as it is.
    givenFile("[程序配置]\r\n制表单位=甲\r\n");
    EXPECT_TRUE(m_store.create());
    EXPECT_EQ(m_store.read("制表单位"), "甲");
}

TEST_F(SettingsStoreTest, CreationFailsWithoutTheDrive) {
#ifdef _WIN32
    GTEST_SKIP() << kFixedOnWindows;
#endif
    ScopedEnv missingDrive("CAISUANBAO_DRIVE_D", (m_drive / "no-such-drive").string().c_str());
    SettingsStore store(SettingsStore::DefaultPath());
    EXPECT_FALSE(store.create());
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(fs::exists(m_drive / "no-such-drive"));
    EXPECT_FALSE(store.write("制表单位", "甲"));
    EXPECT_EQ(store.read("制表单位"), "");
}

TEST_F(SettingsStoreTest, WithoutADriveFolderTheDataFolderIsMade) {
#ifdef _WIN32
    GTEST_SKIP() << kFixedOnWindows;
#endif
    ScopedEnv noDrive("CAISUANBAO_DRIVE_D", nullptr);
    ScopedEnv dataHome("XDG_DATA_HOME", (m_drive / "data").string().c_str());
    SettingsStore store(SettingsStore::DefaultPath());
    ASSERT_TRUE(store.create());
    EXPECT_TRUE(fs::is_regular_file(m_drive / "data/caisuanbao/D/Documents/Tencent Files/Kv/ule.dll"));
}

// The file's identity: a write that replaced it made a new one.
std::pair<std::string, fs::file_time_type> Identity(const fs::path& path) {
    return {ReadBytes(path), fs::last_write_time(path)};
}

// A write of the text a key already reads as leaves the file alone, byte for
// byte and without replacing it: the bytes it would write back differ.
TEST_F(SettingsStoreTest, StoringWhatAKeyAlreadyReadsAsChangesNothing) {
    const std::string longValue(12000, 'x');
    givenBytes(ToGbk("[程序配置]\r\n制表单位=  汇丰木业  \r\n收货客户单位=") + "\x81\x20\xFF" + "abc\r\n" +
               ToGbk("调货客户单位=") + longValue + "\r\n");
    const auto before = Identity(file());
    const struct {
        const char* key;
        std::string value;
    } same[] = {
        {"制表单位", "汇丰木业"},                        // blanks around the stored value
        {"收货客户单位", m_store.read("收货客户单位")},  // bytes GBK cannot decode
        {"调货客户单位", std::string(10239, 'x')},       // past the read limit
        {"原木字体", ""},                                // a missing key reads as empty
    };
    for (const auto& c : same) {
        EXPECT_TRUE(m_store.write(c.key, c.value)) << c.key;
        EXPECT_EQ(Identity(file()), before) << c.key;
    }
    ASSERT_TRUE(m_store.write("制表单位", "汇丰木业 "));
    EXPECT_EQ(m_store.read("制表单位"), "汇丰木业");
    EXPECT_NE(bytesOnDisk(), before.first);
}

// Start-up sets the three boxes from the file and their handlers store the
// texts: a file whose texts nobody changed keeps every byte.
TEST_F(SettingsStoreTest, StartUpLeavesAnUnchangedFileByteForByte) {
    givenBytes(ToGbk("[程序配置]\r\n制表单位=  汇丰木业  \r\n收货客户单位=") + "\x81\x20\xFF" + "abc\r\n" +
               ToGbk("调货客户单位=") + std::string(12000, 'x') + "\r\n" + ToGbk("原木表格列宽0=120\r\n"));
    const auto before = Identity(file());
    ScriptedDesktop desktop;
    Workbench bench(m_store, desktop);
    bench.start(1);
    EXPECT_EQ(bench.companyBox.text(), "汇丰木业");
    EXPECT_EQ(Identity(file()), before);

    // What the clerk does change is stored, and only that.
    bench.companyBox.setText("木业");
    EXPECT_EQ(m_store.read("制表单位"), "木业");
    std::string expected = before.first;
    expected.replace(expected.find(ToGbk("  汇丰木业  ")), ToGbk("  汇丰木业  ").size(), ToGbk("木业"));
    EXPECT_EQ(bytesOnDisk(), expected);
}

}  // namespace
}  // namespace csb
