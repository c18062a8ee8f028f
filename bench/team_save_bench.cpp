// A team save through the journal (the old bytes journaled and fsynced with
// the directory, the record written and fsynced, the journal kept in the
// history) against the save as it was before the journal (the record
// written in place and fsynced) and against cp + sync of a file the size of
// one record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/team_database.h"
#include "io/journal.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTeams = 40;

// A data file of kTeams records in a directory of its own.
struct Database {
  std::string dir;
  BB_TFB record{};

  Database() {
    dir = (fs::temp_directory_path() / ("zyr-save-bench-" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    FILE* f = std::fopen((dir + "/ZYR_94.BTR").c_str(), "wb");
    for (int i = 0; i < kTeams; ++i) {
      std::snprintf(record.fname, sizeof record.fname, "T%04d", i);
      std::fwrite(&record, sizeof record, 1, f);
    }
    std::fclose(f);
    std::snprintf(record.fname, sizeof record.fname, "T%04d", kTeams / 2);
    FILE* one = std::fopen((dir + "/RECORD").c_str(), "wb");
    std::fwrite(&record, sizeof record, 1, one);
    std::fclose(one);
  }
  ~Database() { fs::remove_all(dir); }
  int64_t offset() const { return int64_t{kTeams / 2} * sizeof(BB_TFB); }
};

void JournaledSave(benchmark::State& state) {
  Database db;
  for (auto _ : state) {
    io::Transaction t(db.dir, io::Change{"bench", "save", "T0020"});
    int data = 0;
    if (!t.open("ZYR_94.BTR", data).ok() ||
        !formats::write_team(t, data, db.offset(), db.record, db.record).ok() || !t.commit().ok())
      state.SkipWithError("the save failed");
  }
}
BENCHMARK(JournaledSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save before the journal: the record's old bytes read, the record
// written in place and fsynced.
void SaveInPlace(benchmark::State& state) {
  Database db;
  const std::string path = db.dir + "/ZYR_94.BTR";
  for (auto _ : state) {
    io::File f(path, "r+b");
    BB_TFB old;
    if (!f || io::check_in_place(f.get(), db.offset(), sizeof old) != io::Error::none ||
        io::read_at(f.get(), db.offset(), &old, sizeof old) != io::Error::none ||
        io::write_at(f.get(), path, db.offset(), &db.record, sizeof db.record) != io::Error::none)
      state.SkipWithError("the save failed");
  }
}
BENCHMARK(SaveInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void CpAndSync(benchmark::State& state) {
  Database db;
  const std::string command =
      "cp " + db.dir + "/RECORD " + db.dir + "/COPY && sync " + db.dir + "/COPY";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp + sync failed");
}
BENCHMARK(CpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
