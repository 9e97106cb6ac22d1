/*
 * Fills the three player-data roots so that a sync stream built from them carries every field.
 * fillAll walks a message by reflection, derives each value from the seed, the field number and
 * the element index, and fills record fields recursively with the derived number as their seed.
 * samplePlayerRecords seeds the roots with 1, 2 and 3, giving repeated fields two elements, and
 * buildSyncStream hands the roots to the shared stream builder.
 */
#include "tools/syncsample/SampleRecords.h"

#include "cscommon/msg/SyncStream.h"

namespace syncsample {

using google::protobuf::FieldDescriptor;

void fillAll(google::protobuf::Message& m, int64_t seed, int elements)
{
    const auto* r = m.GetReflection();
    const auto* d = m.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const int count = f->is_repeated() ? elements : 1;
        for (int e = 0; e < count; ++e) {
            // Example: seed 1, field 2, element 0 gives n = 1020, so v32 = 2038980, v64 = 1020 <<
            // 40 and bytes are 00 FF followed by "1020"; an odd n negates both numbers. Because n
            // stays below 1000003, n * 1999 fits in 32 bits and n << 40 fits in 64.
            const int64_t n = (seed * 1000 + f->number() * 10 + e) % 1000003;
            const int32_t v32 = static_cast<int32_t>((n % 2 ? -1 : 1) * n * 1999);
            const int64_t v64 = (n % 2 ? -1 : 1) * (n << 40);
            const std::string bytes = std::string("\0\xFF", 2) + std::to_string(n);
            switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                f->is_repeated() ? r->AddInt32(&m, f, v32) : r->SetInt32(&m, f, v32);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                f->is_repeated() ? r->AddInt64(&m, f, v64) : r->SetInt64(&m, f, v64);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                f->is_repeated() ? r->AddString(&m, f, bytes) : r->SetString(&m, f, bytes);
                break;
            default:
                fillAll(f->is_repeated() ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), n, elements);
                break;
            }
        }
    }
}

PlayerRecords samplePlayerRecords()
{
    PlayerRecords records;
    fillAll(records.player, 1, 2);
    fillAll(records.persistence, 2, 2);
    fillAll(records.cache, 3, 2);
    return records;
}

std::string buildSyncStream(const PlayerRecords& records)
{
    return ::buildSyncStream(records.player, records.persistence, records.cache);
}

const std::set<std::string>& syncRecordKinds()
{
    static const std::set<std::string> kinds = {
        "PBTrainSlot",  "PBTrialTowerItem", "PBPlayerServantCore", "PBRuneData",          "PBItemData",
        "PBBattleArray", "PBDanChallengeData", "PBDoingTask",      "PBFriendData",        "PBMailItem",
        "PBPlayerSummaryInfo", "PBCorpsSkill", "PBCorpsShopServant"};
    return kinds;
}

} // namespace syncsample
