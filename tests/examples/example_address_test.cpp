// Example addresses in an index: absolute ones as given, relative ones beside the
// index; and which of them the app follows, by what they say and where they lead.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "examples/example_address.h"
#include "platform/temp_dir.h"

namespace tvx {
namespace {

TEST(ExampleAddress, AbsoluteAsGivenRelativeAgainstTheIndexDirectory) {
  struct Case {
    const char* index;
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      // absolute and empty entries are untouched
      {"https://h.org/app/config/examples", "https://other.org/a.tronivexprj", "https://other.org/a.tronivexprj"},
      {"file:///opt/tronivex/examples/index", "http://h/x", "http://h/x"},
      {"https://h.org/app/config/examples", "", ""},
      // relative to the directory of the index
      {"file:///opt/tronivex/examples/index", "half-adder.tronivexprj", "file:///opt/tronivex/examples/half-adder.tronivexprj"},
      {"https://h.org/app/config/examples", "a.tronivexprj", "https://h.org/app/config/a.tronivexprj"},
      {"https://h.org/app/config/", "a.tronivexprj", "https://h.org/app/config/a.tronivexprj"},
      {"http://127.0.0.1:8080/app/config/examples?v=2#top", "more/a.tronivexprj",
       "http://127.0.0.1:8080/app/config/more/a.tronivexprj"},
      {"https://h.org", "a.tronivexprj", "https://h.org/a.tronivexprj"},
      // dot segments, never above the root
      {"https://h.org/app/config/examples", "../shared/./a.tronivexprj", "https://h.org/app/shared/a.tronivexprj"},
      {"file:///examples/index", "../../../a.tronivexprj", "file:///a.tronivexprj"},
      // host-absolute and scheme-relative
      {"https://h.org/app/config/examples", "/x/a.tronivexprj", "https://h.org/x/a.tronivexprj"},
      {"https://h.org/app/config/examples", "//cdn.org/a.tronivexprj", "https://cdn.org/a.tronivexprj"},
      // the entry's own query is kept
      {"https://h.org/app/config/examples", "a.tronivexprj?rev=3", "https://h.org/app/config/a.tronivexprj?rev=3"},
      // a name with a colon after a slash is a path, not a scheme
      {"file:///e/index", "my/a:b.tronivexprj", "file:///e/my/a:b.tronivexprj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " + " + c.entry);
    EXPECT_EQ(ResolveExampleAddress(c.index, c.entry), c.expected);
  }
}

// Each entry as an index writes it, resolved as the list resolves it, then judged.
TEST(ExampleAddress, AWebIndexLeadsOnlyToTheWebAFileIndexAlsoIntoItsOwnFolder) {
  const char* web = "https://h.org/app/config/examples";
  const char* file = "file:///opt/ex/index";
  const char* page = "examples/index";  // the browser build's, relative to the page
  // What the refusal says, in short.
  const char* const kScheme = "only http, https and file addresses are followed";
  const char* const kFileFromWeb = "a file address is followed only from an index that is a file";
  const char* const kOutside = "it lies outside the folder of the index";
  const char* const kEscape = "it hides a path character in a percent escape";
  const char* const kHost = "it names a file on another host";
  const char* const kRelative = "it is not an absolute address";
  struct Case {
    const char* index;
    const char* entry;
    const char* refusal;  // null: followed
  };
  const Case cases[] = {
      // the web leads to the web, in any case of letters
      {web, "https://other.org/a.tronivexprj", nullptr},
      {web, "http://127.0.0.1:8080/a.tronivexprj", nullptr},
      {web, "HTTPS://h.org/a", nullptr},
      {web, "a.tronivexprj", nullptr},
      {web, "//cdn.org/a", nullptr},
      {web, "", nullptr},  // nothing to fetch
      // ... and never to a file, however it is written
      {web, "file:///etc/passwd", kFileFromWeb},
      {web, "file:///dev/zero", kFileFromWeb},
      {web, "FILE:///etc/passwd", kFileFromWeb},
      {web, "file:/etc/passwd", kFileFromWeb},
      {"HTTP://h.org/ex/index", "file://localhost/etc/passwd", kFileFromWeb},
      // nor to any other scheme
      {web, "ftp://h.org/a", kScheme},
      {web, "gopher://h.org/a", kScheme},
      {web, "data:text/plain,<PROJECTNAME>x</PROJECTNAME>", kScheme},
      {file, "scp://h.org/a", kScheme},
      // the page-relative index: relative stays relative, the web is fine, files are not
      {page, "more/a.tronivexprj", nullptr},
      {page, "https://h.org/a", nullptr},
      {page, "file:///etc/passwd", kFileFromWeb},
      // a file index: files in its folder and below
      {file, "a.tronivexprj", nullptr},
      {file, "more/deep/a.tronivexprj", nullptr},
      {file, "file:///opt/ex/a.tronivexprj", nullptr},
      {file, "file://localhost/opt/ex/a.tronivexprj", nullptr},
      {file, "File:///opt/ex/a%20b.tronivexprj", nullptr},
      {file, "file:///opt/ex/a.tronivexprj?x=/../../etc/passwd", nullptr},
      {file, "https://h.org/a", nullptr},
      {"file:///opt/ex/sub/../index", "file:///opt/ex/a", nullptr},
      // ... but not above it, next to it, or the folder itself
      {file, "../secret.txt", kOutside},
      {file, "more/../../secret.txt", kOutside},
      {file, "/etc/passwd", kOutside},
      {file, "file:///etc/passwd", kOutside},
      {file, "file:///dev/zero", kOutside},
      {file, "file:///opt/ex/more/../../secret.txt", kOutside},
      {file, "file:///opt/exfoo/a.tronivexprj", kOutside},
      {file, "file:///opt/ex", kOutside},
      {file, "./", kOutside},
      // escapes that would become dots or slashes only after the dot segments are gone
      {file, "%2e%2e/secret.txt", kEscape},
      {file, "file:///opt/ex/%2E%2E/secret.txt", kEscape},
      {file, "file:///opt/ex/.%2e/secret.txt", kEscape},
      {file, "file:///opt/ex/..%2fsecret.txt", kEscape},
      {file, "file:///opt/ex/a%00.tronivexprj", kEscape},
      // a file is local
      {file, "file://evil.org/opt/ex/a.tronivexprj", kHost},
      {web, "mailto:x", kScheme},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " + " + c.entry);
    const std::string address = ResolveExampleAddress(c.index, c.entry);
    const std::optional<std::string> refusal = ExampleAddressRefusal(c.index, address);
    if (c.refusal == nullptr)
      EXPECT_EQ(refusal, std::nullopt) << address;
    else
      EXPECT_EQ(refusal.value_or("(followed)"), c.refusal) << address;
  }
  // Only an index with a scheme can make an entry absolute.
  EXPECT_EQ(ExampleAddressRefusal(web, "a.tronivexprj").value_or("(followed)"), kRelative);
}

// On disk, a link inside the folder may still lead out of it.
TEST(ExampleAddress, OnDiskALinkThatLeadsOutOfTheFolderIsRefused) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  fs::create_directories(dir / "ex/more");
  fs::create_directories(dir / "elsewhere");
  std::ofstream(dir / "ex/index") << "<EXAMPLECOUNT>0</EXAMPLECOUNT>";
  std::ofstream(dir / "ex/a.tronivexprj") << "a";
  std::ofstream(dir / "ex/more/b.tronivexprj") << "b";
  std::ofstream(dir / "secret.txt") << "secret";
  std::ofstream(dir / "elsewhere/c.tronivexprj") << "c";
  fs::create_symlink(dir / "secret.txt", dir / "ex/secret-link");
  fs::create_symlink("../elsewhere", dir / "ex/elsewhere-link");
  fs::create_symlink("more/b.tronivexprj", dir / "ex/inner-link");
  fs::create_symlink(dir / "ex", dir / "ex-link");  // the index reached through a link
  fs::create_symlink("loop", dir / "ex/loop");

  const std::string index = "file://" + dir / "ex/index";
  const std::string linkedIndex = "file://" + dir / "ex-link/index";
  struct Case {
    std::string index;
    std::string entry;
    bool followed;
  };
  const Case cases[] = {
      {index, "a.tronivexprj", true},
      {index, "more/b.tronivexprj", true},
      {index, "inner-link", true},
      {index, "absent.tronivexprj", true},  // reading it fails, nothing is read
      {index, "secret-link", false},
      {index, "elsewhere-link/c.tronivexprj", false},
      {index, "loop", false},
      {index, "../secret.txt", false},  // refused before the disk is asked
      {linkedIndex, "a.tronivexprj", true},
      {linkedIndex, "secret-link", false},
      {index, "https://h.org/a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index + " + " + c.entry);
    const std::string address = ResolveExampleAddress(c.index, c.entry);
    EXPECT_EQ(ExampleAddressRefusalOnDisk(c.index, address) == std::nullopt, c.followed)
        << ExampleAddressRefusalOnDisk(c.index, address).value_or("(followed)");
    // Lexically every one of them but the climb is inside the folder.
    EXPECT_EQ(ExampleAddressRefusal(c.index, address) == std::nullopt, c.entry != "../secret.txt");
  }
}

}  // namespace
}  // namespace tvx
