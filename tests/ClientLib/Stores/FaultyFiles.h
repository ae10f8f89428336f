#pragma once
/// Makes the Nth write to disk fail, the way a full or failing disk does, for
/// every database that opens while the scope lives. Writes, truncations, syncs
/// and deletions of files all count; reads do not.
///
/// Or cuts the power at the Nth write: from then on nothing reaches the disk,
/// though every call reports success, and `LosePower` then undoes what the
/// disk had not been made to keep, every write since its file's last sync.

#include <atomic>
#include <string_view>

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

    /// From now on, the `n`th write and every one after it are dropped (counted from 1); 0 drops none.
    void CutPowerAt(int n);
    /// Puts back what the writes since their file's last sync overwrote, as a loss of power at the cut may leave
    /// it: in every file, or only in the files whose names end so ("-journal"), the disk having written the
    /// others' pages first. Without it, the files are as a process killed at the cut leaves them.
    void LosePower(std::string_view onlyFilesEndingWith = {});
};

} // namespace Testing
