// The least that reading a GPX file with libxml2's SAX2 push parser costs:
// the file fed to the parser 64 KiB at a time, with callbacks for elements
// and text that do nothing. gpx_read_loop and bench_gpx_read time it beside
// tavrel's reader.
#ifndef TAVREL_BENCH_SAX_EMPTY_PARSE_H
#define TAVREL_BENCH_SAX_EMPTY_PARSE_H

#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace tavrel::bench {

inline void SaxStartElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int,
                            const xmlChar**, int, int, const xmlChar**) {}
inline void SaxEndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
inline void SaxCharacters(void*, const xmlChar*, int) {}

// Parses the file at `path` with `options`; false when it cannot be read or
// is not well-formed XML.
inline bool SaxEmptyParse(const char* path, int options) {
  constexpr size_t kPushBytes = 64 * 1024;
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = SaxStartElement;
  sax.endElementNs = SaxEndElement;
  sax.characters = SaxCharacters;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, path);
  xmlCtxtUseOptions(ctxt, options);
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

}  // namespace tavrel::bench

#endif
