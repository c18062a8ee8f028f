/*
 * Describes a team record field by field and makes from that the fixed text of its JSON export.
 * build_fields has a Builder append the fields to one vector, each with its name, JSON pointer,
 * offset, size, kind and limits. lay_out then runs through that vector with a Writer that gets no
 * field values, and cuts the text standing between the values into steps. The order of the fields
 * matters to it: containers are closed and opened as the pointers change, so fields with the same
 * parent have to stand together.
 */
#include "filetool/field_table.h"

#include <map>
#include <string_view>

#include "filetool/code_page.h"
#include "filetool/json_writer.h"
#include "filetool/stat_names.h"
#include "formats/tables.h"
#include "formats/team_record.h"

namespace filetool::table {
namespace {

// a, b and c in one string, made with one allocation.
std::string cat(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

std::string index_name(const std::string& base, int k) {
  return base + "[" + std::to_string(k) + "]";
}
std::string index_pointer(const std::string& base, int k) {
  return base + "/" + std::to_string(k);
}

// Appends to a vector the caller owns and must keep alive. The reference add returns holds until
// the next add, which may move the elements, so limits, code and player are set on it straight
// away.
class Builder {
 public:
  explicit Builder(std::vector<BuiltField>& out) : out_(out) {}

  BuiltField& add(std::string name, std::string pointer, std::size_t offset, std::size_t size,
                  Kind kind) {
    BuiltField& f = out_.emplace_back();
    f.name = std::move(name);
    f.pointer = std::move(pointer);
    f.offset = offset;
    f.size = size;
    f.kind = kind;
    // A BuiltField starts with the limits of an int16; a one-byte number gets its own here, and
    // the caller may narrow them further.
    if (kind == Kind::int8) f.lo = -128, f.hi = 127;
    return f;
  }

  // count int16 values named base[k] at offset.
  void numbers(const std::string& name, const std::string& pointer, std::size_t offset, int count) {
    // The values lie two bytes apart: misc[35], the last of 36, starts 70 bytes past offset.
    for (int k = 0; k < count; ++k)
      add(index_name(name, k), index_pointer(pointer, k), offset + 2 * k, 2, Kind::int16);
  }

  void batter(int slot) {
    const std::string n = index_name("batters", slot), p = index_pointer("/batters", slot);
    // Where this slot starts in the record; the offsets below are counted from it.
    const std::size_t at = offsetof(BB_TFB, bd) + sizeof(BATTERDATA) * slot;
    identity(n, p, at, 'b', slot);
    BuiltField& pos =
        add(n + ".position", p + "/position", at + offsetof(BATTERDATA, position), 1, Kind::int8);
    // Limits are inclusive, hence the - 1 on a count of codes.
    pos.lo = 0, pos.hi = formats::kPositionCodes - 1;
    pos.code = Code::position;
    player(pos, 'b', slot, "POS");
    numbers(n + ".reserved", p + "/reserved", at + offsetof(BATTERDATA, reserved), 3);
    stats(n, p, at + offsetof(BATTERDATA, pstat), at + offsetof(BATTERDATA, sstat),
          formats::kBatterStats, batter_stat, batter_second, 'b', slot);
    add(n + ".salary", p + "/salary", at + offsetof(BATTERDATA, salary), 2, Kind::int16);
  }

  // Laid out as a batter is, but with no position field.
  void pitcher(int slot) {
    const std::string n = index_name("pitchers", slot), p = index_pointer("/pitchers", slot);
    const std::size_t at = offsetof(BB_TFB, pd) + sizeof(PITCHERDATA) * slot;
    identity(n, p, at, 'p', slot);
    numbers(n + ".reserved", p + "/reserved", at + offsetof(PITCHERDATA, reserved), 3);
    stats(n, p, at + offsetof(PITCHERDATA, pstat), at + offsetof(PITCHERDATA, sstat),
          formats::kPitcherStats, pitcher_stat, pitcher_second, 'p', slot);
    add(n + ".salary", p + "/salary", at + offsetof(PITCHERDATA, salary), 2, Kind::int16);
  }

  void lineups() {
    for (int n = 0; n < formats::kLineups; ++n) {
      for (int k = 0; k < formats::kLineupEntries; ++k) {
        const std::string name = index_name(index_name("lineups", n), k);
        const std::string ptr = index_pointer(index_pointer("/lineups", n), k);
        // A lineup takes 36 bytes and an entry 4, the position 2 bytes after the batter:
        // lineups[1][2].position lies 36 + 8 + 2 = 46 bytes into the block.
        const std::size_t at = offsetof(BB_TFB, lineup) + 36 * n + 4 * k;
        BuiltField& b = add(name + ".batter", ptr + "/batter", at, 2, Kind::int16);
        // Slots count from 0, and -1 is accepted besides them.
        b.lo = -1, b.hi = formats::kBatterSlots - 1;
        BuiltField& pos = add(name + ".position", ptr + "/position", at + 2, 2, Kind::int16);
        pos.lo = 0, pos.hi = formats::kPositionCodes - 1;
        pos.code = Code::position;
      }
    }
  }

  void rotation() {
    for (int i = 0; i < formats::kRotationEntries; ++i) {
      const std::string name = index_name("rotation", i), ptr = index_pointer("/rotation", i);
      // Six bytes an entry, three int16 values: rotation[2].ag lies 12 + 4 = 16 bytes into the
      // block.
      const std::size_t at = offsetof(BB_TFB, rot) + 6 * i;
      BuiltField& p = add(name + ".pitcher", ptr + "/pitcher", at, 2, Kind::int16);
      // Counted from 1, unlike a lineup's batter, which counts from 0.
      p.lo = 1, p.hi = formats::kPitcherSlots;
      add(name + ".games_started", ptr + "/games_started", at + 2, 2, Kind::int16).lo = 0;
      add(name + ".ag", ptr + "/ag", at + 4, 2, Kind::int16).lo = 0;
    }
  }

 private:
  // Marks a field as belonging to a player and gives it a column. Fields not passed here, such as
  // salary and reserved, keep player 0, slot -1 and an empty column.
  static void player(BuiltField& f, char kind, int slot, const std::string& column) {
    f.player = kind;
    f.slot = slot;
    f.column = column;
  }

  // Batters and pitchers begin with the same 23 bytes: 20 of name, then one each for team, bats
  // and throws. The offsets are plain numbers, so both structures must keep this start.
  void identity(const std::string& n, const std::string& p, std::size_t at, char kind, int slot) {
    player(add(n + ".name", p + "/name", at, 20, Kind::text), kind, slot, "NAME");
    BuiltField& team = add(n + ".team", p + "/team", at + 20, 1, Kind::int8);
    // kNoFranchise is itself a valid value, as hi is inclusive.
    team.lo = 0, team.hi = formats::kNoFranchise;
    team.code = Code::team;
    player(team, kind, slot, "TEAM");
    player(add(n + ".bats", p + "/bats", at + 21, 1, Kind::letter), kind, slot, "B");
    player(add(n + ".throws", p + "/throws", at + 22, 1, Kind::letter), kind, slot, "T");
  }

  void stats(const std::string& n, const std::string& p, std::size_t pstat, std::size_t sstat,
             int count, StatName (*first)(int), StatName (*second)(int), char kind, int slot) {
    // The names are the same in every slot: looked up once a table.
    const std::vector<StatName>& firsts = names_of(first, count);
    // Looking up a second list leaves firsts valid, because a std::map does not move its elements
    // when one is added.
    const std::vector<StatName>& seconds = names_of(second, count);
    for (int k = 0; k < count; ++k) {
      const StatName& s = firsts[k];
      player(
          add(cat(n, ".stats.", s.json), cat(p, "/stats/", s.json), pstat + 2 * k, 2, Kind::int16),
          kind, slot, s.csv);
    }
    for (int k = 0; k < count; ++k) {
      const StatName& s = seconds[k];
      BuiltField& f = add(cat(n, ".second.", s.json), cat(p, "/second/", s.json), sstat + 2 * k, 2,
                          Kind::int16);
      // The injury fields are the only ones of the second block a user edits.
      if (s.json.rfind("injury_", 0) == 0) player(f, kind, slot, s.csv);
    }
  }

  // The function pointer is the key, so each naming function has its own list. It is filled at the
  // first call and count is ignored after that, so a function must come with the same count every
  // time.
  const std::vector<StatName>& names_of(StatName (*of)(int), int count) {
    std::vector<StatName>& names = names_[of];
    if (names.empty())
      for (int k = 0; k < count; ++k) names.push_back(of(k));
    return names;
  }

  std::vector<BuiltField>& out_;
  std::map<StatName (*)(int), std::vector<StatName>> names_;
};

}  // namespace

std::vector<BuiltField> build_fields() {
  std::vector<BuiltField> fields;
  Builder b(fields);
  b.add("city", "/city", offsetof(BB_TFB, city), 16, Kind::text);
  b.add("tname", "/tname", offsetof(BB_TFB, tname), 16, Kind::text);
  b.add("fname", "/fname", offsetof(BB_TFB, fname), 8, Kind::text);
  for (int s = 0; s < formats::kBatterSlots; ++s) b.batter(s);
  for (int s = 0; s < formats::kPitcherSlots; ++s) b.pitcher(s);
  b.lineups();
  b.rotation();
  // 36 values here, so 72 bytes.
  b.numbers("misc", "/misc", offsetof(BB_TFB, misc), 36);
  b.numbers("batstat", "/batstat", offsetof(BB_TFB, batstat), formats::kBatterStats);
  b.numbers("pitstat", "/pitstat", offsetof(BB_TFB, pitstat), formats::kPitcherStats);
  return fields;
}

// mark is where the last piece ended, and each step takes the text added since, up to the point
// where its value goes. The first step, for /city, is a comma, a line end, two spaces and "city":
// with a space after it, 12 bytes.
BuiltLayout lay_out(const std::vector<BuiltField>& fields) {
  BuiltLayout l;
  Writer w;
  w.string_value("format", kJsonFormat);
  w.key("key");
  l.head = w.text();
  // between keeps the whole text, head included, so steps count their start from the front of the
  // document.
  std::size_t mark = l.head.size();
  std::vector<std::string_view> tokens;
  l.steps.reserve(fields.size());
  l.most = l.head.size() + 2 + 6 * 8;  // the key, every byte escaped at most 6 wide
  for (const BuiltField& f : fields) {
    tokens_of(f.pointer, tokens);
    // Brackets closed and opened on the way to this field fall into its step: going from
    // /batters/0/salary to /batters/1/name ends one object and begins the next. The Writer keeps
    // container names as views into the pointers, so fields must not change during the loop.
    w.at(tokens);
    w.key(tokens.back());
    const std::string& text = w.text();
    // The narrow casts need offsets below 65536 and sizes below 256; the longest field is a
    // player's 20-byte name.
    l.steps.push_back(
        {static_cast<std::uint32_t>(mark), static_cast<std::uint32_t>(text.size() - mark),
         static_cast<std::uint16_t>(f.offset), static_cast<std::uint8_t>(f.size), f.kind, f.code});
    // The value's room: a text's bytes 6 wide at most (\u00xx), a number's
    // 6 ("-32768") or its code's name.
    l.most += text.size() - mark + 2 + 6 * f.size + 8;
    // A text also needs room for an entry in uncovered. For batters[0].name that is 6 + 17 + 2 + 2
    // + 40 = 67 bytes.
    if (f.kind == Kind::text) {
      std::string name;
      Writer::append_quoted(name, f.name);
      // ",\n    " name ": " and the tail as hex, quoted.
      l.most += 6 + name.size() + 2 + 2 + 2 * f.size;
    }
    mark = text.size();
  }
  w.close_to_root();
  w.open("uncovered", false);
  // Holds the brackets that close the last field's containers and the opening of uncovered. It is
  // copied before take() moves the text out of the Writer.
  l.before_uncovered = w.text().substr(mark);
  l.between = w.take();
  l.most += l.before_uncovered.size() + 8;
  // Glyph 0 stays empty, as the loop starts at 1. The others are ready to go between quotes: byte
  // 10 becomes a backslash and an n.
  l.glyphs.resize(256);
  for (int b = 1; b < 256; ++b) {
    Writer::append_quoted(l.glyphs[b], to_utf8(std::string(1, static_cast<char>(b))));
    l.glyphs[b] = l.glyphs[b].substr(1, l.glyphs[b].size() - 2);  // the quotes off
  }
  return l;
}

}  // namespace filetool::table
