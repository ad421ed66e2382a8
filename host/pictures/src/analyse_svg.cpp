// The altitude chart of an analysed flight as an SVG document.
#include "host/pictures/analyse_chart.h"
#include "host/text/report_text.h"
#include "host/text/xml_text.h"

namespace tavrel {
namespace {

// The value goes in as it stands; callers pass numbers, colours and anchor names, while text
// content is escaped in Element.
std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// Every position in the document is written through Number with 1 as its second argument.
std::string Coordinate(const char* name, double value) {
  return Attribute(name, Number(value, 1));
}

const char* AnchorName(ChartShape::Anchor a) {
  switch (a) {
    case ChartShape::Anchor::kMiddle:
      return "middle";
    case ChartShape::Anchor::kEnd:
      return "end";
    default:
      return "start";
  }
}

// An empty fill becomes "none", because SVG fills rectangles, polylines and text black by default;
// stroke-width is written only when it differs from 1, SVG's default. Lines carry no fill
// attribute.
std::string Element(const ChartShape& s) {
  const std::string fill = Attribute("fill", s.fill.empty() ? "none" : s.fill);
  const std::string stroke =
      s.stroke.empty()
          ? ""
          : Attribute("stroke", s.stroke) +
                (s.strokeWidth != 1.0 ? Attribute("stroke-width", Number(s.strokeWidth)) : "");
  const std::vector<ChartPoint>& p = s.points;
  switch (s.kind) {
    case ChartShape::Kind::kRect:
      return "<rect" + Coordinate("x", p[0].x) + Coordinate("y", p[0].y) +
             Coordinate("width", p[1].x) + Coordinate("height", p[1].y) + fill + stroke + "/>\n";
    case ChartShape::Kind::kLine:
      return "<line" + Coordinate("x1", p[0].x) + Coordinate("y1", p[0].y) +
             Coordinate("x2", p[1].x) + Coordinate("y2", p[1].y) + stroke + "/>\n";
    case ChartShape::Kind::kPolyline: {
      std::string points;
      // Each point is written as "x,y" followed by a space.
      for (const ChartPoint& q : p) points += Number(q.x, 1) + "," + Number(q.y, 1) + " ";
      return "<polyline" + fill + stroke + Attribute("points", points) + "/>\n";
    }
    case ChartShape::Kind::kText:
      // The text is escaped here and only here, since PlainText left the chart's texts unescaped.
      return "<text" + Coordinate("x", p[0].x) + Coordinate("y", p[0].y) +
             Attribute("text-anchor", AnchorName(s.anchor)) +
             Attribute("font-size", Number(s.fontSize)) + fill + ">" + XmlEscaped(s.text) +
             "</text>\n";
  }
  // Reached only by a kind outside the four handled, which then writes no element.
  return "";
}

}  // namespace

// The width, height and viewBox are the same numbers, so one user unit is one pixel as in the PNG;
// sans-serif stands in when kChartFont is not installed.
std::string AnalysisSvg(const AnalysisReport& report) {
  const Chart chart = AnalysisChart(report);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", Number(chart.width, 0)) +
         Attribute("height", Number(chart.height, 0)) +
         Attribute("viewBox", "0 0 " + Number(chart.width, 0) + " " + Number(chart.height, 0)) +
         Attribute("font-family", std::string(kChartFont) + ", sans-serif") + ">\n";
  for (const ChartShape& s : chart.shapes) out += Element(s);
  return out + "</svg>\n";
}

}  // namespace tavrel
