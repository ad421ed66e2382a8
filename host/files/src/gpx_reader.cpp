#include "host/files/gpx_reader.h"

#include <libxml/xmlreader.h>

#include <climits>
#include <cstring>
#include <deque>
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
// Lines past 65534 are kept in the text nodes only (XML_PARSE_BIG_LINES).
constexpr int kReaderOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;
constexpr long kMaxElementLine = 65534;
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

const xmlChar* const kGpx11 = reinterpret_cast<const xmlChar*>(kGpx11Namespace);
const xmlChar* const kGpx10 = reinterpret_cast<const xmlChar*>(kGpx10Namespace);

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

// The names the reader compares, interned in its dictionary so that a
// pointer comparison tells them apart.
struct Names {
  explicit Names(xmlTextReaderPtr r)
      : gpx(S(r, "gpx")),
        wpt(S(r, "wpt")),
        rte(S(r, "rte")),
        rtept(S(r, "rtept")),
        trk(S(r, "trk")),
        trkseg(S(r, "trkseg")),
        trkpt(S(r, "trkpt")),
        lat(S(r, "lat")),
        lon(S(r, "lon")),
        ele(S(r, "ele")),
        time(S(r, "time")),
        name(S(r, "name")),
        cmt(S(r, "cmt")),
        desc(S(r, "desc")),
        extensions(S(r, "extensions")),
        radius(S(r, "radius")),
        dst(S(r, "dst")),
        symbol(S(r, "symbol")),
        display(S(r, "display")),
        gpx11(S(r, kGpx11Namespace)),
        gpx10(S(r, kGpx10Namespace)),
        tavrel(S(r, kTavrelNamespace)) {}
  static const xmlChar* S(xmlTextReaderPtr r, const char* s) {
    return xmlTextReaderConstString(r, reinterpret_cast<const xmlChar*>(s));
  }
  const xmlChar *gpx, *wpt, *rte, *rtept, *trk, *trkseg, *trkpt, *lat, *lon, *ele, *time, *name,
      *cmt, *desc, *extensions, *radius, *dst, *symbol, *display, *gpx11, *gpx10, *tavrel;
};

class GpxReader {
 public:
  explicit GpxReader(xmlTextReaderPtr r) : r_(r), n_(r) {
    xmlTextReaderSetStructuredErrorHandler(r_, OnError, this);
  }

  bool Read(std::string* fault) {
    const bool ok = Document() && Drained() && AddWaypoints() && AddRoutes(routes_, &fault_);
    if (!ok && fault_.empty())
      SetFault(xmlTextReaderGetParserLineNumber(r_), "the file ends early");
    if (!ok) *fault = fault_;
    return ok;
  }

 private:
  static void OnError(void* self, xmlErrorPtr e) {
    if (e == nullptr || e->level == XML_ERR_WARNING) return;
    std::string text = e->message ? e->message : "not well-formed";
    // The streaming parser reports a file that ends before its root
    // element, or inside it, as content after the document.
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
    static_cast<GpxReader*>(self)->SetFault(e->line, text);
  }
  void SetFault(long line, const std::string& what) {
    if (fault_.empty()) fault_ = "line " + std::to_string(line) + ": " + what;
  }
  // The line of a node: an element past kMaxElementLine tells it by the
  // text of its first attribute; else the parser's line, a little ahead.
  long LineOf(xmlNodePtr node) {
    long line = node ? xmlGetLineNo(node) : -1;
    if (line > kMaxElementLine && node->type == XML_ELEMENT_NODE && node->properties) {
      line = xmlGetLineNo(node->properties->children);
    }
    return line > 0 ? line : xmlTextReaderGetParserLineNumber(r_);
  }
  // Records a fault at the current node (at `line` when one is given);
  // false.
  bool Fail(const std::string& what, long line = 0) {
    SetFault(line > 0 ? line : LineOf(xmlTextReaderCurrentNode(r_)), what);
    return false;
  }

  bool Next() { return xmlTextReaderRead(r_) == 1 && fault_.empty(); }
  int Type() { return xmlTextReaderNodeType(r_); }
  const xmlChar* Local() { return xmlTextReaderConstLocalName(r_); }
  bool InGpx() {
    const xmlChar* ns = xmlTextReaderConstNamespaceUri(r_);
    return ns == n_.gpx11 || ns == n_.gpx10 || ns == nullptr;
  }
  // The same of an element read as a tree; the namespace that the root
  // element declares, which lives as long as the reader reads, is told by
  // its address.
  bool InGpx(xmlNodePtr element) {
    const xmlNs* ns = element->ns;
    return ns == nullptr || ns == rootNs_ || xmlStrEqual(ns->href, kGpx11) ||
           xmlStrEqual(ns->href, kGpx10);
  }
  std::string Tag() { return std::string("<") + reinterpret_cast<const char*>(Local()) + ">"; }
  static std::string Tag(xmlNodePtr element) {
    return std::string("<") + reinterpret_cast<const char*>(element->name) + ">";
  }

  // Calls child() at each child element of the current element, which must
  // read the child to its end; false on a fault.
  template <typename F>
  bool Children(F&& child) {
    if (xmlTextReaderIsEmptyElement(r_)) return true;
    while (Next()) {
      const int type = Type();
      if (type == XML_READER_TYPE_END_ELEMENT) return true;
      if (type == XML_READER_TYPE_ELEMENT && !child()) return false;
    }
    return false;
  }
  bool Skip() {
    return Children([this] { return Skip(); });
  }
  // The text of the current element (of its text children).
  bool Text(std::string* text) {
    text->clear();
    textLine_ = 0;
    if (xmlTextReaderIsEmptyElement(r_)) return true;
    while (Next()) {
      const int type = Type();
      if (type == XML_READER_TYPE_END_ELEMENT) return true;
      if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
          type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
        if (text->empty()) textLine_ = LineOf(xmlTextReaderCurrentNode(r_));
        text->append(reinterpret_cast<const char*>(xmlTextReaderConstValue(r_)));
      } else if (type == XML_READER_TYPE_ELEMENT && !Skip()) {
        return false;
      }
    }
    return false;
  }
  // The text of an element read as a tree (its text children), a view into
  // the tree or into text_; *line is the line of its first text, 0 for none.
  std::string_view NodeText(xmlNodePtr element, long* line) {
    xmlNodePtr c = element->children;
    *line = 0;
    if (c != nullptr && c->next == nullptr && IsText(c)) {
      *line = LineOf(c);
      return reinterpret_cast<const char*>(c->content);
    }
    text_.clear();
    for (; c != nullptr; c = c->next) {
      if (!IsText(c)) continue;
      if (text_.empty()) *line = LineOf(c);
      text_.append(reinterpret_cast<const char*>(c->content));
    }
    return text_;
  }
  static bool IsText(xmlNodePtr node) {
    return (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
           node->content != nullptr;
  }
  // The line where the value `text` of `element` starts: the start tag's
  // line and the line breaks before the value; past kMaxElementLine, the
  // line of its text, textLine.
  static long ValueLine(xmlNodePtr element, std::string_view text, long textLine) {
    const long line = element ? xmlGetLineNo(element) : -1;
    if (line < 1 || line > kMaxElementLine) return textLine;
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

  // The number, code or time that is the text of `element` (whose text
  // begins at textLine); false with a fault that names the value's line.
  bool NumberValue(const char* what, xmlNodePtr element, std::string_view text, long textLine,
                   double* value) {
    if (ParseXmlDecimal(text, value)) return true;
    return Fail(std::string(what) + " \"" + Shown(text) + "\" is not a number",
                ValueLine(element, text, textLine));
  }
  bool CodeValue(const char* what, xmlNodePtr element, std::string_view text, long textLine,
                 uint16_t* value) {
    double v = 0;
    if (!NumberValue(what, element, text, textLine, &v)) return false;
    if (v < 0 || v > UINT16_MAX || v != static_cast<uint16_t>(v)) {
      return Fail(std::string(what) + " " + Shown(text) + " is not a whole number from 0 to 65535",
                  ValueLine(element, text, textLine));
    }
    *value = static_cast<uint16_t>(v);
    return true;
  }
  bool TimeValue(xmlNodePtr element, std::string_view text, long textLine, int32_t* time) {
    int64_t t = 0;
    if (!times_.Parse(text, &t)) {
      return Fail("time \"" + Shown(text) + "\" is not a date and time",
                  ValueLine(element, text, textLine));
    }
    if (t < INT32_MIN || t > INT32_MAX) {
      return Fail("time " + Shown(text) + " is outside the years 1901 to 2038 that the store holds",
                  ValueLine(element, text, textLine));
    }
    *time = static_cast<int32_t>(t);
    return true;
  }
  // The same of the current element, read through the reader to its end.
  bool Number(const char* what, double* value) {
    return Text(&text_) && NumberValue(what, xmlTextReaderCurrentNode(r_), text_, textLine_, value);
  }
  bool Code(const char* what, uint16_t* value) {
    return Text(&text_) && CodeValue(what, xmlTextReaderCurrentNode(r_), text_, textLine_, value);
  }
  bool Time(int32_t* time) {
    return Text(&text_) && TimeValue(xmlTextReaderCurrentNode(r_), text_, textLine_, time);
  }

  // lat and lon of an element.
  bool Position(xmlNodePtr element, double* lat, double* lon) {
    bool haveLat = false, haveLon = false;
    for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
      if (a->name != n_.lat && a->name != n_.lon) continue;
      const bool isLat = a->name == n_.lat;
      std::string_view text;
      xmlChar* joined = nullptr;  // the value of an attribute of several nodes
      if (a->children != nullptr && a->children->next == nullptr && IsText(a->children)) {
        text = reinterpret_cast<const char*>(a->children->content);
      } else {
        joined = xmlNodeListGetString(element->doc, a->children, 1);
        if (joined != nullptr) text = reinterpret_cast<const char*>(joined);
      }
      double v = 0;
      const double limit = isLat ? 90 : 180;
      const bool ok = ParseXmlDecimal(text, &v) && v >= -limit && v <= limit;
      const std::string shown = ok ? std::string() : Shown(text);
      xmlFree(joined);
      if (!ok) {
        return Fail(std::string(isLat ? "lat" : "lon") + " \"" + shown +
                        "\" is not a number from " + (isLat ? "-90 to 90" : "-180 to 180"),
                    LineOf(element));
      }
      *(isLat ? lat : lon) = v;
      (isLat ? haveLat : haveLon) = true;
    }
    if (!haveLat || !haveLon) {
      return Fail(Tag(element) + " without " + (haveLat ? "lon" : "lat"), LineOf(element));
    }
    return true;
  }

  bool Document() {
    while (Next() && Type() != XML_READER_TYPE_ELEMENT) {
    }
    if (!fault_.empty() || Type() != XML_READER_TYPE_ELEMENT) return false;
    if (Local() != n_.gpx || !InGpx()) return Fail("not a GPX file: the root element is " + Tag());
    rootNs_ = xmlTextReaderCurrentNode(r_)->ns;
    return Children([this] {
      if (!InGpx()) return Skip();
      const xmlChar* name = Local();
      if (name == n_.trk) return Track();
      if (name == n_.wpt) return WaypointElement();
      if (name == n_.rte) return RouteElement();
      return Skip();
    });
  }

  // Reads past the root element, so that what follows it is checked too.
  bool Drained() {
    while (Next()) {
    }
    return fault_.empty();
  }

  bool Track() {
    std::string name;
    size_t segments = 0;
    const bool ok = Children([&] {
      if (!InGpx()) return Skip();
      if (Local() == n_.name) return Text(&name);
      if (Local() != n_.trkseg) return Skip();
      const size_t before = points_.size();
      if (segments == kMaxSegments) return Fail("a <trk> of more than 32767 segments");
      if (!Segment(static_cast<int16_t>(segments + 1))) return false;
      if (points_.size() > before) ++segments;
      return true;
    });
    return ok && AddTrack(name);
  }

  // The points of the current trkseg; each is passed over whole once read.
  bool Segment(int16_t segment) {
    if (xmlTextReaderIsEmptyElement(r_)) return true;
    int status = xmlTextReaderRead(r_);
    while (status == 1 && fault_.empty()) {
      const int type = Type();
      if (type == XML_READER_TYPE_END_ELEMENT) return true;
      if (type == XML_READER_TYPE_ELEMENT) {
        const xmlNodePtr node = xmlTextReaderCurrentNode(r_);
        if (node->name == n_.trkpt && InGpx(node)) {
          if (!TrackPointElement(segment)) return false;
          status = xmlTextReaderNext(r_);
          continue;
        }
        if (!Skip()) return false;
      }
      status = xmlTextReaderRead(r_);
    }
    return false;
  }

  // A trkpt that the parser has already built whole (it has a following
  // sibling) is read from its tree, with a few calls of the reader rather
  // than one a node. Another, which may run past what the parser holds and
  // be of any size, is read through the reader node by node, so that no
  // point needs to be held whole.
  bool TrackPointElement(int16_t segment) {
    if (points_.size() == INT32_MAX) return Fail("a <trk> of more points than the store holds");
    const xmlNodePtr node = xmlTextReaderCurrentNode(r_);
    TrackPoint p{0, 0, 0, kNoTime, segment};
    if (!Position(node, &p.latitude, &p.longitude)) return false;
    double alt = 0;
    if (node->next != nullptr || xmlTextReaderIsEmptyElement(r_)) {
      for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !InGpx(c)) continue;
        long line = 0;
        if (c->name == n_.ele) {
          const std::string_view text = NodeText(c, &line);
          if (!NumberValue("ele", c, text, line, &alt)) return false;
        } else if (c->name == n_.time) {
          const std::string_view text = NodeText(c, &line);
          if (!TimeValue(c, text, line, &p.time)) return false;
        }
      }
    } else if (!Children([&] {
                 if (!InGpx()) return Skip();
                 if (Local() == n_.ele) return Number("ele", &alt);
                 if (Local() == n_.time) return Time(&p.time);
                 return Skip();
               })) {
      return false;
    }
    p.altitude = static_cast<float>(alt);
    points_.push_back(p);
    return true;
  }

  // The body of a wpt or rtept.
  bool PointElement(RoutePoint* p, uint16_t* radius) {
    if (!Position(xmlTextReaderCurrentNode(r_), &p->latitude, &p->longitude)) return false;
    std::string desc;
    const bool ok = Children([&] {
      if (!InGpx()) return Skip();
      const xmlChar* name = Local();
      if (name == n_.ele) return Number("ele", &p->altitude);
      if (name == n_.name) return Text(&p->id);
      if (name == n_.cmt) return Text(&p->comment);
      if (name == n_.desc) return Text(&desc);
      if (name == n_.extensions) return Extensions(p, radius);
      return Skip();
    });
    if (p->comment.empty()) p->comment = desc;
    return ok;
  }
  // The store's attributes that GPX has no element for.
  bool Extensions(RoutePoint* p, uint16_t* radius) {
    return Children([&] {
      if (xmlTextReaderConstNamespaceUri(r_) != n_.tavrel) return Skip();
      const xmlChar* name = Local();
      if (name == n_.radius) return Code("radius", radius);
      if (name == n_.symbol) return Code("symbol", &p->symbol);
      if (name == n_.display) return Code("display", &p->display);
      if (name != n_.dst) return Skip();
      double dst = 0;
      if (!Number("dst", &dst)) return false;
      p->dst = static_cast<float>(dst);
      return true;
    });
  }

  bool WaypointElement() {
    Waypoint w;
    if (!PointElement(&w.point, &w.radius)) return false;
    waypoints_.push_back(std::move(w));
    return true;
  }

  bool RouteElement() {
    Route route;
    const bool ok = Children([&] {
      if (!InGpx()) return Skip();
      if (Local() == n_.name) return Text(&route.name);
      if (Local() != n_.rtept) return Skip();
      RoutePoint p;
      uint16_t radius = 0;  // route points have none
      if (!PointElement(&p, &radius)) return false;
      route.points.push_back(std::move(p));
      return true;
    });
    routes_.push_back(std::move(route));
    return ok;
  }

  // Puts the points read into a new track of the store.
  bool AddTrack(const std::string& name) {
    AddTrack_TVTK(1);
    const int32_t t = GetTrackCount_TVTK() - 1;
    SetTrackName_TVTK(t, StoreText(name, kNameBytes).c_str());
    const int32_t n = static_cast<int32_t>(points_.size());
    if (n > 0 && !AllocateTrackDataBuffer_TVTK(t, n)) {
      return Fail("the store cannot take a track of " + std::to_string(n) + " points");
    }
    int32_t i = 0;
    for (const TrackPoint& p : points_) {
      SetTrackPosition_TVTK(t, i, p.segment, p.latitude, p.longitude, p.altitude);
      SetTrackUnixUTC_TVTK(t, i++, p.time);
    }
    if (n > 0) UpdateDistance_TVTK(t, 0.0);
    std::deque<TrackPoint>().swap(points_);
    return true;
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

  xmlTextReaderPtr r_;
  const Names n_;
  const xmlNs* rootNs_ = nullptr;  // the root element's namespace, a GPX one
  std::string fault_;
  XmlDateTimeReader times_;
  std::string text_;   // the text of the last number or time read
  long textLine_ = 0;  // the line of the last text read, 0 for none
  // The points of the track being read, in blocks that stay where they are
  // as the track grows, so that none is copied.
  std::deque<TrackPoint> points_;
  std::vector<Waypoint> waypoints_;
  std::vector<Route> routes_;
};

// Keeps libxml2 from printing what it reports outside a reader's handler.
void Silent(void*, const char*, ...) {}

}  // namespace

bool ReadGpxFile(const std::string& path, std::string* fault) {
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, kReaderOptions);
  if (r == nullptr) {
    *fault = "cannot open the file";
    return false;
  }
  bool ok = GpxReader(r).Read(fault);
  xmlFreeTextReader(r);
  return ok;
}

}  // namespace tavrel
