// The whole-screen operations the programs do on every box and page, against
// a plain copy of the same number of bytes: they should cost about the same.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/screen.h"
#include "platform/vbuffer.h"

namespace {

// One byte to a pixel: 640 x 480 gives the 307200 in the baseline's name. Every benchmark here
// reports this count per iteration, so their bytes-per-second figures compare directly.
constexpr size_t kBytes = screen::kWidth * screen::kHeight;

void BM_Memcpy307200(benchmark::State& state) {
  // Both vectors are filled as they are built, so the first touch of their pages stays out of the
  // timed loop.
  std::vector<uint8_t> a(kBytes, 1), b(kBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kBytes);
    // Exposes the pointer so that the clobber below counts as a read of b; without the pair the
    // copy could be dropped as unused.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy307200);

void BM_FillRectFullScreen(benchmark::State& state) {
  screen::set_op(screen::Op::Replace);
  int colour = 0;
  for (auto _ : state) {
    // The colour runs 1 to 15, then 0, so no pass repeats the colour before it; setting the style
    // is timed too.
    screen::set_fill_style(screen::kFillSolid, ++colour & 15, false);
    screen::rect(0, 0, screen::kWidth - 1, screen::kHeight - 1, screen::RectMode::Filled);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_FillRectFullScreen);

void BM_HalftoneFillFullScreen(benchmark::State& state) {
  screen::set_op(screen::Op::Replace);
  // Set once before the loop, so here only the fill is timed.
  screen::set_fill_style(screen::kFillHalftone, 8, true);
  for (auto _ : state) {
    screen::rect(0, 0, screen::kWidth - 1, screen::kHeight - 1, screen::RectMode::Filled);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_HalftoneFillFullScreen);

void BM_VbufferFromScreen(benchmark::State& state) {
  vbuffer::Buffer b;
  // Failure returns before the loop, so destroy is reached only with a created buffer.
  if (vbuffer::create(b, vbuffer::kExtended, screen::kWidth, screen::kHeight) != 0) {
    state.SkipWithError("no buffer");
    return;
  }
  for (auto _ : state) {
    vbuffer::from_screen(0, 0, screen::kWidth - 1, screen::kHeight - 1, b);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  vbuffer::destroy(b);
}
BENCHMARK(BM_VbufferFromScreen);

void BM_VbufferToScreen(benchmark::State& state) {
  vbuffer::Buffer b;
  if (vbuffer::create(b, vbuffer::kExtended, screen::kWidth, screen::kHeight) != 0) {
    state.SkipWithError("no buffer");
    return;
  }
  // Gives the source known contents before timing starts.
  vbuffer::clear(b, 3);
  for (auto _ : state) {
    vbuffer::to_screen(b, 0, 0, 0, 0, screen::kWidth - 1, screen::kHeight - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  vbuffer::destroy(b);
}
BENCHMARK(BM_VbufferToScreen);

}  // namespace
