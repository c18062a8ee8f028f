// Exporting every team of a team database ten times the size of the sample's
// (760 seasons) against reading the same bytes as cat does; the exports
// should grow linearly with the number of teams.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "filetool/game_dir.h"
#include "filetool/team_csv.h"
#include "filetool/team_json.h"
#include "formats/team_database.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 10;

// The sample's major database, every season written kCopies times under
// keys of their own, in a directory made once.
struct BigDatabase {
  std::string dir;
  std::vector<filetool::Place> places;

  BigDatabase() {
    dir = (fs::temp_directory_path() / ("zyrtool-bench-" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    if (std::system((std::string(ZYRDATA_BIN) + " " + dir + " >/dev/null").c_str()) != 0)
      std::abort();
    const filetool::Teams sample = filetool::list_teams(dir);
    std::vector<BB_TFB> records;
    for (const filetool::Place& p : sample.places) {
      if (p.source != filetool::Source::major) continue;
      BB_TFB t;
      if (filetool::read_place(p, t) != io::Error::none) std::abort();
      records.push_back(t);
    }
    const std::string map = dir + "/" + formats::kMajorIndex,
                      data = dir + "/" + formats::kMajorData;
    FILE* m = std::fopen(map.c_str(), "wb");
    FILE* d = std::fopen(data.c_str(), "wb");
    BB_MAP_HEADER h{};
    std::snprintf(h.hdr, sizeof h.hdr, "BENCH TEAM DATABASE");
    h.records = static_cast<int16_t>(records.size() * kCopies);
    std::fwrite(&h, sizeof h, 1, m);
    for (int c = 0; c < kCopies; ++c) {
      for (std::size_t i = 0; i < records.size(); ++i) {
        BB_MAP_RECORD e{};
        std::snprintf(e.name, sizeof e.name, "%.3s%02d", records[i].fname,
                      static_cast<int>((c * records.size() + i) % 100));
        e.offset = static_cast<int32_t>((c * records.size() + i) * sizeof(BB_TFB));
        std::fwrite(&e, sizeof e, 1, m);
        std::fwrite(&records[i], sizeof(BB_TFB), 1, d);
      }
    }
    std::fclose(m);
    std::fclose(d);
    for (const filetool::Place& p : filetool::list_teams(dir).places)
      if (p.source == filetool::Source::major) places.push_back(p);
  }
  ~BigDatabase() { fs::remove_all(dir); }
};

BigDatabase& db() {
  static BigDatabase big;
  return big;
}

void to_null(const char* bytes, std::size_t size) {
  static FILE* null = std::fopen("/dev/null", "wb");
  std::fwrite(bytes, 1, size, null);
}
void to_null(const std::string& text) {
  to_null(text.data(), text.size());
}

void BM_ExportJson(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      BB_TFB t;
      filetool::read_place(db().places[i], t);
      to_null(filetool::export_json(t, db().places[i].key));
    }
  }
  state.SetComplexityN(state.range(0));
}

void BM_ExportCsv(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      BB_TFB t;
      filetool::read_place(db().places[i], t);
      const filetool::CsvTables tables = filetool::export_csv(t, db().places[i].key);
      to_null(tables.batters);
      to_null(tables.pitchers);
    }
  }
  state.SetComplexityN(state.range(0));
}

// One team's JSON export, the figure the goal is for.
void BM_ExportJsonOne(benchmark::State& state) {
  BB_TFB t;
  filetool::read_place(db().places[3], t);
  for (auto _ : state) {
    std::string text = filetool::export_json(t, db().places[3].key);
    benchmark::DoNotOptimize(text.data());
  }
}

// A plain writer of the same bytes: the export's lines appended as
// constants, each number in them formatted again, no field table and no
// escaping; what any writer of this text must at least do.
void BM_PlainWriterOne(benchmark::State& state) {
  BB_TFB t;
  filetool::read_place(db().places[3], t);
  const std::string text = filetool::export_json(t, db().places[3].key);
  struct Line {
    std::string head;  // up to the number, or the whole line
    long number;
    bool has_number;
    std::string tail;  // "," or ""
  };
  std::vector<Line> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nl = text.find('\n', at);
    std::string l = text.substr(at, nl - at + 1);
    at = nl + 1;
    Line line{l, 0, false, ""};
    // A line that ends in a number ("stat_1": 105, or 0 in an array).
    const std::size_t end = l.find_last_of("0123456789");
    const std::string after = end == std::string::npos ? "" : l.substr(end + 1);
    if (end != std::string::npos && (after == "\n" || after == ",\n")) {
      std::size_t b = end;
      while (b > 0 && (std::isdigit(static_cast<unsigned char>(l[b - 1])) || l[b - 1] == '-')) --b;
      if (b > 0 && l[b - 1] == ' ')
        line = {l.substr(0, b), std::stol(l.substr(b, end + 1 - b)), true, after};
    }
    lines.push_back(line);
  }
  for (auto _ : state) {
    std::string out;
    out.reserve(128 << 10);
    for (const Line& l : lines) {
      out += l.head;
      if (!l.has_number) continue;
      char buf[24];
      out.append(buf, std::to_chars(buf, buf + sizeof buf, l.number).ptr);
      out += l.tail;
    }
    if (out.size() != text.size()) state.SkipWithError("the plain writer lost bytes");
    benchmark::DoNotOptimize(out.data());
  }
}

// What cat does with the files: read them in 128 KiB blocks and write them
// out. Index and data are read whole; n is the number of teams they hold.
void BM_CatReading(benchmark::State& state) {
  const std::string map = db().dir + "/" + formats::kMajorIndex;
  const std::string data = db().dir + "/" + formats::kMajorData;
  const long bytes = state.range(0) * static_cast<long>(sizeof(BB_TFB));
  std::vector<char> buf(128 * 1024);
  for (auto _ : state) {
    for (const std::string& path : {map, data}) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      long left = path == data ? bytes : 1L << 30;
      for (ssize_t got; left > 0 && (got = ::read(fd, buf.data(), buf.size())) > 0; left -= got)
        to_null(buf.data(), static_cast<std::size_t>(got));
      ::close(fd);
    }
  }
  state.SetComplexityN(state.range(0));
}

// The cat program itself on the whole database (760 teams), start-up included.
void BM_CatProgram(benchmark::State& state) {
  const std::string cmd = "cat " + db().dir + "/" + formats::kMajorIndex + " " + db().dir + "/" +
                          formats::kMajorData + " >/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
}

}  // namespace

BENCHMARK(BM_ExportJson)
    ->RangeMultiplier(2)
    ->Range(95, 760)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)
    ->RangeMultiplier(2)
    ->Range(95, 760)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatReading)
    ->RangeMultiplier(2)
    ->Range(95, 760)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJsonOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriterOne)->Unit(benchmark::kMicrosecond);
