#pragma once
// Places in the house horoscope: every house stretched to 30 degrees, the
// ascendant at 0, a point inside a house at its proportional place.
namespace orbi::astro {

struct HousePlaces {
    double body[13]{};        // the bodies' places, degrees [0, 360)
    double sign_point[13]{};  // entries 1-12: the places of 30(k - 1) + offset
};

// Given:    cusp    entries 1-12: the house cusps, degrees of longitude
//           lon     the 13 bodies' longitudes, degrees
//           offset  degrees added to every sign beginning (0, or 12 for the
//                   twelfth degree of each sign)
// Returns:  the places; a house of no width puts what lies on it at its cusp.
// Note:     the walk from house to house goes at most once round the circle,
//           so coinciding cusps cannot hold it.
HousePlaces house_places(const double cusp[13], const double lon[13], double offset);

}  // namespace orbi::astro
