// What reading a GPX file costs at least, for compare_gpsbabel.sh to time
// beside tavrel and gpsbabel: the file through libxml2 with nothing done
// with what it holds.
//
//   gpx_read_loop reader FILE   every node of the streaming reader
//                               (xmlTextReaderRead), with the options tavrel
//                               read GPX with before it took the SAX2 parser
//   gpx_read_loop sax FILE      the SAX2 push parser fed 64 KiB at a time,
//                               with callbacks that do nothing
//
// Both hold a bounded part of the file at a time. Exit status 1 when the
// file is not well-formed XML.
#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstring>

#include "sax_empty_parse.h"

namespace {

// The options tavrel's GPX reader opened a file with on the streaming
// reader.
constexpr int kReaderOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;

void Silent(void*, const char*, ...) {}

bool ReaderLoop(const char* path) {
  xmlTextReaderPtr r = xmlReaderForFile(path, nullptr, kReaderOptions);
  if (r == nullptr) return false;
  int status = 0;
  while ((status = xmlTextReaderRead(r)) == 1) {
  }
  xmlFreeTextReader(r);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "reader") != 0 && std::strcmp(argv[1], "sax") != 0)) {
    std::fprintf(stderr, "usage: gpx_read_loop reader|sax FILE\n");
    return 2;
  }
  xmlSetGenericErrorFunc(nullptr, Silent);
  const bool ok = std::strcmp(argv[1], "reader") == 0
                      ? ReaderLoop(argv[2])
                      : tavrel::bench::SaxEmptyParse(argv[2], kReaderOptions);
  xmlCleanupParser();
  if (!ok) std::fprintf(stderr, "gpx_read_loop: %s is not well-formed XML\n", argv[2]);
  return ok ? 0 : 1;
}
