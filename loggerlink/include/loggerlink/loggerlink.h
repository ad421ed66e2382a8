/* Loggerlink: the SkyTraq data logger control, served by libloggerlink.so
 * through the component layer. A host creates it by its ProgID
 * (CreateControl) and calls it by the names or DISPIDs below with Automation
 * variants; it fires Receiving during downloads.
 *
 * Dispatch interface _DLoggerlink (short = TV_VT_I2, long = TV_VT_I4,
 * double = TV_VT_R8, BOOL = TV_VT_BOOL, BSTR = TV_VT_BSTR the caller frees):
 *   1  BOOL OpenPort(short port, long baudrate)  opens port number `port` at
 *      38400 bit/s and keeps `baudrate` (bit/s) for the next download
 *   2  BOOL ClosePort()
 *   3  long GetDeviceID()             128, or -1, -2, -3
 *   4  long eraseTrackData()          0, or -1, -2, -3
 *   5  long readApproximateTrackCount()  512 points per sector to read, or a code
 *   6  long download()                points decoded (one transfer), or a code
 *   7  long downloadSectorBySector()  points decoded, or a code
 *   8  long getTrackCount()
 *   9  long getPoiCount()
 *   10 long getPoiDataNumber(long pno)  the point index of point of interest pno, or -1
 *   11 getTrackData(long dno, double* lat, double* lon, double* alt, long* ts)
 *      degrees, degrees, metres above the WGS 84 ellipsoid, Unix UTC seconds;
 *      all 0 for a dno out of range
 *   12 BOOL ResetBaudrate(short port)  finds a logger at an unknown speed
 *   13 BSTR getTrackNameStr(long dno)  the point's UTC time as asctime text
 *   14 BSTR getPoiNameStr(long pno)
 *   15 long getSectorsAsked()  sectors of log memory the last download set out
 *      to read (those the logger's log status says hold data; 0 when it got
 *      no status)
 *   16 long getSectorsWhole()  of those, the sectors from the first on that
 *      arrived whole and went to the decoder: all of them for a download()
 *      whose image passed its checksum, else 0; for downloadSectorBySector()
 *      the sectors before the first one the logger cut short (silence, or
 *      its end marker before 4096 data bytes), refused or could not be
 *      asked for. A cut sector's points that decoded are kept,
 *      but the sector is not counted; fewer whole than asked sectors means
 *      the points are not the whole log
 * Result codes (LOGGERLINK_NO_FRAME and the others below): -1 no frame,
 * -2 negative acknowledgement, -3 no reply.
 *
 * Event interface _DLoggerlinkEvents:
 *   1  Receiving(long nReceived, long nTotal)  once per 4096-byte block or
 *      sector of a download, in units of 8 bytes
 */
#ifndef LOGGERLINK_LOGGERLINK_H
#define LOGGERLINK_LOGGERLINK_H

#include "component/component.h"

#define LOGGERLINK_API __attribute__((visibility("default")))

#define LOGGERLINK_PROGID "LOGGERLINK.LoggerlinkCtrl.1"
#define LOGGERLINK_PROPPAGE_PROGID "LOGGERLINK.LoggerlinkPropPage.1"

enum {
  LOGGERLINK_DISPID_OpenPort = 1,
  LOGGERLINK_DISPID_ClosePort = 2,
  LOGGERLINK_DISPID_GetDeviceID = 3,
  LOGGERLINK_DISPID_eraseTrackData = 4,
  LOGGERLINK_DISPID_readApproximateTrackCount = 5,
  LOGGERLINK_DISPID_download = 6,
  LOGGERLINK_DISPID_downloadSectorBySector = 7,
  LOGGERLINK_DISPID_getTrackCount = 8,
  LOGGERLINK_DISPID_getPoiCount = 9,
  LOGGERLINK_DISPID_getPoiDataNumber = 10,
  LOGGERLINK_DISPID_getTrackData = 11,
  LOGGERLINK_DISPID_ResetBaudrate = 12,
  LOGGERLINK_DISPID_getTrackNameStr = 13,
  LOGGERLINK_DISPID_getPoiNameStr = 14,
  LOGGERLINK_DISPID_getSectorsAsked = 15,
  LOGGERLINK_DISPID_getSectorsWhole = 16
};
enum { LOGGERLINK_DISPID_Receiving = 1 };

/* Negative results of the logger methods. */
enum {
  /* The request could not be written whole, or no answer frame began. */
  LOGGERLINK_NO_FRAME = -1,
  /* The logger refused the request (negative acknowledgement). */
  LOGGERLINK_NAK = -2,
  /* No acknowledgement, no matching reply, or a reply cut short. */
  LOGGERLINK_NO_REPLY = -3
};

enum {
  /* GetDeviceID's answer from a logger (the id of its identify reply). */
  LOGGERLINK_DEVICE_ID = 128,
  /* The speed (bit/s) the logger is addressed at outside a download. */
  LOGGERLINK_COMMAND_BAUD = 38400,
  /* The log memory is read in sectors; a sector holds at most this many
   * points (one per smallest, 8-byte record). */
  LOGGERLINK_POINTS_PER_SECTOR = 512,
  /* A sector-by-sector download reaches the first this many sectors (a
   * sector request carries a one-byte sector number). */
  LOGGERLINK_ADDRESSABLE_SECTORS = 256,
  /* Receiving counts bytes in units of this many (the smallest record). */
  LOGGERLINK_PROGRESS_UNIT = 8
};

/* The speeds (bit/s) OpenPort's baudrate may name for a download, in the
 * order of the logger's speed codes 0, 1, 2, ...; another rate makes the
 * logger stay at LOGGERLINK_COMMAND_BAUD. ResetBaudrate tries them in this
 * order. An initialiser: static const long rates[] = LOGGERLINK_DOWNLOAD_BAUDS; */
#define LOGGERLINK_DOWNLOAD_BAUDS \
  { 4800, 9600, 19200, 38400, 57600, 115200, 230400 }

#ifdef __cplusplus
extern "C" {
#endif

/* The server entry points (see component.h). */
LOGGERLINK_API TvResult DllCanUnloadNow(void);
LOGGERLINK_API TvResult DllGetClassObject(const TvGuid* clsid, const TvGuid* iid, void** factory);
LOGGERLINK_API TvResult DllRegisterServer(void);
LOGGERLINK_API TvResult DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

#endif
