// The program headless on a small PLANTS.DBF, for the record commands: the Plant List's
// names, the records as they are on disk (read from the file's bytes, not through the
// table layer, so that what the commands committed is what is checked), and the record
// dialog's screen position at 80 x 25 (the dialog is centred: its origin is (2,1)).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "store/plant_fixture.h"
#include "store/record_schema.h"
#include "support/app_fixture.h"
#include "views/plant_list_window.h"

namespace editing::testing {

using store::testing::PlantRow;
using Names = std::vector<std::string>;

inline constexpr int kDialogX = 2;
inline constexpr int kDialogY = 1;

struct DiskRecord {
    bool deleted = false;
    std::vector<std::string> fields;  // 1-based: fields[n] is field n, full width
    std::string Name() const { return store::testing::TrimmedRight(fields[1]); }
};

class EditingFixture : public AppFixture {
protected:
    void OpenPlants(const std::vector<PlantRow>& rows, store::DataKind kind = store::DataKind::Landscape) {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows, kind);
        StartWithoutFile();
        Open(dir_ / "PLANTS.DBF");
        ASSERT_TRUE(State().dataFile.IsOpen());
    }
    void List(const std::string& name) {
        held_.push_back(std::make_unique<std::string>(name));
        Send(&session::OpenDataFile::plantListWindow, session::cmListAddName, held_.back().get());
    }
    Names Listed() const {
        Names names;
        const auto& file = *State().dataFile.open;
        for (std::size_t i = 0; i < file.names.Count(); ++i) names.push_back(file.names.At(i));
        return names;
    }
    std::string Focused() const {
        return dynamic_cast<views::TPlantListWindow*>(State().dataFile.open->plantListWindow)->ListBox->FocusedName();
    }
    // The records of PLANTS.DBF as the file holds them now, with the header's count.
    std::vector<DiskRecord> OnDisk(std::uint32_t* headerCount = nullptr) const {
        const std::string bytes = dir_.ReadFile("PLANTS.DBF");
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 4, 4);
        if (headerCount) *headerCount = count;
        std::vector<DiskRecord> records;
        const auto& defs = store::FieldDefinitions(store::DataKind::Landscape);
        for (std::size_t n = 0; n < count; ++n) {
            std::size_t at = store::kPlantHeaderLength + n * store::kPlantRecordLength;
            if (at + store::kPlantRecordLength > bytes.size()) break;
            DiskRecord record;
            record.deleted = bytes[at++] == '*';
            record.fields.emplace_back();
            for (const auto& def : defs) {
                const auto width = static_cast<std::size_t>(def.width);
                record.fields.push_back(bytes.substr(at, width));
                at += width;
            }
            records.push_back(record);
        }
        return records;
    }
    Names NamesOnDisk(bool deleted = false) const {
        Names names;
        for (const DiskRecord& r : OnDisk()) {
            if (r.deleted == deleted) names.push_back(r.Name());
        }
        return names;
    }
    // The text of a dialog row from dialog column x, n characters.
    std::string DialogText(int x, int y, std::size_t n) const {
        return S().Row(kDialogY + y).substr(static_cast<std::size_t>(kDialogX) + static_cast<std::size_t>(x), n);
    }
    // Types into the field that has the focus after `tabs` presses of Tab.
    void TypeInto(int tabs, const std::string& text) {
        for (int i = 0; i < tabs; ++i) S().Press(kbTab);
        S().Type(text);
    }

    std::vector<std::unique_ptr<std::string>> held_;
};

}  // namespace editing::testing
