// The field table and the JSON layout a process reads are the constant data
// the build wrote out: both must be exactly what the table's own
// construction (filetool/field_table.cpp, kept as the reference) gives,
// field by field and byte by byte.
#include "filetool/record_table.h"

#include <gtest/gtest.h>

#include <string>

#include "filetool/field_table.h"
#include "filetool/record_fields.h"

namespace {

using filetool::table::BuiltField;

TEST(FiletoolTable, EveryFieldIsTheOneTheTableIsBuiltWith) {
  const std::vector<BuiltField> built = filetool::table::build_fields();
  const auto fields = filetool::record_fields();
  ASSERT_EQ(fields.size(), built.size());
  for (std::size_t i = 0; i < built.size(); ++i) {
    const filetool::Field& f = fields[i];
    const BuiltField& b = built[i];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(f.name, b.name);
    EXPECT_EQ(f.pointer, b.pointer);
    EXPECT_EQ(f.column, b.column);
    EXPECT_EQ(f.offset, b.offset);
    EXPECT_EQ(f.size, b.size);
    EXPECT_EQ(f.kind, b.kind);
    EXPECT_EQ(f.code, b.code);
    EXPECT_EQ(f.lo, b.lo);
    EXPECT_EQ(f.hi, b.hi);
    EXPECT_EQ(f.player, b.player);
    EXPECT_EQ(f.slot, b.slot);
    if (testing::Test::HasFailure()) return;  // one field's story, not thousands
  }
}

TEST(FiletoolTable, TheJsonLayoutIsTheOneTheWriterLaysOut) {
  const filetool::table::BuiltLayout built =
      filetool::table::lay_out(filetool::table::build_fields());
  const filetool::JsonLayout& laid = filetool::kRecordTable.layout;
  EXPECT_EQ(laid.head, built.head);
  // The text's first difference, not a hundred kilobytes of it.
  const std::string_view between = laid.between;
  std::size_t same = 0;
  while (same < between.size() && same < built.between.size() &&
         between[same] == built.between[same])
    ++same;
  EXPECT_EQ(same, built.between.size())
      << "first differs at " << same << ": '" << built.between.substr(same, 40) << "'";
  EXPECT_EQ(between.size(), built.between.size());
  EXPECT_EQ(laid.before_uncovered, built.before_uncovered);
  EXPECT_EQ(laid.most, built.most);
  ASSERT_EQ(built.glyphs.size(), 256u);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(std::string_view(laid.glyphs[b].text, laid.glyphs[b].size), built.glyphs[b]) << b;
  ASSERT_EQ(laid.steps.size(), built.steps.size());
  for (std::size_t i = 0; i < built.steps.size(); ++i) {
    const filetool::LayoutStep &s = laid.steps[i], &b = built.steps[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(s.at, b.at);
    EXPECT_EQ(s.size, b.size);
    EXPECT_EQ(s.offset, b.offset);
    EXPECT_EQ(s.width, b.width);
    EXPECT_EQ(s.kind, b.kind);
    EXPECT_EQ(s.code, b.code);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
