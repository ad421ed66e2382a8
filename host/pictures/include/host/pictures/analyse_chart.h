// The altitude of an analysed flight over time as a chart: the layout is
// made once, as shapes in pixels, and drawn both as SVG and (through cairo)
// as PNG, so that the two pictures show the same.
#ifndef TAVREL_ANALYSE_CHART_H
#define TAVREL_ANALYSE_CHART_H

#include <string>
#include <vector>

#include "host/analysis/analyse_report.h"

namespace tavrel {

// A point of the chart in pixels, x right, y down.
struct ChartPoint {
  double x, y;
};

struct ChartShape {
  enum class Kind {
    kRect,      // points: top-left corner, then width and height
    kLine,      // points: the two ends
    kPolyline,  // points: the line's points
    kText,      // points: the anchor on the baseline
  };
  enum class Anchor { kStart, kMiddle, kEnd };

  Kind kind = Kind::kRect;
  std::vector<ChartPoint> points;
  std::string fill;          // "#rrggbb"; empty: none
  std::string stroke;        // "#rrggbb"; empty: none
  double strokeWidth = 1.0;  // pixels
  std::string text;          // kText: valid UTF-8
  Anchor anchor = Anchor::kStart;
  double fontSize = 12.0;  // pixels
};

// Shapes in drawing order, the later over the earlier.
struct Chart {
  double width = 0, height = 0;  // pixels
  std::vector<ChartShape> shapes;
};

// The font the chart's texts are set in.
constexpr const char* kChartFont = "DejaVu Sans";

// Altitude over time with the glides and climbs as bands behind the curve,
// the climbs numbered as the report numbers them, axes and a legend.
Chart AnalysisChart(const AnalysisReport& report);

// The chart as an SVG document.
std::string AnalysisSvg(const AnalysisReport& report);
// The chart drawn with cairo into a PNG file at path, replacing it only when
// written whole; false with the reason (a few words) in *error.
bool WriteAnalysisPng(const AnalysisReport& report, const std::string& path, std::string* error);

}  // namespace tavrel

#endif
