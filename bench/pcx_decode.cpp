// A picture of the image library decoded N times, as a program's start-up
// decodes it: bench_pcx_decode LIBRARY NAME [N [WAY]], WAY the way the rows
// of four planes become indices (fastest, the default; plain, sse2, avx2:
// exit status 2 where the processor lacks it). Its instructions less those
// of N = 0 are the decoder's own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codecs/library.h"
#include "codecs/pcx.h"
#include "platform/screen.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_pcx_decode LIBRARY NAME [N [fastest|plain|sse2|avx2]]\n");
    return 1;
  }
  const int n = argc > 3 ? std::atoi(argv[3]) : 1;
  const char* way = argc > 4 ? argv[4] : "fastest";
  const pcx::Planes ways[] = {pcx::Planes::kFastest, pcx::Planes::kPlain, pcx::Planes::kSse2,
                              pcx::Planes::kAvx2};
  const char* names[] = {"fastest", "plain", "sse2", "avx2"};
  bool known = false;
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(way, names[i]) == 0) {
      if (!pcx::use_planes(ways[i])) return 2;
      known = true;
    }
  if (!known) return 1;
  library::Library lib;
  std::vector<uint8_t> bytes;
  if (library::open_path(argv[1], lib) != 0 || library::read(lib, argv[2], bytes) != 0) return 1;
  pcx::Image img;
  for (int k = 0; k < n; ++k)
    if (pcx::decode(bytes.data(), bytes.size(), screen::standard_palette(), img) != 0) return 1;
  return 0;
}
