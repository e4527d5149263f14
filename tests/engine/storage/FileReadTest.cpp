/*
 * Runs ReadWholeFile with a bound of 1024 bytes over a table of ordinary and awkward paths,
 * checking the bytes on success and the exact reason on refusal.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/storage/FileRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FileReadTest, AFileIsReadWholeWithinItsBoundAndAnythingElseSaysWhy) {
  std::string pattern = (fs::temp_directory_path() / "file-read-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::ofstream(dir / "small") << "wait 1\n";
  std::ofstream(dir / "empty");
  { std::ofstream(dir / "large") << std::string(1025, 'x'); }
  // a sparse file that says it is huge: refused by its size, never read
  { std::ofstream(dir / "sparse"); }
  // Resizing sets the length to 2^40 bytes without writing them; the ull suffix is needed because
  // the shift would overflow an int.
  fs::resize_file(dir / "sparse", 1ull << 40);
  struct Case {
    const char* name;
    fs::path file;
    bool ok;
    std::string result;  // the bytes, or the reason
  };
  // The large file holds 1025 bytes, just past the bound. The device has no end, so only a limit
  // on the bytes read can stop it.
  const Case cases[] = {
      {"a small file", dir / "small", true, "wait 1\n"},
      {"an empty file", dir / "empty", true, ""},
      {"one byte over the bound", dir / "large", false, "it is larger than 1 KiB"},
      {"a sparse file of a terabyte", dir / "sparse", false, "it is larger than 1 KiB"},
      {"an endless device", "/dev/zero", false, "it is larger than 1 KiB"},
      {"a folder", dir, false, "it is a folder, not a file"},
      {"a missing file", dir / "none", false, "cannot open the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset text tells a buffer left alone from one that was emptied, as the empty file must
    // do.
    std::string bytes = "untouched", reason;
    EXPECT_EQ(ReadWholeFile(c.file, 1024, bytes, reason), c.ok);
    EXPECT_EQ(c.ok ? bytes : reason, c.result);
    if (!c.ok) {
      EXPECT_EQ(bytes, "untouched") << "a refused file leaves the buffer alone";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
