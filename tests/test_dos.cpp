// DOS file services over a scratch folder under /tmp.
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Gives an empty string when getcwd fails, which equals no folder the tests expect.
std::string host_cwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Every test runs inside its own fresh folder, which is also the current one.
// The template gives a valid 8.3 name ("DT" and six letters or digits).
class DosTest : public testing::Test {
 protected:
  void SetUp() override {
    // Cutting five characters removes "/tmp/", so the scratch folder must lie directly under /tmp.
    // For example, /tmp/DTab12cd becomes C:\TMP\DTAB12CD.
    folder = scratch.path;
    dos_folder = "C:\\TMP\\" + std::string(folder.c_str() + 5);
    for (char& character : dos_folder) character = char(toupper(character));
  }
  void TearDown() override {
    // The write limit and the free space override outlive a test, even one that stops at a failed
    // ASSERT, so both are switched off here with -1.
    dos_fail_writes_after(-1);
    dos_set_free_space_override(-1);
  }
  // Writes through the host and not through the DOS services, so the host name keeps its exact
  // spelling. An existing file is replaced.
  void make_file(const std::string& name, const std::string& content = "x") {
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void make_folder(const std::string& name) { ASSERT_EQ(mkdir((folder + "/" + name).c_str(), 0755), 0); }
  // A missing file reads as an empty string, the same as an empty one.
  std::string read_host(const std::string& name) {
    std::ifstream stream(folder + "/" + name, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
  }
  // Every entry a search delivers, as "NAME:attributes".
  std::vector<std::string> find_all(const char* pattern, uint8_t attributes) {
    std::vector<std::string> names;
    DosFindData data;
    // The first result other than 0 ends the list, whether the search ran out or could not start.
    // The attributes are a decimal sum: 17 is a folder (16) that is read-only (1).
    for (int result = dos_find_first(pattern, attributes, &data); result == 0; result = dos_find_next(&data))
      names.push_back(std::string(data.name) + ":" + std::to_string(data.attributes));
    return names;
  }
  ScratchFolder scratch;
  std::string folder, dos_folder;
};

TEST_F(DosTest, ShortNamesAndAliases) {
  struct Case {
    const char* host_name;
    const char* short_name;
  };
  // The cases show the alias rule: the base is cut to six characters before "~1" and the extension
  // to three, inner dots and spaces go, and "ü" and "ß" are dropped.
  const std::vector<Case> cases = {
      {"drum.voc", "DRUM.VOC"},
      {"DrumLoop Long.voc", "DRUMLO~1.VOC"},
      {".hidden", "HIDDEN~1"},
      {".config.old", "CONFIG~1.OLD"},
      {"song.wave", "SONG~1.WAV"},
      {"a.b.c", "AB~1.C"},
      {"Grüße.voc", "GRE~1.VOC"},
      {"+++.voc", "_~1.VOC"},
      {"file.", "FILE~1"},
      {"ABC.VOC", "ABC.VOC"},    // sorts before its lower-case twin and keeps the name
      {"abc.voc", "ABC~1.VOC"},  // the twin needs an alias
      {"REPORT~1.TXT", "REPORT~1.TXT"},  // a valid name is never taken by an alias
      {"report long.txt", "REPORT~2.TXT"},
  };
  // All files must exist before the first lookup, because an alias depends on its neighbours:
  // abc.voc gets one only because ABC.VOC is there. The host file system must tell upper from
  // lower case, or these two would be one file.
  for (const Case& test : cases) make_file(test.host_name);
  for (const Case& test : cases)
    EXPECT_EQ(dos_short_name(folder.c_str(), test.host_name), test.short_name) << test.host_name;
  EXPECT_EQ(dos_short_name(folder.c_str(), "missing.voc"), "");
}

// Long names that share their first six characters each get an alias from a
// hash of their own name, so that files appearing or going beside them (a
// second editor's test folder, a newly saved take) never move an alias to
// another file while a full path to it is kept.
TEST_F(DosTest, SharedBasesGetAliasesThatOtherFilesDoNotMove) {
  make_file("longname 1.voc");
  make_file("longname 2.voc");
  const std::string first = dos_short_name(folder.c_str(), "longname 1.voc");
  const std::string second = dos_short_name(folder.c_str(), "longname 2.voc");
  EXPECT_NE(first, second);
  // Two letters of the name stay, positions 2 to 5 hold the part that differs, and "~1" fills the
  // eight characters.
  EXPECT_EQ(first.substr(0, 2), "LO");
  EXPECT_EQ(first.substr(6), "~1.VOC");
  // One newcomer sorts before the pair and one after it, so aliases numbered by their place in the
  // folder would shift here.
  make_file("longname 0.voc");
  make_file("longname 3.voc");
  EXPECT_EQ(dos_short_name(folder.c_str(), "longname 1.voc"), first);
  EXPECT_EQ(dos_short_name(folder.c_str(), "longname 2.voc"), second);
  EXPECT_EQ(dos_host_path((dos_folder + "\\" + first).c_str()), folder + "/longname 1.voc");
}

TEST_F(DosTest, HostPathResolution) {
  make_file("DrumLoop Long.voc");
  make_file("drum.voc");
  make_folder("My Sounds");
  make_file("My Sounds/kick.voc");
  struct Case {
    std::string dos_path;
    std::string host_path;  // "" when it must not resolve
  };
  // A name without a folder part comes back unchanged and is not looked up, even if it is an
  // alias. With a backslash in it, a relative path is resolved from the current folder, as
  // MYSOUN~1\KICK.VOC shows. Matching ignores case, and the drive letter may be left out.
  const std::vector<Case> cases = {
      {dos_folder + "\\DRUMLO~1.VOC", folder + "/DrumLoop Long.voc"},
      {dos_folder + "\\drumlo~1.voc", folder + "/DrumLoop Long.voc"},
      {"c:" + dos_folder.substr(2) + "\\Drum.Voc", folder + "/drum.voc"},
      {dos_folder.substr(2) + "\\MYSOUN~1\\KICK.VOC", folder + "/My Sounds/kick.voc"},
      {dos_folder + "\\MYSOUN~1\\..\\DRUM.VOC", folder + "/drum.voc"},
      {dos_folder + "\\.\\DRUM.VOC", folder + "/drum.voc"},
      {"MYSOUN~1\\KICK.VOC", folder + "/My Sounds/kick.voc"},
      {"C:\\", "/"},
      {"daten.tmp", "daten.tmp"},        // bare names are used as they are
      {"DRUMLO~1.VOC", "DRUMLO~1.VOC"},
      {dos_folder + "\\MISSING.VOC", ""},
      {dos_folder + "\\MISSING\\DRUM.VOC", ""},
      {dos_folder + "\\DRUM.VOC\\X", ""},  // a file is no folder
      {"A:\\DRUM.VOC", ""},
      {"C:\\..", ""},
      {"", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(dos_host_path(test.dos_path.c_str()), test.host_path) << test.dos_path;
}

TEST_F(DosTest, CurrentFolderAtRootAndBelow) {
  make_folder("My Sounds");
  EXPECT_EQ(dos_getcwd(), dos_folder);
  ASSERT_TRUE(dos_chdir("mysoun~1"));
  EXPECT_EQ(host_cwd(), folder + "/My Sounds");
  EXPECT_EQ(dos_getcwd(), dos_folder + "\\MYSOUN~1");
  ASSERT_TRUE(dos_chdir(".."));
  EXPECT_EQ(host_cwd(), folder);
  ASSERT_TRUE(dos_chdir("C:\\"));
  EXPECT_EQ(host_cwd(), "/");
  EXPECT_EQ(dos_getcwd(), "C:\\");
  // The root has no parent, so the change is refused. The next step back therefore needs a full
  // path.
  EXPECT_FALSE(dos_chdir(".."));
  ASSERT_TRUE(dos_chdir((dos_folder + "\\MYSOUN~1").c_str()));
  EXPECT_EQ(host_cwd(), folder + "/My Sounds");
  ASSERT_TRUE(dos_chdir("."));
  EXPECT_EQ(host_cwd(), folder + "/My Sounds");
}

TEST_F(DosTest, ChdirThatDoesNotResolveChangesNothing) {
  make_file("drum.voc");
  // NOPE\.. must fail although its parts would cancel out: each folder on the way has to exist.
  // The current folder is checked after each path, so a change made halfway would show.
  for (const char* path : {"NOPE", "DRUM.VOC", "A:\\", "", "NOPE\\..", "C:\\NO\\SUCH\\FOLDER"}) {
    EXPECT_FALSE(dos_chdir(path)) << path;
    EXPECT_EQ(host_cwd(), folder) << path;
  }
}

TEST_F(DosTest, BareFileNamesFollowTheCurrentFolder) {
  make_folder("sub");
  ASSERT_TRUE(dos_chdir("SUB"));
  DosFile* file = dos_open("daten.tmp", "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(dos_close(file));
  // The host check is exact about case, so it also proves that the file was created as "daten.tmp"
  // and not in capitals.
  EXPECT_EQ(access((folder + "/sub/daten.tmp").c_str(), F_OK), 0);
}

TEST_F(DosTest, FindListsFilesFoldersAndHidesWhatIsNotRequested) {
  // The five bytes are what the size check at the end of this test expects.
  make_file("a.voc", "12345");
  make_file("B.VOC");
  make_file("Long Name.voc");
  make_file(".secret.voc");
  make_file("notes.txt");
  make_file("locked.voc");
  chmod((folder + "/locked.voc").c_str(), 0444);
  make_folder("SUB");
  make_folder(".git");
  make_folder("RO");
  chmod((folder + "/RO").c_str(), 0555);
  // Nothing anyone could load: a FIFO, and a device behind a link.
  ASSERT_EQ(mkfifo((folder + "/pipe.voc").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder + "/zero.voc").c_str()), 0);

  // The expected order follows the host names byte by byte, capitals before small letters, and not
  // the short names: "Long Name.voc" comes before "a.voc". A read-only file is listed without
  // being asked for; folders and hidden files are not.
  EXPECT_EQ(find_all("*.VOC", 0),
            (std::vector<std::string>{"B.VOC:0", "LONGNA~1.VOC:0", "A.VOC:0", "LOCKED.VOC:1"}));
  EXPECT_EQ(find_all("*.*", DOS_ATTR_DIRECTORY),
            (std::vector<std::string>{".:16", "..:16", "B.VOC:0", "LONGNA~1.VOC:0", "RO:17", "SUB:16",
                                      "A.VOC:0", "LOCKED.VOC:1", "NOTES.TXT:0"}));
  // Asking for hidden entries does not bring in folders, so .git stays out.
  EXPECT_EQ(find_all("*.voc", DOS_ATTR_HIDDEN),
            (std::vector<std::string>{"SECRET~1.VOC:2", "B.VOC:0", "LONGNA~1.VOC:0", "A.VOC:0", "LOCKED.VOC:1"}));
  // Index 2 is the first entry after "." and "..". The value 18 is a folder (16) that is hidden
  // (2).
  EXPECT_EQ(find_all("*.*", DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN).at(2), "GIT~1:18");
  EXPECT_EQ(find_all("*.WAV", DOS_ATTR_DIRECTORY), std::vector<std::string>{});

  DosFindData data;
  ASSERT_EQ(dos_find_first("A.VOC", 0, &data), 0);
  EXPECT_EQ(data.size, 5u);
  EXPECT_NE(dos_find_first("C:\\NO\\SUCH\\*.*", 0, &data), 0);
}

TEST_F(DosTest, FindWorksOnASnapshot) {
  make_file("a.voc");
  make_file("b.voc");
  DosFindData data;
  ASSERT_EQ(dos_find_first("*.VOC", 0, &data), 0);
  EXPECT_STREQ(data.name, "A.VOC");
  // Sorts between a.voc and b.voc, so a search that read the folder again would deliver AA.VOC
  // next.
  make_file("aa.voc");
  ASSERT_EQ(dos_find_next(&data), 0);
  EXPECT_STREQ(data.name, "B.VOC");
  EXPECT_NE(dos_find_next(&data), 0);
}

TEST_F(DosTest, RootHasNoDotEntries) {
  ASSERT_TRUE(dos_chdir("C:\\"));
  DosFindData data;
  // Looking at the first entry is enough, since the dot entries lead the list in other folders.
  ASSERT_EQ(dos_find_first("*.*", DOS_ATTR_DIRECTORY, &data), 0);
  EXPECT_STRNE(data.name, ".");
  EXPECT_STRNE(data.name, "..");
}

TEST(DosWildcard, MatchesLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Base and extension are matched separately. A "?" at the end of a part may stand for no
  // character, so X?.VOC takes X.VOC, and whatever follows a "*" within its part is ignored, so
  // D*X.VOC takes DRUM.VOC. A pattern without a dot asks for an empty extension, which is why "*"
  // refuses DRUM.VOC.
  const std::vector<Case> cases = {
      {"*.*", "DRUM.VOC", true},   {"*.*", "MAKEFILE", true},   {"*.*", ".", true},
      {"*.*", "..", true},         {"*.VOC", "DRUM.VOC", true}, {"*.voc", "DRUM.VOC", true},
      {"*.VOC", "DRUM.VO", false}, {"*.VOC", "DRUM", false},    {"*.VOC", "..", false},
      {"*.sam", "BASS.SAM", true}, {"*.sam", "BASS.SA", false},
      {"X?.VOC", "XY.VOC", true},  {"X?.VOC", "X.VOC", true},   {"X?.VOC", "XYZ.VOC", false},
      {"X?.VOC", "AX.VOC", false}, {"D*.VOC", "DRUMLO~1.VOC", true}, {"D*X.VOC", "DRUM.VOC", true},
      {"*", "MAKEFILE", true},     {"*", "DRUM.VOC", false},    {"DRUM.*", "DRUM", true},
      {"????????.???", "A.B", true}, {"DRUM.VOC", "drum.voc", true},
  };
  for (const Case& test : cases)
    EXPECT_EQ(dos_wildcard_match(test.pattern, test.name), test.matches) << test.pattern << " " << test.name;
}

TEST_F(DosTest, ReadWriteSeekAndLength) {
  DosFile* file = dos_open((dos_folder + "\\NEW.VOC").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_write(file, "abcdef", 6), 6u);
  // Asked before the close, so the length must include bytes that may still be buffered.
  EXPECT_EQ(dos_length(file), 6);
  EXPECT_TRUE(dos_close(file));
  EXPECT_EQ(read_host("NEW.VOC"), "abcdef");

  file = dos_open((dos_folder + "\\new.voc").c_str(), "rb+");
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(dos_read(file, buffer, 2), 2u);
  // C streams demand a seek or flush between reading and writing. The callers here do neither, so
  // the service has to take care of it in both directions. The read ends at 2, the write covers 2
  // and 3, and the next read starts at 4 with "ef".
  EXPECT_EQ(dos_write(file, "XY", 2), 2u);  // a write straight after a read
  EXPECT_EQ(dos_read(file, buffer, 8), 2u);  // short read at the end is no failure
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_TRUE(dos_ok(file));
  // From the end of six bytes, -3 leads to 3, and one step on leads to 4, where "abXYef" holds the
  // 'e'.
  ASSERT_TRUE(dos_seek(file, -3, DOS_SEEK_END));
  EXPECT_EQ(dos_tell(file), 3);
  ASSERT_TRUE(dos_seek(file, 1, DOS_SEEK_CUR));
  EXPECT_EQ(dos_read(file, buffer, 1), 1u);
  EXPECT_EQ(buffer[0], 'e');
  EXPECT_TRUE(dos_close(file));
  EXPECT_EQ(read_host("NEW.VOC"), "abXYef");

  make_folder("sub");
  EXPECT_EQ(dos_file_length("NEW.VOC"), 6);
  // A folder counts as no file: it has no length, cannot be opened and does not exist for
  // dos_exists.
  EXPECT_EQ(dos_file_length("sub"), -1);
  EXPECT_EQ(dos_file_length("missing"), -1);
  EXPECT_EQ(dos_open("sub", "rb"), nullptr);
  EXPECT_EQ(dos_open("missing", "rb+"), nullptr);
  EXPECT_TRUE(dos_exists((dos_folder + "\\NEW.VOC").c_str()));
  EXPECT_FALSE(dos_exists("sub"));
  EXPECT_TRUE(dos_delete("NEW.VOC"));
  EXPECT_FALSE(dos_delete("NEW.VOC"));
  EXPECT_FALSE(dos_exists("NEW.VOC"));
}

TEST_F(DosTest, RenameReplacesAnExistingTarget) {
  make_file("old.voc", "old");
  make_file("new.tmp", "new");
  // The target is found without regard to case, so the new content lands under the host name
  // old.voc and no second file OLD.VOC appears.
  EXPECT_TRUE(dos_rename("new.tmp", (dos_folder + "\\OLD.VOC").c_str()));
  EXPECT_EQ(read_host("old.voc"), "new");
  EXPECT_EQ(access((folder + "/new.tmp").c_str(), F_OK), -1);
  // With no file to match, the target takes the spelling it was given.
  EXPECT_TRUE(dos_rename((dos_folder + "\\old.voc").c_str(), (dos_folder + "\\FRESH.VOC").c_str()));
  EXPECT_EQ(read_host("FRESH.VOC"), "new");
  EXPECT_FALSE(dos_rename("missing", "other"));
}

TEST_F(DosTest, WritesFailAfterTheLimitAcrossFiles) {
  DosFile* first = dos_open("first.tmp", "wb");
  DosFile* second = dos_open("second.tmp", "wb");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One budget for all files: three bytes go to the first, which leaves two of the four meant for
  // the second.
  dos_fail_writes_after(5);
  EXPECT_EQ(dos_write(first, "abc", 3), 3u);
  EXPECT_TRUE(dos_ok(first));
  EXPECT_EQ(dos_write(second, "defg", 4), 2u);  // crosses the limit: stored up to it
  EXPECT_FALSE(dos_ok(second));
  EXPECT_EQ(dos_write(first, "h", 1), 0u);
  // The close fails because of the refused "h", although this file was still in order after "abc".
  // A caller that checks only the close therefore learns of an earlier failed write.
  EXPECT_FALSE(dos_close(first));
  EXPECT_FALSE(dos_close(second));
  EXPECT_EQ(read_host("first.tmp"), "abc");
  EXPECT_EQ(read_host("second.tmp"), "de");

  // Lifting the limit lets new files be written again; the two failed ones are already closed.
  dos_fail_writes_after(-1);
  DosFile* third = dos_open("third.tmp", "wb");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(dos_write(third, "ijk", 3), 3u);
  EXPECT_TRUE(dos_close(third));
}

TEST_F(DosTest, FreeSpaceOverrideIsClamped) {
  struct Case {
    int64_t bytes;
    uint32_t answer;
  };
  // The answer has 32 bits, so larger values stop at 0xFFFFFFFF. Simply cutting 5000000000 to 32
  // bits would give 705032704, a disk that looks much smaller.
  const std::vector<Case> cases = {{0, 0}, {1234, 1234}, {0xFFFFFFFFll, 0xFFFFFFFFu}, {5000000000ll, 0xFFFFFFFFu}};
  for (const Case& test : cases) {
    dos_set_free_space_override(test.bytes);
    EXPECT_EQ(dos_free_space(), test.answer) << test.bytes;
  }
  dos_set_free_space_override(-1);
  // Without the override the host's own free space is asked, so this needs a disk that is not
  // full.
  EXPECT_GT(dos_free_space(), 0u);
}

TEST(DosDrives, OnlyDriveCCanBeSelected) {
  EXPECT_EQ(dos_get_drive(), 2);
  for (int drive : {0, 1, 2, 3}) {
    // The result is 3 for each drive, refused or not, so it does not tell whether the change
    // worked. That takes dos_get_drive, which counts from A as 0 and stays at 2, drive C.
    EXPECT_EQ(dos_set_drive(drive), 3) << drive;
    EXPECT_EQ(dos_get_drive(), 2) << drive;
  }
}

}  // namespace
