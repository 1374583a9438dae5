#include "store/index/plant_key.h"

#include <string>

#include "platform/codepage.h"

namespace store::index {

std::string PlantKey(std::string_view nameField, std::int32_t recordNumber) {
    std::string key = platform::UpCaseText(nameField);
    // Record numbers of a million and more keep their last six digits, so the key keeps
    // its length; records whose keys then coincide are told apart by the index's
    // record numbers.
    std::string number = std::to_string(recordNumber % 1'000'000);
    if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
    return key + number;
}

}  // namespace store::index
