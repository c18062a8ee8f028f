/*
 * Builds small league files in memory and checks how they are parsed, searched, measured and
 * rewritten in place. Most tests start from make_league, which gives a header, the league data and
 * the matching file bytes; the bytes go to a scratch directory when a test needs a real file.
 * Tests of the section arithmetic then shift offsets in the header alone. Where a call must fail,
 * the output record is often filled with a known byte first, to show that it was left as it was.
 */
#include "formats/league_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/field.h"
#include "tests/support/scratch_dir.h"

using namespace formats;
using namespace io;

namespace {

// The bytes are a snapshot taken when the league is made: changing header or data afterwards does
// not change them, nor the other way round.
struct League {
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA data;
  std::vector<uint8_t> bytes;
};

// A well-formed league: slots named by keys, standings named by names (in
// their own order), 3 section-0 records, the grid, one block per slot whose
// bytes are the slot number + 1.
League make_league(const std::vector<std::string>& keys, std::vector<std::string> names = {}) {
  if (names.empty()) names = keys;
  League l;
  std::memset(&l.header, 0, sizeof l.header);
  std::memset(&l.data, 0, sizeof l.data);
  set_field(l.header.hdr, kLeagueTitle);
  l.header.eof = kLeagueEof;
  int n = static_cast<int>(keys.size());
  l.data.teamcnt = static_cast<int16_t>(n);
  for (int i = 0; i < n; ++i) set_field(l.data.teamdata[i].fname, keys[i]);
  // The sections follow the 982 bytes of header and league data without gaps. With two teams the
  // offsets are 982, 1015, 1099, 82747 and 101273. The steps are 33 bytes of section 0, 42 per
  // standings record, 81648 for the grid and 9263 per team block.
  l.header.offset[0] = 982;
  l.header.offset[1] = 982 + 33;
  l.header.offset[2] = l.header.offset[1] + 42 * n;
  l.header.offset[3] = l.header.offset[2] + 81648;
  l.header.offset[4] = l.header.offset[3] + 9263 * n;
  append_bytes(l.bytes, l.header);
  append_bytes(l.bytes, l.data);
  l.bytes.resize(l.bytes.size() + 33, 0xEE);
  for (int i = 0; i < n; ++i) {
    STANDINGS sd;
    std::memset(&sd, 0, sizeof sd);
    set_field(sd.name, names[i]);
    // The value tells the position in the standings: the record at index 2 has 12.
    sd.hw = static_cast<int16_t>(10 + i);
    append_bytes(l.bytes, sd);
  }
  l.bytes.resize(l.bytes.size() + 81648, 0x77);
  for (int i = 0; i < n; ++i) l.bytes.resize(l.bytes.size() + 9263, static_cast<uint8_t>(i + 1));
  // These bytes lie past the last team block, so the file is longer than the sections that
  // league_sections measures.
  l.bytes.resize(l.bytes.size() + 5, 0x55);  // the fifth section
  return l;
}

}  // namespace

TEST(LeagueFront, ValidityNeedsExactTitleAndEndByte) {
  League l = make_league({"ATL94"});
  EXPECT_TRUE(league_header_valid(l.header));
  BB_LEAGUE_HEADER lower = l.header;
  lower.hdr[0] = 'q';
  EXPECT_FALSE(league_header_valid(lower));
  BB_LEAGUE_HEADER end = l.header;
  end.eof = 0x1B;
  EXPECT_FALSE(league_header_valid(end));
  BB_LEAGUE_HEADER unterminated = l.header;
  // With no NUL in the array, the title check has to stop at the end of the field by itself.
  std::memset(unterminated.hdr, 'Q', sizeof unterminated.hdr);
  EXPECT_FALSE(league_header_valid(unterminated));
}

TEST(LeagueFront, ReadFromFileAndBadCounts) {
  ScratchDir d;
  League l = make_league({"ATL94", "BAL94"});
  d.write("LEAGUE_A.BLR", l.bytes);
  BB_LEAGUE_HEADER header;
  BB_LEAGUE_DATA data;
  ASSERT_EQ(read_league_front(d.path("LEAGUE_A.BLR"), header, data), Error::none);
  // The braces copy the field into a plain int, since the macro takes its arguments by reference
  // and a packed field cannot be bound to one.
  EXPECT_EQ(int{header.offset[3]}, int{l.header.offset[3]});
  EXPECT_EQ(team_keys(data), (std::vector<std::string>{"ATL94", "BAL94"}));
  {
    File f(d.path("LEAGUE_A.BLR"), "rb");
    LeagueSections s;
    EXPECT_EQ(check_league_file(f.get(), header, data, s), Error::none);
  }

  // The count is stored low byte first: 0x012C is 300, far above the 28 slots a league has.
  l.bytes[50] = 0x2C;  // teamcnt 300
  l.bytes[51] = 0x01;
  EXPECT_EQ(parse_league_front(l.bytes.data(), l.bytes.size(), header, data), Error::invalid_data);
  // The bad count still stands in data, so team_count turns it into 0; loops over the teams then
  // stay inside the slot array.
  EXPECT_EQ(team_count(data), 0);
  EXPECT_TRUE(team_keys(data).empty());
  // One byte less than the 982 that header and league data take.
  EXPECT_EQ(parse_league_front(l.bytes.data(), 981, header, data), Error::short_read);
  EXPECT_EQ(read_league_front(d.path("LEAGUE_B.BLR"), header, data), Error::cannot_open);
  EXPECT_EQ(league_file_name(3), "LEAGUE_D.BLR");
  EXPECT_EQ(league_file_name(4), "");
}

TEST(LeagueFront, EmptyLeague) {
  League l = make_league({});
  LeagueSections s;
  EXPECT_EQ(league_sections(l.header, l.data, s), Error::none);
  EXPECT_TRUE(team_keys(l.data).empty());
  EXPECT_EQ(s.size[1], 0);
  EXPECT_EQ(s.size[3], 0);
  // Without teams the standings and the blocks take no room, so only section 0 and the grid follow
  // the front. The end is 82663, and the five bytes of the fifth section are not counted.
  EXPECT_EQ(s.end, 982 + 33 + 81648);
  // The unused slots are all zero and would equal an empty key, so the search must stop at the
  // team count.
  EXPECT_EQ(find_slot_prefix5(l.data, ""), -1);
}

TEST(LeagueSlots, EditorMatchesFiveBytesCaseSensitively) {
  League l = make_league({"ATL94", "AB", "BAL9", "bal94"});
  EXPECT_EQ(find_slot_prefix5(l.data, "ATL94_A"), 0);  // the league key of slot 0
  EXPECT_EQ(find_slot_prefix5(l.data, "AB"), 1);       // its NUL is compared too
  EXPECT_EQ(find_slot_prefix5(l.data, "ABC94"), -1);
  EXPECT_EQ(find_slot_prefix5(l.data, "BAL94"), -1);  // BAL9 ends first; bal94 differs in case
  EXPECT_EQ(find_slot_prefix5(l.data, "BAL9"), 2);
}

TEST(LeagueSlots, StatsKeeperMatchesWholeKeyIgnoringCase) {
  League l = make_league({"ATL94", "atl94", "ATL9"});
  // Every match is returned, in slot order, and ATL9 is not among them because the whole key
  // counts here, not a prefix.
  EXPECT_EQ(find_slots_nocase(l.data, "Atl94"), (std::vector<int>{0, 1}));
  EXPECT_TRUE(find_slots_nocase(l.data, "ATL").empty());
}

TEST(LeagueRecords, StandingsSearchIgnoresCaseAndOrder) {
  ScratchDir d;
  League l = make_league({"ATL94", "BAL94", "CAL94"}, {"cal94", "atl94", "Bal94"});
  d.write("L.BLR", l.bytes);
  int index = -1;
  STANDINGS sd;
  ASSERT_EQ(find_standings(d.path("L.BLR"), l.header, l.data, "BAL94", index, sd), Error::none);
  // The index is the place in the standings, which have their own order: BAL94 is slot 1 but
  // standings record 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(int{sd.hw}, 12);
  // The fill shows that a failed search leaves the caller's record alone.
  std::memset(&sd, 0x33, sizeof sd);
  EXPECT_EQ(find_standings(d.path("L.BLR"), l.header, l.data, "DET94", index, sd),
            Error::not_found);
  EXPECT_EQ(int{sd.hw}, 0x3333);  // another team's record is not handed back
}

TEST(LeagueRecords, BlocksAtTheirPositionsAndRewrittenInPlace) {
  ScratchDir d;
  League l = make_league({"ATL94", "BAL94"});
  d.write("LEAGUE_C.BLR", l.bytes);
  BB_TFB tfb;
  ASSERT_EQ(read_team_block(d.path("LEAGUE_C.BLR"), l.header, 1, tfb), Error::none);
  // Slot 1 is filled with the byte 2, so the first byte and the last pitching value, 0x0202, show
  // that the block was read from its start and to the right length.
  EXPECT_EQ(tfb.city[0], 2);
  EXPECT_EQ(int{tfb.pitstat[39]}, 0x0202);

  std::memset(&tfb, 0x44, sizeof tfb);
  STANDINGS sd;
  std::memset(&sd, 0x45, sizeof sd);
  ASSERT_EQ(write_team_block(d.path("LEAGUE_C.BLR"), l.header, 0, tfb), Error::none);
  ASSERT_EQ(write_standings(d.path("LEAGUE_C.BLR"), l.header, 1, sd), Error::none);

  // The expected file is the old one with just the two records patched in, so comparing the whole
  // file also proves that no byte around them changed.
  std::vector<uint8_t> expected = l.bytes;
  std::memcpy(expected.data() + team_block_position(l.header, 0), &tfb, sizeof tfb);
  std::memcpy(expected.data() + standings_position(l.header, 1), &sd, sizeof sd);
  EXPECT_EQ(d.read("LEAGUE_C.BLR"), expected);
  // Each logged write gives file name, position and length: 82747 for block 0 and 1015 + 42 = 1057
  // for standings record 1.
  EXPECT_EQ(d.writes, (std::vector<std::string>{
                          "LEAGUE_C.BLR " + std::to_string(l.header.offset[3]) + " 9263",
                          "LEAGUE_C.BLR " + std::to_string(l.header.offset[1] + 42) + " 42"}));
}

TEST(LeagueRecords, BadPositionsAndCutFilesAreRefused) {
  ScratchDir d;
  League l = make_league({"ATL94", "BAL94"});
  // The cut takes the fifth section, all of block 1 and the last 100 bytes of block 0. The file is
  // then 91910 bytes long, while block 1 should start at 92010.
  std::vector<uint8_t> cut(l.bytes.begin(), l.bytes.end() - 9263 - 5 - 100);
  d.write("L.BLR", cut);
  BB_TFB tfb;
  std::memset(&tfb, 0x61, sizeof tfb);
  EXPECT_EQ(read_team_block(d.path("L.BLR"), l.header, 1, tfb), Error::short_read);
  EXPECT_EQ(tfb.city[0], 0x61);
  // A write past the end would make the file longer and leave a gap, so it is refused before
  // anything is written.
  EXPECT_EQ(write_team_block(d.path("L.BLR"), l.header, 1, tfb), Error::invalid_data);
  // Slots run from 0 to 27, so 28 is the first one out of range.
  EXPECT_EQ(write_team_block(d.path("L.BLR"), l.header, 28, tfb), Error::invalid_data);
  STANDINGS sd;
  EXPECT_EQ(read_standings(d.path("L.BLR"), l.header, -1, sd), Error::invalid_data);
  EXPECT_EQ(d.read("L.BLR"), cut);
  EXPECT_TRUE(d.writes.empty());

  File f(d.path("L.BLR"), "rb");
  LeagueSections s;
  // The offsets in the header agree with each other; only the length of the real file gives the
  // cut away.
  EXPECT_EQ(check_league_file(f.get(), l.header, l.data, s), Error::short_read);
}

TEST(LeagueSections, BackToBackCheck) {
  League l = make_league({"ATL94", "BAL94"});
  LeagueSections s;
  ASSERT_EQ(league_sections(l.header, l.data, s), Error::none);
  // Section 0 has 33 bytes, which is three records of 11.
  EXPECT_EQ(s.norecs, 3);
  EXPECT_EQ(s.size[2], 81648);
  EXPECT_EQ(s.end, l.header.offset[3] + 2 * 9263);

  struct Case {
    const char* what;
    int section;
    int delta;
  } cases[] = {{"section 0 moved", 0, 1},
               {"partial section-0 record", 1, 2},
               {"gap after standings", 2, 42},
               {"grid overlaps blocks", 3, -36}};
  for (const Case& c : cases) {
    BB_LEAGUE_HEADER h = l.header;
    // Only one offset moves, so it no longer fits its neighbours. Adding 2 to offset 1, for
    // instance, makes section 0 35 bytes long, which is no multiple of 11.
    h.offset[c.section] += c.delta;
    EXPECT_EQ(league_sections(h, l.data, s), Error::invalid_data) << c.what;
  }
  // Sixteen-bit arithmetic would see 33 bytes and accept them, but the true length of 65569 is no
  // multiple of 11.
  BB_LEAGUE_HEADER huge = l.header;  // section 0 of 65536 + 33 bytes: low words agree
  huge.offset[1] += 65536;
  huge.offset[2] += 65536;
  huge.offset[3] += 65536;
  EXPECT_EQ(league_sections(huge, l.data, s), Error::invalid_data);
  EXPECT_EQ(s.norecs, 3);
}

TEST(LeagueSections, PositionsNeedMoreThanSixteenBits) {
  League l = make_league({});
  l.header.offset[3] = 83000;
  EXPECT_EQ(team_block_position(l.header, 27), 83000 + 27 * 9263);
  l.header.offset[3] = INT32_MAX;
  // The sum is past the range of a 32-bit int, so it has to be done in 64 bits from the start.
  EXPECT_EQ(team_block_position(l.header, 27), int64_t{INT32_MAX} + 27 * 9263);
}
