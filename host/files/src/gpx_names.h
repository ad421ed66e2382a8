// Names the GPX reader and writer share.
#ifndef TAVREL_GPX_NAMES_H
#define TAVREL_GPX_NAMES_H

namespace tavrel {

constexpr char kGpx11Namespace[] = "http://www.topografix.com/GPX/1/1";
constexpr char kGpx10Namespace[] = "http://www.topografix.com/GPX/1/0";
// The namespace of the store's waypoint attributes that GPX has no element
// for (radius, dst, symbol and display codes), kept in a waypoint's
// extensions so that they come back when the file is read again.
constexpr char kTavrelNamespace[] = "urn:tavrel:gpx:waypoint:1";
constexpr char kTavrelPrefix[] = "tavrel";

}  // namespace tavrel

#endif
