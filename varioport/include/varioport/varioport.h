/* Varioport: the Flytec flight instrument control, served by
 * libvarioport.so through the component layer. A host creates it by its
 * ProgID (CreateControl) and calls it by the names or DISPIDs below with
 * Automation variants; it fires Receiving while a track arrives. Each control
 * owns a temporary file ("nme" and a unique suffix, in $TMPDIR or /tmp) that
 * its transfers pass through; it is removed when the control is destroyed.
 *
 * Dispatch interface _DVarioport (short = TV_VT_I2, long = TV_VT_I4,
 * double = TV_VT_R8, BOOL = TV_VT_BOOL, BSTR = TV_VT_BSTR the caller frees):
 *   1  BOOL OpenPort(short port)      (re)opens port number `port` at
 *      VARIOPORT_BAUD bit/s with XON/XOFF output flow control
 *   2  ClosePort()
 *   3  long GetDeviceID()             1 when the instrument answers, else 0
 *   4  BOOL downloadTrack()           the instrument's current flight
 *   5  long getTrackCount()           fixes of the last track
 *   6  BSTR getTrackNameStr()         UTC time of the first fix as asctime
 *      text ("" when there is none)
 *   7  BOOL getTrackData(long dno, double* lat, double* lon, double* alt,
 *      long* ts)  degrees, degrees, metres (pressure altitude), Unix UTC
 *      seconds; FALSE, outputs untouched, for a dno out of range
 *   8  BOOL downloadWaypoint()        reads the instrument's waypoint list
 *   9  long getWaypointCount()
 *   10 BOOL getWaypointData(long dno, BSTR* id, BSTR* comment, double* lat,
 *      double* lon, double* alt)  the name, an empty comment, degrees,
 *      degrees, metres; the strings *id and *comment held are freed and
 *      replaced; for a dno out of range both become empty and the position
 *      is untouched; TRUE in every case
 *   11 BOOL uploadWaypoint(BSTR* id, BSTR* comment, double lat, double lon,
 *      double alt)  sends a waypoint: id and comment (inputs, up to 127
 *      bytes each in the ANSI code page) joined as its name; degrees,
 *      degrees, metres
 *   12 long getFlightCount()          flights of the last flight list
 *   13 BOOL getFlightProp(long no, short* yy, short* mm, short* dd, short* uh,
 *      short* um, short* us, short* dh, short* dm, short* ds)  the date (two-
 *      digit year) and two times (hours, minutes, seconds) of flight `no`
 *   14 BOOL downloadFlightList()
 *   15 BOOL downloadSpecifiedTrack(long no)  flight number `no` (0 to
 *      VARIOPORT_MAX_FLIGHT_NO)
 *   16 long getAnswerState()          how the instrument's last answer ended:
 *      VARIOPORT_ANSWER_WHOLE, _CUT, _OVER_CAP or _NONE (below); set by
 *      methods 3, 4, 8, 14 and 15, not by the upload
 *   -552 AboutBox()                   the About dialog, through the dialog
 *      handler
 *
 * Event interface _DVarioportEvents:
 *   1  Receiving(long nReceived, long nTotal)  after each
 *      VARIOPORT_PROGRESS_BLOCK-byte block of a track: the line feeds
 *      received so far, 0; once more with (0, 0) at the end
 */
#ifndef VARIOPORT_VARIOPORT_H
#define VARIOPORT_VARIOPORT_H

#include "component/component.h"

#define VARIOPORT_API __attribute__((visibility("default")))

#define VARIOPORT_PROGID "VARIOPORT.VarioportCtrl.1"
#define VARIOPORT_PROPPAGE_PROGID "VARIOPORT.VarioportPropPage.1"

/* The instrument's speed in bits per second (8-N-1, XON/XOFF output flow
 * control). */
#define VARIOPORT_BAUD 57600
/* A track arrives in blocks of this many bytes; Receiving fires after each. */
#define VARIOPORT_PROGRESS_BLOCK 128
/* Flight numbers the track request carries: 0 to VARIOPORT_MAX_FLIGHT_NO. */
#define VARIOPORT_MAX_FLIGHT_NO 99
/* The most flights a flight list holds: one for each flight number. */
#define VARIOPORT_MAX_FLIGHTS (VARIOPORT_MAX_FLIGHT_NO + 1)
/* The most waypoints a waypoint list may hold. Instruments keep 200; the
 * rest is room for those that keep more. */
#define VARIOPORT_MAX_WAYPOINTS 1000
/* The most fixes a downloaded track may hold: a day at one fix a second. */
#define VARIOPORT_MAX_TRACK_FIXES 86400

/* How the instrument's last answer ended (getAnswerState). An answer may
 * hold what its bounds above allow; beyond that, or after twice the time
 * that takes at VARIOPORT_BAUD and 30 s more, the transfer stops and fails.
 * What arrived in whole lines is kept in every case. */
#define VARIOPORT_ANSWER_WHOLE 0 /* it ended after a whole line */
/* it stopped inside a line or a flight list sentence, or a track stopped
 * right after a fix, before the records that end a flight's text */
#define VARIOPORT_ANSWER_CUT 1
#define VARIOPORT_ANSWER_OVER_CAP 2 /* more, or longer, than it can hold */
#define VARIOPORT_ANSWER_NONE 3     /* nothing arrived, or nothing was asked */

enum {
  VARIOPORT_DISPID_OpenPort = 1,
  VARIOPORT_DISPID_ClosePort = 2,
  VARIOPORT_DISPID_GetDeviceID = 3,
  VARIOPORT_DISPID_downloadTrack = 4,
  VARIOPORT_DISPID_getTrackCount = 5,
  VARIOPORT_DISPID_getTrackNameStr = 6,
  VARIOPORT_DISPID_getTrackData = 7,
  VARIOPORT_DISPID_downloadWaypoint = 8,
  VARIOPORT_DISPID_getWaypointCount = 9,
  VARIOPORT_DISPID_getWaypointData = 10,
  VARIOPORT_DISPID_uploadWaypoint = 11,
  VARIOPORT_DISPID_getFlightCount = 12,
  VARIOPORT_DISPID_getFlightProp = 13,
  VARIOPORT_DISPID_downloadFlightList = 14,
  VARIOPORT_DISPID_downloadSpecifiedTrack = 15,
  VARIOPORT_DISPID_getAnswerState = 16,
  VARIOPORT_DISPID_AboutBox = -552
};
enum { VARIOPORT_DISPID_Receiving = 1 };

#ifdef __cplusplus
extern "C" {
#endif

/* The server entry points (see component.h). */
VARIOPORT_API TvResult DllCanUnloadNow(void);
VARIOPORT_API TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory);
VARIOPORT_API TvResult DllRegisterServer(void);
VARIOPORT_API TvResult DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

#endif
