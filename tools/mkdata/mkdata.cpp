// orva_mkdata KIND SOURCE OUTPUT: builds a sample data table of kind L (landscape) or
// H (herbaceous) from its text source (see plant_source.h), dated with the build's date
// (SOURCE_DATE_EPOCH when set, see build_date.h); exit 1 with a message on standard error
// when the source, SOURCE_DATE_EPOCH or the writing fails, 2 on a usage error.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "mkdata/build_date.h"
#include "mkdata/plant_source.h"
#include "mkdata/plant_table.h"
#include "platform/file.h"

int main(int argc, char** argv) {
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "L" && kind != "H") {
        std::cerr << "usage: orva_mkdata L|H SOURCE.txt OUTPUT.DBF\n";
        return 2;
    }
    const std::string source = argv[2];
    std::string text;
    if (platform::ReadWholeFile(source, &text)) {
        std::cerr << source << ": cannot read\n";
        return 1;
    }
    const store::DataKind dataKind = kind == "L" ? store::DataKind::Landscape : store::DataKind::Herbaceous;
    const mkdata::ParseResult parsed = mkdata::ParsePlantSource(text, dataKind, source);
    if (!parsed.Ok()) {
        std::cerr << parsed.error << "\n";
        return 1;
    }
    std::string dateError;
    const auto date = mkdata::BuildDate(std::getenv("SOURCE_DATE_EPOCH"), &dateError);
    if (!date) {
        std::cerr << dateError << "\n";
        return 1;
    }
    if (const std::string error = mkdata::WritePlantTable(dataKind, parsed.records, argv[3], *date); !error.empty()) {
        std::cerr << argv[3] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
