#include "teamedit/report.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/extract_file.h"
#include "formats/field.h"
#include "formats/print_setup.h"
#include "formats/tables.h"
#include "io/file_io.h"
#include "io/replace.h"
#include "platform/dos.h"
#include "teamedit/state.h"
#include "teamedit/statmap.h"
#include "ui/boxes.h"
#include "ui/message.h"

namespace {

const char kMargin[] = "          ";  // ten blanks, on the printer only
const char kBatterHeads[] =
    "TEAM B PO  GP 2B 3B HR  BB  SB CS  BAVG  LAVG  RAVG  FPCT  DL   HA   RA   DA   NA AR SP";
const char kPitcherHeads[] =
    "TEAM T  W  L SV GP GS CG GF  IP  HA  BB  BAVG  LAVG  RAVG   ERA  SO SH HR";
// The printed page ends with this two-line banner and a form feed.
const char kFooter[] =
    "\r\n"
    "          Kestrel Baseball Team Editor\r\n"
    "          Team report for the General Manager\r\n";

// printf onto the end of out. The returned length is used, so a %c of a NUL
// byte (a side never set) goes out as the byte it is.
__attribute__((format(printf, 2, 3))) void Append(std::string& out, const char* fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, fmt, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

std::string Avg(int v) {
  return formats::FormatAvg(v);
}

void Batters(std::string& out, const std::string& margin, int dashes, int batters) {
  out += margin;
  Append(out, "Player                     %s\r\n          %s\r\n", kBatterHeads,
         std::string(static_cast<size_t>(dashes), '-').c_str());
  for (int b = 0; b < batters; ++b) {
    const BATTERDATA& d = tfb.bd[b];
    auto s = [b](int index) { return BatterStat(b, index); };
    out += margin;
    Append(out, "%-28s", formats::field_string(d.name).c_str());
    Append(out,
           "%3s %c %2s %3d %2d %2d %2d %3d %3d %2d %s %s %s %s %3d  %3d  %3d  %3d  %3d  %d  %d\r\n",
           formats::teamabbr_of(d.team), d.bats, formats::posname_of(d.position), s(0), s(14),
           s(15), s(16), s(18), s(20), s(21), Avg(s(22)).c_str(), Avg(s(23)).c_str(),
           Avg(s(24)).c_str(), Avg(s(27)).c_str(), s(31), s(32), s(33), s(34), s(35), s(36), s(37));
  }
}

void Pitchers(std::string& out, const std::string& margin, int dashes) {
  out += margin;
  Append(out, "Pitcher                    %s\r\n          %s\r\n", kPitcherHeads,
         std::string(static_cast<size_t>(dashes), '-').c_str());
  for (int p = 0; p < 15 && ListedName(tfb.pd[p].name); ++p) {
    const PITCHERDATA& d = tfb.pd[p];
    auto s = [p](int index) { return PitcherStat(p, index); };
    out += margin;
    Append(out, "%-28s", formats::field_string(d.name).c_str());
    Append(out, "%3s %c %2d %2d %2d %2d %2d %2d %2d %3d %3d %3d %s %s %s %s %3d %2d %2d\r\n",
           formats::teamabbr_of(d.team), d.throws, s(0), s(1), s(2), s(3), s(4), s(5), s(12), s(6),
           s(7), s(8), Avg(s(14)).c_str(), Avg(s(15)).c_str(), Avg(s(16)).c_str(),
           formats::FormatEra(s(11)).c_str(), s(9), s(10), s(13));
  }
}

void GamesByPosition(std::string& out, const std::string& margin, int batters) {
  out += margin;
  out += "Batters By Position Played     C   1B   2B   3B   SS   LF   CF   RF   DH\r\n";
  out += margin;
  out += std::string(72, '-') + "\r\n";
  for (int b = 0; b < batters; ++b) {
    auto s = [b](int index) { return BatterStat(b, index); };
    out += margin;
    Append(out, "%-28s ", formats::field_string(tfb.bd[b].name).c_str());
    Append(out, "%3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d\r\n", s(2), s(3), s(4), s(5), s(6),
           s(7), s(8), s(9), s(10));
  }
}

// The report's bytes: the printer gets the margins, longer dash lines and
// the footer with its form feed; both get CR LF line ends.
std::string ReportText(bool printer) {
  const std::string margin = printer ? kMargin : "";
  const int batters = actualbatters < 0 ? 0 : actualbatters > 24 ? 24 : actualbatters;
  std::string out;
  Append(out, "          Team File: %s\r\n\r\n", formats::field_string(tfb.fname).c_str());
  Batters(out, margin, printer ? 114 : 104, batters);
  out += "\r\n";
  Pitchers(out, margin, printer ? 100 : 90);
  out += "\r\n";
  GamesByPosition(out, margin, batters);
  if (printer) out += std::string("\r\n") + kFooter + "\f";
  return out;
}

// What the status box says once lp has taken the job: the queue and lp's
// request id ("Sent to PDF (request PDF-8)").
std::string SentText(const dos::Printer& p) {
  std::string queue = dos::printer_setup().queue;
  const size_t dash = p.request.rfind('-');
  if (queue.empty() && dash != std::string::npos && dash > 0) queue = p.request.substr(0, dash);
  std::string text = "Sent to " + (queue.empty() ? std::string("the printer") : queue);
  if (!p.request.empty()) text += " (request " + p.request + ")";
  return text;
}

// mended: the original said nothing when the printer was not there and the
// report was lost; here a report that did not reach lp is said so, with lp's
// reason. A print queue lays out plain text itself, so by default the
// printer gets the disk report's lines with the page's banner, at the pitch
// the set-up bytes ask for; only a raw printer gets the set-up bytes and the
// margined page as they are.
void ReportToPrinter() {
  // The printer's set-up bytes, up to the first NUL; none when the file is missing.
  std::string setup;
  if (FILE* f = dos::open("PRINT.SYS", "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF && c != 0;) setup += static_cast<char>(c);
    std::fclose(f);
  }
  dos::PrintJob job;
  job.title = "Team report " + formats::field_string(tfb.fname);
  const formats::Pitch pitch = formats::setup_pitch(setup);
  job.cpi = pitch.cpi;
  job.lpi = pitch.lpi;
  const std::string lost = "\nThe team report was not printed.\nChoose Disk, or set up a printer.";
  dos::Printer p;
  if (dos::printer_open(p, job) != 0) {
    dialog(("Can't start the printer.\n" + p.reason + lost).c_str());
    return;
  }
  ShowMessage({"Printing Team File"}, "Print Status", "");
  const std::string out = dos::printer_setup().raw ? setup + ReportText(true)
                                                   : ReportText(false) + "\r\n" + kFooter + "\f";
  bool printed = dos::printer_write(p, out.data(), out.size()) == 0;
  printed = dos::printer_close(p) == 0 && printed;
  if (printed) {
    removemessage();
    ShowMessage({SentText(p)}, "Print Status", "");
    dos::delay(1500);
  } else {
    dialog(("The printer failed.\n" + p.reason + lost).c_str());
  }
  removemessage();
}

// Whether the report can be put where `path` names: nothing is there yet, or
// a regular file that may be written (the original created the file in
// place, which a folder or a read-only file refuses).
bool Creatable(const std::string& path) {
  std::error_code ec;
  const auto type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) return true;
  return type == std::filesystem::file_type::regular && access(path.c_str(), W_OK) == 0;
}

// mended: the report is written under a temporary name beside the target and
// renamed over it only when complete, so a failed write leaves any earlier
// report as it was; write failures are reported, never shown as created.
void ReportToDisk() {
  std::string key = formats::field_string(tfb.fname), unused;
  // mended: a key that would name a file outside the working directory (a
  // path separator, "..", a control character) is refused.
  if (formats::extract_file_name(key, unused) != io::Error::none) {
    dialog("Can't create report file:\nthe team key is not a plain file name.");
    return;
  }
  const std::string name = key + ".TXT";
  const std::string path = dos::resolve(name);
  auto cant_create = [&name] {
    std::snprintf(ebuf, sizeof ebuf, "Can't create report file (%s)", name.c_str());
    dialog(ebuf);
  };
  if (!Creatable(path)) return cant_create();
  io::ReplaceFile f(path);
  if (!f) return cant_create();
  ShowMessage({"Printing Team File"}, "Print Status", "");
  const std::string text = ReportText(false);
  if (std::fwrite(text.data(), 1, text.size(), f.get()) == text.size() && f.commit().ok()) {
    io::report_write(name, 0, static_cast<long>(text.size()));
    ShowAlert({"'" + name + "'", "has been created."}, "MESSAGE", "OK");
  } else {
    f.discard();
    std::snprintf(ebuf, sizeof ebuf, "Can't write report file (%s)", name.c_str());
    dialog(ebuf);
  }
  removemessage();
}

}  // namespace

bool ListedName(const char (&name)[20]) {
  unsigned char c = static_cast<unsigned char>(name[0]);
  return c >= 33 && c <= 127;
}

void ReportQuestion() {
  int b = ShowAlert({"Do you want to send this report", "to the printer or a disk file?"},
                    "Printer", "Printer|Disk|Cancel");
  if (b != 0 && b != 1) return;
  printtodisk = b;
  TeamReport();
}

void TeamReport() {
  if (printtodisk)
    ReportToDisk();
  else
    ReportToPrinter();
}
