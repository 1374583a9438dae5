/*
 * One table of thirty rows gives both kinds of plant record their field names and shared widths,
 * so a field number means the same position in either kind. The definitions are built from that
 * table and the record layouts from the definitions, once, on first use. The remaining functions
 * turn a field name into a kind and a field number into a label key or choice list.
 */
#include "store/record_schema.h"

#include "platform/codepage.h"

namespace store {
namespace {

struct FieldNames {
    const char* landscape;
    const char* herbaceous;
    int width;
};

// The widths add up to 754, so with the flag byte a record takes 755 bytes, which is
// kPlantRecordLength. A changed width or row must be matched there and in kPlantBufferSize.
constexpr FieldNames kFields[kPlantFieldCount] = {
    {"PLANTNAME", "HPLANTNAME", kPlantNameWidth}, {"COMMONNAME", "COMMONNAME", 50}, {"FAMILY", "FAMILY", 15},
    {"COMPCODE", "AANCODE", 10},     {"PLT_CLASS", "PLT_CLASS", 15},   {"PLT_TYPE", "PLT_TYPE", 15},
    {"MAT_HEIGHT", "MAT_HEIGHT", 15}, {"MAT_SPREAD", "MAT_SPREAD", 15}, {"GRWTH_HAB", "PLNT_FORM", 15},
    {"DENSITY", "DENSITY", 15},      {"TEXTURE", "TEXTURE", 15},       {"SU_LF_COLR", "FOLIG_COLR", 15},
    {"FA_LF_COLR", "FLOWR_FORM", 15}, {"FLOWERCOLR", "FLOWERCOLR", 15}, {"BLOOMTIME", "FLOWRBLOOM", 15},
    {"FRUITCOLOR", "LEN_BLOOM", 15}, {"BARKCOLOR", "FLOWR_SIZE", 15},  {"BARKTEXTRE", "LIFE_EXPCT", 15},
    {"ZONE", "ZONE", 15},            {"SOILTYPE", "SOILTYPE", 15},     {"SOILMOIST", "SOILMOIST", 15},
    {"SOILPH", "SOILPH", 15},        {"LIGHTCOND", "LIGHTCOND", 15},   {"GRWTHRATE", "GRWTHRATE", 15},
    {"FERTILITY", "FERTILITY", 15},  {"PESTPROB", "PESTPROB", 15},     {"USE1", "USE1", 15},
    {"USE2", "USE2", 15},            {"USE3", "USE3", 15},             {"NOTES", "NOTES", 254},
};

std::vector<store::table::FieldDef> MakeDefinitions(DataKind kind) {
    std::vector<store::table::FieldDef> defs;
    for (const FieldNames& f : kFields) {
        defs.push_back({kind == DataKind::Landscape ? f.landscape : f.herbaceous, 'C', f.width, 0});
    }
    return defs;
}

}  // namespace

const std::vector<store::table::FieldDef>& FieldDefinitions(DataKind kind) {
    // Both lists are built on the first call, whichever kind is asked for, and live until the
    // program ends, so a caller may keep the reference.
    static const std::vector<store::table::FieldDef> landscape = MakeDefinitions(DataKind::Landscape);
    static const std::vector<store::table::FieldDef> herbaceous = MakeDefinitions(DataKind::Herbaceous);
    return kind == DataKind::Landscape ? landscape : herbaceous;
}

const store::table::TableLayout& PlantLayout(DataKind kind) {
    static const store::table::TableLayout landscape = store::table::BuildLayout(FieldDefinitions(DataKind::Landscape));
    static const store::table::TableLayout herbaceous = store::table::BuildLayout(FieldDefinitions(DataKind::Herbaceous));
    return kind == DataKind::Landscape ? landscape : herbaceous;
}

DataKind KindFromFirstFieldName(std::string_view name) {
    return platform::UpCaseText(name) == "HPLANTNAME" ? DataKind::Herbaceous : DataKind::Landscape;
}

int LabelKey(DataKind kind, int field) {
    // Field 1 gives 1512 for landscape and 1153 for herbaceous; field is not range-checked.
    return (kind == DataKind::Landscape ? kLandscapeLabelBase : kHerbaceousLabelBase) + field;
}

int ChoiceListOf(int field) {
    if (field >= kFirstChoiceField && field <= kLastChoiceField) return 100 + field;
    return field == kFamilyField ? 200 : 0;
}

}  // namespace store
