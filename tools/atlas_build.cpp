// Makes the atlas file from the GeoNames tables (tools/fetch-atlas-data):
//   atlas_build cities1000.txt admin1.json OUT
// GeoNames (www.geonames.org), licensed under CC BY 4.0.
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "atlas/atlas_file.h"
#include "atlas/geonames.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: atlas_build cities1000.txt admin1.json OUT\n";
        return 1;
    }
    std::ifstream cities(argv[1]), admin(argv[2]);
    if (!cities || !admin) {
        std::cerr << "atlas_build: cannot read " << (!cities ? argv[1] : argv[2]) << "\n";
        return 1;
    }
    std::map<std::string, std::string> regions;
    std::string error;
    if (!orbi::atlas::read_regions(admin, regions, error)) {
        std::cerr << "atlas_build: " << argv[2] << ": " << error << "\n";
        return 1;
    }
    orbi::atlas::AtlasWriter writer;
    std::string line;
    long skipped = 0;
    orbi::atlas::PlaceInput place;
    while (std::getline(cities, line)) {
        if (orbi::atlas::place_from_line(line, regions, place)) writer.add(place);
        else ++skipped;
    }
    // A table cut short or of another form would give an atlas without most of the world.
    if (writer.places() < 100000) {
        std::cerr << "atlas_build: " << argv[1] << " holds only " << writer.places() << " places; refused\n";
        return 1;
    }
    const std::string bytes = writer.bytes();
    const std::string out = argv[3], temporary = out + ".tmp";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file || std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::cerr << "atlas_build: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "atlas: " << writer.places() << " places, " << bytes.size() << " bytes (" << skipped
              << " lines skipped)\n";
    return 0;
}
