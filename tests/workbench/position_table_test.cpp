/*
 * Tests the position table: how a row of a name and four coordinate cells is checked, how the
 * table encodes into the fixed-size position block with its trailing count and checksum, how rows
 * are added, deleted and found, and how the table is saved to and loaded from a
 * semicolon-separated Windows-1250 file. Encoding and parsing are pinned to exact bytes, so a
 * change of record layout, separator or line end shows up here. The file tests use a fresh folder
 * per test and check that failures leave the old file and the old table in place.
 */
#include "workbench/position_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "param_names.h"
#include "unprivileged.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds a row from a name and the four coordinate cells, first to fourth.
PositionRow Row(std::string name, std::string m1, std::string m2, std::string m3, std::string m4) {
  return PositionRow{std::move(name), {std::move(m1), std::move(m2), std::move(m3), std::move(m4)}};
}

// Copies n bytes of the block starting at from, for matching with ElementsAre; from + n must not
// pass the block size of 4090.
std::vector<std::uint8_t> Slice(const PositionBlock& b, std::size_t from, std::size_t n) {
  return std::vector<std::uint8_t>(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
}

// --- row checks ---------------------------------------------------------

struct RowCase {
  // Case label, printed as the parameter name and in failure messages.
  const char* what;
  PositionRow row;
  // Decimal separator the check expects; a cell written with the other one is refused.
  char sep;
  // Whether CheckPositionRow must give an entry; when false, used and coords are not compared.
  bool ok;
  // Bit i is set when coordinate i holds a number: "12.5", "x", " 3 ", "X" gives 0b0101, since x
  // in either case marks a coordinate as unused.
  std::uint8_t used;
  // Parsed values; an unused coordinate must read as 0.
  std::array<float, 4> coords;
};

// Lets gtest print a case by its label instead of its bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.what; }

class CheckPositionRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(CheckPositionRowTest, AcceptsOrRefuses) {
  const RowCase& c = GetParam();
  // Index 7 is passed through untouched, so the entry must carry 7 whatever the row.
  auto entry = CheckPositionRow(c.row, 7, c.sep);
  ASSERT_EQ(entry.has_value(), c.ok) << c.what;
  // A refused row has nothing more to compare.
  if (!c.ok) return;
  EXPECT_EQ(entry->name, c.row.name);
  EXPECT_EQ(entry->index, 7);
  EXPECT_EQ(entry->used, c.used) << c.what;
  EXPECT_THAT(entry->coords, ElementsAreArray(c.coords)) << c.what;
}

// Names are refused when they match a keyword, register or motion word in exact case, while digits
// after a register word make an ordinary name; dash, space, dot, hash and semicolon are refused, @
// and _ pass. Numbers take an optional sign and the one chosen separator, no exponent or hex, must
// fit a 32-bit float, and blanks around a cell are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckPositionRowTest,
    ::testing::Values(
        RowCase{"all unused", Row("POS0", "x", "x", "x", "x"), '.', true, 0, {0, 0, 0, 0}},
        RowCase{"mixed, blanks trimmed", Row("P", "12.5", "x", " 3 ", "X"), '.', true, 0b0101, {12.5f, 0, 3, 0}},
        RowCase{"all used, signs", Row("P", "-1", "+2", "0.25", "100"), '.', true, 0b1111, {-1, 2, 0.25f, 100}},
        RowCase{"comma separator", Row("P", "1,5", "x", "x", "x"), ',', true, 0b0001, {1.5f, 0, 0, 0}},
        RowCase{"comma while separator is dot", Row("P", "1,5", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"dot while separator is comma", Row("P", "1.5", "x", "x", "x"), ',', false, 0, {}},
        RowCase{"x with blanks", Row("P", " x\t", "x", "x", "x"), '.', true, 0, {0, 0, 0, 0}},
        RowCase{"empty coordinate", Row("P", "", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"letters", Row("P", "1a", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"exponent", Row("P", "1e5", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"hexadecimal", Row("P", "0x10", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"two separators", Row("P", "1.2.3", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"sign only", Row("P", "-", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"too large for f32", Row("P", std::string(60, '9'), "x", "x", "x"), '.', false, 0, {}},
        RowCase{"keyword name", Row("SET", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"register name", Row("VMAX", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"motion word", Row("MOVEPTP", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"motion word DOCIRC", Row("DOCIRC", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"keyword compare is exact", Row("set", "x", "x", "x", "x"), '.', true, 0, {0, 0, 0, 0}},
        RowCase{"indexed register form is not a register name",
                Row("OUT1", "x", "x", "x", "x"),
                '.',
                true,
                0,
                {0, 0, 0, 0}},
        RowCase{"forbidden dash", Row("A-B", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"forbidden space", Row("A B", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"forbidden dot", Row("A.B", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"forbidden hash", Row("#A", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"semicolon breaks the file", Row("A;B", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"empty name", Row("", "x", "x", "x", "x"), '.', false, 0, {}},
        RowCase{"at and underscore allowed", Row("@A_1", "x", "x", "x", "x"), '.', true, 0, {0, 0, 0, 0}}),
    ::ktr::test::PrintedName());

// --- block encoding -----------------------------------------------------

TEST(PositionBlockTest, NewTableEncodesOneUnusedPosition) {
  // Zero-filled, so every byte the encoder leaves alone reads as 0.
  PositionBlock block{};
  // A new table holds just POS0 with all coordinates unused, so one all-zero record is written.
  auto r = EncodePositionBlock(PositionTable(), block);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(PositionBlockCount(block), 1);
  // LinkChecksum over 18 zero bytes.
  EXPECT_EQ(PositionBlockChecksum(block), 0x71E4);
  // Count 1 and checksum 0x71E4 sit at 4086 and 4088, two bytes each, low byte first.
  EXPECT_THAT(Slice(block, 4086, 4), ElementsAre(0x01, 0x00, 0xE4, 0x71));
  // All bytes before the count stay zero, including the record slots after the first.
  for (std::size_t i = 0; i < kPositionCountOffset; ++i) ASSERT_EQ(block[i], 0) << i;
  // The default block must be exactly this encoding of a new table.
  EXPECT_EQ(MakeDefaultPositionBlock(), block);
}

TEST(PositionBlockTest, ExactBytesOfTwoPositions) {
  PositionTable table;
  ASSERT_TRUE(table.AddPosition());
  // Row 1 uses coordinates 0 and 2 only.
  table.row(1) = Row("P1", "12.5", "x", " 3 ", "X");
  PositionBlock block{};
  ASSERT_TRUE(EncodePositionBlock(table, block).ok);
  // Record 1 starts at 1 × 18; its second byte is the used mask 0x05, and the four 4-byte
  // coordinates follow from its byte 2, unused ones as zeros.
  EXPECT_THAT(Slice(block, 18, 18), ElementsAre(0x00, 0x05, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0x40, 0x40, 0x00, 0x00, 0x00, 0x00));
  // Count 2, then the checksum over both records.
  EXPECT_THAT(Slice(block, 4086, 4), ElementsAre(0x02, 0x00, 0x47, 0xE8));
  // 227 records of 18 bytes end at 4086; two bytes of count and two of checksum make 4090.
  EXPECT_EQ(kPositionBlockSize, 4090u);
}

TEST(PositionBlockTest, RefusedRowStopsAndKeepsOldCountAndChecksum) {
  PositionBlock block;
  // Filled with 0xAB, so untouched bytes can be told from written ones.
  block.fill(0xAB);
  PositionTable table;
  table.AddPosition();
  table.AddPosition();
  table.row(0) = Row("A", "1", "x", "x", "x");
  table.row(1) = Row("B", "bad", "x", "x", "x");
  auto r = EncodePositionBlock(table, block);
  EXPECT_FALSE(r.ok);
  // badIndex names the first refused row.
  EXPECT_EQ(r.badIndex, 1);
  // Record 0 was written before the refusal; record 1 and the tail were not.
  EXPECT_THAT(Slice(block, 0, 6), ElementsAre(0x00, 0x01, 0x00, 0x00, 0x80, 0x3F));
  // Offset 18, the first byte of record 1, still holds the fill.
  EXPECT_EQ(block[18], 0xAB);
  // Neither count nor checksum is written when a row is refused, so both read back the fill
  // 0xABAB.
  EXPECT_EQ(PositionBlockCount(block), 0xABAB);
  EXPECT_EQ(PositionBlockChecksum(block), 0xABAB);
}

TEST(PositionBlockTest, RecordsBeyondTheCountAreLeftAlone) {
  PositionBlock block;
  block.fill(0x5A);
  ASSERT_TRUE(EncodePositionBlock(PositionTable(), block).ok);
  // Byte 17 ends record 0 and is written; byte 18 starts the first slot past the count and keeps
  // the 0x5A fill, as does the last slot byte.
  EXPECT_EQ(block[17], 0x00);
  EXPECT_EQ(block[18], 0x5A);
  EXPECT_EQ(block[kPositionCountOffset - 1], 0x5A);
  EXPECT_EQ(PositionBlockCount(block), 1);
}

TEST(PositionBlockTest, FullTableFillsEveryRecord) {
  PositionTable table;
  // AddPosition returns false once the table is full, which ends the loop.
  while (table.AddPosition()) {
  }
  ASSERT_EQ(table.size(), kMaxPositions);
  // Only the fourth coordinate of the last row is changed; the other cells keep the "0.0" that new
  // rows get.
  table.row(226).coords[3] = "2";
  PositionBlock block{};
  ASSERT_TRUE(EncodePositionBlock(table, block).ok);
  EXPECT_EQ(PositionBlockCount(block), 227);
  // Record 226 starts at 226 × 18 = 4068; its used byte is 0x0F because "0.0" counts as a number
  // too.
  EXPECT_EQ(block[226 * 18 + 1], 0x0F);
  // Bytes 14 to 17 of that record hold its fourth coordinate.
  EXPECT_THAT(Slice(block, 226 * 18 + 14, 4), ElementsAre(0x00, 0x00, 0x00, 0x40));
}

// --- table operations ---------------------------------------------------

TEST(PositionTableTest, AddDeleteClear) {
  PositionTable t;
  ASSERT_EQ(t.size(), 1);
  // A new table starts with the one POS0 row whose cells are all unused.
  EXPECT_EQ(t.row(0), Row("POS0", "x", "x", "x", "x"));
  ASSERT_TRUE(t.AddPosition());
  // An added row is named POS plus its index + 1, so index 1 gives POS2, and each coordinate is 0
  // written with the given separator, '.' when none is given.
  EXPECT_EQ(t.row(1), Row("POS2", "0.0", "0.0", "0.0", "0.0"));
  ASSERT_TRUE(t.AddPosition(','));
  EXPECT_EQ(t.row(2), Row("POS3", "0,0", "0,0", "0,0", "0,0"));

  // Deleting index 1 moves POS3 down to index 1.
  ASSERT_TRUE(t.DeletePosition(1));
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t.row(1).name, "POS3");
  // An index past the end is refused.
  EXPECT_FALSE(t.DeletePosition(5));

  t.row(0).name = "HOME1";
  t.AddPosition();
  t.AddPosition();
  // Clearing keeps row 0 with its edited name and drops the rest.
  t.ClearPositions();
  ASSERT_EQ(t.size(), 1);
  EXPECT_EQ(t.row(0).name, "HOME1");
  // Deleting row 0 is refused and the table keeps its one row.
  EXPECT_FALSE(t.DeletePosition(0));
  EXPECT_EQ(t.size(), 1);
}

TEST(PositionTableTest, AddStopsAtCapacity) {
  PositionTable t;
  // Starting from one row, kMaxPositions - 1 adds fill the table.
  for (int i = 1; i < kMaxPositions; ++i) ASSERT_TRUE(t.AddPosition());
  EXPECT_FALSE(t.AddPosition());
  EXPECT_EQ(t.size(), kMaxPositions);
}

TEST(PositionTableTest, FindPositionByNameIsExact) {
  PositionTable t;
  t.AddPosition();
  t.AddPosition();
  t.row(2).name = "POS2";  // a duplicate: the first one wins
  EXPECT_EQ(FindPositionByName(t, "POS2"), 1);
  EXPECT_EQ(FindPositionByName(t, "POS0"), 0);
  // Names compare case-sensitively and untrimmed; a miss gives nullopt.
  EXPECT_EQ(FindPositionByName(t, "pos2"), std::nullopt);
  EXPECT_EQ(FindPositionByName(t, "POS2 "), std::nullopt);
}

TEST(PositionTableTest, DefaultTableForTheCommandLine) {
  PositionTable t = MakeDefaultPositionTable();
  ASSERT_EQ(t.size(), 1);
  EXPECT_EQ(t.row(0), Row("POS0", "x", "x", "x", "x"));
}

// --- files --------------------------------------------------------------

class PositionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder named by the run's random seed and the test name, so tests do
    // not share files; a leftover from an earlier run is removed first.
    dir_ = fs::temp_directory_path() / ("ktr_pos_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // Some tests make the folder read-only; owner rights come back first so removal can succeed,
    // and errors go into ec so teardown does not throw.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // Reads the whole file as raw bytes, with no line-end translation.
  static std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Writes the bytes as given, for setting up an old file to be kept.
  static void WriteAll(const std::string& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(PositionFileTest, SaveWritesCellsAsTheyReadInWindows1250) {
  PositionTable t;
  t.AddPosition();
  // A leading blank, an upper-case X and a non-ASCII name must be written as they stand.
  t.row(1) = Row("ŁUK", " 1.5", "x", "X", "-2");
  const std::string p = Path("a.csv");
  ASSERT_EQ(SavePositionFile(t, p), PositionFileResult::Ok);
  // Cells joined by ';', each row ended by CR LF, the name in Windows-1250.
  EXPECT_EQ(ReadAll(p), "POS0;x;x;x;x\r\n\xA3UK; 1.5;x;X;-2\r\n");
  EXPECT_TRUE(fs::directory_entry(dir_).exists());
  // Only the target is in the folder, so no temporary file from the save remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(PositionFileTest, RoundTripReproducesTheCells) {
  PositionTable t;
  for (int i = 0; i < 5; ++i) t.AddPosition();
  // Cells the block encoding would refuse, a comma separator and a non-ASCII name still come back
  // unchanged, since the file holds the text of the cells.
  t.row(2) = Row("Źródło_1", "12.5", "x", " 3 ", "bad but kept");
  t.row(4).coords[0] = "1,5";
  const std::string p = Path("b.csv");
  ASSERT_EQ(SavePositionFile(t, p), PositionFileResult::Ok);
  PositionTable back;
  ASSERT_EQ(LoadPositionFile(back, p), PositionFileResult::Ok);
  EXPECT_EQ(back.rows(), t.rows());
}

TEST_F(PositionFileTest, SaveRefusesCellsTheFileCannotHold) {
  const std::string p = Path("c.csv");
  WriteAll(p, "OLD");
  PositionTable t;
  // A ';' in a cell or a line break in a name would split the record, so the save is refused with
  // BadCell.
  t.row(0).coords[1] = "1;2";
  EXPECT_EQ(SavePositionFile(t, p), PositionFileResult::BadCell);
  t.row(0).coords[1] = "x";
  t.row(0).name = "A\nB";
  EXPECT_EQ(SavePositionFile(t, p), PositionFileResult::BadCell);
  // The refused saves left the existing file untouched.
  EXPECT_EQ(ReadAll(p), "OLD");
}

TEST_F(PositionFileTest, FailedSaveLeavesTheOldFile) {
  const std::string p = Path("d.csv");
  WriteAll(p, "OLD");
  // A folder that does not exist cannot take the file.
  EXPECT_EQ(SavePositionFile(PositionTable(), (dir_ / "missing" / "x.csv").string()), PositionFileResult::CannotWrite);
  // The temporary file is written but cannot replace a directory; it must not stay behind.
  fs::create_directory(dir_ / "taken.csv");
  EXPECT_EQ(SavePositionFile(PositionTable(), Path("taken.csv")), PositionFileResult::CannotWrite);
  // Only d.csv and the taken.csv folder are left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  EXPECT_EQ(ReadAll(p), "OLD");
  // A folder the user may read but not write.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(testing::AsOrdinaryUser([&] {
    // The probe confirms the folder refuses a new file for the code inside, so CannotWrite comes
    // from the folder rights and not from p.
    return !std::ofstream(Path("probe")).good() &&
           SavePositionFile(PositionTable(), p) == PositionFileResult::CannotWrite;
  }));
  EXPECT_EQ(ReadAll(p), "OLD");
}

TEST_F(PositionFileTest, LoadOfMissingFileLeavesTheTable) {
  PositionTable t;
  t.AddPosition();
  // Both a missing path and a folder give CannotOpen, and the two-row table is kept.
  EXPECT_EQ(LoadPositionFile(t, Path("none.csv")), PositionFileResult::CannotOpen);
  EXPECT_EQ(LoadPositionFile(t, dir_.string()), PositionFileResult::CannotOpen);
  EXPECT_EQ(t.size(), 2);
}

struct LoadCase {
  const char* what;
  std::string bytes;
  PositionFileResult result;
  // Rows expected after the parse, in place of the three rows the test starts with.
  std::vector<PositionRow> rows;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

class ParsePositionFileTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ParsePositionFileTest, Loads) {
  const LoadCase& c = GetParam();
  // Three rows before the parse, so a shorter result shows the old rows were replaced.
  PositionTable t;
  t.AddPosition();
  t.AddPosition();
  EXPECT_EQ(ParsePositionFile(t, c.bytes), c.result) << c.what;
  EXPECT_EQ(t.rows(), c.rows) << c.what;
}

const PositionRow kDefault = Row("POS0", "x", "x", "x", "x");

// CR LF, LF or CR ends a line; a line with an empty field or fewer than five fields stops the load
// with Incomplete, keeping the rows before it, or the default row when there are none. The fifth
// field takes the rest of the line, separators included, and blanks are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, ParsePositionFileTest,
    ::testing::Values(
        LoadCase{"crlf",
                 "A;1;2;3;4\r\nB;x;x;x;x\r\n",
                 PositionFileResult::Ok,
                 {Row("A", "1", "2", "3", "4"), Row("B", "x", "x", "x", "x")}},
        LoadCase{"lf, cr and no final line end",
                 "A;1;2;3;4\nB;x;x;x;x\rC;5;5;5;5",
                 PositionFileResult::Ok,
                 {Row("A", "1", "2", "3", "4"), Row("B", "x", "x", "x", "x"), Row("C", "5", "5", "5", "5")}},
        LoadCase{"empty field stops loading",
                 "A;1;2;3;4\r\nA;1;;3;4\r\nC;1;2;3;4\r\n",
                 PositionFileResult::Incomplete,
                 {Row("A", "1", "2", "3", "4")}},
        LoadCase{"too few fields",
                 "A;1;2;3;4\r\nB;1;2;3\r\n",
                 PositionFileResult::Incomplete,
                 {Row("A", "1", "2", "3", "4")}},
        LoadCase{"empty last field", "A;1;2;3;\r\n", PositionFileResult::Incomplete, {kDefault}},
        LoadCase{"empty line in the middle",
                 "A;1;2;3;4\r\n\r\nB;1;2;3;4",
                 PositionFileResult::Incomplete,
                 {Row("A", "1", "2", "3", "4")}},
        LoadCase{"extra separators stay in the last field",
                 "A;1;2;3;4;5\r\n",
                 PositionFileResult::Ok,
                 {Row("A", "1", "2", "3", "4;5")}},
        LoadCase{
            "blanks kept as typed", " A ; 1;2 ;x;X\r\n", PositionFileResult::Ok, {Row(" A ", " 1", "2 ", "x", "X")}},
        LoadCase{"Windows-1250 name",
                 "\xA3\xF3\x64\x9F;x;x;x;x\r\n",
                 PositionFileResult::Ok,
                 {Row("Łódź", "x", "x", "x", "x")}},
        LoadCase{"empty file gives a new table", "", PositionFileResult::Ok, {kDefault}},
        LoadCase{"binary noise", std::string("\0\xFF;\0;;", 6), PositionFileResult::Incomplete, {kDefault}}),
    ::ktr::test::PrintedName());

TEST(ParsePositionFileLimitTest, LinesBeyondCapacityAreDropped) {
  std::string bytes;
  // Three lines more than the table holds, named P0 upward.
  for (int i = 0; i < kMaxPositions + 3; ++i) bytes += "P" + std::to_string(i) + ";1;2;3;4\r\n";
  PositionTable t;
  EXPECT_EQ(ParsePositionFile(t, bytes), PositionFileResult::Incomplete);
  ASSERT_EQ(t.size(), kMaxPositions);
  // The last kept row is P226, the 227th line; the extra lines are dropped and the result is
  // Incomplete.
  EXPECT_EQ(t.row(kMaxPositions - 1).name, "P226");

  std::string exact;
  for (int i = 0; i < kMaxPositions; ++i) exact += "P;x;x;x;x\r\n";
  // Exactly kMaxPositions lines load with Ok.
  EXPECT_EQ(ParsePositionFile(t, exact), PositionFileResult::Ok);
  EXPECT_EQ(t.size(), kMaxPositions);
}

TEST(ParsePositionFileLimitTest, RandomBytesKeepTheTableUsable) {
  // Fixed seed, so every run checks the same 2000 inputs.
  std::mt19937 rng(1234);
  // ';' appears three times to make five-field lines likelier, next to line ends, NUL and 0xFF.
  const char alphabet[] = {';', ';', ';', '\r', '\n', 'x', '1', '.', 'A', ' ', '\0', '\xFF'};
  for (int round = 0; round < 2000; ++round) {
    // Lengths from 0 to 199.
    std::string bytes(rng() % 200, ' ');
    for (char& ch : bytes) ch = alphabet[rng() % sizeof(alphabet)];
    PositionTable t;
    auto r = ParsePositionFile(t, bytes);
    // Whatever the bytes, the parse ends in Ok or Incomplete with between one and kMaxPositions
    // rows.
    ASSERT_TRUE(r == PositionFileResult::Ok || r == PositionFileResult::Incomplete);
    ASSERT_GE(t.size(), 1);
    ASSERT_LE(t.size(), kMaxPositions);
    PositionBlock block{};
    auto e = EncodePositionBlock(t, block);
    // Rows may hold cells the encoder refuses; when they encode, the block count must match the
    // table size.
    if (e.ok) {
      ASSERT_EQ(PositionBlockCount(block), t.size());
    }
  }
}

}  // namespace
}  // namespace ktr
