/*
 * Builds the wording for data file faults and checks sizes and record counts against a format. The
 * three check functions return a reason, or an empty string when nothing is wrong, in the form
 * DataFaultText takes as its last argument. They neither log nor throw, so the caller decides what
 * to do with the reason.
 */
#include "engine/util/data_fault.h"

#include "base/byte_io.h"
#include "base/diag.h"

namespace qc {

std::string DataFaultText(std::string_view name, DataFault fault, std::string_view why) {
    std::string text = "data file ";
    text += name;
    text += fault == DataFault::Missing ? " missing" : " damaged";
    if (!why.empty()) {
        text += ": ";
        text += why;
    }
    return text;
}

void LogDataFault(std::string_view name, DataFault fault, std::string_view why) {
    LogError(DataFaultText(name, fault, why));
}

void WarnDataFault(std::string_view name, std::string_view why) {
    LogWarning(DataFaultText(name, DataFault::Damaged, why));
}

std::string RecordSizeFault(uint64_t size, std::size_t recordSize, std::size_t minRecords) {
    // A zero record size would divide by zero below, so it counts as no fault.
    if (recordSize == 0) return {};
    if (size % recordSize != 0)
        return std::to_string(size) + " bytes, not a whole number of " + std::to_string(recordSize) + "-byte records";
    // Only an empty file gets here, as a partial record was caught above.
    if (size / recordSize < minRecords && minRecords == 1) return std::to_string(size) + " bytes, no whole record";
    if (size / recordSize < minRecords)
        return std::to_string(size) + " bytes, fewer than " + std::to_string(minRecords) + " records of " +
               std::to_string(recordSize) + " bytes";
    return {};
}

std::string CountedRecordsFault(std::string_view bytes, std::size_t recordSize) {
    if (bytes.size() < 4) return std::to_string(bytes.size()) + " bytes, no record count";
    const int32_t count = LoadLEInt32(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (count < 0) return "record count " + std::to_string(count);
    if (recordSize == 0) return {};
    // Dividing avoids the overflow that count times record size could cause. With 29 bytes,
    // 10-byte records and a count of 3, 25 / 10 gives 2, reported as "2 of the 3 records its count
    // gives".
    const uint64_t present = (bytes.size() - 4) / recordSize;
    if (present >= static_cast<uint64_t>(count)) return {};
    return std::to_string(present) + " of the " + std::to_string(count) + " records its count gives";
}

std::string MinimumSizeFault(uint64_t size, uint64_t minSize) {
    if (size >= minSize) return {};
    return std::to_string(size) + " bytes, at least " + std::to_string(minSize) + " expected";
}

}  // namespace qc
