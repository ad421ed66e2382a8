#include "host/devices/control_call.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/text/report_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {

OleStr OleStrFromUtf8(const std::string& utf8) {
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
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
    ++in;
    --inLeft;
  }
  iconv_close(cd);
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

bool ControlPointAt(TvControl* c, int32_t index, ControlPoint* p, std::string* error) {
  using tv::component::Variant;
  return CallMethod(c, "getTrackData",
                    {Variant(index).value(), Variant(&p->lat).value(), Variant(&p->lon).value(),
                     Variant(&p->alt).value(), Variant(&p->unixUtc).value()},
                    nullptr, error);
}

bool StoreControlTrack(TvControl* c, const char* device, const char* empty, const char* unit,
                       int32_t* count, std::string* error) {
  bool ok = false;
  *count = CallLong(c, "getTrackCount", error, &ok);
  if (!ok) return false;
  if (*count <= 0) return *error = empty, false;
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  SetTimezoneOffset_TVTK(0);  // the points carry UTC times
  if (!AddTrack_TVTK(1) || !AllocateTrackDataBuffer_TVTK(0, *count)) {
    return *error = "cannot hold " + std::to_string(*count) + " " + unit, false;
  }
  int32_t firstTime = 0;
  for (int32_t i = 0; i < *count; ++i) {
    ControlPoint p;
    if (!ControlPointAt(c, i, &p, error)) return false;
    if (i == 0) firstTime = p.unixUtc;
    SetTrackPosition_TVTK(0, i, 1, p.lat, p.lon, p.alt);
    SetTrackUnixUTC_TVTK(0, i, p.unixUtc);
  }
  SetTrackName_TVTK(0, UtcText(firstTime, (std::string(device) + " %Y-%m-%d").c_str()).c_str());
  UpdateDistance_TVTK(0, 0.0);
  return true;
}

}  // namespace tavrel
