// One line of text entry: the prompt box and its line editor.
#include "ui/textentry.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "ui/host.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/mouse.h"

int GSx = 0, GSy = 0;
int GSfg = 15, GSbg = 0;
int _forcekey = 0;
int _escflag = 0;

namespace {

// Cursor and field positions are multiples of this one width, so they match the text only in a
// font whose characters are all as wide as "H".
int cell_width() {
  return text::string_width("H");
}

// The next key: the forced one, a typed one, or a mouse release (left is
// Escape, right is Enter).
int next_key() {
  if (_forcekey) {
    const int k = _forcekey;
    _forcekey = 0;
    return k;
  }
  // A release counts only while no key is waiting, so typed keys are taken first.
  while (!input::key_waiting()) {
    input::idle();
    if (buttonreleased(0)) return keys::kEscape;
    if (buttonreleased(1)) return keys::kEnter;
  }
  return input::read_key();
}

// Repaints the whole field after each key. Two spare cells beyond len leave room for the cursor
// behind the last character.
void draw_field(const std::string& s, int len, int pos, bool insert) {
  const int cw = cell_width();
  screen::set_fill_style(screen::kFillSolid, GSbg, false);
  screen::rect(GSx, GSy - 1, GSx + (len + 2) * cw, GSy - 1 + text::char_height(),
               screen::RectMode::Filled);
  text::set_color(GSfg, GSbg);
  text::put_string(s, GSx, GSy);
  if (insert) {
    gcurs(GSx, GSy - 1, pos);
    return;
  }
  const int face = text::face();
  // The transparent face lets the character under the underscore show through; the caller's face
  // is put back afterwards.
  text::set_face(text::kFaceTransparent);
  text::put_string("_", GSx + pos * cw, GSy);
  text::set_face(face);
}

}  // namespace

void gcurs(int x, int y, int pos) {
  const int cw = cell_width(), ch = text::char_height();
  screen::set_op(screen::Op::Xor);
  screen::set_color(15);
  for (int r = y + 1; r <= y + ch + 1; ++r)
    screen::line(x + pos * cw + 1, r, x + pos * cw + 1 + cw, r);
  screen::set_op(screen::Op::Replace);
}

// Edits a copy, keeping 0 <= pos <= size <= len. Only Enter writes to text, so Escape leaves the
// default as it was.
void getstring(char* text, int len) {
  _escflag = 0;
  // mended: a default longer than the field is cut to the field.
  std::string s(text, strnlen(text, static_cast<size_t>(len)));
  if (host_profile.strip_trailing_blanks)
    while (!s.empty() && s.back() == ' ') s.pop_back();

  hidemouse();
  int pos = 0;
  bool insert = false;
  draw_field(s, len, pos, false);
  // The results are dropped on purpose: a release left over from the click that led here would
  // otherwise be taken by next_key as Escape or Enter.
  buttonreleased(0);
  buttonreleased(1);

  for (bool first = true;; first = false) {
    const int key = next_key();
    // Typing at once replaces the default. Key 0, the prefix of cursor and editing keys, keeps it
    // for editing, and Enter accepts it.
    if (first && key != 0 && key != keys::kEnter) {
      s.clear();
      pos = 0;
    }
    const int n = static_cast<int>(s.size());
    if (key == keys::kEnter) {
      std::memcpy(text, s.c_str(), s.size() + 1);
      break;
    }
    if (key == keys::kEscape) {
      _escflag = 1;
      break;
    }
    if (key == 0) {
      // After a 0 the second read gives the key's own code; it must be fetched here, or the next
      // round would take it for a character.
      switch (input::read_key()) {
        case keys::kHome:
          pos = 0;
          break;
        case keys::kEnd:
          pos = n;
          break;
        case keys::kLeft:
          if (pos > 0) --pos;
          break;
        case keys::kRight:
          if (pos < n && pos < len) ++pos;
          break;
        case keys::kIns:
          insert = !insert;
          break;
        case keys::kDel:
          if (pos < n) s.erase(static_cast<size_t>(pos), 1);
          break;
        default:
          break;
      }
    } else if (key == keys::kBackspace) {
      if (pos >= 1) {
        insert = false;
        s.erase(static_cast<size_t>(pos - 1), 1);
        --pos;
      } else {
        beep(20);
      }
    } else if (key != keys::kTab) {
      // A full field can still be overtyped: with len 8 and eight characters, a key at pos 3
      // replaces one, while in insert mode it beeps.
      if (n < len || (!insert && pos < len)) {
        const char c = static_cast<char>(key);
        if (insert)
          s.insert(static_cast<size_t>(pos), 1, c);
        else if (pos < n)
          s[static_cast<size_t>(pos)] = c;
        else
          s.push_back(c);
        ++pos;
      } else {
        beep(25);
      }
    }
    draw_field(s, len, pos, insert);
  }
  showmouse();
  buttonreleased(0);
  buttonreleased(1);
}

void prompt(char* const* lines, const char* title, char* text, int len) {
  // work below has 82 bytes, enough for 80 characters and the ending zero.
  if (len > 80) len = 80;
  int last = -1;
  for (int i = 0; lines[i] && lines[i][0]; ++i) last = i;
  if (last >= 0) {
    // The blanks must be in place before open_box gets the lines, as they make the row for the
    // field.
    std::memset(lines[last], ' ', static_cast<size_t>(len));
    lines[last][len] = 0;
  }
  if (!open_box("prompt", 0, 0, lines, title, "")) {
    close_box(text);
    return;
  }
  const int k = _currentmessage;
  const int cw = cell_width();
  // Centres len cells in the box, then goes one cell left: for a box from 100 to 400, len 20 and
  // cells of 8, 70 + 100 - 8 = 162.
  GSx = ((_msg->MSGx2[k] - _msg->MSGx1[k] - len * cw) >> 1) + _msg->MSGx1[k] - cw;
  GSy = _msg->MSGy2[k] - text::char_height() - 24;

  char work[82] = {};
  std::strncpy(work, text, sizeof work - 1);
  getstring(work, len);
  // After Escape work still holds the default, so _escflag is what tells a cancelled entry from an
  // accepted one.
  if (work[0]) std::strcpy(text, work);  // room for the default is room for len
  close_box(text);
}
