// Every export follows the JSON Schema that is installed beside the tool:
// each team of the sample data, and records of random bytes (damaged codes,
// texts without their end, bytes after a text's end), checked by a
// validator of the schema's draft; and the directory's and a league's
// document follow theirs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "filetool/game_dir.h"
#include "filetool/team_json.h"
#include "tests/filetool/tool_run.h"
#include "tests/support/scenario.h"
#include "tests/support/tools.h"

namespace {

constexpr const char* kValidate = R"(
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
v = jsonschema.Draft202012Validator(schema)
bad = 0
for f in sys.argv[2:]:
    for e in v.iter_errors(json.load(open(f))):
        bad += 1
        if bad <= 20: print(f, "/".join(map(str, e.absolute_path)), e.message[:200])
print("checked", len(sys.argv) - 2, "bad", bad)
sys.exit(1 if bad else 0)
)";

TEST(Schema, EveryExportValidates) {
  if (std::system("python3 -c 'import jsonschema' > /dev/null 2>&1") != 0) {
    if (zyrtest::in_ci()) FAIL() << "python3-jsonschema is not installed";
    GTEST_SKIP() << "python3-jsonschema is not installed";
  }
  const std::string dir = scenario::make_game_dir("schema");
  const std::string out = scenario::make_empty_dir("schema-exports");
  std::vector<std::string> files;
  for (const filetool::Place& p : filetool::list_teams(dir).places) {
    files.push_back(out + "/" + p.key + ".json");
    ASSERT_EQ(tool::run(dir, {"export", p.key, "-q", "-o", files.back()}).status, 0) << p.key;
  }
  std::mt19937 rng(7);
  for (int k = 0; k < 40; ++k) {
    BB_TFB tfb;
    auto* bytes = reinterpret_cast<unsigned char*>(&tfb);
    for (std::size_t i = 0; i < sizeof tfb; ++i) bytes[i] = static_cast<unsigned char>(rng());
    files.push_back(out + "/random" + std::to_string(k) + ".json");
    scenario::write_file(files.back(), filetool::export_json(tfb, "ATL94"));
  }
  scenario::write_file(out + "/validate.py", kValidate);
  std::string cmd = "python3 " + tool::quote(out + "/validate.py") + " " + tool::quote(ZYR_SCHEMA);
  for (const std::string& f : files) cmd += " " + tool::quote(f);
  cmd += " > " + tool::quote(out + "/report") + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string report = scenario::read_file(out + "/report");
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("checked " + std::to_string(files.size()) + " bad 0"), std::string::npos)
      << report;
}

// The directory schema names the team schema by its $id: both are given to
// the validator, as a user's would find them side by side. Files after "--"
// must be refused.
constexpr std::string_view kValidateDirectory = R"(
import json, sys
from jsonschema import Draft202012Validator
from referencing import Registry, Resource
team = json.load(open(sys.argv[1]))
directory = json.load(open(sys.argv[2]))
Draft202012Validator.check_schema(directory)
registry = Registry().with_resource(team["$id"], Resource.from_contents(team))
v = Draft202012Validator(directory, registry=registry)
args = sys.argv[3:]
cut = args.index("--")
failed = 0
for f in args[:cut]:
    for e in list(v.iter_errors(json.load(open(f))))[:5]:
        failed += 1
        print(f, "/".join(map(str, e.absolute_path)), e.message[:200])
for f in args[cut + 1:]:
    if not list(v.iter_errors(json.load(open(f)))):
        failed += 1
        print(f, "passed, but should not")
print("failed", failed)
sys.exit(1 if failed else 0)
)";

TEST(Schema, TheDirectoryAndLeagueDocumentsValidate) {
  if (std::system("python3 -c 'import jsonschema, referencing' > /dev/null 2>&1") != 0) {
    if (zyrtest::in_ci()) FAIL() << "python3-jsonschema is not installed";
    GTEST_SKIP() << "python3-jsonschema is not installed";
  }
  const std::string dir = scenario::make_game_dir("schema-directory");
  const std::string out = scenario::make_empty_dir("schema-directory-out");
  ASSERT_EQ(tool::run(dir, {"export", "--all", "-q", "-o", out + "/all.json"}).status, 0);
  ASSERT_EQ(tool::run(dir, {"export", "--league", "B", "-q", "-o", out + "/b.json"}).status, 0);
  // What the schema must refuse: a team without its key, a team's bad
  // field (the team schema is applied), a league that is none.
  nlohmann::json doc = nlohmann::json::parse(scenario::read_file(out + "/b.json"));
  std::vector<std::string> bad;
  const auto spoil = [&](const std::string& name, const std::string& pointer,
                         const nlohmann::json& value) {
    nlohmann::json d = doc;
    if (value.is_null())
      d[nlohmann::json::json_pointer(pointer).parent_pointer()].erase(
          nlohmann::json::json_pointer(pointer).back());
    else
      d[nlohmann::json::json_pointer(pointer)] = value;
    bad.push_back(out + "/" + name + ".json");
    scenario::write_file(bad.back(), d.dump());
  };
  spoil("no-key", "/teams/1/key", nullptr);
  spoil("bad-hr", "/teams/2/batters/0/stats/home_runs", "many");
  spoil("bad-league", "/league", "E");
  scenario::write_file(out + "/validate.py", std::string(kValidateDirectory));
  std::string cmd = "python3 " + tool::quote(out + "/validate.py") + " " + tool::quote(ZYR_SCHEMA) +
                    " " + tool::quote(ZYR_DIRECTORY_SCHEMA) + " " + tool::quote(out + "/all.json") +
                    " " + tool::quote(out + "/b.json") + " --";
  for (const std::string& f : bad) cmd += " " + tool::quote(f);
  cmd += " > " + tool::quote(out + "/report") + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string report = scenario::read_file(out + "/report");
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("failed 0"), std::string::npos) << report;
}

}  // namespace
