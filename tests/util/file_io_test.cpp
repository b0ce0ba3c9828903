/*
 * Exercises ReadWholeFile and WriteFileAtomically on real files in a temporary folder for each
 * test. A read reports a status and an error message in the current language, and can be limited
 * to a number of bytes. A write goes through links to their target, keeps the old file's owner,
 * gives new files the umask mode, leaves no temporary behind and writes devices in place. Checks
 * that depend on file permissions run through AsOrdinaryUser, since root would ignore them.
 */
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "unprivileged.h"
#include "util/language.h"

namespace ktr {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test so tests share no files, and anything left from an
    // earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("ktr_file_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Open to the ordinary user the permission checks run as.
    fs::permissions(dir_, fs::perms::all);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner full rights again, ignoring errors, so remove_all can clear the folder
    // whatever a test did to it. The language goes back to Polish because one test switches to
    // English.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_);
    SetCurrentLanguage(Language::Polish);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts the folder's entries; a count of one after a write shows that no temporary file stayed
  // next to the target.
  int Entries() const { return int(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }

  fs::path dir_;
};

TEST_F(FileIoTest, ReadsTellMissingFolderUnreadableAndEmptyApart) {
  struct Case {
    const char* name;
    std::string path;
    FileReadStatus status;
    std::string error;  // empty: none
  };
  Spit(Path("empty"), "");
  fs::create_directory(Path("folder"));
  const Case cases[] = {
      {"missing", Path("none"), FileReadStatus::Missing,
       "Nie można odczytać pliku " + Path("none") + ": No such file or directory"},
      {"missing folder", Path("none/x"), FileReadStatus::Missing,
       "Nie można odczytać pliku " + Path("none/x") + ": No such file or directory"},
      {"folder", Path("folder"), FileReadStatus::NotAFile,
       "Nie można odczytać pliku " + Path("folder") + ": Is a directory"},
      {"empty", Path("empty"), FileReadStatus::Ok, ""},
  };
  for (const Case& c : cases) {
    const FileRead r = ReadWholeFile(c.path);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.bytes, "") << c.name;
    // exists() is false only for a missing file or folder, so a folder and an empty file both
    // count as existing.
    EXPECT_EQ(r.exists(), c.status != FileReadStatus::Missing) << c.name;
  }
}

TEST_F(FileIoTest, ReadTakesTheWholeFileOrItsStart) {
  std::string big(200000, 'x');
  // The last byte differs so that a read cut short before the end would not compare equal.
  big[199999] = 'y';
  Spit(Path("big"), big);
  EXPECT_EQ(ReadWholeFile(Path("big")).bytes, big);
  EXPECT_EQ(ReadWholeFile(Path("big"), 5).bytes, "xxxxx");
  // A device that never ends is read up to the limit, not for ever.
  EXPECT_EQ(ReadWholeFile("/dev/zero", 70000).bytes, std::string(70000, '\0'));
}

TEST_F(FileIoTest, FileWithoutReadPermissionIsUnreadableInTheCurrentLanguage) {
  const std::string path = Path("secret");
  Spit(path, "x");
  // Mode 0600 keeps the file from the user nobody, so the read as that user must fail.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  SetCurrentLanguage(Language::English);
  EXPECT_TRUE(testing::AsOrdinaryUser([&] {
    const FileRead r = ReadWholeFile(path);
    return r.status == FileReadStatus::Unreadable && r.bytes.empty() &&
           r.error == "Cannot read the file " + path + ": Permission denied";
  }));
}

TEST_F(FileIoTest, NewFileGetsTheUmaskModeAndNoTemporaryStays) {
  const mode_t old = ::umask(027);
  const auto error = WriteFileAtomically(Path("new.txt"), std::string_view("abc"));
  ::umask(old);
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(Slurp(Path("new.txt")), "abc");
  // A new file gets 0666 masked by 027, which is 0640: read and write for the owner, read for the
  // group.
  EXPECT_EQ(fs::status(Path("new.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 1);
}

TEST_F(FileIoTest, OwnerAndGroupOfTheOldFileAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  const std::string path = Path("owned");
  Spit(path, "old");
  // Hands the file to nobody while the test runs as root; after the write the file must still
  // belong to nobody, not to root.
  ASSERT_EQ(::chown(path.c_str(), testing::kNobody, testing::kNobody), 0);
  ASSERT_FALSE(WriteFileAtomically(path, std::string_view("new")));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testing::kNobody);
  EXPECT_EQ(st.st_gid, testing::kNobody);
  EXPECT_EQ(Slurp(path), "new");
}

TEST_F(FileIoTest, ChainOfLinksAndDanglingLinkEndAtTheirTarget) {
  Spit(Path("real"), "old");
  fs::create_symlink("real", Path("one"));
  fs::create_symlink(Path("one"), Path("two"));
  // two points to one, which points to real by a relative name; the write must change real and
  // leave both links in place.
  ASSERT_FALSE(WriteFileAtomically(Path("two"), std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(Path("two")));
  EXPECT_TRUE(fs::is_symlink(Path("one")));
  EXPECT_EQ(Slurp(Path("real")), "new");

  fs::create_symlink("later", Path("dangling"));
  // A link whose target does not exist yet makes the target file.
  ASSERT_FALSE(WriteFileAtomically(Path("dangling"), std::string_view("made")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
  EXPECT_EQ(Slurp(Path("later")), "made");
}

TEST_F(FileIoTest, DeviceIsWrittenInPlaceAndItsErrorReported) {
  EXPECT_FALSE(WriteFileAtomically("/dev/null", std::string_view("x")));
  // /dev/full refuses every write, so the error carries the system's no-space message.
  EXPECT_EQ(WriteFileAtomically("/dev/full", std::string_view("x")),
            "Nie można zapisać pliku /dev/full: No space left on device");
}

TEST_F(FileIoTest, WriteProtectedFileIsLeftAlone) {
  const std::string path = Path("ro");
  Spit(path, "old");
  // The file is read-only for everyone, so as nobody the write is refused and the old content
  // stays.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(testing::AsOrdinaryUser([&] {
    return WriteFileAtomically(path, std::string_view("new")) ==
           "Nie można zapisać pliku " + path + ": Permission denied";
  }));
  EXPECT_EQ(Slurp(path), "old");
}

}  // namespace
}  // namespace ktr
