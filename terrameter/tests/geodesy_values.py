#!/usr/bin/env python3
"""Worked values of the sphere geodesy for geodesy_test.cpp, computed with
mpmath at 50 significant digits from the library's stored constants (pi =
3.14159265359 as the doubles 0.017453292519944444 and 57.29577951307855)
and the inputs as doubles. Prints the C++ table rows; run it again to
check the tables."""
from mpmath import mp, mpf, sin, cos, tan, atan, acos, sqrt, nstr

mp.dps = 50
D2R = mpf(0.017453292519944444)
R2D = mpf(57.29577951307855)
RADIUS = mpf(6378137)
FULL_TURN = mpf(6.28318530718)
EPS = mpf(2) ** -52


def num(x, digits=17):
    return nstr(x, digits, min_fixed=-30, max_fixed=30)


def tolerance(x):
    return f"{float(x):.2g}"


def arc(lat1, lon1, lat2, lon2):
    p1, l1, p2, l2 = (mpf(v) * D2R for v in (lat1, lon1, lat2, lon2))
    c = sin(p1) * sin(p2) + cos(p1) * cos(p2) * cos(l2 - l1)
    return acos(max(mpf(-1), min(mpf(1), c)))


def distance(lat1, lon1, lat2, lon2, r):
    return (RADIUS - r) * arc(lat1, lon1, lat2, lon2)


def distance_tolerance(lat1, lon1, lat2, lon2, r):
    # Doubles hold the cosine sum to a few units of its last place; arccos
    # turns that into eps / sin(arc) radians, a lot for short and for nearly
    # antipodal arcs. Eight units, and never under 4e-15 of the distance.
    theta = arc(lat1, lon1, lat2, lon2)
    return max(distance(lat1, lon1, lat2, lon2, r) * 4e-15, (RADIUS - r) * 8 * EPS / sin(theta))


def direction(lat1, lon1, lat2, lon2):
    p1, l1, p2, l2 = (mpf(v) * D2R for v in (lat1, lon1, lat2, lon2))
    d = l2 - l1
    q = tan(p2) * cos(p1) / sin(d) - sin(p1) / tan(d)
    return 90 - atan(q) * R2D + (180 if l2 < l1 else 0)


def step(lat, lon, angle, dist):
    m1 = distance(lat, lon, lat + 0.01, lon, 0)
    m2 = distance(lat, lon, lat, lon + 0.01, 0)
    a = mpf(angle) * D2R
    return mpf(lat) + dist * sin(a) / m1 * mpf(0.01), mpf(lon) + dist * cos(a) / m2 * mpf(0.01)


def step_tolerance(lat, lon, angle, dist):
    # The metres per 0.01 degree come from arcs of about a kilometre, whose
    # cosine sums lose digits as above; the step scales with them.
    t1 = distance_tolerance(lat, lon, lat + 0.01, lon, 0) / distance(lat, lon, lat + 0.01, lon, 0)
    t2 = distance_tolerance(lat, lon, lat, lon + 0.01, 0) / distance(lat, lon, lat, lon + 0.01, 0)
    la, lo = step(lat, lon, angle, dist)
    return abs(la - lat) * t1 + 1e-13, abs(lo - lon) * t2 + 1e-13


def plane_angle(x1, y1, x2, y2, x3, y3):
    ux, uy, vx, vy = mpf(x1 - x2), mpf(y1 - y2), mpf(x3 - x2), mpf(y3 - y2)
    return acos((ux * vx + uy * vy) / (sqrt(ux * ux + uy * uy) * sqrt(vx * vx + vy * vy))) * R2D


def rotate(x, y, cx, cy, a):
    t = mpf(a) * D2R
    dx, dy = mpf(x) - cx, mpf(y) - cy
    return cx + cos(t) * dx - sin(t) * dy, cy + sin(t) * dx + cos(t) * dy


DISTANCES = [
    (47.0, 11.0, 47.1, 11.2, 0.0, "Alpine valley, 19 km"),
    (47.0, 11.0, 47.1, 11.2, 2000.0, "the same on a sphere 2 km smaller"),
    (46.0, 8.5, 46.0, 8.0, 0.0, "along a parallel"),
    (0.0, 0.0, 0.0, 1.0, 0.0, "one degree of the equator"),
    (10.0, 179.0, 11.0, -179.0, 0.0, "across the 180th meridian"),
    (-33.9, 18.4, 51.5, -0.12, 0.0, "Cape Town to London"),
    (35.0, 139.0, -34.0, -58.0, 0.0, "Tokyo to Buenos Aires"),
    (-89.5, 0.0, 89.5, 100.0, 0.0, "pole to pole, not antipodal"),
]
DIRECTIONS = [
    (0.0, 0.0, 1.0, 1.0, "north-east"),
    (0.0, 0.0, -1.0, -1.0, "south-west"),
    (47.0, 11.0, 47.1, 11.2, "north-east, mid latitudes"),
    (47.0, 11.0, 46.9, 11.1, "south-east"),
    (60.0, 10.0, 60.5, 9.0, "north-west"),
    (-45.0, 170.0, -44.0, 171.5, "southern hemisphere"),
    (-33.9, 18.4, 51.5, -0.12, "Cape Town to London"),
    (10.0, 179.0, 11.0, -179.0, "2 degrees east across 180: the west half"),
]
STEPS = [
    (47.0, 11.0, 0.0, 1000.0),
    (47.0, 11.0, 90.0, 1000.0),
    (47.0, 11.0, 30.0, 5000.0),
    (-33.9, 18.4, 225.0, 20000.0),
    (60.0, 10.0, 135.0, 1000.0),
]
ANGLES = [(1.0, 0.0, 0.0, 0.0, 1.0, 1.0), (2.0, 1.0, 0.0, 0.0, -1.0, 3.0), (0.0, 0.0, 1.0, 1.0, 3.0, 0.5)]
ROTATIONS = [(3.0, 1.0, 1.0, 2.0, 30.0), (-2.0, 5.0, 0.5, -0.5, 250.0)]
DIST2DEG = [(1000.0, 137.0), (111319.49, 0.0), (20037508.0, 0.0)]

print("// CalcDistance")
for a1, o1, a2, o2, r, what in DISTANCES:
    print(f"    // {what}")
    print(f"    {{{a1}, {o1}, {a2}, {o2}, {r}, {num(distance(a1, o1, a2, o2, r), 20)}, "
          f"{tolerance(distance_tolerance(a1, o1, a2, o2, r))}}},")
print("// CalcDirection")
for a1, o1, a2, o2, what in DIRECTIONS:
    print(f"    // {what}")
    print(f"    {{{a1}, {o1}, {a2}, {o2}, {num(direction(a1, o1, a2, o2), 20)}}},")
print("// CalcCoord_from_distance")
for lat, lon, a, d in STEPS:
    la, lo = step(lat, lon, a, d)
    tl, to = step_tolerance(lat, lon, a, d)
    print(f"    {{{lat}, {lon}, {a}, {d}, {num(la, 20)}, {num(lo, 20)}, {tolerance(max(tl, to))}}},")
print("// CalcAngle")
for c in ANGLES:
    print(f"    {{{', '.join(str(v) for v in c)}, {num(plane_angle(*c), 20)}}},")
print("// rotate_deg")
for c in ROTATIONS:
    x, y = rotate(*c)
    print(f"    {{{', '.join(str(v) for v in c)}, {num(x, 20)}, {num(y, 20)}}},")
print("// dist2deg")
for d, r in DIST2DEG:
    print(f"    {{{d}, {r}, {num(mpf(d) / ((RADIUS - r) * FULL_TURN) * 360, 20)}}},")
