// Every export follows the JSON Schema that is installed beside the tool:
// each team of the sample data, and records of random bytes (damaged codes,
// texts without their end, bytes after a text's end), checked by a
// validator of the schema's draft.
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
