// The floor for a key in the window: N times, one 640x480 frame of colour
// indices converted plainly into a streaming texture, the texture copied to
// the window and presented, as a program shows a frame, under the same
// video driver.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!w) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  if (!r) return 1;
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  if (!t) return 1;
  constexpr int kPixels = 640 * 480;
  std::vector<uint8_t> px(kPixels);
  for (int i = 0; i < kPixels; ++i) px[i] = static_cast<uint8_t>(i * 7 % 16);
  uint32_t argb[16];
  for (int i = 0; i < 16; ++i) argb[i] = 0xFF000000u | static_cast<uint32_t>(i) * 0x111111u;
  for (int k = 0; k < n; ++k) {
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &out, &pitch) != 0) return 1;
    for (int y = 0; y < 480; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
      for (int x = 0; x < 640; ++x) row[x] = argb[px[y * 640 + x] & 15];
    }
    SDL_UnlockTexture(t);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    px[k % kPixels] ^= 1;
  }
  SDL_Quit();
  return 0;
}
