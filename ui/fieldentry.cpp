/*
 * Edits one fixed-length field on the graphics screen, checking characters against a mask.
 * fieldentry saves the pixels under the field, then loops: it redraws, reads a key and passes it
 * to fieldedit_key, which changes only the FieldEdit state and answers nonzero when the entry is
 * over. Each change to the text is built on a copy and kept only if the whole copy fits the mask,
 * so a refused key leaves the text as it was and its length never changes.
 */
#include "ui/fieldentry.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

bool Fits(const std::string& text, const std::string& mask) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!mask_allows(mask[i], text[i])) return false;
  return true;
}

// Removes the character at i; the rest moves left and a blank fills the end.
void RemoveAt(FieldEdit& e, int i) {
  // The shift can bring a character under a mask position that refuses it. With mask "9A" and text
  // "1b", removing index 0 would give "b ", and 'b' is no digit, so the text stays "1b".
  std::string t = e.text;
  t.erase(static_cast<size_t>(i), 1);
  t.push_back(' ');
  if (Fits(t, e.mask)) e.text = t;
}

void Type(FieldEdit& e, char c) {
  // At the end position there is no cell to type into; testing that first also keeps the mask
  // index in range.
  if (e.pos >= static_cast<int>(e.text.size()) || !mask_allows(e.mask[e.pos], c)) return;
  std::string t = e.text;
  if (e.insert) {
    t.insert(static_cast<size_t>(e.pos), 1, c);
    t.pop_back();
  } else {
    t[e.pos] = c;
  }
  if (!Fits(t, e.mask)) return;
  e.text = t;
  ++e.pos;
}

// The pixels under the field's text and the cursor cell one past its end,
// as they were before the entry: put back before every redraw and when the
// entry ends, so a cursor past the last character leaves nothing behind.
class Underlay {
 public:
  Underlay(int x, int y, int width, int height) : x_(x), y_(y), w_(width), h_(height) {
    pixels_.reserve(static_cast<size_t>(w_) * h_);
    for (int r = 0; r < h_; ++r)
      for (int c = 0; c < w_; ++c) pixels_.push_back(screen::get_pixel(x_ + c, y_ + r));
  }
  void restore() const {
    // Replace mode makes the stored colours land unchanged whatever operation the caller has set;
    // that operation is put back afterwards.
    const screen::Op op = screen::op();
    screen::set_op(screen::Op::Replace);
    for (int r = 0; r < h_; ++r)
      for (int c = 0; c < w_; ++c) {
        const int p = pixels_[static_cast<size_t>(r) * w_ + c];
        if (p >= 0) screen::put_pixel(x_ + c, y_ + r, p);
      }
    screen::set_op(op);
  }

 private:
  int x_, y_, w_, h_;
  std::vector<int> pixels_;
};

void Draw(const FieldEdit& e, int x, int y, char cursor, const Underlay& under) {
  under.restore();
  text::put_string(e.text, x, y);
  const int face = text::face();
  text::set_face(face | text::kFaceTransparent);
  text::put_string(std::string(1, cursor),
                   x + text::string_width(e.text.substr(0, static_cast<size_t>(e.pos))), y);
  text::set_face(face);
}

}  // namespace

bool mask_allows(char mask, char c) {
  // Where char is signed, codes from 128 up are negative, so 'X' tests the unsigned value and
  // accepts them.
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == ' ') return true;
  switch (mask) {
    case '9':
      return c >= '0' && c <= '9';
    case 'A':
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    case 'X':
      return u >= 32 && u != 127;
    default:
      return false;
  }
}

int fieldedit_key(FieldEdit& e, int key, int scan) {
  const int n = static_cast<int>(e.text.size());
  if (key == keys::kEnter || key == keys::kEscape) return key;
  if (key == 0) {
    if (scan == keys::kUp || scan == keys::kDown || scan == keys::kPgUp || scan == keys::kPgDn ||
        (scan >= keys::kF1 && scan <= keys::kF10))
      return scan;
    switch (scan) {
      case keys::kHome:
        e.pos = 0;
        break;
      case keys::kEnd:
        e.pos = n;
        break;
      case keys::kLeft:
        if (e.pos > 0) --e.pos;
        break;
      case keys::kRight:
        if (e.pos < n) ++e.pos;
        break;
      case keys::kIns:
        e.insert = !e.insert;
        break;
      case keys::kDel:
        if (e.pos < n) RemoveAt(e, e.pos);
        break;
      default:
        break;
    }
    return 0;
  }
  if (key == keys::kBackspace) {
    if (e.pos > 0) {
      // The cursor moves left even when RemoveAt then refuses the shift.
      --e.pos;
      RemoveAt(e, e.pos);
    }
    return 0;
  }
  if (key >= 32 && key < 256) Type(e, static_cast<char>(key));
  return 0;
}

int fieldentry(char* text, const char* mask, int x, int y, char inscursor, char ovrcursor) {
  FieldEdit e;
  e.mask = mask;
  const size_t len = e.mask.size();
  e.text.assign(text, strnlen(text, len));
  e.text.resize(len, ' ');
  const int cursor_width = std::max(text::string_width(std::string(1, inscursor)),
                                    text::string_width(std::string(1, ovrcursor)));
  const Underlay under(x, y, text::string_width(e.text) + cursor_width, text::char_height());
  for (;;) {
    Draw(e, x, y, e.insert ? inscursor : ovrcursor, under);
    const int key = input::read_key();
    // Key 0 announces a scan code, so only then is a second key read; otherwise the loop would
    // wait for another keystroke.
    const int end = fieldedit_key(e, key, key == 0 ? input::read_key() : 0);
    if (end) {
      under.restore();
      text::put_string(e.text, x, y);  // the text without its cursor
      // This runs for every ending code, Escape too: a caller that wants Escape to cancel must
      // keep its own copy of the old text.
      std::memcpy(text, e.text.data(), len);
      text[len] = 0;
      return end;
    }
  }
}
