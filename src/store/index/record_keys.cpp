#include "store/index/record_keys.h"


#include "platform/parallel_read.h"
#include "store/index/index_commands.h"
#include "store/index/plant_key.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"

namespace store::index {

namespace {

// The program's key maker, a type of its own so that RecordKeys can tell it from others.
// The name is taken at the field's full width even from a buffer not yet filled.
struct PlantKeyFromBuffer {
    std::string operator()() const {
        std::string name = store::table::CurrentRecord().FieldText(1);
        name.resize(static_cast<std::size_t>(store::table::CurrentLayout().fields.at(0).width), ' ');
        return PlantKey(name, static_cast<std::int32_t>(store::table::RecNo()));
    }
};

Status TableError() { return Fail(store::table::ErrorCode(), store::table::ErrorMessage()); }

}  // namespace

KeyMaker PlantKeyMaker() { return PlantKeyFromBuffer{}; }

// A C field reads from the buffer exactly as it is stored, at full width, so the raw
// field gives the same key.
RawRecordKeyMaker RawRecordKeys(const KeyMaker& keyMaker, const KeyOptions& options) {
    const store::table::TableLayout& layout = store::table::CurrentLayout();
    if (keyMaker.target<PlantKeyFromBuffer>() == nullptr || layout.fields.empty() || layout.fields[0].type != 'C') {
        return {};
    }
    return [name = layout.fields[0], options](std::int32_t record, const std::uint8_t* raw, std::string* key) {
        MakePlantKey(store::table::RawFieldText(name, raw), record, key);
        ApplyKeyOptions(options, key);
    };
}

AllKeysSupplier AllRecordKeys(const KeyMaker& keyMaker, const KeyOptions& options) {
    RawRecordKeyMaker keyOf = RawRecordKeys(keyMaker, options);
    if (!keyOf) return {};
    return [keyOf = std::move(keyOf), recordLength = store::table::CurrentLayout().recordLength](const KeyTaker& take) {
        const store::table::TableCode rc = store::table::VisitRawRecords(
            platform::PassThreads(),
            [&](store::table::RecordNumber first, store::table::RecordNumber count, const std::uint8_t* raw) {
                std::string key;
                for (store::table::RecordNumber i = 0; i < count; ++i, raw += recordLength) {
                    const auto record = static_cast<std::int32_t>(first + i);
                    keyOf(record, raw, &key);
                    take(record, key);
                }
            });
        return rc == 0 ? Ok() : TableError();
    };
}

KeySupplier RecordKeys(const KeyMaker& keyMaker, const KeyOptions& options) {
    if (RawRecordKeyMaker fromRaw = RawRecordKeys(keyMaker, options)) {
        return [fromRaw = std::move(fromRaw)](std::int32_t record, std::string* key) {
            const std::uint8_t* raw = store::table::PeekRawRecord(record);
            if (raw == nullptr) return TableError();
            fromRaw(record, raw, key);
            return Ok();
        };
    }
    return [keyMaker, options](std::int32_t record, std::string* key) {
        if (store::table::LoadRecordQuietly(record) != 0) return TableError();
        *key = keyMaker();
        ApplyKeyOptions(options, key);
        return Ok();
    };
}

}  // namespace store::index
