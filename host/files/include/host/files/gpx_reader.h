// Reads a GPX document (version 1.1, and 1.0 as many programs still write)
// into the store with libxml2's SAX2 push parser, 64 KiB at a time, so that
// a file of any size is read without holding its document in memory.
#ifndef TAVREL_GPX_READER_H
#define TAVREL_GPX_READER_H

#include <string>

namespace tavrel {

// Appends the file's tracks (trk: one segment per trkseg that holds points),
// waypoints (wpt) and routes (rte) to the store. Points without ele are at
// 0 m; track points without time carry the store's zero time. False, with
// "line N: what is wrong" in *fault, for a file that is not well-formed XML,
// not GPX, or holds a value GPX does not allow; the store may then hold part
// of the file.
bool ReadGpxFile(const std::string& path, std::string* fault);

}  // namespace tavrel

#endif
