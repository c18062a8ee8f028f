// The team record: one team in 9263 bytes, exactly as every file holds it.
//
// All numbers are little-endian; the game's `int` is int16_t here. The
// records are packed (many integers lie at odd offsets) and hold no pointers,
// so a record is read and written whole. Because of the packing, never bind a
// reference or pointer to an integer member: GCC refuses non-const references
// to packed fields, and clang binds const references and pointers at the
// misaligned address, which is undefined (the sanitizer build reports it).
// Read and assign members directly, move arrays with std::memcpy, and copy a
// member into a value before handing it to anything taking `const T&`
// (GoogleTest's EXPECT_EQ(int{tfb.rot[0][1]}, 7), std::max, std::swap).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the records are laid out for a little-endian host");

#pragma pack(push, 1)

struct BATTERDATA {
  char name[20];         // player name, up to 19 characters
  signed char team;      // team code (teamabbr / teamcity index)
  char bats;             // batting side
  char throws;           // throwing side
  signed char position;  // position code (posname index)
  int16_t reserved[3];   // carried unchanged
  int16_t pstat[50];     // statistics in file order (working order in the editor)
  int16_t sstat[50];     // second block, never permuted
  int16_t salary;        // carried unchanged
};

struct PITCHERDATA {
  char name[20];
  signed char team;
  char bats;
  char throws;
  int16_t reserved[3];
  int16_t pstat[40];
  int16_t sstat[40];
  int16_t salary;
};

struct BB_TFB {
  char city[16];            // team title
  char tname[16];           // team name, carried
  char fname[8];            // team key: ATL94, farm ATL94_F
  BATTERDATA bd[25];        // batter slots 0..24
  PITCHERDATA pd[15];       // pitcher slots 0..14
  int16_t lineup[6][9][2];  // {batter slot or -1, position code}
  int16_t rot[15][3];       // {pitcher number 1..15, GS, AG}
  int16_t misc[36];         // carried unchanged
  int16_t batstat[50];      // carried unchanged
  int16_t pitstat[40];      // carried unchanged
};

#pragma pack(pop)

static_assert(sizeof(BATTERDATA) == 232);
static_assert(offsetof(BATTERDATA, name) == 0);
static_assert(offsetof(BATTERDATA, team) == 20);
static_assert(offsetof(BATTERDATA, bats) == 21);
static_assert(offsetof(BATTERDATA, throws) == 22);
static_assert(offsetof(BATTERDATA, position) == 23);
static_assert(offsetof(BATTERDATA, reserved) == 24);
static_assert(offsetof(BATTERDATA, pstat) == 30);
static_assert(offsetof(BATTERDATA, sstat) == 130);
static_assert(offsetof(BATTERDATA, salary) == 230);

static_assert(sizeof(PITCHERDATA) == 191);
static_assert(offsetof(PITCHERDATA, name) == 0);
static_assert(offsetof(PITCHERDATA, team) == 20);
static_assert(offsetof(PITCHERDATA, bats) == 21);
static_assert(offsetof(PITCHERDATA, throws) == 22);
static_assert(offsetof(PITCHERDATA, reserved) == 23);
static_assert(offsetof(PITCHERDATA, pstat) == 29);
static_assert(offsetof(PITCHERDATA, sstat) == 109);
static_assert(offsetof(PITCHERDATA, salary) == 189);

static_assert(sizeof(BB_TFB) == 9263);
static_assert(offsetof(BB_TFB, city) == 0);
static_assert(offsetof(BB_TFB, tname) == 16);
static_assert(offsetof(BB_TFB, fname) == 32);
static_assert(offsetof(BB_TFB, bd) == 40);
static_assert(offsetof(BB_TFB, pd) == 5840);
static_assert(offsetof(BB_TFB, lineup) == 8705);
static_assert(offsetof(BB_TFB, rot) == 8921);
static_assert(offsetof(BB_TFB, misc) == 9011);
static_assert(offsetof(BB_TFB, batstat) == 9083);
static_assert(offsetof(BB_TFB, pitstat) == 9183);

namespace formats {

constexpr int kBatterSlots = 25;
constexpr int kPitcherSlots = 15;
constexpr int kBatterStats = 50;
constexpr int kPitcherStats = 40;
constexpr int kLineups = 6;
constexpr int kLineupEntries = 9;
constexpr int kRotationEntries = 15;

// File indexes of pstat that the programs interpret.
constexpr int kBatterPhotoStat = 42;
constexpr int kPitcherPhotoStat = 30;
constexpr int kPitcherGsStat = 4;
// sstat injury fields: status, "Out For", "Games Missed".
constexpr int kBatterInjuryStat = 27;
constexpr int kPitcherInjuryStat = 33;

// Orders the rotation by games started (the second int), largest first, with
// the game's own exchange: for i = 0..13, j = i+1..14, entries i and j are
// swapped whole when GS of i is smaller than GS of j. Equal values are never
// swapped with each other, but earlier swaps can reverse their order
// (GS 5, 5, 7 in entries 0, 1, 2 becomes 7, 5, 5 as entries 2, 1, 0).
void SortRotation(BB_TFB& tfb);

}  // namespace formats
