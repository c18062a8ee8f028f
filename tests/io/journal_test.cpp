#include "io/journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "io/history.h"
#include "tests/support/memory_limit.h"
#include "tests/support/scratch_dir.h"

using namespace io;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> filled(std::size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

// Two files and a transaction over both: two ranges rewritten in A (in
// ascending places, so that a file-size limit cuts them one after the
// other), B grown at its end.
struct TwoFiles {
  ScratchDir& d;
  std::vector<uint8_t> old_a = filled(64000, 1), old_b = filled(50000, 2);
  std::vector<uint8_t> new_a, new_b;

  explicit TwoFiles(ScratchDir& dir) : d(dir) {
    d.write("ZYR_94.BTR", old_a);
    d.write("ZYR_94.MAP", old_b);
    new_a = old_a;
    new_b = old_b;
    std::fill(new_a.begin() + 20000, new_a.begin() + 20100, 0xAA);
    std::fill(new_a.begin() + 40000, new_a.begin() + 43000, 0xBB);
    new_b.resize(55000, 0xCC);
  }

  Status run() {
    Transaction t(d.dir.string(), Change{"zyrte", "save", "ATL94"});
    int a = 0, b = 0;
    if (Status s = t.open("ZYR_94.BTR", a); !s.ok()) return s;
    if (Status s = t.open("ZYR_94.MAP", b); !s.ok()) return s;
    t.write(a, 20000, new_a.data() + 20000, 100);
    t.write(a, 40000, new_a.data() + 40000, 3000);
    t.write(b, 50000, new_b.data() + 50000, 5000);
    return t.commit();
  }

  bool is_old() const { return d.read("ZYR_94.BTR") == old_a && d.read("ZYR_94.MAP") == old_b; }
  bool is_new() const { return d.read("ZYR_94.BTR") == new_a && d.read("ZYR_94.MAP") == new_b; }
};

struct Events {
  std::vector<std::string> seen;
  Events() {
    set_journal_observer([this](const std::string& event, const std::string& name, long) {
      seen.push_back(event + " " + name);
    });
  }
  ~Events() { set_journal_observer(nullptr); }
};

}  // namespace

// A commit: the new bytes in both files, the data writes reported one by
// one, the journal written before them and retired into the history after.
TEST(Journal, CommitWritesAndKeepsTheChange) {
  ScratchDir d;
  Events events;
  TwoFiles files(d);
  ASSERT_TRUE(files.run().ok());
  EXPECT_TRUE(files.is_new());
  EXPECT_EQ(d.writes, (std::vector<std::string>{"ZYR_94.BTR 20000 100", "ZYR_94.BTR 40000 3000",
                                                "ZYR_94.MAP 50000 5000"}));
  EXPECT_EQ(events.seen,
            (std::vector<std::string>{"write ZYRSAVE.JNL", "commit ZYRHIST/00000001.JNL"}));
  EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL")));
  HistoryEntry entry;
  ASSERT_TRUE(read_history_entry(d.dir.string(), 1, entry).ok());
  EXPECT_EQ(entry.record.change.command, "save");
  EXPECT_EQ(entry.record.change.key, "ATL94");
  ASSERT_EQ(entry.record.files.size(), 2u);
  EXPECT_EQ(entry.record.files[1].old_length, 50000);
  // An append has no old bytes, only new ones; a rewrite only the bytes it
  // really changes.
  ASSERT_EQ(entry.record.files[1].ranges.size(), 1u);
  EXPECT_TRUE(entry.record.files[1].ranges[0].old_bytes.empty());
  EXPECT_EQ(entry.record.files[1].ranges[0].new_size, 5000);
  EXPECT_EQ(entry.record.files[1].new_length, 55000);
  ASSERT_EQ(entry.record.files[0].ranges.size(), 2u);
  EXPECT_EQ(entry.record.files[0].ranges[0].offset, 20000);
}

namespace {

// A run of a journal: where it starts, its old bytes and how many new ones.
struct JournaledRun {
  int64_t offset;
  std::vector<uint8_t> old_bytes;
  int64_t new_size;
  bool operator==(const JournaledRun&) const = default;
};

// The runs a change must journal, found byte by byte: over each stretch the
// writes touch, every byte whose old and final values differ (a byte only
// one of the two lengths covers differs), runs less than 17 bytes apart
// taken as one.
std::vector<JournaledRun> runs_byte_by_byte(
    const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
    const std::vector<std::pair<int64_t, int64_t>>& stretches) {
  const int64_t len = static_cast<int64_t>(before.size()), now = static_cast<int64_t>(after.size());
  auto differs = [&](int64_t p) {
    const bool had = p < len, has = p < now;
    return had != has || (had && before[p] != after[p]);
  };
  std::vector<JournaledRun> runs;
  for (auto [a, b] : stretches)
    for (int64_t p = a; p < b;) {
      if (!differs(p)) {
        ++p;
        continue;
      }
      int64_t e = p + 1, last = p;
      while (e < b && e - last <= 16) {
        if (differs(e)) last = e;
        ++e;
      }
      e = last + 1;
      JournaledRun r{p, {}, std::max<int64_t>(0, std::min(e, now) - p)};
      if (p < len) r.old_bytes.assign(before.begin() + p, before.begin() + std::min(e, len));
      runs.push_back(r);
      p = e;
    }
  return runs;
}

}  // namespace

// Random changes (writes that copy some old bytes back, grow the file or
// leave a gap, new lengths) journal exactly the runs they really change,
// found byte by byte, and leave the file as planned.
TEST(Journal, EveryChangeJournalsTheRunsItReallyChanges) {
  ScratchDir d;
  std::mt19937 rng(30);
  auto below = [&](int64_t n) { return static_cast<int64_t>(rng() % static_cast<uint64_t>(n)); };
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> before(static_cast<std::size_t>(below(3000)));
    for (uint8_t& c : before) c = static_cast<uint8_t>(below(4));  // equal bytes are common
    d.write("ZYR_94.BTR", before);
    std::vector<uint8_t> after = before;
    Transaction t(d.dir.string(), Change{"zyrte", "save", "ATL94"});
    int f = 0;
    ASSERT_TRUE(t.open("ZYR_94.BTR", f).ok());
    // The stretches the journal covers: each write's from the old end when
    // it starts past it, each cut's from its new length to the old one.
    std::vector<std::pair<int64_t, int64_t>> stretches;
    for (int op = 0, ops = 1 + static_cast<int>(below(4)); op < ops; ++op) {
      const int64_t size = static_cast<int64_t>(after.size());
      if (below(5) == 0) {
        const int64_t length = below(size + 1);
        t.set_length(f, length);
        if (length < size) stretches.push_back({length, size});
        after.resize(static_cast<std::size_t>(length));
        continue;
      }
      const int64_t at = below(size + 40), n = 1 + below(600);
      std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
      for (int64_t i = 0; i < n; ++i)
        bytes[i] = at + i < size && below(3) != 0 ? after[at + i] : static_cast<uint8_t>(below(4));
      t.write(f, at, bytes.data(), bytes.size());
      stretches.push_back({std::min(at, size), at + n});
      if (at + n > size) after.resize(static_cast<std::size_t>(at + n), 0);
      std::copy(bytes.begin(), bytes.end(), after.begin() + at);
    }
    std::sort(stretches.begin(), stretches.end());
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (auto st : stretches)
      if (!merged.empty() && st.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, st.second);
      else
        merged.push_back(st);
    ASSERT_TRUE(t.commit().ok()) << "round " << round;
    ASSERT_EQ(d.read("ZYR_94.BTR"), after) << "round " << round;
    HistoryEntry entry;
    ASSERT_TRUE(read_history_entry(d.dir.string(), t.history_number(), entry).ok());
    ASSERT_EQ(entry.record.files.size(), 1u);
    std::vector<JournaledRun> journaled;
    for (const JournalRange& r : entry.record.files[0].ranges)
      journaled.push_back({r.offset, r.old_bytes, r.new_size});
    EXPECT_TRUE(journaled == runs_byte_by_byte(before, after, merged)) << "round " << round;
  }
}

// Killed by the file-size limit (SIGXFSZ) at every stage of the commit: in
// the journal, before, inside and between the data writes. After the next
// start's recovery every file holds exactly its old or exactly its new bytes.
TEST(Journal, CrashAnywhereLeavesOldOrNewBytes) {
  int old_seen = 0, new_seen = 0;
  for (rlim_t limit = 0; limit <= 60000; limit += 700) {
    ScratchDir d;
    TwoFiles files(d);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit rl{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
      ::_exit(files.run().ok() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Recovery found;
    ASSERT_TRUE(recover(d.dir.string(), found).ok()) << limit;
    EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL"))) << limit;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ) << limit;
      EXPECT_TRUE(files.is_old()) << limit;
      ++old_seen;
    } else {
      EXPECT_TRUE(files.is_new()) << limit;
      ++new_seen;
    }
    EXPECT_TRUE(files.is_old() || files.is_new()) << limit;
  }
  EXPECT_GT(old_seen, 50);
  EXPECT_GT(new_seen, 3);
}

// A write that fails (the limit with SIGXFSZ ignored: EFBIG) is undone at
// once; the caller learns which file and why, and nothing has changed.
TEST(Journal, FailedWriteIsUndoneAtOnce) {
  ScratchDir d;
  Events events;
  TwoFiles files(d);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{52000, 52000};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    Status s = files.run();
    bool told =
        s.error == Error::write_failed && s.file == "ZYR_94.MAP" && s.reason() == "File too large";
    ::_exit(told ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(files.is_old());
  EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL")));
  EXPECT_FALSE(fs::exists(d.path("ZYRHIST/00000001.JNL")));
}

// A journal of the earlier version (old bytes only) left after every data
// write: rolled back by its own rule, and the one text tells what was undone.
TEST(Journal, RecoveryRollsBackAnEarlierVersionsJournal) {
  ScratchDir d;
  TwoFiles files(d);
  JournalRecord record{0, Change{"zyrte", "save", "ATL94"}, {}, 1};
  record.files.push_back(
      JournalFile{.name = "ZYR_94.BTR", .old_length = 64000, .new_length = -1, .ranges = {}});
  record.files[0].ranges.push_back(
      JournalRange{.offset = 20000,
                   .old_bytes = {files.old_a.begin() + 20000, files.old_a.begin() + 20100},
                   .new_size = -1,
                   .new_digests = {}});
  record.files[0].ranges.push_back(
      JournalRange{.offset = 40000,
                   .old_bytes = {files.old_a.begin() + 40000, files.old_a.begin() + 43000},
                   .new_size = -1,
                   .new_digests = {}});
  record.files.push_back(
      JournalFile{.name = "ZYR_94.MAP", .old_length = 50000, .new_length = -1, .ranges = {}});
  d.write("ZYRSAVE.JNL", encode_journal(record));
  d.write("ZYR_94.BTR", files.new_a);
  d.write("ZYR_94.MAP", files.new_b);

  Recovery found;
  ASSERT_TRUE(recover(d.dir.string(), found).ok());
  EXPECT_EQ(found.outcome, Recovery::Outcome::rolled_back);
  EXPECT_TRUE(files.is_old());
  EXPECT_EQ(recovery_text(found),
            "An interrupted save of ATL94 to ZYR_94.BTR and ZYR_94.MAP was undone.");
  EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL")));
  ASSERT_TRUE(recover(d.dir.string(), found).ok());
  EXPECT_EQ(found.outcome, Recovery::Outcome::none);
}

// Journals that must not be applied: one failing its checksum is removed;
// one naming a file outside the directory, or holding ranges past a file's
// end, is set aside. Nothing is written either way.
TEST(Journal, UnfitJournalsAreNeverApplied) {
  struct Row {
    const char* name;
    std::string file;
    int64_t old_length;
    int64_t offset;
    bool damage;
    Recovery::Outcome outcome;
  };
  const Row rows[] = {
      {"checksum", "ZYR_94.BTR", 100, 0, true, Recovery::Outcome::removed},
      {"outside", "../OUTSIDE.BTR", 100, 0, false, Recovery::Outcome::set_aside},
      {"symlink", "ZYR_94FS.BTR", 100, 0, false, Recovery::Outcome::set_aside},
      {"missing", "ZYR_94FS.MAP", 100, 0, false, Recovery::Outcome::set_aside},
      {"past the old length", "ZYR_94.BTR", 100, 95, false, Recovery::Outcome::set_aside},
      {"past the file's end", "ZYR_94.BTR", 5000, 0, false, Recovery::Outcome::set_aside},
  };
  for (const Row& r : rows) {
    ScratchDir d;
    fs::create_directories(d.path("game"));
    const std::string game = d.path("game");
    d.write("game/ZYR_94.BTR", filled(100, 3));
    d.write("OUTSIDE.BTR", filled(100, 4));
    fs::create_symlink(d.path("OUTSIDE.BTR"), d.path("game/ZYR_94FS.BTR"));
    JournalRecord record{0, Change{"zyrsk", "overwrite", "ATL94"}, {}};
    record.files.push_back(
        JournalFile{.name = r.file, .old_length = r.old_length, .new_length = -1, .ranges = {}});
    record.files[0].ranges.push_back(JournalRange{.offset = r.offset,
                                                  .old_bytes = std::vector<uint8_t>(10, 0xEE),
                                                  .new_size = -1,
                                                  .new_digests = {}});
    std::vector<uint8_t> bytes = encode_journal(record);
    if (r.damage) bytes[bytes.size() / 2] ^= 1;
    d.write("game/ZYRSAVE.JNL", bytes);

    Recovery found;
    ASSERT_TRUE(recover(game, found).ok()) << r.name;
    EXPECT_EQ(found.outcome, r.outcome) << r.name;
    EXPECT_EQ(d.read("game/ZYR_94.BTR"), filled(100, 3)) << r.name;
    EXPECT_EQ(d.read("OUTSIDE.BTR"), filled(100, 4)) << r.name;
    EXPECT_FALSE(fs::exists(d.path("game/ZYRSAVE.JNL"))) << r.name;
    if (r.outcome == Recovery::Outcome::set_aside) {
      EXPECT_EQ(found.aside_name, "ZYRHIST/ASIDE001.JNL") << r.name;
      EXPECT_EQ(d.read("game/ZYRHIST/ASIDE001.JNL"), bytes) << r.name;
      EXPECT_NE(recovery_text(found).find("was not applied"), std::string::npos) << r.name;
    } else {
      EXPECT_EQ(recovery_text(found), "") << r.name;
    }
  }
}

// A file held by another program is waited for, then refused by name with
// nothing written; a symlinked data file is never opened for writing.
TEST(Journal, RefusesLockedAndSymlinkedFiles) {
  ScratchDir d;
  TwoFiles files(d);
  Lock reader;
  ASSERT_TRUE(Lock::take(d.path("ZYR_94.MAP"), Lock::Kind::shared, reader).ok());
  Status s = files.run();
  EXPECT_EQ(s.error, Error::locked);
  EXPECT_EQ(s.file, "ZYR_94.MAP");
  EXPECT_TRUE(files.is_old());
  reader.release();

  fs::create_symlink(d.path("ZYR_94.BTR"), d.path("LEAGUE_A.BLR"));
  Transaction t(d.dir.string(), Change{"zyrte", "save", "ATL94"});
  int index = 0;
  s = t.open("LEAGUE_A.BLR", index);
  EXPECT_EQ(s.error, Error::cannot_open);
  EXPECT_EQ(s.file, "LEAGUE_A.BLR");
  EXPECT_EQ(t.open("../A.BTR", index).error, Error::invalid_data);
}

// The transaction holds back termination signals from the journal's write
// to the commit, and never while it opens a file or waits for a lock.
TEST(Journal, HoldsBackTerminationSignalsOnlyWhileCommitting) {
  ScratchDir d;
  d.write("ZYR_94.BTR", filled(10, 1));
  auto held = [] {
    sigset_t now;
    ::sigprocmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, SIGTERM) && sigismember(&now, SIGHUP) && sigismember(&now, SIGINT);
  };
  bool held_in_commit = false;
  set_journal_observer([&](const std::string& event, const std::string&, long) {
    if (event == "write") held_in_commit = held();
  });
  {
    Transaction t(d.dir.string(), Change{"zyrte", "save", "ATL94"});
    int a = 0;
    ASSERT_TRUE(t.open("ZYR_94.BTR", a).ok());
    EXPECT_FALSE(held());
    t.write(a, 0, "xy", 2);
    ASSERT_TRUE(t.commit().ok());
    EXPECT_FALSE(held());
  }
  set_journal_observer(nullptr);
  EXPECT_TRUE(held_in_commit);
}

namespace {

// Runs a transaction in a child that dies after `writes` of its data writes
// (0: right after the journal is written), as a crash would leave it.
void crash_after(int writes, const std::function<Status()>& run) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int seen = 0;
    set_journal_observer([&](const std::string& event, const std::string&, long) {
      if (event == "write" && writes == 0) ::_exit(7);
    });
    set_write_observer([&](const std::string&, long, long) {
      if (++seen == writes) ::_exit(7);
    });
    run();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

std::map<std::string, std::vector<uint8_t>> files_of(const ScratchDir& d) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& e : fs::directory_iterator(d.dir))
    if (e.is_regular_file() && e.path().filename() != "ZYRSAVE.JNL")
      out[e.path().filename().string()] = d.read(e.path().filename().string());
  return out;
}

}  // namespace

// Cut after the journal and after each data write but the last: rolled
// back to the old bytes. Cut after the last, with every new byte in place
// (as a crash after the commit leaves it when the journal's move had not
// reached the disk): kept, silently, and the journal becomes the history
// entry.
TEST(Journal, RecoveryRollsBackACutChangeAndKeepsAWholeOne) {
  for (int writes = 0; writes <= 3; ++writes) {
    ScratchDir d;
    TwoFiles files(d);
    crash_after(writes, [&] { return files.run(); });
    const std::vector<uint8_t> journal = d.read("ZYRSAVE.JNL");
    Recovery found;
    ASSERT_TRUE(recover(d.dir.string(), found).ok()) << writes;
    EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL"))) << writes;
    if (writes < 3) {
      EXPECT_EQ(found.outcome, Recovery::Outcome::rolled_back) << writes;
      EXPECT_TRUE(files.is_old()) << writes;
      EXPECT_EQ(recovery_text(found),
                "An interrupted save of ATL94 to ZYR_94.BTR and ZYR_94.MAP was undone.");
      EXPECT_FALSE(fs::exists(d.path("ZYRHIST/00000001.JNL"))) << writes;
      continue;
    }
    EXPECT_EQ(found.outcome, Recovery::Outcome::completed);
    EXPECT_TRUE(files.is_new());
    EXPECT_EQ(recovery_text(found), "");
    EXPECT_EQ(d.read("ZYRHIST/00000001.JNL"), journal);
  }
}

// A whole change found where the history folder is a link out of the
// directory: kept, its journal removed, nothing written through the link.
TEST(Journal, AWholeChangeIsKeptThoughTheHistoryIsALink) {
  ScratchDir d;
  TwoFiles files(d);
  crash_after(3, [&] { return files.run(); });
  fs::create_directory(d.path("outside"));
  fs::create_directory_symlink(d.path("outside"), d.path("ZYRHIST"));
  Recovery found;
  ASSERT_TRUE(recover(d.dir.string(), found).ok());
  EXPECT_EQ(found.outcome, Recovery::Outcome::completed);
  EXPECT_TRUE(files.is_new());
  EXPECT_FALSE(fs::exists(d.path("ZYRSAVE.JNL")));
  EXPECT_TRUE(fs::is_empty(d.path("outside")));
}

// A whole change one of whose files is not yet at its new length, or one of
// whose pieces still holds its old bytes, is not whole: rolled back.
TEST(Journal, AChangeShortOfItsNewLengthOrOfAPieceIsRolledBack) {
  const std::function<void(TwoFiles&)> rows[] = {
      [](TwoFiles& f) {
        std::vector<uint8_t> b = f.new_b;
        b.resize(54999);
        f.d.write("ZYR_94.MAP", b);
      },
      [](TwoFiles& f) {
        std::vector<uint8_t> a = f.new_a;
        std::copy(f.old_a.begin() + 20000, f.old_a.begin() + 20100, a.begin() + 20000);
        f.d.write("ZYR_94.BTR", a);
      },
  };
  for (const auto& undo_part : rows) {
    ScratchDir d;
    TwoFiles files(d);
    crash_after(3, [&] { return files.run(); });
    undo_part(files);
    Recovery found;
    ASSERT_TRUE(recover(d.dir.string(), found).ok());
    EXPECT_EQ(found.outcome, Recovery::Outcome::rolled_back) << found.why;
    EXPECT_TRUE(files.is_old());
  }
}

// A journal a crash left (its checksum repaired after each change to it),
// or the files changed since: nothing the change could not have left is
// ever applied. Each is set aside with a message naming the file, and no
// file of the directory changes.
TEST(Journal, CraftedOrOvertakenJournalsAreSetAsideUnapplied) {
  struct Row {
    const char* name;
    int writes;  // where the crash came
    std::function<void(JournalRecord&)> craft;
    std::function<void(ScratchDir&)> since;  // what another program did after it
    const char* why;
  };
  auto none = [](JournalRecord&) {};
  auto nothing = [](ScratchDir&) {};
  auto poke = [](const char* file, std::size_t at) {
    return [=](ScratchDir& d) {
      std::vector<uint8_t> b = d.read(file);
      b[at] ^= 0x55;
      d.write(file, b);
    };
  };
  const Row rows[] = {
      {"old length 10^12", 3, [](JournalRecord& r) { r.files[0].old_length = 1000000000000; },
       nothing, "it gives ZYR_94.BTR a length beyond any game file"},
      {"new length 10^12", 3, [](JournalRecord& r) { r.files[1].new_length = 1000000000000; },
       nothing, "it gives ZYR_94.MAP a length beyond any game file"},
      {"a foreign name", 3, [](JournalRecord& r) { r.files[0].name = "NOTES.TXT"; }, nothing,
       "it names NOTES.TXT, which is not a data file of the game"},
      {"LEGEND.SYS", 3, [](JournalRecord& r) { r.files[0].name = "LEGEND.SYS"; }, nothing,
       "it names LEGEND.SYS, which is not a data file of the game"},
      {"ZYRGM.EXE", 3, [](JournalRecord& r) { r.files[1].name = "zyrgm.exe"; }, nothing,
       "it names zyrgm.exe, which is not a data file of the game"},
      {"no name", 3, [](JournalRecord& r) { r.files[0].name = ""; }, nothing,
       "it names a file without a name"},
      {"INT64_MAX offset", 3, [](JournalRecord& r) { r.files[0].ranges[0].offset = INT64_MAX; },
       nothing, "it holds a range of ZYR_94.BTR that no change could make"},
      {"an offset that overflows with its bytes", 3,
       [](JournalRecord& r) { r.files[0].ranges[1].offset = INT64_MAX - 10; }, nothing,
       "it holds a range of ZYR_94.BTR that no change could make"},
      {"old bytes past the old length", 3,
       [](JournalRecord& r) { r.files[0].ranges[1].offset = 64000 - 100; }, nothing,
       "it holds a range of ZYR_94.BTR that no change could make"},
      {"a cut it does not hold", 3,
       [](JournalRecord& r) {
         r.files[0].old_length = 2000000000;
         r.files[0].new_length = 64000;
       },
       nothing, "it would grow ZYR_94.BTR back by bytes it does not hold"},
      {"digests missing", 3, [](JournalRecord& r) { r.files[0].ranges[1].new_digests.pop_back(); },
       nothing, "it holds a range of ZYR_94.BTR that no change could make"},
      {"bytes changed since, after the new ones", 3, none, poke("ZYR_94.BTR", 41000),
       "the bytes of ZYR_94.BTR were changed since by another program"},
      {"bytes changed since, over the old ones", 0, none, poke("ZYR_94.BTR", 41000),
       "the bytes of ZYR_94.BTR were changed since by another program"},
      {"bytes changed since, in the last range", 1, none, poke("ZYR_94.BTR", 42990),
       "the bytes of ZYR_94.BTR were changed since by another program"},
      {"grown since", 3, none,
       [](ScratchDir& d) {
         std::vector<uint8_t> b = d.read("ZYR_94.MAP");
         b.resize(b.size() + 12, 1);
         d.write("ZYR_94.MAP", b);
       },
       "ZYR_94.MAP is 55012 bytes long, a length the change could not have left"},
      {"cut since", 3, none,
       [](ScratchDir& d) {
         std::vector<uint8_t> b = d.read("ZYR_94.BTR");
         b.resize(30000);
         d.write("ZYR_94.BTR", b);
       },
       "ZYR_94.BTR is 30000 bytes long, a length the change could not have left"},
  };
  for (const Row& r : rows) {
    ScratchDir d;
    TwoFiles files(d);
    d.write("LEGEND.SYS", filled(300, 5));
    d.write("ZYRGM.EXE", filled(300, 6));
    crash_after(r.writes, [&] { return files.run(); });
    JournalRecord record;
    ASSERT_TRUE(decode_journal(d.read("ZYRSAVE.JNL"), record)) << r.name;
    r.craft(record);
    const std::vector<uint8_t> bytes = encode_journal(record);
    d.write("ZYRSAVE.JNL", bytes);
    r.since(d);
    const auto before = files_of(d);

    Recovery found;
    ASSERT_TRUE(recover(d.dir.string(), found).ok()) << r.name;
    EXPECT_EQ(found.outcome, Recovery::Outcome::set_aside) << r.name;
    EXPECT_EQ(found.why, r.why) << r.name;
    EXPECT_EQ(recovery_text(found), std::string("ZYRSAVE.JNL was not applied: ") + r.why +
                                        ". It was set aside as ZYRHIST/ASIDE001.JNL.")
        << r.name;
    auto after = files_of(d);
    EXPECT_EQ(after, before) << r.name;
    EXPECT_EQ(d.read("ZYRHIST/ASIDE001.JNL"), bytes) << r.name;
  }
}

// Whatever stands at ZYRSAVE.JNL that is not a journal file of ours is moved
// aside at once, in bounded memory, and the next save goes ahead.
TEST(Journal, SpecialFilesAsTheJournalAreSetAsideAtOnce) {
  struct Row {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const Row rows[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
       "it is not a regular file"},
      {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "it is not a regular file"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "it is not a regular file"},
      {"socket",
       [](const std::string& p) {
         const std::string tmp = "/tmp/zyr_sock_" + std::to_string(::getpid());
         int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::snprintf(a.sun_path, sizeof a.sun_path, "%s", tmp.c_str());
         ::unlink(tmp.c_str());
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         ::close(s);
         fs::rename(tmp, p);
       },
       "it is not a regular file"},
      {"3 GB sparse",
       [](const std::string& p) {
         int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0666);
         ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
         ::close(fd);
       },
       "it is larger than any change makes"},
  };
  for (const Row& r : rows) {
    ScratchDir d;
    d.write("ZYR_94.BTR", filled(100, 1));
    r.make(d.path("ZYRSAVE.JNL"));
    const int rc = memory_limit::run_capped(256u << 20, [&] {
      Recovery found;
      Status s = recover(d.dir.string(), found);
      return s.ok() && found.outcome == Recovery::Outcome::set_aside && found.why == r.why ? 0 : 1;
    });
    EXPECT_EQ(rc, 0) << r.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(d.path("ZYRSAVE.JNL")))) << r.name;
    EXPECT_TRUE(fs::exists(fs::symlink_status(d.path("ZYRHIST/ASIDE001.JNL")))) << r.name;
    Transaction t(d.dir.string(), Change{"zyrte", "save", "ATL94"});
    int a = 0;
    ASSERT_TRUE(t.open("ZYR_94.BTR", a).ok()) << r.name;
    t.write(a, 0, "xy", 2);
    EXPECT_TRUE(t.commit().ok()) << r.name;
  }
}

// A history folder that is a link to a folder elsewhere is never written
// into: a bad journal goes aside as ZYRSAVE.BAD, a commit keeps no entry.
TEST(Journal, NothingIsWrittenThroughASymlinkedHistoryFolder) {
  ScratchDir d;
  fs::create_directories(d.path("game"));
  fs::create_directories(d.path("outside"));
  fs::create_directory_symlink("../outside", d.path("game/ZYRHIST"));
  d.write("game/ZYR_94.BTR", filled(100, 1));
  JournalRecord record;
  record.files.push_back(JournalFile{"LEGEND.SYS", 100, 100, {}});
  d.write("game/ZYRSAVE.JNL", encode_journal(record));

  Transaction t(d.path("game"), Change{"zyrte", "save", "ATL94"});
  int a = 0;
  ASSERT_TRUE(t.open("ZYR_94.BTR", a).ok());
  EXPECT_EQ(t.recovered().outcome, Recovery::Outcome::set_aside);
  EXPECT_EQ(t.recovered().aside_name, "ZYRSAVE.BAD");
  t.write(a, 0, "xy", 2);
  ASSERT_TRUE(t.commit().ok());
  EXPECT_EQ(t.history_number(), 0);
  EXPECT_TRUE(fs::is_empty(d.path("outside")));
  EXPECT_FALSE(fs::exists(d.path("game/ZYRSAVE.JNL")));
}

// A whole journal with one of its old bytes damaged fails its checksum and
// is never applied: the data keeps what the change wrote.
TEST(Journal, ADamagedOldByteFailsTheChecksum) {
  ScratchDir d;
  TwoFiles files(d);
  crash_after(3, [&] { return files.run(); });
  std::vector<uint8_t> journal = d.read("ZYRSAVE.JNL");
  const std::vector<uint8_t> old(files.old_a.begin() + 40000, files.old_a.begin() + 40010);
  auto at = std::search(journal.begin(), journal.end(), old.begin(), old.end());
  ASSERT_NE(at, journal.end());
  at[5] ^= 0x10;
  d.write("ZYRSAVE.JNL", journal);
  Recovery found;
  ASSERT_TRUE(recover(d.dir.string(), found).ok());
  EXPECT_EQ(found.outcome, Recovery::Outcome::removed);
  EXPECT_TRUE(files.is_new());
}

// The directory's lock is exclusive: while one transaction is open there, a
// second one, even over another file, waits and is refused naming its file.
TEST(Journal, OneTransactionAtATimeInADirectory) {
  ScratchDir d;
  TwoFiles files(d);
  Transaction first(d.dir.string(), Change{"zyrte", "save", "ATL94"});
  int a = 0, b = 0;
  ASSERT_TRUE(first.open("ZYR_94.BTR", a).ok());
  Transaction second(d.dir.string(), Change{"zyrtool", "import", "ATL94"});
  Status s = second.open("ZYR_94.MAP", b);
  EXPECT_EQ(s.error, Error::locked);
  EXPECT_EQ(s.file, "ZYR_94.MAP");
}
