// The ways the frontend shows the decoded records, each taking them one at a time as they arrive and
// keeping only what its layout needs. Raw output needs no decoding and is written by the caller as it
// was read.
#pragma once

#include <memory>
#include <ostream>

#include "frontend/decoder/DecodedRecord.h"

namespace browse::frontend {

// How a listing ended.
struct ListingEnd {
    int exitCode = 0;    // the frontend's exit code
    bool whole = false;  // the agent ran to its end (exit code 0) and its whole stream decoded
};

class ListingWriter {
public:
    virtual ~ListingWriter() = default;
    virtual void Add(const DecodedRecord& record) = 0;
    // Writes what the layout held back. An empty listing says so only when it is whole: an agent that
    // did not run, or a stream cut short, is no proof that there is nothing to list.
    virtual void Finish(const ListingEnd& end) = 0;
};

// For people: a table of the sites, applications and virtual directories, one of the sites'
// certificates and one of the pools; a cell is cut at a width that keeps the rows readable.
std::unique_ptr<ListingWriter> TableWriter(std::ostream& out, bool appPools);

// For people: each site with its applications and virtual directories nested by their paths.
std::unique_ptr<ListingWriter> TreeWriter(std::ostream& out, bool appPools);

// For programs: {"records": [...], "exitCode": N}, every record with all thirteen fields (null where its
// kind leaves a field at its default) and its kind and site state as words, written record by record;
// the exit code comes last, once it is known, and is the frontend's own.
std::unique_ptr<ListingWriter> JsonWriter(std::ostream& out);

// The line shown instead of an empty listing.
const char* EmptyListingText(bool appPools);

}  // namespace browse::frontend
