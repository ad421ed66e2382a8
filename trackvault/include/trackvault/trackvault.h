/* Trackvault: the process-wide track store (tracks of points in numbered
 * segments, waypoints, routes) and its files.
 *
 * Conventions of every export:
 * - One store per process; no export is safe to call from two threads.
 * - Results: 1 success, 0 failure (a failure changes nothing), unless a
 *   function says otherwise. Counts and indices use -1 for "none".
 * - No export lets an exception out. One that cannot finish (memory running
 *   out) gives its failure result: the value its text names, else 0 (0.0);
 *   a string getter then stores an empty string.
 * - "track", "point" and "waypoint" arguments are 0-based indices; "segment"
 *   arguments are 1-based segment numbers. Negative indices and counts fail.
 * - Positions: latitude and longitude in decimal degrees (north and east
 *   positive), altitude in metres (stored as a 32-bit float).
 * - Times: Unix UTC seconds (since 1970-01-01 00:00:00 UTC) where a name says
 *   UnixUTC, Garmin UTC seconds (Unix UTC - 631065600, since 1989-12-31) where
 *   it says GarminUTC; both in 32-bit wrap-around arithmetic.
 * - Distances in metres, directions in whole degrees clockwise from north.
 * - Text is in the ANSI code page of the platform. Names and ids keep at most
 *   22 bytes, comments and route names at most 62. The string getters store a
 *   new owned UTF-16 string in *out (never null; empty for an invalid index)
 *   that the caller releases with OleStrFree.
 * - The file writers (Save_TVTK, WritePOTFile_TVTK, WriteKMLFile_TVTK,
 *   WriteIGCFile_TVTK) write a new file beside the target and rename it over
 *   the target, with the target's mode, only when every write succeeded; on
 *   failure (0) an existing file is untouched. A target the caller may not
 *   write is not replaced (0). A symbolic link is followed to the file it
 *   leads to, which is replaced (or made, for a link to nothing), and the
 *   link stays.
 */
#ifndef TRACKVAULT_TRACKVAULT_H
#define TRACKVAULT_TRACKVAULT_H

#include <stdint.h>

#include "tv/platform.h"

#define TRACKVAULT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Data kinds: which collection of the store a file export reads or writes
 * (the `kind` argument of ReadPOTFile_TVTK, WritePOTFile_TVTK,
 * WriteKMLFile_TVTK, ReadIGCFile_TVTK and WriteIGCFile_TVTK). IGC files
 * carry tracks only. */
enum TvtkDataKind { TVTK_KIND_TRACKS = 1, TVTK_KIND_WAYPOINTS = 2, TVTK_KIND_ROUTES = 3 };

/* ---- Native track file ----------------------------------------------------- */
/* Saves the whole store (tracks, waypoints, routes, timezone offset) to the
 * file at `path` (ANSI), replacing it as every file writer does. */
TRACKVAULT_API int32_t Save_TVTK(const char* path);
/* Appends the tracks, waypoints and routes of a native track file (versions
 * 0 and 2 to 8) to the store; a file of version 3 or later also sets the
 * timezone offset. Directions and distances of every track of the store are
 * recomputed. 1 when the file's header is valid, 0 (store unchanged) for a
 * file that cannot be read, is too short, has a wrong magic or version. */
TRACKVAULT_API int32_t Load_TVTK(const char* path);

/* ---- Time zone ----------------------------------------------------------- */
/* The store's timezone offset in seconds: added to local time it gives UTC
 * (UTC+9 is -32400). Starts as the machine's standard-time bias at load. */
TRACKVAULT_API int32_t GetTimezoneOffset_TVTK(void);
/* Replaces the offset (seconds, same sign convention); returns it. */
TRACKVAULT_API int32_t SetTimezoneOffset_TVTK(int32_t offsetSeconds);

/* ---- Tracks --------------------------------------------------------------- */
TRACKVAULT_API int32_t GetTrackCount_TVTK(void);
/* Appends `count` empty tracks (no name, no points, segment count 0); 1, or
 * 0 for a negative count. */
TRACKVAULT_API int32_t AddTrack_TVTK(int32_t count);
TRACKVAULT_API void DeleteTrackAll_TVTK(void);
TRACKVAULT_API int32_t DeleteTrack_TVTK(int32_t track);
/* Replaces the track's points by `pointCount` (>= 1) zeroed points whose
 * segment number is 0 until set; the segment count becomes 1. */
TRACKVAULT_API int32_t AllocateTrackDataBuffer_TVTK(int32_t track, int32_t pointCount);
/* Name of at most 22 bytes; null changes nothing and succeeds. */
TRACKVAULT_API int32_t SetTrackName_TVTK(int32_t track, const char* name);
TRACKVAULT_API void GetTrackName_TVTK(int32_t track, OleStr* out);
/* Point count / segment count of a track; 0 for an invalid track. */
TRACKVAULT_API int32_t GetTrackDataCount_TVTK(int32_t track);
TRACKVAULT_API int32_t GetTrackSegmentCount_TVTK(int32_t track);

/* Sets a point's segment (0 is stored as 1), latitude, longitude (degrees)
 * and altitude (metres). A segment above the track's segment count raises the
 * count first, even when the point index is then rejected. */
TRACKVAULT_API int32_t SetTrackPosition_TVTK(int32_t track, int32_t point, int16_t segment,
                                             double latitude, double longitude, double altitude);
/* Writes latitude, longitude (degrees) and altitude (metres); returns the
 * point's segment number, 0 for an invalid track or point. */
TRACKVAULT_API int32_t GetTrackPosition_TVTK(int32_t track, int32_t point, double* latitude,
                                             double* longitude, double* altitude);
/* Point time in Unix UTC seconds. The getter gives 631065600 on failure. */
TRACKVAULT_API int32_t SetTrackUnixUTC_TVTK(int32_t track, int32_t point, int32_t unixSeconds);
TRACKVAULT_API int32_t GetTrackUnixUTC_TVTK(int32_t track, int32_t point);
/* Point time in Garmin UTC seconds. The getter gives 631065600 on failure. */
TRACKVAULT_API int32_t SetTrackGarminUTC_TVTK(int32_t track, int32_t point, uint32_t garminSeconds);
TRACKVAULT_API uint32_t GetTrackGarminUTC_TVTK(int32_t track, int32_t point);

/* ---- Segments ------------------------------------------------------------- */
/* A segment's points are those whose 16-bit segment number equals the
 * segment taken as a signed 16-bit number: segment 65537 holds the points
 * numbered 1. The operations below fail for a segment below 1 or above the
 * track's segment count. */
/* First and last point index of a segment; 0 with both -1 when it has no
 * point. */
TRACKVAULT_API int32_t GetTrackSegment_TVTK(int32_t track, int32_t segment, int32_t* first,
                                            int32_t* last);
/* Number of points of a segment; 0 on failure. */
TRACKVAULT_API int32_t GetTrackSegmentDataCount_TVTK(int32_t track, int32_t segment);
/* Joins segment + 1 to segment: the points from the first one numbered
 * above `segment` on are renumbered one down and the segment count drops by
 * one. Without such a point nothing changes (and the result is 1). */
TRACKVAULT_API int32_t MergeTrackSegment_TVTK(int32_t track, int32_t segment);
/* Removes the points of a segment up to the first point of segment + 1; the
 * points from there on move up and are renumbered one down. When no point
 * belongs to segment + 1, as many points as the segment has are dropped from
 * the end of the track instead (the segment's own when it is the last). The
 * segment count drops by one; 0 when the segment has no point. */
TRACKVAULT_API int32_t DeleteTrackSegment_TVTK(int32_t track, int32_t segment);
/* Point index -> (segment, index in segment); on failure 1 and 0. */
TRACKVAULT_API int32_t ConvertTrackDno_to_SegmentDno_TVTK(int32_t track, int32_t point,
                                                          int32_t* segment,
                                                          int32_t* indexInSegment);
/* (segment, index in segment) -> point index: the points of the segments
 * before `segment` plus indexInSegment, which is not checked; a segment of 0
 * or less gives indexInSegment. 0 (output 0) for an invalid track or a
 * segment above the segment count. */
TRACKVAULT_API int32_t ConvertSegmentDno_to_TrackDno_TVTK(int32_t track, int32_t segment,
                                                          int32_t indexInSegment, int32_t* point);

/* ---- Statistics ----------------------------------------------------------- */
/* Recomputes every point's distance from the first point (metres) and the
 * direction of the leg into it (degrees) on a sphere of radius 6378137 m
 * minus radiusReduction (metres; 0.0 for the full earth). 0 for an invalid
 * track or a track without points. */
TRACKVAULT_API int32_t UpdateDistance_TVTK(int32_t track, double radiusReduction);
/* Distance (metres) from point `from` to point `to`; 0.0 when to <= from,
 * -1.0 for an invalid track or index. */
TRACKVAULT_API double GetTrackDistance_TVTK(int32_t track, int32_t from, int32_t to);
/* Direction (degrees) of the leg into a point; 0 for the last point and on
 * failure. */
TRACKVAULT_API int16_t GetTrackDirection_TVTK(int32_t track, int32_t point);
/* Seconds from point `from` to point `to` (a `to` past the last point is
 * taken as the last point, a `from` after `to` as 0); -1 for an invalid
 * track, a track without points or a negative index. */
TRACKVAULT_API int32_t GetElapsedTime_TVTK(int32_t track, int32_t from, int32_t to);
/* Index of a point near `unixSeconds` (Unix UTC seconds), searched from
 * where the last search of the same track ended, so that a replay at rising
 * times costs only the points it passes. For points in time order:
 * - at or after the time of the last search (a track's first search counts
 *   as after time 0): the last point earlier than unixSeconds; a point at
 *   exactly unixSeconds gives the point before it, and a time up to the
 *   first point's gives 0;
 * - before the time of the last search: the last point at or before
 *   unixSeconds; -1 before the first point.
 * A time after the last point gives the last point. -1 for an invalid track
 * or a track without points. */
TRACKVAULT_API int32_t GetTrackDataPtr_by_time_TVTK(int32_t track, int32_t unixSeconds);

/* ---- Waypoints ------------------------------------------------------------ */
TRACKVAULT_API void DeleteWaypointAll_TVTK(void);
TRACKVAULT_API void DeleteWaypoint_TVTK(int32_t waypoint);
/* Appends `count` zeroed waypoints; returns the index of the first (the old
 * count), 0 on failure (compare the count to tell them apart). */
TRACKVAULT_API int32_t AddWaypointBuffer_TVTK(int32_t count);
TRACKVAULT_API int32_t GetWaypointCount_TVTK(void);
/* Sets a waypoint: id (<= 22 bytes) and comment (<= 62 bytes), null keeps the
 * old one; latitude, longitude (degrees), altitude (metres), radius (metres),
 * dst (distance attribute, stored unchanged), symbol and display codes. */
TRACKVAULT_API int32_t SetWaypointData_TVTK(int32_t waypoint, const char* id, const char* comment,
                                            double latitude, double longitude, double altitude,
                                            uint16_t radius, float dst, uint16_t symbol,
                                            uint16_t display);
TRACKVAULT_API void GetWaypointID_TVTK(int32_t waypoint, OleStr* out);
TRACKVAULT_API void GetWaypointComment_TVTK(int32_t waypoint, OleStr* out);
/* Latitude, longitude (degrees), altitude (metres). */
TRACKVAULT_API int32_t GetWaypointPosition_TVTK(int32_t waypoint, double* latitude,
                                                double* longitude, double* altitude);
/* The attributes as stored; 0 (0.0) for an invalid index. */
TRACKVAULT_API uint16_t GetWaypointRadius_TVTK(int32_t waypoint);
TRACKVAULT_API float GetWaypointDst_TVTK(int32_t waypoint);
TRACKVAULT_API uint16_t GetWaypointSmbl_TVTK(int32_t waypoint);
TRACKVAULT_API uint16_t GetWaypointDspl_TVTK(int32_t waypoint);

/* ---- POT and KML files ----------------------------------------------------- */
/* Reads the records of `kind` (a TvtkDataKind) from a POT file:
 * TVTK_KIND_TRACKS appends one track "POT TRACK" (a segment per run of equal
 * ADR values; none when the file holds no track point), TVTK_KIND_WAYPOINTS
 * replaces all waypoints, TVTK_KIND_ROUTES appends one route "ROUTE-nn" per
 * run of equal ADR values; another kind reads nothing. Returns 1, or 0 when
 * the file cannot be opened or holds no line feed (store unchanged). */
TRACKVAULT_API int32_t ReadPOTFile_TVTK(const char* path, int32_t kind);
/* Writes a POT file (replacing `path`): a datum line with the datum and
 * ellipsoid names, dA (metres), dF (flattening difference, a plain number)
 * and dX, dY, dZ (metres, written as whole metres), then the records of
 * `kind` (another kind writes the datum line only): positions to a tenth of
 * an arc second, altitudes in whole metres (truncated), track times in whole
 * seconds UTC. Returns 1, or 0 when the file cannot be written. */
TRACKVAULT_API int32_t WritePOTFile_TVTK(const char* path, int32_t kind, const char* datumName,
                                         const char* ellipsoidName, double dA, double dF, double dX,
                                         double dY, double dZ);
/* Writes the tracks, waypoints or routes (`kind`) as a KML 2.2 document
 * (replacing `path`); texts become UTF-8 from the OEM code page. Returns 1,
 * or 0 when the file cannot be written or for another kind. */
TRACKVAULT_API int32_t WriteKMLFile_TVTK(const char* path, int32_t kind);

/* ---- Flight span and data extent ------------------------------------------ */
/* Take-off and landing point indices of a segment, found from the speed of
 * the legs (moving at 2 km/h or more for over 60 s; then below 10 km/h for
 * over 20 s); the whole segment when no believable flight is found. Needs the
 * distances of UpdateDistance_TVTK. speedKmh (km/h) is not read. Returns 1,
 * or 0 with both outputs -1 for an invalid track or segment or a segment
 * without points. */
TRACKVAULT_API int32_t GetInAirFromTo_TVTK(int32_t track, int32_t segment, double speedKmh,
                                           int32_t* from, int32_t* to);
/* Seconds from take-off to landing of a segment; 0 on failure. speedKmh is
 * not read. */
TRACKVAULT_API int32_t GetAirtime_TVTK(int32_t track, int32_t segment, double speedKmh);
/* Drops the points more than 10 points before take-off and after landing of
 * every segment where a flight is found (its last point stays), and every
 * point of segment number 0. Distances are not recomputed: call
 * UpdateDistance_TVTK afterwards. 0 for an invalid track. */
TRACKVAULT_API int32_t RemoveStoppingData_TVTK(int32_t track);
/* Extent of the store's data with a margin: west, north, east, south
 * (degrees) and maximum and minimum altitude (metres). Tracks decide it;
 * routes, then waypoints, only where tracks give no proper extent. No data:
 * -180, 90, 180, -90 and 9999 to 0. */
TRACKVAULT_API void GetAutoScaleValue_TVTK(double* west, double* north, double* east, double* south,
                                           double* altMax, double* altMin);

/* ---- IGC files ------------------------------------------------------------ */
/* Appends the B records of the IGC file at `path` (ANSI path) as one new track
 * named "IGC TRACK": positions in degrees, altitudes in metres, times the
 * fixes' UTC less the store's timezone offset (seconds), segments split at
 * "LXCG     TRX0" lines, distances and directions computed. Dates come from
 * "HFDTEDDMMYY" or "HFDTEDATE:DDMMYY[,NN]" lines, each taken as the day
 * afresh; a fix whose time of day is more than 12 hours earlier than the
 * previous fix's since that line is on the next day. B records too short for
 * time and position, or with non-digits there, are skipped. Returns 1 when
 * the file holds at least one fix (with a kind other than TVTK_KIND_TRACKS
 * nothing is added), else 0 and nothing changes. */
TRACKVAULT_API int32_t ReadIGCFile_TVTK(const char* path, int32_t kind);
/* Writes every track to `path` as IGC with CR LF line ends: an A record, a
 * datum and a competition id header line (each left out when null or 128
 * characters or longer), one B record per point (positions to a thousandth
 * of a minute, altitude in whole metres, UTC time of day) and a separator
 * line after each segment. A date line precedes the first B record and any
 * other whose UTC day a reader that rolls over at midnight would miss.
 * Returns 1 when written; 0 for a kind other than TVTK_KIND_TRACKS or a
 * failed write, and an existing file is then left as it was. */
TRACKVAULT_API int32_t WriteIGCFile_TVTK(const char* path, int32_t kind, const char* competitionId,
                                         const char* datum);

#ifdef __cplusplus
}
#endif

#endif
