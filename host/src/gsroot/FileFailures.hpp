// Test interface of the host's files: makes writes fail on purpose, so tests can show
// what code does when a disk fills up in the middle of a file.
#pragma once

#include "GSRoot.hpp"

namespace host {

// From now on the next `succeedingBytes` bytes that IO::File writes reach their files,
// then every write fails with IO::DiskFull after writing what still fitted, until
// AllowFileWrites ().
void FailFileWritesAfter (UInt64 succeedingBytes);
void AllowFileWrites ();

class FileWriteFailure {
public:
    explicit FileWriteFailure (UInt64 succeedingBytes = 0) { FailFileWritesAfter (succeedingBytes); }
    ~FileWriteFailure () { AllowFileWrites (); }
    FileWriteFailure (const FileWriteFailure&) = delete;
    FileWriteFailure& operator= (const FileWriteFailure&) = delete;
};

} // namespace host
