#include "host/files/gpx_reader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <sys/mman.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "gpx_names.h"
#include "host/files/store_routes.h"
#include "host/files/store_text.h"
#include "host/files/store_time.h"
#include "host/text/xml_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// Segment numbers are 16-bit in the store.
constexpr size_t kMaxSegments = 32767;
// The parser reaches nothing over the network (no external entity or DTD
// is loaded anyway); blanks are told apart by the reader itself.
constexpr int kParserOptions = XML_PARSE_NONET;
// Bytes of the file handed to the parser at a time, so that the file's
// size does not bound the memory the reader takes.
constexpr int kChunkBytes = 64 * 1024;
// Bytes the parser is given first, from which it tells the file's encoding.
constexpr int kEncodingBytes = 4;
// Bytes of the text of one element that the reader keeps at most (the
// longest text libxml2's own tree holds in one node).
constexpr size_t kMaxTextBytes = 10000000;
// Elements open around an element at most, as libxml2 allows in a tree: the
// parser alone keeps no such bound, and its stack of names grows with the
// nesting.
constexpr size_t kMaxDepth = 256;
// The parser's xml:space state of an element: no xml:space holds,
// "preserve" holds.
constexpr int kSpaceUnset = -1;
constexpr int kSpacePreserve = 1;
// Bytes of the file's text that a fault quotes at most.
constexpr size_t kMaxShownBytes = 40;

// The file's text as a fault quotes it: on one line (blanks around it
// dropped, control characters as blanks) and cut at a character boundary
// after kMaxShownBytes, so that a value of any size or with line breaks
// gives a one-line fault.
std::string Shown(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  size_t n = text.size();
  if (n > kMaxShownBytes) {
    n = kMaxShownBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::string shown(text.substr(0, n));
  for (char& c : shown) c = static_cast<unsigned char>(c) < ' ' || c == 0x7F ? ' ' : c;
  return n < text.size() ? shown + "..." : shown;
}

// Powers of ten, which a double holds exactly, up to that of
// kMaxShortDigits: an integer of as many digits a double holds exactly too.
constexpr double kShortPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxShortDigits = static_cast<int>(std::size(kShortPowersOfTen)) - 1;

// A number as GPS files write nearly all of them, -?d+(.d+)? of at most
// kMaxShortDigits digits and nothing around it, read in one pass: the
// digits as an integer, which a double holds exactly, over a power of ten,
// the one rounding that ParseXmlDecimal does for the same text. Any other
// text goes to ParseXmlDecimal.
bool ParseNumber(std::string_view text, double* value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  const char* const first = p;
  while (p != end && static_cast<unsigned>(*p - '0') < 10) {
    digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  }
  count = static_cast<int>(p - first);
  if (p != end && *p == '.' && count > 0) {
    const char* const point = ++p;
    while (p != end && static_cast<unsigned>(*p - '0') < 10) {
      digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    }
    decimals = static_cast<int>(p - point);
    count += decimals;
    if (decimals == 0) count = 0;
  }
  if (p != end || count == 0 || count > kMaxShortDigits) return ParseXmlDecimal(text, value);
  const double v = static_cast<double>(digits) / kShortPowersOfTen[decimals];
  *value = negative ? -v : v;
  return true;
}

// A blank as XML has it: space, tab, line feed or carriage return.
bool IsBlank(xmlChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const char* Chars(const xmlChar* s) {
  return reinterpret_cast<const char*>(s);
}

struct TrackPoint {
  double latitude, longitude;  // degrees
  float altitude;              // metres
  int32_t time;                // Unix UTC seconds
  int16_t segment;
};

struct Waypoint {
  RoutePoint point;
  uint16_t radius = 0;
};

// The names the reader compares, interned in the parser's dictionary, in
// which the parser keeps the names it hands over, so that a pointer
// comparison tells them apart.
struct Names {
  explicit Names(xmlDictPtr d)
      : gpx(S(d, "gpx")),
        wpt(S(d, "wpt")),
        rte(S(d, "rte")),
        rtept(S(d, "rtept")),
        trk(S(d, "trk")),
        trkseg(S(d, "trkseg")),
        trkpt(S(d, "trkpt")),
        lat(S(d, "lat")),
        lon(S(d, "lon")),
        ele(S(d, "ele")),
        time(S(d, "time")),
        name(S(d, "name")),
        cmt(S(d, "cmt")),
        desc(S(d, "desc")),
        extensions(S(d, "extensions")),
        radius(S(d, "radius")),
        dst(S(d, "dst")),
        symbol(S(d, "symbol")),
        display(S(d, "display")),
        gpx11(S(d, kGpx11Namespace)),
        gpx10(S(d, kGpx10Namespace)),
        tavrel(S(d, kTavrelNamespace)) {}
  static const xmlChar* S(xmlDictPtr d, const char* s) {
    return xmlDictLookup(d, reinterpret_cast<const xmlChar*>(s), -1);
  }
  const xmlChar *gpx, *wpt, *rte, *rtept, *trk, *trkseg, *trkpt, *lat, *lon, *ele, *time, *name,
      *cmt, *desc, *extensions, *radius, *dst, *symbol, *display, *gpx11, *gpx10, *tavrel;
};

// What an open element that the reader reads is.
enum class Element : uint8_t {
  kGpx,
  kTrk,
  kTrkseg,
  kTrkpt,
  kWpt,
  kRte,
  kRtept,
  kExtensions,  // of a wpt or rtept
  kText,        // an element whose text is a value
};

// Where the text of a kText element goes.
enum class Value : uint8_t {
  kNone,
  kTrackName,
  kRouteName,
  kTrackPointEle,
  kTrackPointTime,
  kPointEle,
  kPointName,
  kPointCmt,
  kPointDesc,
  kRadius,
  kSymbol,
  kDisplay,
  kDst,
};

struct Open {
  Element element;
  Value value;
  long line;  // of its start tag
};
// Open elements the reader reads at most: gpx, rte, rtept, extensions and
// a value inside them; the reader passes over anything deeper.
constexpr size_t kMaxOpen = 5;

// The points of the track being read, in blocks that stay where they are
// as the track grows, so that none is copied. A block is 2 MiB, aligned so
// that the kernel may back it with one huge page: a long track then costs a
// few page faults rather than one per 4 KiB, which is much of the time of
// reading it. The blocks are kept for the reader's next track.
class TrackPoints {
 public:
  TrackPoints() = default;
  TrackPoints(const TrackPoints&) = delete;
  TrackPoints& operator=(const TrackPoints&) = delete;
  ~TrackPoints() {
    for (TrackPoint* b : blocks_) std::free(b);
  }
  size_t size() const { return size_; }
  void push_back(const TrackPoint& p) {
    const size_t block = size_ / kBlockPoints;
    if (block == blocks_.size()) blocks_.push_back(NewBlock());
    blocks_[block][size_ % kBlockPoints] = p;
    ++size_;
  }
  const TrackPoint& operator[](size_t i) const {
    return blocks_[i / kBlockPoints][i % kBlockPoints];
  }
  void clear() { size_ = 0; }

 private:
  static constexpr size_t kBlockBytes = 2 * 1024 * 1024;
  static constexpr size_t kBlockPoints = kBlockBytes / sizeof(TrackPoint);
  static TrackPoint* NewBlock() {
    void* b = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (b == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(b, kBlockBytes, MADV_HUGEPAGE);  // a hint: without, 4 KiB pages
#endif
    return static_cast<TrackPoint*>(b);
  }
  std::vector<TrackPoint*> blocks_;
  size_t size_ = 0;
};

// Reads the file as the SAX2 push parser hands it over, element by element,
// and keeps only what the store takes: a track's points until its end, the
// waypoints and routes until the end of the file.
class GpxReader {
 public:
  GpxReader() {
    std::memset(&sax_, 0, sizeof sax_);
    // The document and its declarations (entities, attribute defaults) as
    // libxml2 keeps them, so that a file with an internal DTD reads as
    // before; the elements and their texts are the reader's own.
    xmlSAXVersion(&sax_, 2);
    sax_.startElementNs = OnStart;
    sax_.endElementNs = OnEnd;
    sax_.characters = OnCharacters;
    sax_.ignorableWhitespace = OnCharacters;
    sax_.cdataBlock = OnCdata;
    sax_.comment = OnComment;
    sax_.processingInstruction = OnProcessingInstruction;
    sax_.reference = OnReference;
    sax_.serror = OnError;
    sax_.error = nullptr;
    sax_.warning = nullptr;
    sax_.fatalError = nullptr;
  }
  GpxReader(const GpxReader&) = delete;
  GpxReader& operator=(const GpxReader&) = delete;
  ~GpxReader() {
    if (ctxt_ == nullptr) return;
    if (ctxt_->myDoc != nullptr) xmlFreeDoc(ctxt_->myDoc);
    ctxt_->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt_);
  }

  // Parses what `in` yields, chunk by chunk, into the store.
  bool Read(xmlParserInputBufferPtr in, const char* path, std::string* fault) {
    std::vector<char> chunk(kChunkBytes);
    int n = Fill(in, chunk.data(), kChunkBytes);
    const int first = n < kEncodingBytes ? (n > 0 ? n : 0) : kEncodingBytes;
    ctxt_ = xmlCreatePushParserCtxt(&sax_, nullptr, chunk.data(), first, path);
    if (ctxt_ == nullptr) {
      *fault = "cannot read the file";
      return false;
    }
    ctxt_->_private = this;
    xmlCtxtUseOptions(ctxt_, kParserOptions);
    n_.emplace(ctxt_->dict);
    int at = first;
    while (n > 0 && !Done()) {
      if (n > at) xmlParseChunk(ctxt_, chunk.data() + at, n - at, 0);
      if (Done()) break;
      at = 0;
      n = Fill(in, chunk.data(), kChunkBytes);
    }
    if (n < 0) SetFault(Line(), "the file cannot be read to its end");
    if (!Done()) xmlParseChunk(ctxt_, nullptr, 0, 1);
    if (memoryShort_) {
      fault_.clear();
      SetFault(Line(), "not enough memory to read the file");
    }
    const bool ok = fault_.empty() && rootDone_ && AddWaypoints() && AddRoutes(routes_, &fault_);
    if (!ok && fault_.empty()) SetFault(Line(), "the file ends early");
    if (!ok) *fault = fault_;
    return ok;
  }

 private:
  // Reads up to `size` bytes; fewer only at the end of the file; -1 when
  // the file cannot be read.
  static int Fill(xmlParserInputBufferPtr in, char* buffer, int size) {
    int n = 0;
    while (n < size) {
      const int got = in->readcallback(in->context, buffer + n, size - n);
      if (got < 0) return -1;
      if (got == 0) break;
      n += got;
    }
    return n;
  }

  // The reader of a callback's parser; null for a parser of an entity's
  // text, which libxml2 parses with a parser of its own, and once the
  // reader holds a fault.
  static GpxReader* Of(void* ctx) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* self = ctxt ? static_cast<GpxReader*>(ctxt->_private) : nullptr;
    if (self == nullptr || self->ctxt_ != ctxt || self->Done()) return nullptr;
    return self;
  }
  bool Done() const { return !fault_.empty() || memoryShort_; }
  // Runs a callback's work; no exception may cross libxml2's frames, and
  // the only one the work throws is for memory it did not get.
  template <typename F>
  void Guarded(F&& work) {
    try {
      work();
    } catch (...) {
      memoryShort_ = true;
    }
  }

  static void OnError(void* ctx, xmlErrorPtr e) {
    GpxReader* self = Of(ctx);
    if (self == nullptr || e == nullptr || e->level == XML_ERR_WARNING) return;
    self->Guarded([self, e] { self->Error(e); });
  }
  void Error(const xmlError* e) {
    std::string text = e->message ? e->message : "not well-formed";
    // The push parser reports a file that ends before its root element, or
    // inside it, as content after the document.
    const auto* parser = static_cast<const xmlParserCtxt*>(e->ctxt);
    if (e->code == XML_ERR_DOCUMENT_END && parser) {
      const xmlParserInputState state = parser->instate;
      if (state == XML_PARSER_START || state == XML_PARSER_MISC || state == XML_PARSER_PROLOG) {
        text = "the file holds no XML element";
      } else if (state != XML_PARSER_EPILOG) {
        text = "the file ends inside an element: it is cut short";
      }
    }
    for (char& c : text) c = static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    SetFault(e->line, text);
  }

  static void OnStart(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar* uri, int,
                      const xmlChar**, int attributeCount, int defaulted,
                      const xmlChar** attributes) {
    if (GpxReader* self = Of(ctx)) {
      // Attributes the DTD adds are not the file's.
      self->Guarded([&] { self->Start(localname, uri, attributes, attributeCount - defaulted); });
    }
  }
  static void OnEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    if (GpxReader* self = Of(ctx)) self->Guarded([self] { self->End(); });
  }
  static void OnCharacters(void* ctx, const xmlChar* text, int size) {
    GpxReader* self = Of(ctx);
    if (self == nullptr || !self->InText() || size <= 0) return;
    self->Guarded([&] { self->Characters(text, static_cast<size_t>(size)); });
  }
  // A CDATA section is text however blank, but not a text node, as a
  // comment, a processing instruction or an entity reference is not.
  static void OnCdata(void* ctx, const xmlChar* text, int size) {
    GpxReader* self = Of(ctx);
    if (self == nullptr || !self->InText()) return;
    self->OtherNode();
    self->Guarded([&] { self->Append(text, static_cast<size_t>(size)); });
  }
  static void OnComment(void* ctx, const xmlChar*) {
    GpxReader* self = Of(ctx);
    if (self != nullptr && self->InText()) self->OtherNode();
  }
  static void OnProcessingInstruction(void* ctx, const xmlChar*, const xmlChar*) {
    OnComment(ctx, nullptr);
  }
  static void OnReference(void* ctx, const xmlChar*) { OnComment(ctx, nullptr); }

  void SetFault(long line, const std::string& what) {
    if (fault_.empty()) fault_ = "line " + std::to_string(line) + ": " + what;
  }
  // Records a fault at `line`; false. The parser goes on to the end of its
  // chunk, and the reader takes nothing more from it.
  bool Fail(const std::string& what, long line) {
    SetFault(line, what);
    return false;
  }
  long Line() const { return ctxt_ && ctxt_->input ? ctxt_->input->line : 0; }

  bool InGpx(const xmlChar* uri) const {
    return uri == nullptr || uri == n_->gpx11 || uri == n_->gpx10 || xmlStrEqual(uri, n_->gpx11) ||
           xmlStrEqual(uri, n_->gpx10);
  }
  bool InTavrel(const xmlChar* uri) const {
    return uri != nullptr && (uri == n_->tavrel || xmlStrEqual(uri, n_->tavrel));
  }
  static std::string Tag(const xmlChar* localname) {
    return std::string("<") + Chars(localname) + ">";
  }
  const Open& Top() const { return open_[depth_ - 1]; }
  bool InText() const { return skip_ == 0 && depth_ > 0 && Top().element == Element::kText; }

  void Push(Element element, long line, Value value = Value::kNone) {
    open_[depth_++] = Open{element, value, line};
  }
  // Starts the text of a value element, which is read as libxml2's tree
  // held it: the value is its text nodes, of which a blank piece of text
  // that the parser calls ignorable makes none (Ignorable).
  void StartText(Value value, long line) {
    Push(Element::kText, line, value);
    text_.clear();
    space_ = *ctxt_->space;
    textSeen_ = hasChild_ = firstText_ = lastText_ = false;
  }
  // A piece of the value's text. The parser hands over text of the file
  // from its input (the next byte follows it there), text it copied (the
  // input is past it) or the text of a reference (the input is past the
  // reference's ';').
  void Characters(const xmlChar* text, size_t size) {
    const xmlParserInput* input = ctxt_->input;
    const bool inInput = text >= input->base && text < input->end;
    const bool reference = !inInput && input->cur > input->base && input->cur[-1] == ';';
    bool blank = true;
    for (size_t i = 0; i < size && blank; ++i) blank = IsBlank(text[i]);
    if (blank && !reference && Ignorable(inInput ? text + size : input->cur)) return;
    if (!hasChild_) firstText_ = true;
    hasChild_ = lastText_ = true;
    // The parser notes text where no xml:space holds: copied text, or text
    // of its input that begins with a blank.
    if (space_ == kSpaceUnset && !reference && (!inInput || IsBlank(text[0]))) textSeen_ = true;
    Append(text, size);
  }
  // Whether the parser, building a tree, drops a blank piece of text that
  // `next` follows as ignorable whitespace: where xml:space="preserve" does
  // not hold, no text was noted yet, the DTD does not say, the piece ends
  // at a tag and the value element has neither text as its first or last
  // node nor only this piece before its end tag.
  bool Ignorable(const xmlChar* next) const {
    if (space_ == kSpacePreserve || textSeen_) return false;
    const xmlDoc* doc = ctxt_->myDoc;
    if (doc != nullptr && doc->intSubset != nullptr) {
      const int mixed = xmlIsMixedElement(ctxt_->myDoc, TextTag());
      if (mixed == 0) return true;
      if (mixed == 1) return false;
    }
    if (next[0] != '<' && next[0] != '\r') return false;
    if (!hasChild_ && next[0] == '<' && next[1] == '/') return false;
    return !firstText_ && !lastText_;
  }
  // A node of the value element other than text.
  void OtherNode() {
    hasChild_ = true;
    lastText_ = false;
  }
  void Append(const xmlChar* text, size_t size) {
    if (text_.size() + size > kMaxTextBytes) {
      Fail(Tag(TextTag()) + " holds more than " + std::to_string(kMaxTextBytes) + " bytes of text",
           Top().line);
      return;
    }
    text_.append(Chars(text), size);
  }
  // The name of the open value element, for a fault.
  const xmlChar* TextTag() const {
    switch (Top().value) {
      case Value::kTrackName:
      case Value::kRouteName:
      case Value::kPointName:
        return n_->name;
      case Value::kTrackPointEle:
      case Value::kPointEle:
        return n_->ele;
      case Value::kTrackPointTime:
        return n_->time;
      case Value::kPointCmt:
        return n_->cmt;
      case Value::kPointDesc:
        return n_->desc;
      case Value::kRadius:
        return n_->radius;
      case Value::kSymbol:
        return n_->symbol;
      case Value::kDisplay:
        return n_->display;
      case Value::kDst:
      case Value::kNone:
        break;
    }
    return n_->dst;
  }

  // The line where the value `text` of an element whose start tag is at
  // `line` starts: that line and the line breaks before the value.
  static long ValueLine(long line, std::string_view text) {
    long breaks = 0;
    for (const char c : text) {
      if (c == '\n') {
        ++breaks;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
    }
    return line + breaks;
  }
  bool NumberValue(const char* what, long line, double* value) {
    if (ParseNumber(text_, value)) return true;
    return Fail(std::string(what) + " \"" + Shown(text_) + "\" is not a number",
                ValueLine(line, text_));
  }
  bool CodeValue(const char* what, long line, uint16_t* value) {
    double v = 0;
    if (!NumberValue(what, line, &v)) return false;
    if (v < 0 || v > UINT16_MAX || v != static_cast<uint16_t>(v)) {
      return Fail(std::string(what) + " " + Shown(text_) + " is not a whole number from 0 to 65535",
                  ValueLine(line, text_));
    }
    *value = static_cast<uint16_t>(v);
    return true;
  }
  bool TimeValue(long line, int32_t* time) {
    int64_t t = 0;
    if (!times_.Parse(text_, &t)) {
      return Fail("time \"" + Shown(text_) + "\" is not a date and time", ValueLine(line, text_));
    }
    if (t < INT32_MIN || t > INT32_MAX) {
      return Fail(
          "time " + Shown(text_) + " is outside the years 1901 to 2038 that the store holds",
          ValueLine(line, text_));
    }
    *time = static_cast<int32_t>(t);
    return true;
  }

  // lat and lon of an element, from its attributes (of any prefix) in
  // their order; false with a fault at the element's line.
  bool Position(const xmlChar* localname, const xmlChar** attributes, int count, long line,
                double* lat, double* lon) {
    bool haveLat = false, haveLon = false;
    for (int i = 0; i < count; ++i) {
      const xmlChar* const* a = attributes + 5 * i;
      if (a[0] != n_->lat && a[0] != n_->lon) continue;
      const bool isLat = a[0] == n_->lat;
      const auto size = static_cast<size_t>(a[4] - a[3]);
      std::string_view text(Chars(a[3]), size);
      double v = 0;
      const double limit = isLat ? 90 : 180;
      bool ok = ParseNumber(text, &v);
      // A value that holds a reference reaches the reader with the
      // reference still in it.
      xmlChar* decoded = nullptr;
      if (!ok && text.find('&') != std::string_view::npos) {
        decoded = xmlStringLenDecodeEntities(ctxt_, a[3], static_cast<int>(size),
                                             XML_SUBSTITUTE_REF, 0, 0, 0);
        text = decoded ? std::string_view(Chars(decoded)) : std::string_view();
        ok = ParseXmlDecimal(text, &v);
      }
      ok = ok && v >= -limit && v <= limit;
      const std::string shown = ok ? std::string() : Shown(text);
      xmlFree(decoded);
      if (!fault_.empty()) return false;  // the reference could not be read
      if (!ok) {
        return Fail(std::string(isLat ? "lat" : "lon") + " \"" + shown +
                        "\" is not a number from " + (isLat ? "-90 to 90" : "-180 to 180"),
                    line);
      }
      *(isLat ? lat : lon) = v;
      (isLat ? haveLat : haveLon) = true;
    }
    if (!haveLat || !haveLon) {
      return Fail(Tag(localname) + " without " + (haveLat ? "lon" : "lat"), line);
    }
    return true;
  }

  void Start(const xmlChar* name, const xmlChar* uri, const xmlChar** attributes, int count) {
    const long line = Line();
    if (depth_ + static_cast<size_t>(skip_) > kMaxDepth) {
      // libxml2's words for the same fault of a tree.
      Fail("Excessive depth in document: " + std::to_string(kMaxDepth) +
               " use XML_PARSE_HUGE option",
           line);
      return;
    }
    if (skip_ > 0) {
      ++skip_;
      return;
    }
    if (depth_ == 0) {
      // The root element: only one reaches here, as the parser refuses
      // another.
      if (name != n_->gpx || !InGpx(uri)) {
        Fail("not a GPX file: the root element is " + Tag(name), line);
        return;
      }
      Push(Element::kGpx, line);
      return;
    }
    const Element parent = Top().element;
    if (parent == Element::kText) {
      // The text of an element inside a value is not the value's.
      OtherNode();
      skip_ = 1;
      return;
    }
    if (parent == Element::kExtensions) {
      if (!InTavrel(uri)) {
        skip_ = 1;
      } else if (name == n_->radius) {
        StartText(Value::kRadius, line);
      } else if (name == n_->symbol) {
        StartText(Value::kSymbol, line);
      } else if (name == n_->display) {
        StartText(Value::kDisplay, line);
      } else if (name == n_->dst) {
        StartText(Value::kDst, line);
      } else {
        skip_ = 1;
      }
      return;
    }
    if (!InGpx(uri)) {
      skip_ = 1;
      return;
    }
    switch (parent) {
      case Element::kGpx:
        if (name == n_->trk) {
          trackName_.clear();
          segments_ = 0;
          Push(Element::kTrk, line);
        } else if (name == n_->wpt) {
          StartPoint(Element::kWpt, name, attributes, count, line);
        } else if (name == n_->rte) {
          route_ = Route();
          Push(Element::kRte, line);
        } else {
          skip_ = 1;
        }
        return;
      case Element::kTrk:
        if (name == n_->name) {
          StartText(Value::kTrackName, line);
        } else if (name != n_->trkseg) {
          skip_ = 1;
        } else if (segments_ == kMaxSegments) {
          Fail("a <trk> of more than 32767 segments", line);
        } else {
          segmentStart_ = points_.size();
          Push(Element::kTrkseg, line);
        }
        return;
      case Element::kTrkseg:
        if (name != n_->trkpt) {
          skip_ = 1;
        } else if (points_.size() == INT32_MAX) {
          Fail("a <trk> of more points than the store holds", line);
        } else {
          point_ = TrackPoint{0, 0, 0, kNoTime, static_cast<int16_t>(segments_ + 1)};
          pointAltitude_ = 0;
          if (Position(name, attributes, count, line, &point_.latitude, &point_.longitude)) {
            Push(Element::kTrkpt, line);
          }
        }
        return;
      case Element::kTrkpt:
        if (name == n_->ele) {
          StartText(Value::kTrackPointEle, line);
        } else if (name == n_->time) {
          StartText(Value::kTrackPointTime, line);
        } else {
          skip_ = 1;
        }
        return;
      case Element::kRte:
        if (name == n_->name) {
          StartText(Value::kRouteName, line);
        } else if (name == n_->rtept) {
          StartPoint(Element::kRtept, name, attributes, count, line);
        } else {
          skip_ = 1;
        }
        return;
      case Element::kWpt:
      case Element::kRtept:
        if (name == n_->ele) {
          StartText(Value::kPointEle, line);
        } else if (name == n_->name) {
          StartText(Value::kPointName, line);
        } else if (name == n_->cmt) {
          StartText(Value::kPointCmt, line);
        } else if (name == n_->desc) {
          StartText(Value::kPointDesc, line);
        } else if (name == n_->extensions) {
          Push(Element::kExtensions, line);
        } else {
          skip_ = 1;
        }
        return;
      case Element::kExtensions:
      case Element::kText:
        return;  // told above
    }
  }

  void StartPoint(Element element, const xmlChar* name, const xmlChar** attributes, int count,
                  long line) {
    waypoint_ = Waypoint();
    desc_.clear();
    RoutePoint& p = waypoint_.point;
    if (Position(name, attributes, count, line, &p.latitude, &p.longitude)) Push(element, line);
  }

  void End() {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (depth_ == 0) return;
    const Open open = open_[--depth_];
    switch (open.element) {
      case Element::kGpx:
        rootDone_ = true;
        return;
      case Element::kTrk:
        AddTrack(open.line);
        return;
      case Element::kTrkseg:
        if (points_.size() > segmentStart_) ++segments_;
        return;
      case Element::kTrkpt:
        point_.altitude = static_cast<float>(pointAltitude_);
        points_.push_back(point_);
        return;
      case Element::kWpt:
      case Element::kRtept: {
        RoutePoint& p = waypoint_.point;
        if (p.comment.empty()) p.comment = desc_;
        if (open.element == Element::kWpt) {
          waypoints_.push_back(std::move(waypoint_));
        } else {
          route_.points.push_back(std::move(p));  // route points have no radius
        }
        return;
      }
      case Element::kRte:
        routes_.push_back(std::move(route_));
        return;
      case Element::kExtensions:
        return;
      case Element::kText:
        EndValue(open);
        return;
    }
  }

  // Puts the text of a value element where it goes.
  void EndValue(const Open& open) {
    RoutePoint& p = waypoint_.point;
    switch (open.value) {
      case Value::kTrackName:
        trackName_ = text_;
        return;
      case Value::kRouteName:
        route_.name = text_;
        return;
      case Value::kTrackPointEle:
        NumberValue("ele", open.line, &pointAltitude_);
        return;
      case Value::kTrackPointTime:
        TimeValue(open.line, &point_.time);
        return;
      case Value::kPointEle:
        NumberValue("ele", open.line, &p.altitude);
        return;
      case Value::kPointName:
        p.id = text_;
        return;
      case Value::kPointCmt:
        p.comment = text_;
        return;
      case Value::kPointDesc:
        desc_ = text_;
        return;
      case Value::kRadius:
        CodeValue("radius", open.line, &waypoint_.radius);
        return;
      case Value::kSymbol:
        CodeValue("symbol", open.line, &p.symbol);
        return;
      case Value::kDisplay:
        CodeValue("display", open.line, &p.display);
        return;
      case Value::kDst: {
        double dst = 0;
        if (NumberValue("dst", open.line, &dst)) p.dst = static_cast<float>(dst);
        return;
      }
      case Value::kNone:
        return;
    }
  }

  // Puts the points read into a new track of the store; `line` is the
  // track's.
  void AddTrack(long line) {
    AddTrack_TVTK(1);
    const int32_t t = GetTrackCount_TVTK() - 1;
    SetTrackName_TVTK(t, StoreText(trackName_, kNameBytes).c_str());
    const int32_t n = static_cast<int32_t>(points_.size());
    if (n > 0 && !AllocateTrackDataBuffer_TVTK(t, n)) {
      Fail("the store cannot take a track of " + std::to_string(n) + " points", line);
      return;
    }
    for (int32_t i = 0; i < n; ++i) {
      const TrackPoint& p = points_[static_cast<size_t>(i)];
      SetTrackPosition_TVTK(t, i, p.segment, p.latitude, p.longitude, p.altitude);
      SetTrackUnixUTC_TVTK(t, i, p.time);
    }
    if (n > 0) UpdateDistance_TVTK(t, 0.0);
    points_.clear();
  }

  bool AddWaypoints() {
    if (waypoints_.empty()) return true;
    const int32_t first = GetWaypointCount_TVTK();
    const int32_t n = static_cast<int32_t>(waypoints_.size());
    AddWaypointBuffer_TVTK(n);
    if (GetWaypointCount_TVTK() != first + n) {
      fault_ = "the store cannot take " + std::to_string(n) + " waypoints";
      return false;
    }
    for (int32_t i = 0; i < n; ++i) {
      const Waypoint& w = waypoints_[static_cast<size_t>(i)];
      const RoutePoint& p = w.point;
      SetWaypointData_TVTK(first + i, StoreText(p.id, kNameBytes).c_str(),
                           StoreText(p.comment, kCommentBytes).c_str(), p.latitude, p.longitude,
                           p.altitude, w.radius, p.dst, p.symbol, p.display);
    }
    return true;
  }

  xmlSAXHandler sax_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  std::optional<Names> n_;  // made in the parser's dictionary
  std::string fault_;
  bool memoryShort_ = false;           // a callback did not get the memory it needed
  std::array<Open, kMaxOpen> open_{};  // the open elements the reader reads, root first
  size_t depth_ = 0;                   // of them
  int skip_ = 0;                       // open elements inside one the reader passes over
  bool rootDone_ = false;              // the root element has ended
  XmlDateTimeReader times_;
  // The text of the open value element.
  std::string text_;
  int space_ = kSpaceUnset;  // the xml:space that holds for the value
  bool textSeen_ = false;    // the parser noted text
  bool hasChild_ = false;    // the value element has a node
  bool firstText_ = false;   // its first node is text
  bool lastText_ = false;    // its last node is text
  // The track being read: its name, segments that hold points, the index
  // of the first point of the open segment, the open point and its height.
  std::string trackName_;
  size_t segments_ = 0;
  size_t segmentStart_ = 0;
  TrackPoint point_{};
  double pointAltitude_ = 0;
  TrackPoints points_;
  // The open wpt or rtept (its desc apart, a comment when it has no cmt),
  // the open route, and what the file's end puts into the store.
  Waypoint waypoint_;
  std::string desc_;
  Route route_;
  std::vector<Waypoint> waypoints_;
  std::vector<Route> routes_;
};

// Keeps libxml2 from printing what it reports outside the reader's handler.
void Silent(void*, const char*, ...) {}

}  // namespace

bool ReadGpxFile(const std::string& path, std::string* fault) {
  xmlSetGenericErrorFunc(nullptr, Silent);
  // libxml2's input opens the file, compressed or not.
  xmlParserInputBufferPtr in =
      xmlParserInputBufferCreateFilename(path.c_str(), XML_CHAR_ENCODING_NONE);
  if (in == nullptr || in->readcallback == nullptr) {
    if (in != nullptr) xmlFreeParserInputBuffer(in);
    *fault = "cannot open the file";
    return false;
  }
  bool ok = GpxReader().Read(in, path.c_str(), fault);
  xmlFreeParserInputBuffer(in);
  return ok;
}

}  // namespace tavrel
