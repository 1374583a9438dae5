/*
 * Builds plant records from their numbers alone and writes a run of them to a table. No generator
 * state is carried from one record to the next, so a record comes out the same wherever a run
 * begins. Within a record one hash value is mixed again for each choice and note word, so adding
 * or moving a Mix call changes the values after it.
 */
#include "bench/common/plant_generator.h"

#include <array>
#include <vector>

#include "bench/common/bench_support.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace benchgen {
namespace {

constexpr std::array<std::string_view, 24> kGenera = {
    "Acer", "Betula", "Cornus", "Quercus", "Ilex", "Pinus", "Magnolia", "Viburnum",
    "Rhododendron", "Juniperus", "Salix", "Fagus", "Tilia", "Ulmus", "Prunus", "Malus",
    "Hydrangea", "Spiraea", "Syringa", "Taxus", "Thuja", "Picea", "Abies", "Carpinus"};
constexpr std::array<std::string_view, 20> kSyllables = {
    "ru", "bra", "ni", "gra", "flo", "ri", "da", "al", "ba", "pa",
    "lus", "tri", "co", "ma", "sca", "ten", "vir", "gi", "ana", "ca"};
constexpr std::array<std::string_view, 16> kNoteWords = {
    "tolerates", "urban", "soils", "prefers", "moist", "sites", "fine", "autumn",
    "colour", "prune", "after", "flowering", "attracts", "birds", "shade", "hardy"};
constexpr std::array<std::string_view, 8> kChoices = {
    "No Choice", "Medium", "Full Sun", "Loam", "Deciduous", "Fast", "Dark Green", "Spring"};

// The SplitMix64 step, which scatters neighbouring numbers; unsigned arithmetic wraps, so overflow
// is harmless here.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A Latin-like epithet: the syllables spell n in base 20.
std::string Epithet(std::uint64_t n) {
    // The lowest digit comes first: 45 is 5 + 2 * 20 and gives "ri" + "ni". The do loop gives 0 a
    // syllable too, "ru".
    std::string word;
    do {
        word += kSyllables[n % kSyllables.size()];
        n /= kSyllables.size();
    } while (n > 0);
    return word;
}

}  // namespace

std::string PlantName(std::uint64_t i) {
    return std::string(kGenera[Mix(i) % kGenera.size()]) + " " + Epithet(i);
}

void FillPlantRecord(std::uint64_t i, store::table::RecordView record) {
    record.Clear();
    std::uint64_t h = Mix(i);
    const std::string name = PlantName(i);
    record.SetFieldText(1, name);
    record.SetFieldText(2, "Common " + Epithet(h % 5000));
    // h is still Mix(i) here, the value PlantName picks its genus from, so an Acer gets
    // "Aceraceae".
    record.SetFieldText(3, std::string(kGenera[h % kGenera.size()]) + "aceae");
    record.SetFieldText(4, std::string(name.substr(0, 3)) + std::to_string(i % 100000));
    for (int field = 5; field <= 29; ++field) {
        h = Mix(h);
        record.SetFieldText(field, kChoices[h % kChoices.size()]);
    }
    std::string notes;
    // The longest word takes 10 characters with its space, so the loop ends with 200 to 209, and
    // the marker brings the notes to 220 at most.
    while (notes.size() < 200) {
        h = Mix(h);
        notes += std::string(kNoteWords[h % kNoteWords.size()]) + " ";
    }
    if (i % 100 == 0) notes += kMarkerWord;
    record.SetFieldText(30, notes);
}

void WritePlantTable(const std::string& path, std::uint64_t n, std::uint64_t first) {
    std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
    Check(store::CreateDataTable(path, store::DataKind::Landscape) == 0, "CreateDataTable");
    Check(store::table::USE(path, buffer.data(), buffer.size()) == 0, "USE");
    // With n = 0 nothing is appended and the new table stays empty.
    for (std::uint64_t i = first; i < first + n; ++i) {
        FillPlantRecord(i, store::table::CurrentRecord());
        Check(store::table::Append() == 0, "Append");
    }
    Check(store::table::CloseDatabases() == 0, "close");
}

}  // namespace benchgen
