// A team save through the journal (the old bytes journaled and fsynced with
// the directory, the record written and fsynced, the journal kept in the
// history) against the save as it was before the journal (the record
// written in place and fsynced) and against cp + sync of a file the size of
// one record; and, where SQLite is at hand, against SQLite committing the
// same bytes in the same directory (a rollback journal deleted at commit,
// every sync made: journal_mode=DELETE, synchronous=FULL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef ZYR_BENCH_SQLITE
#include <sqlite3.h>
#endif

#include "formats/team_database.h"
#include "io/journal.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTeams = 40;

// A data file of kTeams records in a directory of its own, one for each
// benchmark, kept over its repetitions and removed at the exit: removing it
// after each repetition would leave the file system with the hundred history
// entries just deleted, whose inodes it then steps over at every create.
struct Database {
  std::string dir;
  BB_TFB record{};

  explicit Database(const std::string& name) {
    dir = (fs::temp_directory_path() / ("zyr-save-bench-" + std::to_string(getpid()) + "-" + name))
              .string();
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
  // A save changes the record: one byte in its middle, different each time
  // (a store may skip bytes that are already there).
  void change() { reinterpret_cast<unsigned char*>(&record)[sizeof record / 2] += 1; }
  int64_t offset() const { return int64_t{kTeams / 2} * sizeof(BB_TFB); }
};

void JournaledSave(benchmark::State& state) {
  static Database db("journaled");
  for (auto _ : state) {
    const BB_TFB read = db.record;
    db.change();
    io::Transaction t(db.dir, io::Change{"bench", "save", "T0020"});
    int data = 0;
    if (!t.open("ZYR_94.BTR", data).ok() ||
        !formats::write_team(t, data, db.offset(), read, db.record).ok() || !t.commit().ok())
      state.SkipWithError("the save failed");
  }
}
BENCHMARK(JournaledSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save before the journal: the record's old bytes read, the record
// written in place and fsynced.
void SaveInPlace(benchmark::State& state) {
  static Database db("in-place");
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
  static Database db("cp");
  const std::string command =
      "cp " + db.dir + "/RECORD " + db.dir + "/COPY && sync " + db.dir + "/COPY";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp + sync failed");
}
BENCHMARK(CpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZYR_BENCH_SQLITE
// kTeams records of one team's size in a table; each save replaces the
// middle one's bytes in a transaction of its own.
void SqliteCommit(benchmark::State& state) {
  static Database db("sqlite");
  sqlite3* sql = nullptr;
  auto exec = [&](const char* text) {
    return sqlite3_exec(sql, text, nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  if (sqlite3_open((db.dir + "/TEAMS.DB").c_str(), &sql) != SQLITE_OK ||
      !exec("PRAGMA journal_mode=DELETE") || !exec("PRAGMA synchronous=FULL") ||
      !exec("CREATE TABLE IF NOT EXISTS team(id INTEGER PRIMARY KEY, record BLOB)")) {
    state.SkipWithError("SQLite could not make its database");
    sqlite3_close(sql);
    return;
  }
  sqlite3_stmt* add = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(sql, "INSERT OR REPLACE INTO team(record, id) VALUES(?, ?)", -1, &add,
                     nullptr);
  sqlite3_prepare_v2(sql, "UPDATE team SET record = ? WHERE id = ?", -1, &put, nullptr);
  auto save = [&](sqlite3_stmt* statement, int id) {
    sqlite3_bind_blob(statement, 1, &db.record, sizeof db.record, SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, id);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
  };
  exec("BEGIN");
  for (int i = 0; i < kTeams; ++i) save(add, i);
  exec("COMMIT");
  for (auto _ : state) {
    db.change();
    if (!exec("BEGIN") || !save(put, kTeams / 2) || !exec("COMMIT"))
      state.SkipWithError("the SQLite commit failed");
  }
  sqlite3_finalize(add);
  sqlite3_finalize(put);
  sqlite3_close(sql);
}
BENCHMARK(SqliteCommit)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
