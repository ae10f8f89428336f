#pragma once
/// Makes the Nth write to disk fail, the way a full or failing disk does, for
/// every database that opens while the scope lives. Writes, truncations, syncs
/// and deletions of files all count; reads do not.

#include <atomic>

namespace Testing
{

class FaultyFiles
{
public:
    FaultyFiles();
    ~FaultyFiles();
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    /// From now on, the `n`th write fails (counted from 1); 0 lets every write through.
    void FailWrite(int n);
    /// Writes tried since the last FailWrite.
    int Writes() const;
    /// Whether the armed failure happened.
    bool Failed() const;
};

} // namespace Testing
