/*
 * Calls a control's methods by name and turns a failed call into a one-line reason from the
 * component layer's last error; CallLong, ControlPoints and ClosePort all build on CallMethod.
 * OleStrFromUtf8 converts UTF-8 to UTF-16LE with iconv before OleStrAlloc makes the owned string.
 * ControlPoints asks getTrackCount first, then fills each point through getTrackData's pointer
 * arguments.
 */
#include "host/devices/control_call.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tv/platform.h"

namespace tavrel {

OleStr OleStrFromUtf8(const std::string& utf8) {
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  // One UTF-16 unit per input byte, plus one, is always enough: a UTF-8 sequence of n bytes never
  // needs more than n units, and a replaced byte writes one unit.
  std::vector<uint16_t> units(utf8.size() + 1);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* out = reinterpret_cast<char*>(units.data());
  size_t outLeft = units.size() * sizeof(uint16_t);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // A byte that starts no UTF-8 character stands for U+FFFD.
    constexpr uint16_t kReplacement = 0xFFFD;
    std::memcpy(out, &kReplacement, sizeof kReplacement);
    out += sizeof kReplacement;
    outLeft -= sizeof kReplacement;
    // Stepping over the bad byte lets iconv resume after it, so a sequence cut short at the end
    // gives one U+FFFD per leftover byte.
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  // The units written are the buffer's bytes minus those left, halved: "é" fills 2 of 6 bytes,
  // leaving 4, so the count is 1.
  const auto count = static_cast<uint32_t>((units.size() * sizeof(uint16_t) - outLeft) / 2);
  return OleStrAlloc(units.data(), count);
}

bool CallMethod(TvControl* c, const char* name, std::initializer_list<TvVariant> args,
                tv::component::Variant* result, std::string* error) {
  const TvResult r =
      tv::component::CallByName(c, name, args.begin(), static_cast<int32_t>(args.size()), result);
  if (r != TV_S_OK) {
    *error = std::string("the control failed ") + name + ": " + ComponentLastError();
    return false;
  }
  return true;
}

int32_t CallLong(TvControl* c, const char* name, std::string* error, bool* ok) {
  tv::component::Variant r;
  *ok = CallMethod(c, name, {}, &r, error);
  return r.AsLong();
}

bool ControlPoints(TvControl* c, std::vector<FlightPoint>* points, std::string* error) {
  using tv::component::Variant;
  bool ok = false;
  const int32_t count = CallLong(c, "getTrackCount", error, &ok);
  if (!ok) return false;
  // Every point starts in segment 1; a negative count gives an empty list, and the loop below then
  // does not run.
  points->assign(static_cast<size_t>(std::max(count, 0)), FlightPoint{0, 0, 0, 0, 1});
  for (int32_t i = 0; i < count; ++i) {
    FlightPoint& p = (*points)[static_cast<size_t>(i)];
    if (!CallMethod(c, "getTrackData",
                    {Variant(i).value(), Variant(&p.lat).value(), Variant(&p.lon).value(),
                     Variant(&p.alt).value(), Variant(&p.time).value()},
                    nullptr, error)) {
      return false;
    }
  }
  return true;
}

void ClosePort(TvControl* c) {
  std::string ignored;
  // The reason is thrown away, and nothing is reported to the caller.
  CallMethod(c, "ClosePort", {}, nullptr, &ignored);
}

}  // namespace tavrel
