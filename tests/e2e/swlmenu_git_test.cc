// Menu files under git, end to end, with the settings the README gives:
// swlmenu show --diff as the textconv of *.SWL and a hunk header that names
// the option. A field that the editor changed is one changed line, in every
// locale, at any path.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "option_screen.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

class SwlmenuGit : public SwlmenuTest {
 protected:
  // Runs git in the working directory with no settings but the
  // repository's own, with `environment` (NAME=VALUE, or -u NAME to unset).
  ProgramRun Git(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    PtyOptions options;
    options.wrapper = {FindProgram("env")};
    // env reads its -u before the settings.
    options.wrapper.insert(options.wrapper.end(), environment.begin(), environment.end());
    options.wrapper.insert(options.wrapper.end(),
                           {"GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null", git_});
    return Run(std::move(arguments), options);
  }

  // A repository set up as the README says, with `menus` (path, records)
  // committed.
  void CommitMenus(const std::vector<std::pair<std::string, std::vector<FixtureRecord>>>& menus) {
    ASSERT_EQ(Git({"init", "-q"}).status, Exited(0));
    WriteFileBytes(PathOf(".gitattributes"), "*.SWL diff=swl\n");
    ASSERT_EQ(Git({"config", "diff.swl.textconv", "'" SWLMENU_BINARY_PATH "' show --diff"}).status,
              Exited(0));
    ASSERT_EQ(Git({"config", "diff.swl.xfuncname", "^option .*$"}).status, Exited(0));
    for (const auto& [path, records] : menus) {
      std::filesystem::create_directories(PathOf(path).parent_path());
      WriteMenuFile(PathOf(path), records);
    }
    ASSERT_EQ(Git({"add", "."}).status, Exited(0));
    ASSERT_EQ(Git({"-c", "user.name=Operator", "-c", "user.email=operator@example.com", "commit",
                   "-q", "-m", "The menus"})
                  .status,
              Exited(0));
  }

  std::string git_ = FindProgram("git");
};

// The lines that a diff takes away and adds, its file headers left out.
std::vector<std::string> ChangedLines(const std::string& diff) {
  std::vector<std::string> changed;
  for (const std::string& line : Lines(diff)) {
    if (line.starts_with("---") || line.starts_with("+++")) continue;
    if (line.starts_with("-") || line.starts_with("+")) changed.push_back(line);
  }
  return changed;
}

// The operator changes the text of the last option the editor's way: a new
// option with the new text, then the old one deleted.
TEST_F(SwlmenuGit, ShowsAFieldTheEditorChangedAsOneChangedLine) {
  if (git_.empty()) GTEST_SKIP() << "git is not installed";
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  ASSERT_NO_FATAL_FAILURE(CommitMenus({{"MAIN.SWL", records}}));

  FixtureRecord changed = records[1];
  changed.option_text = "Changed option";
  auto editor = OpenEditor("MAIN");
  editor->Send("I");
  editor->Send("Changed option\r11\r6\r1\r7\rC1\rstring 1\rY");
  ASSERT_TRUE(editor->WaitForText("New Option Saved!"));
  ASSERT_TRUE(WaitForOption(*editor, 0, records[0]));
  editor->Send("]");
  ASSERT_TRUE(WaitForOption(*editor, 1, records[1]));
  editor->Send("D");
  ASSERT_TRUE(WaitForOption(*editor, 0, records[0]));
  editor->Send("Q");
  ASSERT_EQ(editor->WaitForExit(), Exited(0));
  ASSERT_EQ(ReadFileBytes(PathOf("MAIN.SWL")), EncodeRecords({records[0], changed}));

  const ProgramRun diff = Git({"diff"});
  EXPECT_EQ(diff.status, Exited(0)) << diff.error;
  EXPECT_EQ(ChangedLines(diff.out),
            (std::vector<std::string>{"-option \"Option number 1\"", "+option \"Changed option\""}))
      << diff.out;
}

// The hunk headers of a diff, each after its "@@ ... @@".
std::vector<std::string> HunkHeaders(const std::string& diff) {
  std::vector<std::string> headers;
  for (const std::string& line : Lines(diff)) {
    if (!line.starts_with("@@ ")) continue;
    const size_t end = line.find(" @@", 3);
    headers.push_back(end == std::string::npos ? line : line.substr(end + 4));
  }
  return headers;
}

// Each change shows, and only its own lines, in any locale (the C locale,
// none set, UTF-8), for a menu at a path of any length.
TEST_F(SwlmenuGit, ShowsEachChangeAloneInEveryLocaleAtAnyPath) {
  if (git_.empty()) GTEST_SKIP() << "git is not installed";
  // 200 bytes of path under the repository, the name included.
  const std::string deep = std::string(100, 'd') + "/" + std::string(90, 'e') + "/DEEP.SWL";
  ASSERT_EQ(deep.size(), 200u);
  const std::vector<FixtureRecord> ten = DistinctRecords(10);
  std::vector<FixtureRecord> lines = DistinctRecords(2);
  lines[1].option_text = "==";
  ASSERT_NO_FATAL_FAILURE(CommitMenus({{"TEN.SWL", ten}, {"LINES.SWL", lines}, {deep, ten}}));

  // Option 1 of ten deleted; "==" made "══" (code page 437 0xCD twice); the
  // string of option 5 at the deep path changed.
  std::vector<FixtureRecord> nine = ten;
  nine.erase(nine.begin() + 1);
  WriteMenuFile(PathOf("TEN.SWL"), nine);
  lines[1].option_text = "\xCD\xCD";
  WriteMenuFile(PathOf("LINES.SWL"), lines);
  std::vector<FixtureRecord> changed = ten;
  changed[5].m_string = "changed";
  WriteMenuFile(PathOf(deep), changed);

  // clang-format off
  const struct {
    const char* name;
    std::vector<std::string> environment;
  } kLocales[] = {
      {"the C locale", {"-u", "LANG", "-u", "LC_CTYPE", "LC_ALL=C"}},
      {"no locale set", {"-u", "LANG", "-u", "LC_CTYPE", "-u", "LC_ALL"}},
      {"UTF-8", {"LC_ALL=C.UTF-8"}},
  };
  // clang-format on
  // clang-format off
  const struct {
    std::string path;
    std::vector<std::string> changed;
    std::vector<std::string> headers;
  } kFiles[] = {
      {"TEN.SWL",
       {"-option \"Option number 1\"", "-  x 11", "-  y 6", "-  active_color 1",
        "-  inactive_color 7", "-  cmd_key \"C1\"", "-  mstring \"string 1\""},
       {"option \"Option number 0\""}},
      {"LINES.SWL", {"-option \"==\"", "+option \"══\""}, {"option \"Option number 0\""}},
      {deep, {"-  mstring \"string 5\"", "+  mstring \"changed\""}, {"option \"Option number 5\""}},
  };
  // clang-format on
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(locale.name);
    for (const auto& file : kFiles) {
      SCOPED_TRACE(file.path);
      const ProgramRun diff = Git({"diff", "--", file.path}, locale.environment);
      EXPECT_EQ(diff.status, Exited(0)) << diff.error;
      EXPECT_EQ(diff.error, "");
      EXPECT_EQ(ChangedLines(diff.out), file.changed) << diff.out;
      EXPECT_EQ(HunkHeaders(diff.out), file.headers) << diff.out;
    }
  }
}

// The pre-commit hook the README gives keeps a staged menu with a fault
// out of a commit, with check's findings, and lets a clean one in.
TEST_F(SwlmenuGit, PreCommitHookRefusesAMenuWithAFault) {
  if (git_.empty()) GTEST_SKIP() << "git is not installed";
  ASSERT_NO_FATAL_FAILURE(CommitMenus({}));
  const std::filesystem::path hook = PathOf(".git/hooks/pre-commit");
  WriteFileBytes(hook,
                 "#!/bin/sh\n"
                 "# Refuse a commit while a staged menu file has a fault check finds.\n"
                 "git diff --cached --name-only -z --diff-filter=ACM -- '*.SWL' |\n"
                 "  xargs -0 -r -n 1 swlmenu check\n");
  std::filesystem::permissions(hook, std::filesystem::perms::owner_all);
  const std::string path =
      "PATH=" + std::filesystem::path(SWLMENU_BINARY_PATH).parent_path().string() +
      ":/usr/bin:/bin";
  const std::vector<std::string> commit = {
      "-c",    "user.name=Operator", "-c", "user.email=operator@example.com", "commit", "-q", "-m",
      "A menu"};
  std::vector<FixtureRecord> menu = DistinctRecords(2);
  for (FixtureRecord& record : menu) record.active_color = 0x70;
  menu[1].cmd_key = "c0";
  std::filesystem::create_directory(PathOf("my menus"));
  WriteMenuFile(PathOf("my menus/MAIN.SWL"), menu);
  ASSERT_EQ(Git({"add", "."}).status, Exited(0));
  const ProgramRun refused = Git(commit, {path});
  EXPECT_NE(refused.status, Exited(0));
  // git gives a hook's standard output to its standard error.
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(
      refused.error,
      "option 1 at x 11, y 6: command key \"c0\", the same as option 0's \"C0\" at x 10, y 5\n"
      "swlmenu: my menus/MAIN.SWL: 1 layout warning\n");
  EXPECT_NE(Git({"rev-parse", "--verify", "-q", "HEAD:my menus/MAIN.SWL"}).status, Exited(0));

  menu[1].cmd_key = "C1";
  WriteMenuFile(PathOf("my menus/MAIN.SWL"), menu);
  ASSERT_EQ(Git({"add", "."}).status, Exited(0));
  EXPECT_EQ(Git(commit, {path}), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(Git({"rev-parse", "--verify", "-q", "HEAD:my menus/MAIN.SWL"}).status, Exited(0));
}

}  // namespace
