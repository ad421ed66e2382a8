// tavrel datum: lists the built-in datums and converts positions between any
// two of them (through WGS 84), using Geoshift's exports only.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "geoshift/geoshift.h"
#include "host/text/report_text.h"
#include "option_numbers.h"

namespace {

using tavrel::Args;

// Lists every datum by selecting each in turn, because the name, description and delta getters
// take no index and read the selected datum. The whole table is gathered in one string and written
// once.
int List() {
  // The datum selected before listing. It is restored afterwards so that a later conversion in the
  // same process is not left on the last datum listed.
  const int32_t kept = GetSelectedDatumNumber_TVSH();
  std::string out = "index\tname\tellipsoid\tdA\tdF\tdX\tdY\tdZ\n";
  for (int32_t i = 0; i < GetDatumCount_TVSH(); ++i) {
    SelectDatum_TVSH(i);
    OleStr name = nullptr;
    OleStr desc = nullptr;
    GetDatumName_TVSH(&name);
    GetDatumDesc_TVSH(&desc);
    out += std::to_string(i) + "\t" + tavrel::TakeUtf8(name) + "\t" + tavrel::TakeUtf8(desc) +
           "\t" + tavrel::Number(DeltaA_TVSH()) + "\t" + tavrel::Number(DeltaF_TVSH()) + "\t" +
           tavrel::Number(DeltaX_TVSH()) + "\t" + tavrel::Number(DeltaY_TVSH()) + "\t" +
           tavrel::Number(DeltaZ_TVSH()) + "\n";
  }
  SelectDatum_TVSH(kept);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// Index of the datum named exactly `name`, or -1.
int32_t DatumIndex(const std::string& name) {
  // A result equal to WGS 84's index counts as found only when the name asked for is exactly "WGS
  // 84". Any other name that comes back with that index is treated as unknown and gives -1.
  const int32_t index = SelectDatumByName_TVSH(name.c_str());
  return (index == GetWGS84Number_TVSH() && name != "WGS 84") ? -1 : index;
}

struct Position {
  double latitude;   // degrees
  double longitude;  // degrees
  double height;     // metres
};

// LAT LON [HEIGHT]: latitude within +-90 degrees; height 0 when left out.
bool ParsePosition(const std::vector<std::string>& fields, Position* p, std::string* error) {
  // Takes two or three fields only. "47.5 8.25" gives height 0, "47.5 8.25 500" gives height 500
  // metres, and one or four fields fail here.
  if (fields.size() < 2 || fields.size() > 3) {
    *error = "expected LAT LON [HEIGHT]";
    return false;
  }
  // Set before parsing so that a two-field position still leaves a defined height.
  p->height = 0.0;
  if (!tavrel::ParseNumber(fields[0], &p->latitude) ||
      !tavrel::ParseNumber(fields[1], &p->longitude) ||
      (fields.size() == 3 && !tavrel::ParseNumber(fields[2], &p->height))) {
    *error = "not a number in '" + fields[0] + " " + fields[1] +
             (fields.size() == 3 ? " " + fields[2] : "") + "'";
    return false;
  }
  // A latitude of 90.5 or -91 is refused; exactly 90 or -90 passes.
  if (std::fabs(p->latitude) > 90.0) {
    *error = "latitude " + fields[0] + " is beyond 90 degrees";
    return false;
  }
  return true;
}

// From datum `from` to datum `to` through WGS 84; a datum to itself is no change.
Position Convert(int32_t from, int32_t to, Position p) {
  // The same index on both sides makes no conversion call at all, so the position comes back
  // exactly as given.
  if (from == to) return p;
  const int32_t wgs84 = GetWGS84Number_TVSH();
  // Each leg is skipped when its end is WGS 84 itself. From datum 3 to WGS 84 only the first leg
  // runs; from WGS 84 to datum 3 only the second.
  if (from != wgs84) {
    // Selected right before the call because the conversion call takes no datum argument. Its
    // results overwrite p in place, so the second leg starts from the WGS 84 position.
    SelectDatum_TVSH(from);
    ConvertDatum_toWGS84_TVSH(p.latitude, p.longitude, p.height, &p.latitude, &p.longitude,
                              &p.height);
  }
  if (to != wgs84) {
    SelectDatum_TVSH(to);
    ConvertDatum_toLocal_TVSH(p.latitude, p.longitude, p.height, &p.latitude, &p.longitude,
                              &p.height);
  }
  return p;
}

std::string Line(const Position& p) {
  return tavrel::Number(p.latitude, 9) + " " + tavrel::Number(p.longitude, 9) + " " +
         tavrel::Number(p.height, 4) + "\n";
}

// Fields of a standard-input line, split at blanks, tabs and commas.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  // The appended blank ends the last field, so "47.5,8.25" yields two fields without a separate
  // check after the loop.
  for (char ch : line + " ") {
    // A run of separators such as ", " or a trailing '\r' from CRLF input leaves no empty field,
    // because only non-empty fields are pushed. For example "47.5, 8.25\t500\r" gives 47.5, 8.25
    // and 500.
    if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += ch;
    }
  }
  return fields;
}

// One position per line; blank lines and lines starting with '#' are
// skipped, a bad line is reported and skipped (exit status 1 at the end).
int ConvertStream(int32_t from, int32_t to) {
  std::string line;
  int bad = 0;
  // number counts every line read, skipped ones included, so an error names the line as it stands
  // in the input.
  for (long number = 1; std::getline(std::cin, line); ++number) {
    const std::vector<std::string> fields = Fields(line);
    // fields[0][0] is always in range because Fields never returns an empty field. A '#' that
    // starts a later field does not make the line a comment.
    if (fields.empty() || fields[0][0] == '#') continue;
    Position p;
    std::string error;
    // A bad line is reported and counted but does not stop the stream; later lines still convert.
    if (!ParsePosition(fields, &p, &error)) {
      tavrel::Fail("line " + std::to_string(number) + ": " + error);
      ++bad;
      continue;
    }
    const std::string out = Line(Convert(from, to, p));
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  // Returns 1 when at least one line failed, even if all the others converted.
  return bad == 0 ? 0 : 1;
}

int ConvertCommand(Args args) {
  // Both ends default to WGS 84. Giving only --from converts into WGS 84, and giving neither
  // passes positions through unchanged.
  const std::string fromName = tavrel::TakeOption(args, "--from", "WGS 84");
  const std::string toName = tavrel::TakeOption(args, "--to", "WGS 84");
  const int32_t from = DatumIndex(fromName);
  const int32_t to = DatumIndex(toName);
  // Checked after both lookups, so an unknown --from is reported before an unknown --to.
  if (from < 0) return tavrel::Fail("unknown datum '" + fromName + "' (see 'tavrel datum list')");
  if (to < 0) return tavrel::Fail("unknown datum '" + toName + "' (see 'tavrel datum list')");
  // What remains after the options is the position. With nothing left, positions are read from
  // standard input instead.
  if (args.empty()) return ConvertStream(from, to);
  Position p;
  std::string error;
  if (!ParsePosition(args, &p, &error)) return tavrel::Fail(error);
  const std::string out = Line(Convert(from, to, p));
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int Datum(const Args& args) {
  if (args.empty()) return tavrel::Fail("datum: expected 'list' or 'convert'");
  // The words after the action word. list accepts none of them; convert gets them all.
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "list")
    return rest.empty() ? List() : tavrel::Fail("datum list takes no arguments");
  if (args[0] == "convert") return ConvertCommand(rest);
  return tavrel::Fail("datum: unknown action '" + args[0] + "'");
}

}  // namespace

TAVREL_COMMAND(
    datum, "datum",
    "datum list | convert [--from NAME] [--to NAME] [LAT LON [HEIGHT]]   list the datums; convert "
    "degrees/metres between datums (default WGS 84), reading lines of stdin when no position is "
    "given",
    Datum);
