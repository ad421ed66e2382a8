// What reading a GPX file costs at least, for compare_gpsbabel.sh to time
// beside tavrel and gpsbabel: the file through libxml2 with nothing done
// with what it holds.
//
//   gpx_read_loop reader FILE   every node of the streaming reader
//                               (xmlTextReaderRead), with tavrel's options
//   gpx_read_loop sax FILE      the SAX2 push parser fed 64 KiB at a time,
//                               with callbacks that do nothing
//
// Both hold a bounded part of the file at a time. Exit status 1 when the
// file is not well-formed XML.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The options tavrel's GPX reader opens a file with.
constexpr int kReaderOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;
constexpr size_t kPushBytes = 64 * 1024;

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

void StartElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                  int, const xmlChar**) {}
void EndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void Characters(void*, const xmlChar*, int) {}

bool SaxLoop(const char* path) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = StartElement;
  sax.endElementNs = EndElement;
  sax.characters = Characters;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, path);
  xmlCtxtUseOptions(ctxt, kReaderOptions);
  std::vector<char> chunk(kPushBytes);
  bool ok = true;
  ssize_t n = 0;
  while (ok && (n = ::read(fd, chunk.data(), chunk.size())) > 0) {
    ok = xmlParseChunk(ctxt, chunk.data(), static_cast<int>(n), 0) == 0;
  }
  ok = ok && n == 0 && xmlParseChunk(ctxt, nullptr, 0, 1) == 0 && ctxt->wellFormed;
  xmlFreeParserCtxt(ctxt);
  ::close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "reader") != 0 && std::strcmp(argv[1], "sax") != 0)) {
    std::fprintf(stderr, "usage: gpx_read_loop reader|sax FILE\n");
    return 2;
  }
  xmlSetGenericErrorFunc(nullptr, Silent);
  const bool ok = std::strcmp(argv[1], "reader") == 0 ? ReaderLoop(argv[2]) : SaxLoop(argv[2]);
  xmlCleanupParser();
  if (!ok) std::fprintf(stderr, "gpx_read_loop: %s is not well-formed XML\n", argv[2]);
  return ok ? 0 : 1;
}
