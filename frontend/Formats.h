// The ways the frontend shows the decoded records. Raw output needs no decoding and is written by the
// caller as it was read.
#pragma once

#include <ostream>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"

namespace browse::frontend {

// For people: a table of the sites, applications and virtual directories and one of the pools.
void WriteTable(std::ostream& out, const std::vector<DecodedRecord>& records, bool appPools);

// For people: each site with its applications and virtual directories nested by their paths.
void WriteTree(std::ostream& out, const std::vector<DecodedRecord>& records, bool appPools);

// For programs: {"exitCode": N, "records": [...]}, every record with all thirteen fields.
void WriteJson(std::ostream& out, const std::vector<DecodedRecord>& records, int exitCode);

// The line shown instead of an empty listing.
const char* EmptyListingText(bool appPools);

}  // namespace browse::frontend
