/* A host program built against an installed tree: it includes every public
   header of the libraries as C and calls one export of each. Exit status 0
   when every answer is the expected one. */
#include <math.h>
#include <stdio.h>

#include "geoshift/geoshift.h"
#include "panframe/panframe.h"
#include "pixload/pixload.h"
#include "soarscope/soarscope.h"
#include "terrameter/terrameter.h"
#include "tilecanvas/tilecanvas.h"
#include "trackvault/trackvault.h"

/* One degree of the equator on the libraries' sphere, in metres. */
#define DEGREE_OF_EQUATOR_M 111319.49
/* Datums of the built-in table. */
#define DATUM_COUNT 124

static int failures = 0;

static void Expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "consumer: %s\n", what);
    ++failures;
  }
}

int main(void) {
  Dib* dib = NULL;
  int32_t width = -1, height = -1;
  Expect(fabs(CalcDistance(0.0, 0.0, 0.0, 1.0, 0.0) - DEGREE_OF_EQUATOR_M) < 0.01,
         "CalcDistance of one degree of the equator");
  Expect(GetTrackCount_TVTK() == 0, "an empty track store");
  Expect(GetDatumCount_TVSH() == DATUM_COUNT, "the datum table");
  Expect(GetFlightDataCount() == 0, "an empty flight sample store");
  Expect(IsMapLoaded_TileCnv() == 0, "no map loaded");
  GetDrawSizePanframe(&width, &height);
  Expect(width >= 0 && height >= 0, "the view region's draw size");
  Expect(IFReadPNG("missing.png", &dib, NULL, NULL, NULL) == 0 && dib == NULL,
         "IFReadPNG of a missing file");
  if (failures == 0) printf("consumer: every library answered\n");
  return failures == 0 ? 0 : 1;
}
