// The built-in table text against the published datum list: every line is
// rebuilt here from the list (index, name, ellipsoid, dX, dY, dZ) and the
// ellipsoid constants, so that a mistyped row shows up.
#include "datum_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "geoshift/geoshift.h"

namespace {

// One row of the reference list. Its index must equal its position both in kPublished and in the
// built-in text, and the first test asserts this. dX, dY and dZ are ints so that std::to_string
// writes them without a decimal part; for example, -128 becomes "-128", which is how the table
// text spells them.
struct PublishedDatum {
  int index;
  const char* name;
  const char* ellipsoid;
  int dX, dY, dZ;  // metres
};

// dA (metres) and dF x 10 000 as the table writes them, per ellipsoid.
struct EllipsoidColumns {
  // Both columns are kept as text rather than numbers because the rebuilt line must match byte for
  // byte. A number would lose the exact spelling, as in "-69.4" or "0.000000164348". The load test
  // turns them into numbers with std::strtod.
  const char* dA;
  const char* dF;
};

// The map is built once, on the first call, and is keyed by the ellipsoid field exactly as the
// table writes it, spaces and underscores included. at() throws std::out_of_range for a name
// missing here, so a new ellipsoid spelling fails the test instead of being rebuilt from nothing.
// Several keys, such as "GGRS 87" or the three Luzon ones, repeat another entry's values under a
// datum's own name.
const std::map<std::string, EllipsoidColumns>& Ellipsoids() {
  static const std::map<std::string, EllipsoidColumns> table = {
      {"Airy", {"573.604", "0.11960023"}},
      {"Australian_National", {"-23", "-0.000812045"}},
      {"Bessel_1841", {"739.845", "0.10037483"}},
      {"Bessel_1841_(Namibia)", {"653.135", "0.10037483"}},
      {"Clarke_1866", {"-69.4", "-0.37264639"}},
      {"Clarke_1880", {"-112.145", "-0.54750714"}},
      {"Danish Gi 1934", {"1033", "0.1947733"}},
      {"Everest", {"860.655", "0.28361368"}},
      {"GGRS 87", {"0", "-0.000000164348"}},
      {"GRS_80", {"0", "-0.000000164348"}},
      {"Helmert_1906", {"-63", "0.004807955"}},
      {"Hough", {"-133", "-0.14192702"}},
      {"International", {"-251", "-0.14192702"}},
      {"Krassovsky", {"-108", "0.00480795"}},
      {"Luzon Mean Value", {"-69.4", "-0.37264639"}},
      {"Luzon Mindanao", {"-69.4", "-0.37264639"}},
      {"Luzon Philippines", {"-69.4", "-0.37264639"}},
      {"Modified_Airy", {"796.811", "0.11960023"}},
      {"Modified_Everest", {"832.937", "0.28361368"}},
      {"Modified_Fischer_1960", {"-18", "0.004807955"}},
      {"South_American_1969", {"-23", "-0.000812045"}},
      {"WGS 72", {"2", "0.000312106"}},
      {"WGS 84", {"0", "0"}},
  };
  // The map is a function-local static, so the returned reference stays valid for the rest of the
  // program and repeated calls share one map.
  return table;
}

// Indonesia 74 sits on the Australian National ellipsoid but carries the
// flattening difference of the Indonesian 1974 ellipsoid.
constexpr int kIndonesia74 = 49;
// This dF replaces the ellipsoid's dF for row 49 only, while dA still comes from
// Australian_National. That row therefore rebuilds as "Indonesia
// 74,Australian_National,-23,-0.001126821,-3,15,0".
constexpr const char* kIndonesia74Df = "-0.001126821";

// The 124 rows are in table order with indices 0 to 123. Inserting a row shifts every later index,
// including those that exports_test.cpp hard-codes for Tokyo (116) and WGS 84 (121).
const PublishedDatum kPublished[] = {
    {0, "Adindan", "Clarke_1880", -162, -12, 206},
    {1, "Afgooye", "Krassovsky", -43, -163, 45},
    {2, "AIN EL ABD 1970", "International", -150, -251, -2},
    {3, "Anna 1 Astro 1965", "Australian_National", -491, -22, 435},
    {4, "ARC 1950", "Clarke_1880", -143, -90, -294},
    {5, "ARC 1960", "Clarke_1880", -160, -8, -300},
    {6, "Ascension Island '58", "International", -207, 107, 52},
    {7, "Astro B4 Sorol Atoll", "International", 114, -116, -333},
    {8, "Astro Beacon \"E\"", "International", 145, 75, -272},
    {9, "Astro Dos 71/4", "International", -320, 550, -494},
    {10, "Astronomic Stn '52", "International", 124, -234, -25},
    {11, "Australian Geod '66", "Australian_National", -133, -48, 148},
    {12, "Australian Geod '84", "Australian_National", -134, -48, 149},
    {13, "Austria NS", "Bessel_1841", 596, 87, 473},
    {14, "Belgium 1950", "International", -55, 49, -158},
    {15, "Bellevue (IGN)", "International", -127, -769, 472},
    {16, "Bermuda 1957", "Clarke_1866", -73, 213, 296},
    {17, "Bogota Obsrvatry", "International", 307, 304, -318},
    {18, "Bukit Rimpah", "Bessel_1841", -384, 664, -48},
    {19, "Camp Area Astro", "International", -104, -129, 239},
    {20, "Campo Inchauspe", "International", -148, 136, 90},
    {21, "Canton Astro 1966", "International", 298, -304, -375},
    {22, "Cape", "Clarke_1880", -136, -108, -292},
    {23, "Cape Canaveral", "Clarke_1866", -2, 150, 181},
    {24, "Carthage", "Clarke_1880", -263, 6, 431},
    {25, "CH-1903", "Bessel_1841", 674, 15, 405},
    {26, "Chatham 1971", "International", 175, -38, 113},
    {27, "Chua Astro", "International", -134, 229, -29},
    {28, "Corrego Alegre", "International", -206, 172, -6},
    {29, "Danish Gi 1934", "Danish Gi 1934", 662, 18, 734},
    {30, "Djakarta (Batavia)", "Bessel_1841", -377, 681, -50},
    {31, "Dos 1968", "International", 230, -199, -752},
    {32, "Easter Island 1967", "International", 211, 147, 111},
    {33, "European 1950", "International", -87, -98, -121},
    {34, "European 1979", "International", -86, -98, -119},
    {35, "Finland Hayford", "International", -78, -231, -97},
    {36, "G. Segara", "Bessel_1841", -403, 684, 41},
    {37, "Gandajika Base", "International", -133, -321, 50},
    {38, "Geodetic Datum '49", "International", 84, -22, 209},
    {39, "GGRS 87", "GGRS 87", 200, -75, -246},
    {40, "Guam 1963", "Clarke_1866", -100, -248, 259},
    {41, "Gux 1 Astro", "International", 252, -209, -751},
    {42, "Herat North", "International", -333, -222, 114},
    {43, "Hjorsey 1955", "International", -73, 46, -86},
    {44, "Hong Kong 1963", "International", -156, -271, -189},
    {45, "Hu-Tzu-Shan", "International", -634, -549, -201},
    {46, "Indian Bangladesh", "Everest", 289, 734, 257},
    {47, "Indian Mean Value", "Everest", 173, 750, 264},
    {48, "Indian Thailand", "Everest", 214, 836, 303},
    {49, "Indonesia 74", "Australian_National", -3, 15, 0},
    {50, "Ireland 1965", "Modified_Airy", 506, -122, 611},
    {51, "ISTS 073 Astro '69", "International", 208, -435, -229},
    {52, "Johnston Island", "International", 191, -77, -204},
    {53, "Kandawala", "Everest", -97, 787, 86},
    {54, "Kerguelen Island", "International", 145, -187, 103},
    {55, "Kertau 1948", "Modified_Everest", -11, 851, 5},
    {56, "L.C. 5 Astro", "Clarke_1866", 42, 124, 147},
    {57, "Liberia 1964", "Clarke_1880", -90, 40, 88},
    {58, "Luzon Mean Value", "Luzon Mean Value", -133, -77, -54},
    {59, "Luzon Mindanao", "Luzon Mindanao", -133, -79, -72},
    {60, "Luzon Philippines", "Luzon Philippines", -133, -77, -51},
    {61, "Mahe 1971", "Clarke_1880", 41, -220, -134},
    {62, "Marco Astro", "International", -289, -124, 60},
    {63, "Massawa", "Bessel_1841", 639, 405, 60},
    {64, "Merchich", "Clarke_1880", 31, 146, 47},
    {65, "Midway Astro 1961", "International", 912, -58, 1227},
    {66, "Minna", "Clarke_1880", -92, -93, 122},
    {67, "NAD27 Alaska", "Clarke_1866", -5, 135, 172},
    {68, "NAD27 Bahamas", "Clarke_1866", -4, 154, 178},
    {69, "NAD27 Canada", "Clarke_1866", -10, 158, 187},
    {70, "NAD27 Canal Zone", "Clarke_1866", 0, 125, 201},
    {71, "NAD27 Caribbean", "Clarke_1866", -7, 152, 178},
    {72, "NAD27 Central", "Clarke_1866", 0, 125, 194},
    {73, "NAD27 CONUS", "Clarke_1866", -8, 160, 176},
    {74, "NAD27 Cuba", "Clarke_1866", -9, 152, 178},
    {75, "NAD27 Greenland", "Clarke_1866", 11, 114, 195},
    {76, "NAD27 Mexico", "Clarke_1866", -12, 130, 190},
    {77, "NAD27 San Salvadr", "Clarke_1866", 1, 140, 165},
    {78, "NAD83", "GRS_80", 0, 0, 0},
    {79, "Nahrwn Masirah Is", "Clarke_1880", -247, -148, 369},
    {80, "Nahrwn Saudi Arbia", "Clarke_1880", -231, -196, 482},
    {81, "Nahrwn United Arab", "Clarke_1880", -249, -156, 381},
    {82, "Naparima BWI", "International", -2, 374, 172},
    {83, "Netherland Tri 21", "Bessel_1841", 578, 14, 459},
    {84, "Nou Triag France", "Clarke_1880", -168, -60, 320},
    {85, "Nou Triag Luxemb", "International", -262, 75, 25},
    {86, "Observatorio 1966", "International", -425, -169, 81},
    {87, "Old Egyptian", "Helmert_1906", -130, 110, -13},
    {88, "Old Hawaii Kauia", "International", 190, -230, -341},
    {89, "Old Hawaii Maui", "International", 210, -230, -357},
    {90, "Old Hawaii Mean", "Clarke_1866", 61, -285, -181},
    {91, "Old Hawaii Oahu", "International", 201, -224, -349},
    {92, "Oman", "Clarke_1880", -346, -1, 224},
    {93, "Ord Srvy Grt Britn", "Airy", 375, -111, 431},
    {94, "Pico De Las Nieves", "International", -307, -92, 127},
    {95, "Pitcairn Astro 1967", "International", 185, 165, 42},
    {96, "Portuguese 1973", "International", -227, 98, 35},
    {97, "Potsdam", "Bessel_1841", 587, 16, 393},
    {98, "Prov So Amricn '56", "International", -288, 175, -376},
    {99, "Prov So Chilean '63", "International", 16, 196, 93},
    {100, "Puerto Rico", "Clarke_1866", 11, 72, -101},
    {101, "Qatar National", "International", -128, -283, 22},
    {102, "Qornoq", "International", 164, 138, -189},
    {103, "Reunion", "International", 94, -948, -1262},
    {104, "Rome 1940", "International", -225, -65, 9},
    {105, "RT 90", "Bessel_1841", 499, -37, 563},
    {106, "Santo (Dos)", "International", 170, 42, 84},
    {107, "Sao Braz", "International", -203, 141, 53},
    {108, "Sapper Hill 1943", "International", -355, 16, 74},
    {109, "Schwarzeck", "Bessel_1841_(Namibia)", 616, 97, -251},
    {110, "South American '69", "South_American_1969", -57, 1, -41},
    {111, "South Asia", "Modified_Fischer_1960", 7, -10, -26},
    {112, "Southeast Base", "International", -499, -249, 314},
    {113, "Southwest Base", "International", -104, 167, -38},
    {114, "Tananarive Obsv", "International", -189, -242, -91},
    {115, "Timbalai 1948", "Everest", -689, 691, -46},
    {116, "Tokyo", "Bessel_1841", -128, 481, 664},
    {117, "Tristan Astro 1968", "International", -632, 438, -609},
    {118, "Viti Levu 1916", "Clarke_1880", 51, 391, -36},
    {119, "Wake-Eniwetok '60", "Hough", 101, 52, -39},
    {120, "WGS 72", "WGS 72", 0, 0, 5},
    {121, "WGS 84", "WGS 84", 0, 0, 0},
    {122, "Yacare", "International", -155, 171, 37},
    {123, "Zanderij", "International", -265, 120, -358},
};

// Joins name, ellipsoid, dA, dF, dX, dY and dZ with bare commas, in the field order ParseDatumLine
// reads. Row 116, for example, gives "Tokyo,Bessel_1841,739.845,0.10037483,-128,481,664", the same
// string TellingRowsStandAsWritten expects.
std::string Rebuilt(const PublishedDatum& d) {
  const EllipsoidColumns& e = Ellipsoids().at(d.ellipsoid);
  // Index 49 is the only row whose dF does not come from its ellipsoid's entry.
  const std::string dF = d.index == kIndonesia74 ? kIndonesia74Df : e.dF;
  return std::string(d.name) + "," + d.ellipsoid + "," + e.dA + "," + dF + "," +
         std::to_string(d.dX) + "," + std::to_string(d.dY) + "," + std::to_string(d.dZ);
}

// Splits on '\n' alone: each line feed ends one line, and whatever follows the last feed becomes
// one more line, even if it is empty. A trailing feed would therefore add an empty line and fail
// the size check.
std::vector<std::string> BuiltInLines() {
  std::vector<std::string> lines;
  std::string text = geoshift::kDatumTableText;
  size_t start = 0;
  // Each search starts just past the previous feed. For "a\nb": lf is 1, "a" is pushed and start
  // becomes 2, the next find returns npos, and the loop ends.
  for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  // The piece after the last feed, or the whole text when there is no feed at all.
  lines.push_back(text.substr(start));
  return lines;
}

// Converts into a fixed 256-byte buffer and frees the string in the same call, so a caller passes
// ownership in and gets back only a std::string.
std::string Utf8(OleStr s) {
  char buf[256];
  const int32_t n = OleStrToUtf8(s, buf, sizeof buf);
  // Freeing before the return is fine because the result is built from buf, not from s.
  OleStrFree(s);
  // A negative count turns into a placeholder, so the comparison that follows fails on visible
  // text; the count is never used as a length.
  return n < 0 ? std::string("<unconvertible>") : std::string(buf, static_cast<size_t>(n));
}

// The size assertion comes first so the loop never reads past kPublished. The per-row index
// assertion stops at the first misnumbered row, because every later comparison would be shifted by
// one.
TEST(BuiltInDatumText, EveryLineRebuildsFromThePublishedList) {
  const std::vector<std::string> lines = BuiltInLines();
  ASSERT_EQ(lines.size(), std::size(kPublished));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    ASSERT_EQ(kPublished[i].index, static_cast<int>(i));
    EXPECT_EQ(lines[i], Rebuilt(kPublished[i]));
  }
}

// These literals do not go through Rebuilt or Ellipsoids(). An error copied into both the table
// text and the map would pass the test above, but still shows up here for these four rows.
TEST(BuiltInDatumText, TellingRowsStandAsWritten) {
  const std::vector<std::string> lines = BuiltInLines();
  ASSERT_EQ(lines.size(), 124u);
  EXPECT_EQ(lines[121], "WGS 84,WGS 84,0,0,0,0,0");
  EXPECT_EQ(lines[120], "WGS 72,WGS 72,2,0.000312106,0,0,5");
  EXPECT_EQ(lines[116], "Tokyo,Bessel_1841,739.845,0.10037483,-128,481,664");
  EXPECT_EQ(lines[73], "NAD27 CONUS,Clarke_1866,-69.4,-0.37264639,-8,160,176");
}

// text.back() is undefined on an empty string, so emptiness is asserted first. A '\r' would stay
// glued to the last field of its line, and a final feed would add an empty line in BuiltInLines.
TEST(BuiltInDatumText, HoldsNoCarriageReturnNorFinalLineFeed) {
  const std::string text = geoshift::kDatumTableText;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
}

// The loaded table, read back through the exports, holds every published
// value, with dF scaled back from the text's x 10 000.
TEST(BuiltInDatumText, LoadedTableHandsOutThePublishedValues) {
  // SelectDatum_TVSH returns the index it ends up selecting, so equality with d.index also shows
  // the index was taken rather than replaced by the WGS 84 fallback.
  ASSERT_EQ(GetDatumCount_TVSH(), 124);
  for (const PublishedDatum& d : kPublished) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(SelectDatum_TVSH(d.index), d.index);
    OleStr name = nullptr;
    OleStr desc = nullptr;
    GetDatumName_TVSH(&name);
    GetDatumDesc_TVSH(&desc);
    EXPECT_EQ(Utf8(name), d.name);
    // The description string holds the ellipsoid field of the row.
    EXPECT_EQ(Utf8(desc), d.ellipsoid);
    const EllipsoidColumns& e = Ellipsoids().at(d.ellipsoid);
    const char* dF = d.index == kIndonesia74 ? kIndonesia74Df : e.dF;
    // Exact equality means the loaded dA must be bit for bit the value std::strtod reads from the
    // same text.
    EXPECT_EQ(DeltaA_TVSH(), std::strtod(e.dA, nullptr));
    // dF is checked as the text's value times 0.0001, the same scaling the loader test uses.
    // Multiplying by 0.0001 and dividing by 10 000 can differ in the last bit, so this pins the
    // multiplication.
    EXPECT_EQ(DeltaF_TVSH(), std::strtod(dF, nullptr) * 0.0001);
    // The published shifts are whole metres, so comparing an int with the returned double is
    // exact.
    EXPECT_EQ(DeltaX_TVSH(), d.dX);
    EXPECT_EQ(DeltaY_TVSH(), d.dY);
    EXPECT_EQ(DeltaZ_TVSH(), d.dZ);
  }
  // The selection is library state shared by every test in the process, so it is put back on WGS
  // 84 here.
  SelectDatum_TVSH(GetWGS84Number_TVSH());
}

}  // namespace
