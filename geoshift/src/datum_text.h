// The built-in datum table text that the library loads when it is loaded.
#ifndef GEOSHIFT_DATUM_TEXT_H
#define GEOSHIFT_DATUM_TEXT_H

namespace geoshift {

// 124 lines "name,ellipsoid,dA,dF x 10 000,dX,dY,dZ" joined by line feeds.
extern const char kDatumTableText[];

}  // namespace geoshift

#endif
