// The registry file's text form: keys, values and quoting survive a save and
// a load; damaged files are refused.
#include "registry_file.h"

#include <gtest/gtest.h>

#include "tv/testsupport.h"

namespace {

using tv::component::RegistryFile;

// Saving into sub/ also creates that folder. The default value (empty name) is written as @, and
// quotes, backslashes and newlines in values are escaped.
TEST(RegistryFile, KeysAndValuesSurviveSaveAndLoad) {
  tv::test::TempDir dir;
  RegistryFile reg;
  reg.SetValue("A\\B", "", "default");
  reg.SetValue("A\\B", "Named", "quote \" back \\ line\nend");
  reg.CreateKey("A\\C\\D");
  ASSERT_TRUE(reg.Save(dir.file("sub/r.reg")));
  // Sections are written in key order with a blank line between them. Parent keys A and A\C appear
  // even though only their children were set or created.
  EXPECT_EQ(tv::test::ReadFile(dir.file("sub/r.reg")),
            "tavrel component registry 1\n\n[A]\n\n[A\\B]\n@=\"default\"\n"
            "\"Named\"=\"quote \\\" back \\\\ line\\nend\"\n\n[A\\C]\n\n[A\\C\\D]\n");
  RegistryFile back;
  ASSERT_TRUE(back.Load(dir.file("sub/r.reg")));
  // Value with one argument reads the default (unnamed) value.
  EXPECT_EQ(*back.Value("a\\b"), "default");  // keys and names ignore case
  EXPECT_EQ(*back.Value("A\\B", "named"), "quote \" back \\ line\nend");
  EXPECT_TRUE(back.HasKey("A\\C\\D"));
  // Only direct children are listed, so D under C is not included.
  EXPECT_EQ(back.SubKeys("A"), (std::vector<std::string>{"B", "C"}));
  // DeleteTree removes the key with all its descendants and leaves its siblings in place.
  back.DeleteTree("A\\C");
  EXPECT_FALSE(back.HasKey("A\\C\\D"));
  EXPECT_TRUE(back.HasKey("A\\B"));
}

TEST(RegistryFile, AbsentFileIsEmptyAndDamagedFilesAreRefused) {
  tv::test::TempDir dir;
  RegistryFile reg;
  // A file that does not exist loads as an empty registry rather than failing.
  EXPECT_TRUE(reg.Load(dir.file("none.reg")));
  const std::pair<const char*, const char*> damaged[] = {
      {"", "no registry header"},
      {"tavrel component registry 1\n@=\"x\"\n", "line 2"},
      {"tavrel component registry 1\n[A]\n\"n\"=\"open\n", "line 3"},
      {"tavrel component registry 1\n[A]\n\"n\"=\"bad \\t escape\"\n", "line 3"},
      {"tavrel component registry 1\n[A]\n\"\"=\"unnamed\"\n", "line 3"},
      {"tavrel component registry 1\n[A\n", "line 2"},
      {"tavrel component registry 1\n[A]\n@=\"x\" trailing\n", "line 3"},
  };
  for (const auto& [text, where] : damaged) {
    SCOPED_TRACE(text);
    const std::string path = dir.write("bad.reg", text);
    EXPECT_FALSE(reg.Load(path));
    EXPECT_EQ(reg.error(), "registry file " + path + " is damaged (" + where + ")");
    // A failed load keeps none of the keys read before the fault.
    EXPECT_FALSE(reg.HasKey("A"));
  }
}

}  // namespace
