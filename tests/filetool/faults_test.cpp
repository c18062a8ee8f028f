// zyrtool off its main road: output paths taken as the shell takes them,
// standard input and output, names the editor would not count, write
// errors, and nothing reported that was not written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "formats/field.h"
#include "formats/team_database.h"
#include "formats/team_record.h"
#include "io/journal.h"
#include "io/lock.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Changes the first occurrence and no other. ASSERT_NE leaves this helper, not the test that
// called it: a missing text marks the test as failed, and the caller runs on with s unchanged.
void replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

TEST(Output, APathIsTakenAsTheShellsRedirectionTakesIt) {
  const std::string dir = scenario::make_game_dir("output-paths");
  const std::string out = scenario::make_empty_dir("output-paths-out");
  const tool::Result plain = tool::run(dir, {"export", "ATL94", "-o", out + "/plain.json"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string json = scenario::read_file(out + "/plain.json");
  // The reference for the comparisons below must hold a real export; two empty files would compare
  // equal as well.
  ASSERT_TRUE(has(json, "\"key\": \"ATL94\""));

  // A symlink is followed: the file it names gets the export, the link stays.
  scenario::write_file(out + "/t.json", "old");
  // The target is relative, so it resolves inside out, beside the link. The text "old" would still
  // be there if the tool wrote anywhere but through the link.
  fs::create_symlink("t.json", out + "/l.json");
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", out + "/l.json"}).status, 0);
  // Writing a temporary file and renaming it onto the path would leave a plain file where the link
  // was.
  EXPECT_TRUE(fs::is_symlink(out + "/l.json"));
  EXPECT_EQ(scenario::read_file(out + "/t.json"), json);
  // A dangling link makes the file it names, as > does.
  fs::create_symlink("new.json", out + "/dangling.json");
  ASSERT_EQ(tool::run(dir, {"export", "ATL94", "-o", out + "/dangling.json"}).status, 0);
  EXPECT_EQ(scenario::read_file(out + "/new.json"), json);

  // A FIFO is written as a stream: its reader gets every byte.
  const std::string fifo = out + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening a FIFO waits until the other end is opened too, so the reader must run beside the
  // tool; one after the other, the first would wait for ever.
  std::thread reader([&] { got = scenario::read_file(fifo); });
  const tool::Result piped = tool::run(dir, {"export", "ATL94", "-o", fifo});
  // got is shared with the reader without a lock; join is what makes it complete and visible here.
  reader.join();
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(got, json);
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A device stays a device; a full one is a failure with its reason.
  const tool::Result full = tool::run(dir, {"export", "ATL94", "-o", "/dev/full"});
  // /dev/full can be opened, but a write to it fails with ENOSPC. With buffered output that may
  // show as late as the flush or the close.
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(has(full.err, "zyrtool: cannot write /dev/full: No space left on device"))
      << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // Standard output as "-", and the two CSV tables, one at a time.
  const tool::Result dash = tool::run(dir, {"export", "ATL94", "-o", "-"});
  EXPECT_EQ(dash.out, json);
  const tool::Result both = tool::run(dir, {"export", "ATL94", "--format", "csv", "-o", "-"});
  // Two tables cannot share one stream. That is a mistake in the command, status 2, unlike the
  // failed write above, status 1.
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(has(both.err, "--table batters")) << both.err;
  const tool::Result one =
      tool::run(dir, {"export", "ATL94", "--format", "csv", "--table", "pitchers", "-o", "-"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out.rfind("KEY,SLOT,NAME,", 0), 0u) << one.out;
  // Taken as a file name, "-" with the ending "-batters.csv" would give "--batters.csv".
  EXPECT_FALSE(fs::exists(dir + "/--batters.csv") || fs::exists(dir + "/../--batters.csv"));
}

TEST(Output, AWriteErrorOnStandardOutputIsStatusOneWithTheReason) {
  const std::string dir = scenario::make_game_dir("stdout-full");
  const std::vector<std::vector<std::string>> commands = {{"list"},
                                                          {"list", "--json"},
                                                          {"show", "ATL94"},
                                                          {"check"},
                                                          {"export", "ATL94"},
                                                          {"diff", "ATL94", "ATL93"},
                                                          {"history"},
                                                          {"help"}};
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    // The fifth argument sends the tool's standard output to /dev/full. Short output can wait in a
    // buffer, so a status settled before the last flush would miss the error.
    const tool::Result r = tool::run(dir, args, "", "", "/dev/full");
    EXPECT_EQ(r.status, 1);
    // A diff of two different teams ends with status 1 anyway, so for that row the message is the
    // proof, not the status.
    EXPECT_TRUE(has(r.err, "zyrtool: cannot write to standard output: No space left on device"))
        << r.err;
  }
}

TEST(Streams, AnExportPipedIntoAnImportComesBackWhole) {
  const std::string dir = scenario::make_game_dir("streams");
  const auto before = tool::files_of(dir);
  const std::string json = tool::run(dir, {"export", "ATL94"}).out;
  // This names a sibling of the game directory, not a file in it, so the comparisons of
  // files_of(dir) do not see it.
  const std::string file = dir + "-stdin.json";
  scenario::write_file(file, json);
  const tool::Result same = tool::run(dir, {"import", "-"}, "", file);
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "ATL94: no changes\n");

  std::string edited = json;
  // With 14 home runs the two steps end in "home_runs": 3.1e1, "home_runs_was": 14, which is still
  // valid JSON with one changed value and one key too many.
  replace(edited, "\"home_runs\": ", "\"home_runs\": 3.1e1, \"was\": ");
  replace(edited, ", \"was\": ", ", \"home_runs_was\": ");
  scenario::write_file(file, edited);
  // The unknown key is refused, named once.
  const tool::Result unknown = tool::run(dir, {"import", "-"}, "", file);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_TRUE(has(unknown.err, "standard input /batters/0/stats/home_runs_was: unknown key"))
      << unknown.err;
  // The valid change to home_runs came in the same document and must not be written either.
  EXPECT_TRUE(tool::files_of(dir) == before);

  // A whole number written as 3.1e1 is whole; a CSV table on standard input
  // carries its key.
  edited = json;
  // The same two steps now end in one key twice: "home_runs": 3.1e1, "home_runs": 14. Keeping just
  // the last value would silently drop the edit, so the repeat has to be an error.
  replace(edited, "\"home_runs\": ", "\"home_runs\": 3.1e1, \"x\": ");
  replace(edited, ", \"x\": ", ", \"home_runs\": ");
  scenario::write_file(file, edited);
  EXPECT_TRUE(has(tool::run(dir, {"import", "-"}, "", file).err, "appears twice"));
  std::string once = json;
  // 13 is the length of the key with its quotes, colon and space, so at is the value's first
  // character; the value ends before the next comma.
  const std::size_t at = once.find("\"home_runs\": ") + 13;
  once.replace(at, once.find(',', at) - at, "3.1e1");
  scenario::write_file(file, once);
  const tool::Result whole = tool::run(dir, {"import", "-", "--dry-run"}, "", file);
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_TRUE(has(whole.out, "batters[0].stats.home_runs: ") && has(whole.out, " -> 31\n"))
      << whole.out;

  const std::string table =
      tool::run(dir, {"export", "ATL94", "--format", "csv", "--table", "batters", "-o", "-"}).out;
  scenario::write_file(file, table);
  const tool::Result csv = tool::run(dir, {"import", "-"}, "", file);
  // Just the batters' table comes in, and the result is still no changes: the pitchers it lacks
  // are left alone, not emptied.
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "ATL94: no changes\n");
  EXPECT_TRUE(tool::files_of(dir) == before);
}

// The faults a user met, each as it was met: the command and what must hold.
TEST(Faults, EachReproductionNowEndsSoundly) {
  const std::string dir = scenario::make_game_dir("faults");
  const std::string out = scenario::make_empty_dir("faults-out");
  const std::string b = out + "/b.json";
  ASSERT_EQ(tool::run(dir, {"export", "BAL94", "-o", b}).status, 0);
  const std::string bal = scenario::read_file(b);

  // --as into a team of another club writes that team's key.
  for (const char* target : {"CAL94", "ATL94_F"}) {
    SCOPED_TRACE(target);
    const tool::Result r = tool::run(dir, {"import", b, "--as", target});
    EXPECT_EQ(r.status, 0) << r.err;
    // A change of fname in the list would mean that BAL94's key was carried over. The export below
    // is held to the target's first five characters, so ATL94_F must give ATL94, without its
    // league suffix.
    EXPECT_FALSE(has(r.out, "fname")) << r.out;
    const tool::Result back = tool::run(dir, {"export", target});
    EXPECT_TRUE(has(back.out, std::string("\"fname\": \"") + std::string(target).substr(0, 5)))
        << back.out.substr(0, 300);
  }
  // Taken after the two imports above, which did write.
  const auto before = tool::files_of(dir);

  struct Row {
    const char* name;
    std::string key, value;  // the first value of key in the BAL94 export, as JSON
    std::string message;
  };
  // The values are raw JSON text, so a row can break the syntax as well as the content. The nested
  // row opens 100000 brackets and closes none; it must be refused for its depth, not for being cut
  // short.
  const std::vector<Row> rows = {
      {"two-letter-name", "name", "\"Bo\"",
       "b.json batters[0].name: 'Bo' is too short for a player's name"},
      {"blank-name", "name", "\"   \"", "b.json batters[0].name: '   ' is blank"},
      {"empty-name-inside-the-roster", "name", "\"\"",
       "b.json batters[0].name: '' empties a slot inside the roster"},
      {"newline-in-name", "name", "\"Al\\nJones\"", "holds a control character"},
      {"tab-in-name", "name", "\"Al\\tJones\"", "holds a control character"},
      {"ctrl-a-in-city", "city", "\"Bal\\u0001\"",
       "b.json city: 'Bal\x01' holds a control character"},
      {"fname-changed-without-as", "fname", "\"CAL94\"",
       "b.json fname: 'CAL94' is not the key of BAL94"},
      {"missing-comma", "city", "\"Baltimore\" \"x\"", "b.json: is not JSON (line 4, column "},
      {"deep-nesting", "uncovered", std::string(100000, '['),
       "b.json: is nested more than 16 deep"},
      {"long-value-echoed-short", "tname", "\"" + std::string(100000, 'x') + "\"",
       "b.json tname: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (100000 bytes)' is longer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string text = bal;
    // The 4 counts two quotes, the colon and the space: for name, 4 + 4 = 8 steps from the key's
    // opening quote to its value.
    const std::size_t at = text.find("\"" + row.key + "\": ") + row.key.size() + 4;
    // A string ends after its closing quote, which leaves the comma in place; another value is
    // taken to the end of its line, comma included.
    const std::size_t end = text[at] == '"' ? text.find('"', at + 1) + 1 : text.find('\n', at);
    text.replace(at, end - at, row.value);
    scenario::write_file(b, text);
    const tool::Result r = tool::run(dir, {"import", b});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, row.message)) << r.err.substr(0, 2000);
    EXPECT_LT(r.err.size(), 2000u);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(tool::files_of(dir) == before);
  }
  // Emptying the roster's last slots is how a shorter roster comes in.
  std::string shorter = bal;
  // Searching backwards from "pitchers" gives the last name among the batters. The 8 steps to the
  // value's opening quote, so the quoted text is swapped, quotes included, for an empty pair.
  const std::size_t last = shorter.rfind("\"name\": \"", shorter.find("\"pitchers\"")) + 8;
  shorter.replace(last, shorter.find('"', last + 1) + 1 - last, "\"\"");
  scenario::write_file(b, shorter);
  const tool::Result r = tool::run(dir, {"import", b, "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// An export of ATL94 with batter 0's home runs set to hr.
std::string edited(const std::string& dir, const std::string& hr) {
  std::string json = tool::run(dir, {"export", "ATL94"}).out;
  const std::size_t at = json.find("\"home_runs\": ") + 13;
  json.replace(at, json.find(',', at) - at, hr);
  const std::string file = dir + "-edited.json";
  scenario::write_file(file, json);
  return file;
}

TEST(Faults, NothingIsListedThatWasNotWritten) {
  const std::string dir = scenario::make_game_dir("not-written");
  // Made while the data file is free and the directory writable; the imports below share it.
  const std::string file = edited(dir, "31");
  {
    // The data file held by another program: refused, and nothing listed.
    io::Lock held;
    // held lasts to the end of this block; the last import needs the data file free again.
    ASSERT_TRUE(io::Lock::take(dir + "/ZYR_94.BTR", io::Lock::Kind::exclusive, held).ok());
    const tool::Result r = tool::run(dir, {"import", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.err, "ZYR_94.BTR is in use by another program")) << r.err;
  }
  // Root is not stopped by permission bits, so this step would prove nothing there.
  if (::geteuid() != 0) {
    // Without write permission on the directory no file can be created, renamed or removed in it,
    // though the data files keep their own permissions.
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const tool::Result r = tool::run(dir, {"import", file});
    // Restored at once, since the torn save and the last import must write here.
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
  }

  // A save cut off after it wrote part of ATL94 (batter 1's home runs): the
  // import rolls it back first and lists only its own change.
  tool::leave_torn_save(dir);
  // The input was exported before the torn save, so it has batter 1's old home runs. Compared with
  // the torn bytes it would list batters[1] as a change too, so the rollback has to come first.
  const tool::Result r = tool::run(dir, {"import", file});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.err, "was undone")) << r.err;
  EXPECT_TRUE(has(r.out, "ATL94 batters[0].stats.home_runs: ") &&
              has(r.out, "1 change written to ZYR_94.BTR"))
      << r.out;
  EXPECT_FALSE(has(r.out, "batters[1]")) << r.out;
}

TEST(CommandLine, UnknownCommandsHelpAndRanges) {
  const std::string dir = scenario::make_game_dir("command-line");
  const tool::Result frob = tool::run(dir, {"frob"});
  EXPECT_EQ(frob.status, 2);
  EXPECT_TRUE(has(frob.err, "zyrtool: unknown command 'frob'")) << frob.err;
  const tool::Result help = tool::run(dir, {"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(has(help.out, "export") && has(help.out, "--dir")) << help.out;
  const tool::Result help_import = tool::run(dir, {"help", "import"});
  EXPECT_EQ(help_import.status, 0);
  EXPECT_TRUE(has(help_import.out, "--dry-run")) << help_import.out;
  EXPECT_EQ(tool::run(dir, {"help", "frob"}).status, 2);
  const tool::Result zero = tool::run(dir, {"undo", "0"});
  EXPECT_EQ(zero.status, 2);
  EXPECT_TRUE(has(zero.err, "zyrtool: ") && has(zero.err, "(1 to 99999999")) << zero.err;
  EXPECT_LT(zero.err.size(), 200u) << zero.err;
  EXPECT_TRUE(has(tool::run(dir, {"show"}).err, "zyrtool: "));
  // --dir beside -C, -q after the command.
  const std::string file = dir + "-q.json";
  EXPECT_EQ(tool::run(dir, {"export", "ATL94", "-q", "-o", file}).out, "");
  const tool::Result diff = tool::run(dir, {"--dir", dir, "diff", "ATL94", file});
  // The status works as the diff command's does: 0 for no difference, 1 for differences, 2 when
  // the comparison cannot be made, as with NOPE1.
  EXPECT_EQ(diff.status, 0) << diff.err;
  EXPECT_EQ(tool::run(dir, {"diff", "ATL94", "ATL93"}).status, 1);
  EXPECT_EQ(tool::run(dir, {"diff", "-q", "ATL94", "ATL95"}).out, "");
  EXPECT_EQ(tool::run(dir, {"diff", "ATL94", "NOPE1"}).status, 2);
}

}  // namespace
